import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// One button of the digital zoom row. A disabled button keeps its resting
// fill and differs only by its dimmed caption.
Button {
    id: control

    property string caption: ""
    property string actionName: ""
    property real buttonWidth: Theme.tileFabSize

    width: buttonWidth
    height: Theme.tileFabSize
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: control.actionName

    ToolTip.visible: hover.hovered
    ToolTip.text: control.actionName
    ToolTip.delay: 500

    HoverHandler {
        id: hover
        enabled: control.enabled
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Label {
        text: control.caption
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
        color: control.enabled ? Theme.textPrimary : Theme.disabled
    }

    background: Rectangle {
        implicitWidth: control.buttonWidth
        implicitHeight: Theme.tileFabSize
        radius: Theme.radiusMd
        border.width: 1
        border.color: Theme.borderFrosted
        color: control.down ? Theme.controlPressed
             : hover.hovered ? Theme.surfaceRaised
             : Theme.overlayScrimHeavy
    }
}
