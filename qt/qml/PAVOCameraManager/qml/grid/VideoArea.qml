import QtQuick
import QtQuick.Layouts
import PAVOCameraManager

// The right-hand region of the page: the video grid while cameras are
// registered, guidance while none is, and the settings drawer above both.
// Every grid signal becomes exactly one service call or page action; the
// results are not looked at, the grid follows the services' signals.
Item {
    id: videoArea
    objectName: "videoArea"

    readonly property alias drawer: settingsDrawer
    readonly property alias grid: videoGrid

    Layout.fillWidth: true
    Layout.fillHeight: true

    // Ends where the drawer's panel begins, so the drawer's click-to-close
    // layer lies exactly over the grid.
    Item {
        id: gridHost
        objectName: "gridHost"
        anchors.fill: parent
        anchors.leftMargin: 0
        anchors.rightMargin: settingsDrawer.open ? settingsDrawer.drawerWidth : 0

        VideoGrid {
            id: videoGrid
            anchors.fill: parent
            visible: registry.count > 0
            activeCameras: camera.activeCameras ? camera.activeCameras : []
            layoutMode: layout.layoutModeInt
            zoomedCameraId: window.textOf(layout.zoomedCameraId)
            settingsOpen: settingsDrawer.open
            frameTicks: camera.frameTicks ? camera.frameTicks : ({})

            onTileClicked: (cameraId) => camera.selectCamera(cameraId)
            onTileZoom: (cameraId) => layout.toggleZoom(cameraId)
            onTileClose: (slotId) => layout.clearSlot(slotId)
            onTileRecord: (cameraId) => window.requestRecording(cameraId)
            onTileSettings: (cameraId, slotId) => window.requestSettingsDrawer(cameraId, slotId)
            onTileWifiReconnect: (registeredCameraId) => camera.reconnectWirelessWifi(registeredCameraId)
            onAssignRequested: (slotId, registeredCameraId) => layout.assignCamera(slotId, registeredCameraId)
            onClearSlotRequested: (slotId) => layout.clearSlot(slotId)
            onBulkRecordToggled: window.requestBulkRecordToggle()
        }

        GuidanceOverlay {
            anchors.centerIn: parent
            visible: !videoGrid.visible
        }
    }

    SettingsDrawer {
        id: settingsDrawer
        anchors.fill: parent
        selectedCameraId: window.textOf(camera.selectedCameraId)
    }
}
