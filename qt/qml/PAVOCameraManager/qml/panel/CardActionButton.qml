import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// A small text button of a camera card. Disabled, it keeps its place but
// fades, and its cursor turns back to the arrow.
Button {
    id: control

    property color textColor: Theme.textPrimary
    property color hoverColor: Theme.surfaceRaised
    property color borderColor: Theme.borderSubtle

    hoverEnabled: true
    padding: 6
    topPadding: 4
    bottomPadding: 4

    Accessible.name: text

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Label {
        text: control.text
        color: control.enabled ? control.textColor : Theme.disabled
        font.pixelSize: Theme.fontSizeCaption
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 24
        implicitWidth: control.contentItem.implicitWidth + control.leftPadding + control.rightPadding
        radius: Theme.radiusSm
        color: control.hovered && control.enabled ? control.hoverColor : Theme.surface
        border.color: control.borderColor
        border.width: 1
        opacity: control.enabled ? 1.0 : 0.6
    }
}
