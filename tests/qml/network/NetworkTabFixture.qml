import QtQuick
import QtQuick.Controls
import PAVOCameraManager
import ".."

// The application's settings drawer filling the test's window, over the
// real camera settings service, channel survey, registry and input-method
// guard (context properties of the test setup) and stand-ins for the
// camera manager and the settings store. The drawer finds the stand-ins by
// the context property names because they are ids of this file, where it
// is created. A camera is opened in the drawer as the main page opens it.
Item {
    id: fixture
    anchors.fill: parent

    readonly property alias camera: camera
    readonly property alias drawer: drawer
    readonly property var drafts: drawer.networkDrafts
    // The controls are found below the drawer.
    readonly property alias sections: drawer
    readonly property var channelDialog: drawer.wifiChannelConfirmDialog
    readonly property var ssidDialog: drawer.wifiSsidConfirmDialog
    readonly property var congestionDialog: drawer.wifiCongestionDialog
    readonly property bool panelControlsEnabled: drawer.panelControlsEnabled

    // The camera's recording state, as the manager's list reports it.
    property bool cameraRecording: false
    property bool recordingPending: false
    property alias tabIndex: drawer.tabIndex
    property alias i18nRev: drawer.i18nRev

    readonly property string cameraId: "cam_wireless_0123456789ab"
    property var record: null

    StandInCamera { id: camera }
    StandInSettingsStore { id: settingsStore }

    function publish() {
        camera.activeCameras = record ? [Object.assign({}, record, { recording: cameraRecording,
                                                                      recordingPending: recordingPending })] : []
    }

    onCameraRecordingChanged: publish()
    onRecordingPendingChanged: publish()

    // Opens the drawer for a camera of that type and status, binding it
    // again when it is already open (the main page's switch); no type
    // binds nothing, with the drawer open.
    function bind(type, status) {
        bindAs(type, status, fixture.cameraId, "reg_w0000001")
    }

    // The same for another camera.
    function bindAs(type, status, id, registeredCameraId) {
        const cameraId = id
        if (!type) {
            drawer.open = false
            record = null
            publish()
            camera.selectCamera("")
            drawer.open = true
            return
        }
        record = { id: cameraId, type: type, name: "TARK_Camera001", status: status || "streaming",
                   registeredCameraId: registeredCameraId }
        publish()
        drawer.showCamera(cameraId)
    }

    // Scrolls the device tab to its end, where the network sections stand.
    function showSections() {
        const tab = drawer.deviceTab
        tab.scrollBy(tab.contentHeight)
    }

    SettingsDrawer {
        id: drawer
        anchors.fill: parent
        selectedCameraId: camera.selectedCameraId
    }
}
