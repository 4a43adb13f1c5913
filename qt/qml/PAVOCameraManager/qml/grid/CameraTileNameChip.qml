import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// A camera tile's name chip: the status dot, the camera's name, elided past
// ten syllables or the width the tile's band leaves it, and the connection
// type badge. Its texts keep the tile's translation context.
TileChip {
    id: onlineStatusChip
    objectName: "onlineStatusChip"

    required property string cameraName
    required property string cameraType
    // The dot's state (Theme.cameraStatusIndicatorColor).
    required property string status
    // What the band leaves the chip beside the tile's buttons.
    required property real availableWidth

    readonly property string onlineTypeLabel: cameraType === "wireless" ? qsTranslate("CameraTile", "무선")
                                                                        : qsTranslate("CameraTile", "유선")
    readonly property real maxNameWidth: nameWidthProbe.implicitWidth
    // Everything but the name: both inner margins, the dot, the two
    // row gaps and the connection badge.
    readonly property real chromeWidth: 2 * Theme.spacingSm + onlineStatusDot.width + 2 * Theme.spacingXs + 24
    readonly property real maxChipWidth: chromeWidth + maxNameWidth

    width: Math.min(chipRow.implicitWidth + 2 * Theme.spacingSm, maxChipWidth, availableWidth)

    // Announced by its connection type, not by the camera name.
    Accessible.role: Accessible.StaticText
    Accessible.name: onlineTypeLabel

    ToolTip.visible: onlineStatusChipHover.hovered && onlineNameLabel.truncated
    ToolTip.text: onlineStatusChip.cameraName
    ToolTip.delay: 500

    HoverHandler {
        id: onlineStatusChipHover
    }

    // Ten syllables in the name's own font cap the name's width, so
    // the cap follows the interface font.
    Label {
        id: nameWidthProbe
        visible: false
        text: "가가가가가가가가가가"
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
    }

    RowLayout {
        id: chipRow
        anchors.centerIn: parent
        spacing: Theme.spacingXs

        Rectangle {
            id: onlineStatusDot
            objectName: "onlineStatusDot"
            width: 10
            height: 10
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            Layout.alignment: Qt.AlignVCenter
            radius: 5
            color: Theme.cameraStatusIndicatorColor(onlineStatusChip.status)
        }

        Label {
            id: onlineNameLabel
            objectName: "onlineNameLabel"
            Layout.alignment: Qt.AlignVCenter
            Layout.maximumWidth: Math.max(0, Math.min(onlineStatusChip.maxNameWidth,
                                                      onlineStatusChip.availableWidth - onlineStatusChip.chromeWidth))
            text: onlineStatusChip.cameraName
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeCaption
            font.bold: true
            elide: Text.ElideRight
        }

        ConnectionTypeBadge {
            Layout.alignment: Qt.AlignVCenter
            connectionType: onlineStatusChip.cameraType
            badgeSize: 24
            iconSize: 12
        }
    }
}
