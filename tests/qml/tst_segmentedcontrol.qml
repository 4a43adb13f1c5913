import QtQuick
import QtQuick.Layouts
import QtTest
import PAVOCameraManager

// TestCase itself is invisible; the control stands on a visible stage so it
// gets hover and taps.
Item {
    id: stage
    width: 400
    height: 200

    TestCase {
        id: testCase
        name: "SegmentedControl"
        when: windowShown

        readonly property var onOff: [{ id: "0", label: "끔" }, { id: "1", label: "켬" }]

        Component {
            id: segmentedComponent
            SegmentedControl {
                x: 10
                y: 10
                width: 306
                property var reported: []
                onOptionSelected: (id) => reported.push(id)
            }
        }

        function makeControl(properties) {
            const control = createTemporaryObject(segmentedComponent, stage, properties)
            verify(control)
            return control
        }

        function segment(control, index) {
            return findChild(control, "segment_" + index)
        }

        function test_appearanceByState_data() {
            return [
                { tag: "enabled, selected", enabled: true, currentId: "1", hover: false,
                  fill: Theme.primary, border: Theme.primary, text: Theme.textOnPrimary, bold: true },
                { tag: "enabled, selected, hovered", enabled: true, currentId: "1", hover: true,
                  fill: Theme.primary, border: Theme.primary, text: Theme.textOnPrimary, bold: true },
                { tag: "enabled, not selected, hovered", enabled: true, currentId: "0", hover: true,
                  fill: Theme.controlHover, border: "transparent", text: Theme.textMutedOverlay, bold: false },
                { tag: "enabled, not selected", enabled: true, currentId: "0", hover: false,
                  fill: "transparent", border: "transparent", text: Theme.textMutedOverlay, bold: false },
                { tag: "disabled, selected", enabled: false, currentId: "1", hover: true,
                  fill: Theme.surfaceRaised, border: "transparent", text: Theme.disabled, bold: false },
                { tag: "disabled, not selected", enabled: false, currentId: "0", hover: true,
                  fill: "transparent", border: "transparent", text: Theme.disabled, bold: false }
            ]
        }

        // Segment 1 is the one looked at; the pointer rests on it or away.
        function test_appearanceByState(data) {
            const control = makeControl({ options: onOff, currentId: data.currentId, enabled: data.enabled })
            const seg = segment(control, 1)
            mouseMove(stage, 390, 190)
            if (data.hover)
                mouseMove(seg, seg.width / 2, seg.height / 2)
            wait(20)
            compare(seg.color, Qt.color(data.fill))
            compare(seg.border.color, Qt.color(data.border))
            const label = findChild(seg, "segmentLabel")
            compare(label.color, data.text)
            compare(label.font.bold, data.bold)
            compare(control.opacity, data.enabled ? 1.0 : 0.72)
        }

        function test_selection_data() {
            return [
                { tag: "empty id", options: onOff, currentId: "", selected: [false, false] },
                { tag: "unknown id", options: onOff, currentId: "7", selected: [false, false] },
                { tag: "matching id", options: onOff, currentId: "0", selected: [true, false] },
                { tag: "numeric id never matches", options: [{ id: 1, label: "one" }], currentId: "1",
                  selected: [false] },
                { tag: "duplicate ids", options: [{ id: "a", label: "A" }, { id: "a", label: "B" }],
                  currentId: "a", selected: [true, true] }
            ]
        }

        function test_selection(data) {
            const control = makeControl({ options: data.options, currentId: data.currentId })
            for (let i = 0; i < data.selected.length; ++i)
                compare(segment(control, i).selected, data.selected[i], "segment " + i)
        }

        function test_geometry_data() {
            return [
                { tag: "no options", count: 0, width: 0 },
                { tag: "one option", count: 1, width: 300 },
                { tag: "three options", count: 3, width: 98 }
            ]
        }

        function test_geometry(data) {
            const options = []
            for (let i = 0; i < data.count; ++i)
                options.push({ id: String(i), label: "option " + i })
            const control = makeControl({ options: options })
            compare(control.implicitHeight, 38)
            compare(control.Layout.fillWidth, true)
            compare(findChild(control, "segmentTrack").height, 38)
            compare(segment(control, 0) === null, data.count === 0)
            for (let i = 0; i < data.count; ++i) {
                compare(segment(control, i).width, data.width)
                compare(segment(control, i).height, 32)
                compare(segment(control, i).x, i * (data.width + 3))
            }
        }

        function test_taps_data() {
            return [
                { tag: "other segment", enabled: true, currentId: "0", tap: 1, reported: ["1"] },
                { tag: "selected segment again", enabled: true, currentId: "0", tap: 0, reported: ["0"] },
                { tag: "disabled control", enabled: false, currentId: "0", tap: 1, reported: [] },
                { tag: "duplicate id", enabled: true, options: [{ id: "a", label: "A" }, { id: "a", label: "B" }],
                  currentId: "", tap: 1, reported: ["a"] }
            ]
        }

        // The control is controlled: a tap reports, the owner decides.
        function test_taps(data) {
            const control = makeControl({ options: data.options || onOff, currentId: data.currentId,
                                          enabled: data.enabled })
            mouseClick(segment(control, data.tap))
            compare(control.reported, data.reported)
            compare(control.currentId, data.currentId)
        }

        function test_noSignalFromPropertyChanges() {
            const control = makeControl({ options: onOff, currentId: "0" })
            control.currentId = "1"
            control.options = [{ id: "x", label: "X" }]
            compare(control.reported, [])
        }

        function test_icon_data() {
            return [
                { tag: "no icon", iconSource: undefined, shown: false },
                { tag: "empty icon", iconSource: "", shown: false },
                { tag: "icon", iconSource: "qrc:/icons/wire.png", shown: true }
            ]
        }

        function test_icon(data) {
            const option = { id: "wired", label: "유선" }
            if (data.iconSource !== undefined)
                option.iconSource = data.iconSource
            const control = makeControl({ options: [option] })
            const seg = segment(control, 0)
            const icon = findChild(seg, "segmentIcon")
            const label = findChild(seg, "segmentLabel")
            compare(icon.visible, data.shown)
            if (data.shown) {
                tryCompare(icon, "status", Image.Ready)
                compare(icon.width, 14)
            }
            // Icon and label are centred together in the segment.
            const group = label.parent
            compare(Math.round(group.x + group.width / 2), Math.round(seg.width / 2))
        }

        function test_wideLabelSpillsCentred() {
            const control = makeControl({ width: 60, options: [{ id: "a", label: "a label far wider than its segment" }] })
            const seg = segment(control, 0)
            const label = findChild(seg, "segmentLabel")
            verify(label.width > seg.width)
            compare(label.elide, Text.ElideNone)
            compare(seg.clip, false)
            compare(Math.round(label.parent.x + label.parent.width / 2), Math.round(seg.width / 2))
        }
    }
}
