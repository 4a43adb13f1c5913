import QtQuick
import QtQuick.Controls
import PAVOCameraManager
import ".."

// The main page filling the test's own window over the real registry and
// Wi-Fi connect service (context properties of the test setup) and
// stand-ins for the other services. The page finds the stand-ins by the
// context property names because they are ids of this file, where the
// page is created.
Item {
    id: fixture
    anchors.fill: parent

    readonly property alias settingsStore: settingsStore
    readonly property alias layout: layout
    readonly property alias camera: camera
    property var page: null

    StandInSettingsStore { id: settingsStore }
    StandInLayout { id: layout }
    StandInCamera { id: camera }
    // What the page's settings drawer reads.
    StandInCameraSettings { id: cameraSettings }
    StandInWifiChannelSurvey { id: wifiChannelSurvey }

    function reset(records, devices) {
        destroyPage()
        settingsStore.reset()
        layout.reset()
        camera.reset()
        cameraSettings.reset()
        wifiChannelSurvey.reset()
        camera.devices = devices ? devices : []
        wizardTest.resetRegistry(records ? records : [])
        wizardTest.scriptWifi([])
        wizardTest.resetWifi(true)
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

    // An unregistered video device as the camera manager lists it.
    function device(n, ordinal) {
        return { id: "cam_dev" + n, name: "PAVO KRT310", stableKey: "v4l2:/dev/v4l/by-id/usb-PAVO_KRT310_" + n
                     + "-video-index0", devicePath: "/dev/video" + n, usbVid: "1209", usbPid: "0001",
                 wiredCableSerial: "cable" + n, discoveryOrdinal: ordinal === undefined ? n : ordinal,
                 registered: false }
    }

    function wired(id, name, serial, online, defaultNumber) {
        return { registeredCameraId: id, type: "wired", stableKey: "unbound-wired:" + id,
                 lastWiredLiveKey: "v4l2:/dev/v4l/by-id/usb-PAVO_KRT310_old-video-index0",
                 serialNumber: serial, displayName: name, nameUserEdited: name.indexOf("유선 카메라") !== 0,
                 cameraModel: "KRT510", wiredDefaultNumber: defaultNumber || 0, physicalUnitId: "unit:" + id,
                 createdAt: "2025-01-01T00:00:00Z", updatedAt: "2025-01-01T00:00:00Z" }
    }

    function wireless(id) {
        return { registeredCameraId: id, type: "wireless", stableKey: "wireless:ssid:TARK_CAM12345#sn:51000001",
                 serialNumber: "51000001", displayName: "TARK_CAM12345", nameUserEdited: false,
                 cameraModel: "KRT510", pavoCapable: true, rtspUrl: "rtsp://192.168.10.1/live",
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
