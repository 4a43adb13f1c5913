import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// Runs with the application style, so ToolTip is the style's own.
Item {
    id: stage
    width: 400
    height: 300

    Rectangle {
        id: box
        x: 40
        y: 40
        width: 100
        height: 40
        HoverHandler { id: boxHover }
        ToolTip.visible: boxHover.hovered
        ToolTip.text: "<i>Cam</i> one"
    }

    Rectangle {
        id: other
        x: 200
        y: 120
        width: 160
        height: 30
        HoverHandler { id: otherHover }
        ToolTip.visible: otherHover.hovered
        ToolTip.text: "Another"
    }

    Component {
        id: tipComponent
        ToolTip { }
    }

    TestCase {
        id: testCase
        name: "StyleToolTip"
        when: windowShown

        function cleanup() {
            mouseMove(stage, 390, 290)
            const tip = box.ToolTip.toolTip
            tryCompare(tip, "visible", false, 3000)
        }

        function test_placement_data() {
            return [
                { tag: "under its parent", parent: true, implicitWidth: 60, x: 20, y: 48 },
                { tag: "odd width rounds", parent: true, implicitWidth: 61, x: 20, y: 48 },
                { tag: "no parent", parent: false, implicitWidth: 60, x: 0, y: 0 }
            ]
        }

        function test_placement(data) {
            const tip = createTemporaryObject(tipComponent, null, { implicitWidth: data.implicitWidth })
            // A popup reports its place once open, and opens only in a window.
            if (data.parent) {
                tip.parent = box
                tip.open()
                tryCompare(tip, "opened", true, 3000)
            }
            compare(tip.x, data.x)
            compare(tip.y, data.y)
        }

        function test_styleMetrics() {
            const tip = createTemporaryObject(tipComponent, null)
            compare(tip.delay, 500)
            compare(tip.timeout, 5000)
            compare(tip.z, 10000)
            compare([tip.topPadding, tip.bottomPadding, tip.leftPadding, tip.rightPadding], [6, 6, 10, 10])
            compare(tip.margins, 8)
            compare(tip.background.color, Theme.surfaceRaised)
            compare(tip.background.border.color, Theme.border)
            compare(tip.background.radius, Theme.radiusSm)
            compare(tip.contentItem.textFormat, Text.PlainText)
            compare(tip.contentItem.color, Theme.textPrimary)
            compare(tip.contentItem.font.pixelSize, Theme.fontSizeCaption)
            compare(tip.closePolicy, Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                    | Popup.CloseOnReleaseOutsideParent)
        }

        // The one shared instance follows whichever control it opens for.
        function test_sharedTipFollowsItsParent() {
            mouseMove(box, 50, 20)
            const tip = box.ToolTip.toolTip
            tryCompare(tip, "opened", true, 5000)
            compare(tip.parent, box)
            compare(tip.text, "<i>Cam</i> one")
            compare(tip.x, Math.round((box.width - tip.implicitWidth) / 2))
            compare(tip.y, box.height + 8)

            mouseMove(other, 80, 15)
            tryCompare(tip, "parent", other, 5000)
            tryCompare(tip, "opened", true, 5000)
            compare(tip.x, Math.round((other.width - tip.implicitWidth) / 2))
            compare(tip.y, other.height + 8)
        }

        function test_timing() {
            const tip = box.ToolTip.toolTip
            compare(tip.visible, false)
            compare(box.ToolTip.delay, 0)  // the control sets none
            mouseMove(box, 50, 20)
            // Not before its 500 ms delay, whatever the machine's load.
            wait(300)
            compare(tip.visible, false)
            tryCompare(tip, "visible", true, 5000)
            tryCompare(tip, "opacity", 1.0, 2000)
            compare(tip.enter.animations[0].duration, 150)
            compare(tip.enter.animations[0].easing.type, Easing.OutCubic)

            // It hides itself after 5000 ms even under the pointer.
            wait(2000)
            compare(tip.visible, true)
            tryCompare(tip, "visible", false, 15000)

            // And fades out over 100 ms when the pointer leaves.
            mouseMove(stage, 390, 290)
            mouseMove(box, 50, 20)
            tryCompare(tip, "opened", true, 5000)
            compare(tip.exit.animations[0].duration, 100)
            compare(tip.exit.animations[0].easing.type, Easing.InCubic)
            mouseMove(stage, 390, 290)
            tryCompare(tip, "visible", false, 3000)
        }

        function test_longTextWrapsWithinWindow() {
            const words = []
            for (let i = 0; i < 40; ++i)
                words.push("word" + i)
            box.ToolTip.text = words.join(" ")
            mouseMove(box, 50, 20)
            const tip = box.ToolTip.toolTip
            tryCompare(tip, "opened", true, 5000)
            verify(tip.width <= stage.width - 2 * 8, "width " + tip.width)
            verify(tip.contentItem.lineCount > 1)
            const topLeft = tip.contentItem.mapToItem(stage, 0, 0)
            verify(topLeft.x >= 8)
            box.ToolTip.text = "<i>Cam</i> one"
        }
    }
}
