import QtQuick
import QtQuick.Controls
import PAVOCameraManager
import ".."

// The main page filling the test's own window (so that key events reach
// the dialogs) over the real registry, a context property of the test
// setup, and stand-ins for the other services. The page finds the
// stand-ins by the context property names because they are ids of this
// file, where the page is created.
Item {
    id: fixture
    anchors.fill: parent

    readonly property alias settingsStore: settingsStore
    readonly property alias layout: layout
    readonly property alias camera: camera
    readonly property alias cameraSettings: cameraSettings
    readonly property alias wifiConnect: wifiConnect
    property var page: null

    StandInSettingsStore { id: settingsStore }
    StandInLayout { id: layout }
    StandInCamera { id: camera }
    StandInCameraSettings { id: cameraSettings }
    StandInWifiConnect { id: wifiConnect }
    // What the page's settings drawer reads.
    StandInWifiChannelSurvey { id: wifiChannelSurvey }
    StandInDigitOnlyIme { id: digitOnlyIme }

    // Fresh services and the registry's records; the registry refuses
    // while the camera stand-in reports a recording, as it does under the
    // camera manager's own test.
    function reset(records) {
        destroyPage()
        settingsStore.reset()
        layout.reset()
        camera.reset()
        cameraSettings.reset()
        wifiConnect.reset()
        wifiChannelSurvey.reset()
        digitOnlyIme.reset()
        dialogTest.recordingCheck = (registeredCameraId) => camera.isRegisteredCameraRecording(registeredCameraId)
        dialogTest.resetRegistry(records ? records : [])
    }

    function create() {
        destroyPage()
        page = pageComponent.createObject(fixture)
        return page
    }

    function destroyPage() {
        if (page)
            page.destroy()
        page = null
    }

    function wired(id, name, nameUserEdited, defaultNumber) {
        const number = defaultNumber || 0
        return { registeredCameraId: id, type: "wired", stableKey: "v4l2:/dev/video-" + id,
                 serialNumber: "2024" + String(1000 + number), displayName: name,
                 nameUserEdited: nameUserEdited, cameraModel: "KRT310", wiredDefaultNumber: number,
                 physicalUnitId: "unit:" + id, createdAt: "2025-01-01T00:00:00Z",
                 updatedAt: "2025-01-01T00:00:00Z" }
    }

    function wireless(id, name, nameUserEdited) {
        return { registeredCameraId: id, type: "wireless", stableKey: "wireless:ssid:TARK_CAM12345#sn:51000001",
                 serialNumber: "51000001", displayName: name, nameUserEdited: nameUserEdited,
                 cameraModel: "KRT510", pavoCapable: true, rtspUrl: "rtsp://192.168.1.1:554/live",
                 physicalUnitId: "unit:" + id, createdAt: "2025-01-01T00:00:00Z",
                 updatedAt: "2025-01-01T00:00:00Z" }
    }

    Component {
        id: pageComponent

        Main {
            anchors.fill: parent
        }
    }
}
