import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// Base of the small square buttons in the gutter between the two slots of
// the dual view. Hover comes from its own handler, which is off while the
// button is disabled, so a disabled button shows neither hover colours nor
// its tooltip. Its scrim dims it while the settings drawer is open; clicks
// then land on the drawer's dismiss layer, never here.
ToolButton {
    id: control

    property real size: 32
    property string actionName: ""
    property string toolTipText: actionName
    property bool dimmed: false
    readonly property bool pointerHovered: hover.hovered

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: control.actionName

    ToolTip.visible: hover.hovered && control.toolTipText !== ""
    ToolTip.text: control.toolTipText
    ToolTip.delay: 400

    HoverHandler {
        id: hover
        enabled: control.enabled
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    Rectangle {
        objectName: "gutterButtonScrim"
        anchors.fill: parent
        z: 10
        radius: Theme.radiusMd
        color: Theme.overlayScrim
        visible: control.dimmed
    }
}
