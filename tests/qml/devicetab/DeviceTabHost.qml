import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager
import ".."

// The application's settings drawer over the real camera settings service
// and settings store (context properties of the test setup), with stand-ins
// for the camera manager, the registry and the network sections' helpers.
// The drawer finds the stand-ins by the context property names because they
// are ids of this file, where the drawer is created. A control, so that the
// drawer's controls take the language's font from it as they take it from
// the main window.
Control {
    id: host

    property string language: "ko"
    font: AppFonts.fontForLanguage(language, Theme.fontSizeBody)
    padding: 0

    readonly property alias camera: camera
    readonly property alias drawer: drawer

    StandInCamera { id: camera }
    StandInRegistry { id: registry }
    StandInWifiChannelSurvey { id: wifiChannelSurvey }
    StandInDigitOnlyIme { id: digitOnlyIme }

    // Opens the drawer for a camera, or switches the open drawer to it, as
    // the main page does.
    function openFor(cameraId) {
        drawer.showCamera(cameraId)
    }

    SettingsDrawer {
        id: drawer
        anchors.fill: parent
        selectedCameraId: camera.selectedCameraId
    }
}
