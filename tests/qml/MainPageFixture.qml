import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The main page in a window of its own, over stand-ins for the services.
// The page finds the stand-ins by the context property names because they
// are ids of this file, where the page is created.
Item {
    id: fixture

    readonly property alias settingsStore: settingsStore
    readonly property alias registry: registry
    readonly property alias layout: layout
    readonly property alias camera: camera
    readonly property alias cameraSettings: cameraSettings
    readonly property alias wifiConnect: wifiConnect
    property var pageWindow: null
    readonly property var page: pageWindow ? pageWindow.page : null

    StandInSettingsStore { id: settingsStore }
    StandInRegistry { id: registry }
    StandInLayout { id: layout }
    StandInCamera { id: camera }
    StandInCameraSettings { id: cameraSettings }
    StandInWifiConnect { id: wifiConnect }
    StandInWifiChannelSurvey { id: wifiChannelSurvey }
    StandInDigitOnlyIme { id: digitOnlyIme }

    // Fresh services; the test may change them before create().
    function reset() {
        destroyPage()
        settingsStore.reset()
        registry.reset()
        layout.reset()
        camera.reset()
        cameraSettings.reset()
        wifiConnect.reset()
        wifiChannelSurvey.reset()
        digitOnlyIme.reset()
    }

    function create() {
        destroyPage()
        pageWindow = pageWindowComponent.createObject(fixture)
        return page
    }

    function destroyPage() {
        if (pageWindow)
            pageWindow.destroy()
        pageWindow = null
    }

    // The application's one window, over the same stand-ins: its loader
    // creates the page in this file's context.
    function createShell() {
        destroyPage()
        return shellComponent.createObject(fixture)
    }

    Component {
        id: shellComponent

        AppShell {}
    }

    Component {
        id: pageWindowComponent

        ApplicationWindow {
            readonly property alias page: page
            width: 1280
            height: 800
            visible: true

            Main {
                id: page
                anchors.fill: parent
            }
        }
    }
}
