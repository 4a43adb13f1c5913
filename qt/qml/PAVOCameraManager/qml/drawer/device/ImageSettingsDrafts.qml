import QtQml

// The settings drawer's image drafts: one value per image setting of the
// camera the drawer has bound, the flags the device tab derives from them
// and from the camera settings service, their resynchronisation from the
// service and the wired batch request. The drawer hosts one instance and
// forwards its own members to it, so the tab's sections read them off the
// drawer.
//
// A wired flip, mirror or focus that nobody chose stays -1: the camera's
// flip/mirror/focus register takes all three bits in one write, so a made-up
// 0 would overwrite what the camera holds. A level nobody read or sent is -1
// too (shown as unknown) and goes into no batch until the operator sets it.
QtObject {
    id: drafts

    // The drawer: selectedCam, isWired, isWireless, panelControlsEnabled,
    // and the root state syncingDraft and wiredApplyLatch that it declares.
    required property var host
    // The device tab page, whose switches and sliders a resynchronisation
    // writes back (a gesture replaces their bindings to the drafts).
    property var controls: null

    property int draftFlip: -1
    property int draftMirror: -1
    property int draftFocus: -1
    property int draftShading: -1
    property int draftSense: -1

    readonly property bool imageEnabled: {
        if (!host.selectedCam || cameraSettings.busy || !host.panelControlsEnabled)
            return false
        if (host.isWireless)
            return cameraSettings.settingsReady
        return cameraSettings.supportsWiredSettings && cameraSettings.wiredWriteArmed
            && !cameraSettings.serialAccessDenied
    }
    readonly property bool wiredSelectionComplete: !host.isWired
        || (draftFlip >= 0 && draftMirror >= 0 && draftFocus >= 0)
    readonly property bool wiredApplyEnabled: host.isWired && !!host.selectedCam && !cameraSettings.busy
        && !host.wiredApplyLatch && host.panelControlsEnabled
        && cameraSettings.supportsWiredSettings && cameraSettings.wiredWriteArmed
        && !cameraSettings.serialAccessDenied && wiredSelectionComplete
    readonly property bool showWiredSelectionHint: host.isWired && cameraSettings.supportsWiredSettings
        && cameraSettings.wiredWriteArmed && !cameraSettings.serialAccessDenied && !wiredSelectionComplete
    readonly property bool showWiredComUi: host.isWired && cameraSettings.supportsWiredSettings
    readonly property bool showWiredImageControls: showWiredComUi && !cameraSettings.serialAccessDenied
    readonly property bool serialPortsAvailable: !!cameraSettings.serialPorts && cameraSettings.serialPorts.length > 0

    function switchDraft(settings, key, unset) {
        if (settings[key] === undefined)
            return unset
        return Number(settings[key]) > 0 ? 1 : 0
    }

    function levelDraft(settings, key) {
        if (settings[key] === undefined)
            return -1
        const level = Math.round(Number(settings[key]))
        return isFinite(level) && level >= 0 ? level : -1
    }

    // The unset value follows the type of the camera the service is bound
    // to, not the drawer's selected camera: an open drawer switched from a
    // wireless camera to a wired one binds the wired camera before the
    // selection follows, and a 0 taken then would enable "적용" with values
    // nobody chose.
    function syncDraftFromService() {
        const settings = cameraSettings.imageSettings || {}
        const unset = cameraSettings.cameraType === "wired" ? -1 : 0
        draftFlip = switchDraft(settings, "flip", unset)
        draftMirror = switchDraft(settings, "mirror", unset)
        draftFocus = switchDraft(settings, "focus", unset)
        draftShading = levelDraft(settings, "shading")
        draftSense = levelDraft(settings, "sense")
        // One bind emits the change once or twice and then calls this again:
        // the pending write-back takes the drafts as they stand when it runs.
        if (host.syncingDraft)
            return
        host.syncingDraft = true
        Qt.callLater(drafts.reassertControls)
    }

    // Runs on the next turn of the event loop, never inside a binding or a
    // control's construction.
    function reassertControls() {
        const page = drafts.controls
        if (page) {
            if (page.flipSwitch)
                page.flipSwitch.checked = draftFlip > 0
            if (page.mirrorSwitch)
                page.mirrorSwitch.checked = draftMirror > 0
            if (page.focusSwitch)
                page.focusSwitch.checked = draftFocus > 0
            if (page.shadingSlider)
                page.shadingSlider.value = draftShading
            if (page.senseSlider)
                page.senseSlider.value = draftSense
        }
        host.syncingDraft = false
    }

    function wiredBatch() {
        const batch = { flip: draftFlip > 0 ? 1 : 0, mirror: draftMirror > 0 ? 1 : 0, focus: draftFocus > 0 ? 1 : 0 }
        if (draftShading >= 0)
            batch.shading = draftShading
        if (draftSense >= 0)
            batch.sense = draftSense
        return batch
    }

    // The latch turns away clicks already queued in this turn of the event
    // loop; once the service accepts, its busy flag holds the button.
    function applyWiredDraft() {
        if (!wiredSelectionComplete || cameraSettings.busy || host.wiredApplyLatch)
            return
        host.wiredApplyLatch = true
        cameraSettings.applyWiredImageSettings(wiredBatch())
        Qt.callLater(drafts.releaseWiredApplyLatch)
    }

    function releaseWiredApplyLatch() {
        host.wiredApplyLatch = false
    }
}
