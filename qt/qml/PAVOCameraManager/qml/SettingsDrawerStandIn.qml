import QtQuick
import PAVOCameraManager

// Stands in for the settings drawer until that screen exists: the members
// the page and the grid read and write, an empty panel against the right
// edge while open, and the layer that closes it on the first click beside
// the panel.
Item {
    id: drawer

    property bool open: false
    readonly property int drawerWidth: 360
    property string targetCameraId: ""
    property string targetSlotId: ""
    property string boundCameraId: ""
    property string selectedCameraId: ""

    function bindSelected() {
        const cameraId = (open && targetCameraId !== "") ? targetCameraId : selectedCameraId
        if (open && boundCameraId === cameraId)
            return
        boundCameraId = cameraId
    }

    onOpenChanged: {
        if (open) {
            bindSelected()
        } else {
            targetCameraId = ""
            targetSlotId = ""
            boundCameraId = ""
        }
    }
    onTargetCameraIdChanged: {
        if (open && targetCameraId !== "")
            bindSelected()
    }
    onSelectedCameraIdChanged: {
        if (open)
            bindSelected()
    }

    MouseArea {
        objectName: "settingsDrawerDismissLayer"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: panel.left
        visible: drawer.open
        hoverEnabled: true
        onClicked: drawer.open = false
    }

    Rectangle {
        id: panel
        objectName: "settingsDrawerPanel"
        x: drawer.open ? drawer.width - width : drawer.width
        width: drawer.drawerWidth
        height: drawer.height
        visible: drawer.open
        color: Theme.surface

        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: Theme.border
        }

        // Keeps clicks on the panel from reaching what lies below it.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
    }
}
