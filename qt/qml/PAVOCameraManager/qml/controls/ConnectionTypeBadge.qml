import QtQuick
import PAVOCameraManager

// Tells a wired camera from a wireless one by its icon. Anything but
// exactly "wireless" is drawn as wired.
Item {
    id: badge
    objectName: "connectionTypeBadge"

    property string connectionType: "wired"
    property int badgeSize: Theme.connectionBadgeSize
    property int iconSize: Theme.connectionBadgeIconSize

    readonly property bool isWireless: connectionType === "wireless"
    readonly property string iconSource: isWireless ? "qrc:/icons/wifi.png" : "qrc:/icons/wire.png"
    readonly property string accessibleLabel: isWireless ? qsTr("무선") : qsTr("유선")

    implicitWidth: badgeSize
    implicitHeight: badgeSize

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleLabel

    // Sized by badgeSize, not by what a layout gives the item, so the disc
    // stays round.
    Rectangle {
        objectName: "badgeDisc"
        anchors.centerIn: parent
        width: badge.badgeSize
        height: badge.badgeSize
        radius: badge.badgeSize / 2
        color: Theme.chipBackground
        border.width: 1
        border.color: Theme.borderFrosted

        Image {
            objectName: "badgeIcon"
            anchors.centerIn: parent
            width: badge.iconSize
            height: badge.iconSize
            sourceSize.width: badge.iconSize * 2
            sourceSize.height: badge.iconSize * 2
            fillMode: Image.PreserveAspectFit
            smooth: true
            source: badge.iconSource
        }
    }
}
