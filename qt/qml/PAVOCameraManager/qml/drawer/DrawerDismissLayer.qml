import QtQuick
import PAVOCameraManager

// The settings drawer's dismiss layer: the area left of the panel, which
// only blocks and closes the drawer on a click; the host's scrim and the
// tiles do the dimming. The drawer anchors it beside its panel.
Rectangle {
    id: layer
    objectName: "settingsDrawerDismissLayer"

    // The drawer it closes.
    required property var drawer

    color: "transparent"
    visible: layer.drawer.open

    MouseArea {
        anchors.fill: parent
        enabled: layer.drawer.open
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        onClicked: layer.drawer.open = false
    }
}
