import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager
import ".."

// The least of the settings drawer that the device tab stands on: the
// displayed camera out of a list of active-camera records, the bind to the
// real camera settings service, the root state the tab uses, and the image
// drafts hosted and forwarded as the drawer hosts them. A control, so that
// the controls inside take the language's font from it as they take it
// from the main window.
Control {
    id: drawer

    property string language: "ko"
    font: AppFonts.fontForLanguage(language, Theme.fontSizeBody)
    padding: 0

    property var activeCameras: []
    property bool open: false
    property string selectedCameraId: ""
    property string targetCameraId: ""
    property string boundCameraId: ""
    property int i18nRev: 0
    readonly property int drawerWidth: 360
    readonly property int scrollGutter: Theme.scrollbarGutter
    readonly property int contentColumnWidth: Math.floor(drawerWidth - 2 * Theme.spacingMd - scrollGutter)
    // What the network tab adds to the panel's enabling.
    property bool networkChangeBusy: false

    readonly property var selectedCam: cameraById(selectedCameraId)
    readonly property bool isWired: !!selectedCam && selectedCam.type === "wired"
    readonly property bool isWireless: !!selectedCam && selectedCam.type === "wireless"
    readonly property bool panelControlsEnabled: !!selectedCam
        && !(isWireless && selectedCam.status !== "streaming")
        && !cameraSettings.wifiSsidApplying && !cameraSettings.wifiChannelApplying && !networkChangeBusy

    property bool syncingDraft: false
    property bool wiredApplyLatch: false

    ImageSettingsDrafts {
        id: imageDrafts
        host: drawer
        controls: deviceTab
    }
    property alias draftFlip: imageDrafts.draftFlip
    property alias draftMirror: imageDrafts.draftMirror
    property alias draftFocus: imageDrafts.draftFocus
    property alias draftShading: imageDrafts.draftShading
    property alias draftSense: imageDrafts.draftSense
    readonly property alias imageEnabled: imageDrafts.imageEnabled
    readonly property alias wiredSelectionComplete: imageDrafts.wiredSelectionComplete
    readonly property alias wiredApplyEnabled: imageDrafts.wiredApplyEnabled
    readonly property alias showWiredSelectionHint: imageDrafts.showWiredSelectionHint
    readonly property alias showWiredComUi: imageDrafts.showWiredComUi
    readonly property alias showWiredImageControls: imageDrafts.showWiredImageControls
    readonly property alias serialPortsAvailable: imageDrafts.serialPortsAvailable
    function syncDraftFromService() { imageDrafts.syncDraftFromService() }
    function applyWiredDraft() { imageDrafts.applyWiredDraft() }

    readonly property alias deviceTab: deviceTab

    // The network sections' drafts, over stand-ins for the services they
    // read besides the camera settings.
    StandInRegistry { id: registry }
    StandInDigitOnlyIme { id: digitOnlyIme }
    StandInWifiChannelSurvey { id: wifiChannelSurvey }
    NetworkSettingsDrafts {
        id: networkDrafts
        open: drawer.open
        isWireless: drawer.isWireless
        cameraStatus: drawer.selectedCam ? String(drawer.selectedCam.status) : ""
        panelControlsEnabled: drawer.panelControlsEnabled
        i18nRev: drawer.i18nRev
    }
    readonly property alias networkDrafts: networkDrafts
    readonly property var wifiCongestionDialog: null

    function cameraById(id) {
        if (!id)
            return null
        for (let i = 0; i < activeCameras.length; ++i) {
            if (activeCameras[i].id === id)
                return activeCameras[i]
        }
        return null
    }

    function identityOf(cam) {
        const identity = { registeredCameraId: cam.registeredCameraId ? cam.registeredCameraId : "" }
        if (cam.type === "wired") {
            identity.cameraModel = cam.cameraModel ? cam.cameraModel : "unknown"
            identity.modelConfidence = cam.modelConfidence ? cam.modelConfidence : "unknown"
            identity.modelSource = cam.modelSource ? cam.modelSource : "unresolved"
        }
        return identity
    }

    function bindSelected() {
        const wanted = (open && targetCameraId !== "") ? targetCameraId : selectedCameraId
        const cam = cameraById(wanted)
        const id = cam ? cam.id : wanted
        if (open && id !== "" && id === boundCameraId)
            return
        boundCameraId = id
        if (cam)
            cameraSettings.bindCamera(cam.id, cam.type, identityOf(cam))
        else
            cameraSettings.bindCamera("", "", {})
        syncDraftFromService()
    }

    onOpenChanged: {
        if (open) {
            bindSelected()
        } else {
            targetCameraId = ""
            boundCameraId = ""
        }
    }
    onSelectedCameraIdChanged: if (open) bindSelected()
    onTargetCameraIdChanged: if (open && targetCameraId !== "") bindSelected()

    Connections {
        target: cameraSettings
        function onImageSettingsChanged() { drawer.syncDraftFromService() }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    DeviceSettingsTab {
        id: deviceTab
        x: Theme.spacingMd
        y: Theme.spacingMd
        width: drawer.contentColumnWidth + drawer.scrollGutter
        height: drawer.height - 2 * Theme.spacingMd
        drawer: drawer
    }
}
