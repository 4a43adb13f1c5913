import QtQuick
import QtTest
import PAVOCameraManager

Item {
    id: stage
    width: 300
    height: 300

    TestCase {
        id: testCase
        name: "BadgesCardIcon"
        when: windowShown

        Component {
            id: badgeComponent
            ConnectionTypeBadge { }
        }

        Component {
            id: cardComponent
            DevicePanelListCard {
                width: 200
                property alias filler: filler
                Item { id: filler; implicitWidth: 20; implicitHeight: 20 }
            }
        }

        Component {
            id: iconComponent
            EmptySlotIcon { }
        }

        function test_badgeByConnectionType_data() {
            return [
                { tag: "wireless", type: "wireless", wireless: true },
                { tag: "wired", type: "wired", wireless: false },
                { tag: "empty", type: "", wireless: false },
                { tag: "other case", type: "Wireless", wireless: false },
                { tag: "unknown", type: "bluetooth", wireless: false }
            ]
        }

        function test_badgeByConnectionType(data) {
            const badge = createTemporaryObject(badgeComponent, stage, { connectionType: data.type })
            compare(badge.isWireless, data.wireless)
            compare(badge.iconSource, data.wireless ? "qrc:/icons/wifi.png" : "qrc:/icons/wire.png")
            compare(badge.accessibleLabel, data.wireless ? "무선" : "유선")
            compare(badge.Accessible.name, badge.accessibleLabel)
            const icon = findChild(badge, "badgeIcon")
            tryCompare(icon, "status", Image.Ready)
        }

        function test_badgeSize_data() {
            return [
                { tag: "default", props: {}, disc: 30, icon: 14 },
                { tag: "tile and panel size", props: { badgeSize: 24, iconSize: 12 }, disc: 24, icon: 12 },
                { tag: "stretched by its owner", props: { badgeSize: 24, iconSize: 12, width: 40, height: 30 },
                  disc: 24, icon: 12 }
            ]
        }

        function test_badgeSize(data) {
            const badge = createTemporaryObject(badgeComponent, stage, data.props)
            const disc = findChild(badge, "badgeDisc")
            compare(disc.width, data.disc)
            compare(disc.height, data.disc)
            compare(disc.radius, data.disc / 2)
            const icon = findChild(badge, "badgeIcon")
            compare(icon.width, data.icon)
            compare(icon.height, data.icon)
        }

        function test_cardHeight_data() {
            return [
                { tag: "short content", content: 20, height: 56 },
                { tag: "tall content", content: 60, height: 76 }
            ]
        }

        function test_cardHeight(data) {
            const card = createTemporaryObject(cardComponent, stage)
            card.filler.implicitHeight = data.content
            // The row lays out at the next polish.
            tryCompare(card, "height", data.height)
            const topLeft = card.filler.mapToItem(card, 0, 0)
            compare(topLeft.x, Theme.spacingSm)
            compare(topLeft.y, Math.max(Theme.spacingSm, (56 - data.content) / 2))
            compare(card.color, Theme.surface)
            compare(card.clip, false)
        }

        function test_emptySlotIconGeometry_data() {
            return [
                { tag: "48", props: {}, size: 48, body: [9.12, 15.36, 29.76, 23.04], lensR: 6.4512,
                  lens: [17.5488, 19.4688], bump: [20.7264, 13.2128, 6.5472, 4.1472] },
                { tag: "owner's size wins over iconSize", props: { iconSize: 48, width: 52, height: 52 }, size: 52,
                  body: [9.88, 16.64, 32.24, 24.96], lensR: 6.9888 }
            ]
        }

        function test_emptySlotIconGeometry(data) {
            const icon = createTemporaryObject(iconComponent, stage, data.props)
            compare(icon.width, data.size)
            const body = findChild(icon, "bodyFill")
            fuzzyCompare(body.x, data.body[0], 1e-6)
            fuzzyCompare(body.y, data.body[1], 1e-6)
            fuzzyCompare(body.width, data.body[2], 1e-6)
            fuzzyCompare(body.height, data.body[3], 1e-6)
            fuzzyCompare(icon.lensR, data.lensR, 1e-6)
            if (data.lens) {
                const lens = findChild(icon, "lens")
                fuzzyCompare(lens.x, data.lens[0], 1e-6)
                fuzzyCompare(lens.y, data.lens[1], 1e-6)
                fuzzyCompare(lens.radius, data.lensR, 1e-6)
            }
            if (data.bump) {
                const bump = findChild(icon, "viewfinderBump")
                fuzzyCompare(bump.x, data.bump[0], 1e-6)
                fuzzyCompare(bump.y, data.bump[1], 1e-6)
                fuzzyCompare(bump.width, data.bump[2], 1e-6)
                fuzzyCompare(bump.height, data.bump[3], 1e-6)
            }
        }
    }
}
