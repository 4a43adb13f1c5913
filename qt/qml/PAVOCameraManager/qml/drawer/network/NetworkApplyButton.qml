import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// The filled apply button of the device tab's network sections: 34 px, the
// primary fill while enabled, a raised grey face with a muted label while
// not; the pointer becomes a hand only over an enabled button.
Button {
    id: control

    implicitHeight: 34
    hoverEnabled: true
    padding: 0
    leftPadding: Theme.spacingSm
    rightPadding: Theme.spacingSm

    HoverHandler {
        objectName: control.objectName + "Hover"
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.family: control.font.family
        font.pixelSize: Theme.fontSizeCaption
        color: control.enabled ? Theme.textOnPrimary : Theme.disabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 34
        radius: Theme.radiusMd
        border.width: 1
        border.color: control.enabled ? Theme.primary : Theme.borderSubtle
        color: !control.enabled ? Theme.surfaceRaised
             : control.pressed ? Theme.controlPressed
             : control.hovered ? Theme.primaryHover : Theme.primary
    }
}
