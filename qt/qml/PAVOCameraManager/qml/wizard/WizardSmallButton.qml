import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The small button beside a caption of the registration dialog's form
// (refresh the devices, scan the networks).
Button {
    id: smallButton
    hoverEnabled: true
    padding: Theme.spacingXs
    leftPadding: Theme.spacingSm
    rightPadding: Theme.spacingSm

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Text {
        text: smallButton.text
        textFormat: Text.PlainText
        font.family: smallButton.font.family
        font.pixelSize: Theme.fontSizeCaption
        color: Theme.textPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 72
        implicitHeight: 28
        radius: Theme.radiusSm
        border.width: 1
        border.color: Theme.borderSubtle
        color: smallButton.pressed ? Theme.controlPressed
             : smallButton.hovered ? Theme.controlHover
             : Theme.surfaceRaised
    }
}
