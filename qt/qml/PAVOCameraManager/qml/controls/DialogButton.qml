import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A dialog footer button. kind is "secondary" (cancel and other
// non-committing actions), "primary" (the committing action, last in the
// row), "destructive" or "flat" (a borderless text button at the footer's
// left). A member sets minimumWidth where its row wants another width than
// the kind's own; a longer label still widens the button.
Button {
    id: control

    property string kind: "secondary"
    readonly property bool isFlat: kind === "flat"
    readonly property bool isPrimary: kind === "primary"
    readonly property bool isDestructive: kind === "destructive"
    property int minimumWidth: isFlat ? 0
        : kind === "secondary" ? Theme.dialogButtonMinWidth : Theme.dialogPrimaryButtonMinWidth

    hoverEnabled: true
    padding: isFlat ? Theme.spacingXs : 0
    leftPadding: isFlat ? Theme.spacingXs : Theme.spacingMd
    rightPadding: isFlat ? Theme.spacingXs : Theme.spacingMd
    implicitHeight: isFlat ? implicitContentHeight + topPadding + bottomPadding : Theme.dialogButtonHeight
    implicitWidth: Math.max(minimumWidth, implicitContentWidth + leftPadding + rightPadding)

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.family: control.font.family
        font.pixelSize: Theme.fontSizeCaption
        font.bold: control.isPrimary || control.isDestructive
        horizontalAlignment: control.isFlat ? Text.AlignLeft : Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.isFlat ? ((control.pressed || control.hovered) ? Theme.primaryHover : Theme.primary)
             : control.isPrimary ? (control.enabled ? Theme.textOnPrimary : Theme.disabled)
             : control.isDestructive ? Theme.textOnPrimary
             : Theme.textPrimary
    }

    background: Rectangle {
        implicitWidth: control.minimumWidth
        implicitHeight: control.isFlat ? 0 : Theme.dialogButtonHeight
        radius: control.isFlat ? Theme.radiusSm : Theme.radiusMd
        border.width: control.isFlat ? 0 : 1
        border.color: control.isPrimary ? (control.enabled ? Theme.primary : Theme.borderSubtle)
                    : control.isDestructive ? Theme.danger
                    : Theme.borderSubtle
        color: {
            if (control.isFlat)
                return control.hovered ? Theme.controlHover : "transparent"
            if (control.isPrimary) {
                if (!control.enabled)
                    return Theme.surface
                return control.pressed ? Theme.controlPressed
                     : control.hovered ? Theme.primaryHover : Theme.primary
            }
            if (control.isDestructive)
                return control.pressed ? Qt.darker(Theme.danger, 1.25)
                     : control.hovered ? Qt.lighter(Theme.danger, 1.12) : Theme.danger
            return control.pressed ? Theme.controlPressed
                 : control.hovered ? Theme.controlHover : Theme.surfaceRaised
        }
    }
}
