import QtQuick
import QtQuick.Controls
import PAVOCameraManager
import ".."

// The settings drawer filling the test's window, over the real settings
// store (a context property of the test setup) and stand-ins for the other
// services. The drawer finds the stand-ins by the context property names
// because they are ids of this file, where the drawer is created.
Item {
    id: fixture
    anchors.fill: parent

    readonly property alias camera: camera
    readonly property alias cameraSettings: cameraSettings
    readonly property alias registry: registry
    readonly property alias wifiConnect: wifiConnect
    property var drawer: null

    StandInCamera { id: camera }
    StandInCameraSettings { id: cameraSettings }
    StandInRegistry { id: registry }
    StandInWifiConnect { id: wifiConnect }
    StandInWifiChannelSurvey { id: wifiChannelSurvey }
    StandInDigitOnlyIme { id: digitOnlyIme }

    function reset() {
        destroyDrawer()
        camera.reset()
        cameraSettings.reset()
        registry.reset()
        wifiConnect.reset()
        wifiChannelSurvey.reset()
        digitOnlyIme.reset()
        drawerTest.resetStore()
    }

    function create() {
        destroyDrawer()
        drawer = drawerComponent.createObject(fixture)
        return drawer
    }

    function destroyDrawer() {
        if (drawer)
            drawer.destroy()
        drawer = null
    }

    // Opens the drawer for a camera from a slot, as the main page does.
    function openFor(cameraId, slotId) {
        drawer.showCamera(cameraId, slotId)
    }

    function wired(id, fields) {
        return Object.assign({ id: id, type: "wired", name: "Wired " + id, status: "streaming",
                               registeredCameraId: "reg_" + id, cameraModel: "KRT310",
                               modelConfidence: "exact", modelSource: "device.name" }, fields || {})
    }

    function wireless(id, fields) {
        return Object.assign({ id: id, type: "wireless", name: "TARK_" + id, status: "streaming",
                               registeredCameraId: "reg_" + id }, fields || {})
    }

    Component {
        id: drawerComponent

        SettingsDrawer {
            anchors.fill: parent
            selectedCameraId: camera.selectedCameraId
        }
    }
}
