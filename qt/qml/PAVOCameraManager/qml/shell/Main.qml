import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import PAVOCameraManager

// The main page: header, side panel and video area, and the actions that
// more than one region needs. The regions and the dialogs reach them as
// members of `window`. The page keeps no state of its own; everything it
// shows follows the services.
Page {
    id: window
    objectName: "mainPage"

    // Read-only page state; the side panel, the pull tab and the header bind
    // to it.
    readonly property bool devicePanelVisible: !settingsStore.leftPanelCollapsed && !settingsDrawer.open
    readonly property real devicePanelExpandedWidth: 300
    // The drawer takes the panel away without touching the operator's
    // stored choice, so closing it brings back what that choice says.
    readonly property real devicePanelLayoutWidth: settingsDrawer.open ? 0
        : settingsStore.leftPanelCollapsed ? 0 : devicePanelExpandedWidth
    readonly property int bulkRecordStopCount: {
        void camera.activeCameras  // the count is a query: re-read it on every list change
        return Number(camera.activeRecordingCount()) || 0
    }
    readonly property int headerControlHeight: 32
    readonly property int headerLogoHeight: 17
    // Each name in its own language, whatever the interface language.
    readonly property var langOptions: [
        { code: "ko", label: "한국어" },
        { code: "en", label: "English" },
        { code: "ja", label: "日本語" }
    ]
    // Left gap, icon, gap, the widest label in its own font, right padding.
    readonly property int langComboWidth: Math.ceil(Theme.spacingSm + Theme.controlIconSize + Theme.spacingSm
        + Math.max(langLabelMetricsKo.advanceWidth("한국어"),
                   langLabelMetricsEn.advanceWidth("English"),
                   langLabelMetricsJa.advanceWidth("日本語"))
        + Theme.spacingSm)

    // The one settings drawer lives in the video area; every region reaches
    // it under this name.
    readonly property alias settingsDrawer: videoArea.drawer

    padding: 0

    background: Rectangle {
        color: Theme.background
    }

    header: HeaderToolbar { }

    // ---------------------------------------------------------------- helpers

    function isBlank(value) {
        return value === undefined || value === null || value === ""
    }

    function textOf(value) {
        return (value === undefined || value === null) ? "" : String(value)
    }

    // A service list that is not there yet reads as an empty one.
    function listOf(value) {
        return value ? value : []
    }

    // ---------------------------------------------------------------- lookups

    function activeCameraById(id) {
        if (isBlank(id))
            return null
        const cameras = listOf(camera.activeCameras)
        for (let i = 0; i < cameras.length; ++i) {
            const record = cameras[i]
            if (record && record.id === id)
                return record
        }
        return null
    }

    // Some records carry the registered id as their own id.
    function activeCameraByRegisteredId(regId) {
        if (isBlank(regId))
            return null
        const cameras = listOf(camera.activeCameras)
        for (let i = 0; i < cameras.length; ++i) {
            const record = cameras[i]
            if (record && (record.registeredCameraId === regId || record.id === regId))
                return record
        }
        return null
    }

    // ---------------------------------------------------------------- layout

    // Going to one slot hides slot 2 and ends its recording: that is asked
    // first.
    function slot2RecordingWouldStopOnSingle() {
        if (layout.layoutMode !== "dual")
            return false
        const regId = layout.registeredCameraIdInSlot("slot-2")
        if (isBlank(regId))
            return false
        const cam = activeCameraByRegisteredId(regId)
        if (!cam)
            return false
        return !!(cam.recording || cam.recordingPending)
    }

    function requestLayoutMode(mode) {
        if (isBlank(mode) || mode === layout.layoutMode)
            return
        if (mode === "single" && slot2RecordingWouldStopOnSingle()) {
            layoutModeConfirmDialog.open()
            return
        }
        layout.setLayoutMode(mode)
    }

    // ---------------------------------------------------------------- camera list rows

    function registryConnectionStatus(regId, online, cameraType) {
        // Read only so that a binding calling this follows every input of
        // the link test; none of them enters the result directly.
        void camera.activeCameras
        void camera.devices
        void camera.firstConnectDeferEpoch
        if (typeof wifiConnect !== "undefined" && wifiConnect) {
            void wifiConnect.connectedSsid
            void wifiConnect.cameraReachable
        }
        // A wireless dot shows only whether the PC is on the camera's network.
        if (cameraType === "wireless")
            return camera.registeredCameraLinkOk(regId) ? "online" : "error"
        const cam = activeCameraByRegisteredId(regId)
        if (cam && cam.status === "streaming")
            return "streaming"
        if (cam && cam.status === "error")
            return "error"
        return camera.registeredCameraLinkOk(regId) ? "online" : "error"
    }

    function registrySerialLine(modelData) {
        const serial = modelData ? textOf(modelData.serialNumber).trim() : ""
        return serial === "" ? "" : qsTr("S/N %1").arg(serial)
    }

    function registryModelLine(modelData) {
        const model = modelData ? modelData.cameraModel : undefined
        if (isBlank(model) || model === "unknown")
            return ""
        return String(model)
    }

    function registryShortIdLine(modelData) {
        if (modelData && modelData.nameDuplicated && !isBlank(modelData.shortId))
            return String(modelData.shortId)
        return ""
    }

    function registryUiName(entry) {
        if (!entry)
            return ""
        if (!isBlank(entry.displayNameForUi))
            return String(entry.displayNameForUi)
        if (!isBlank(entry.registeredCameraId))
            return textOf(registry.displayNameForUiOf(entry.registeredCameraId))
        return textOf(entry.displayName)
    }

    // ---------------------------------------------------------------- settings drawer

    // A wired target keeps the drawer while it is active, a wireless one
    // only while it streams.
    function shouldCloseSettingsDrawerForWirelessLoss() {
        if (!settingsDrawer.open || isBlank(settingsDrawer.targetCameraId))
            return false
        const cam = activeCameraById(settingsDrawer.targetCameraId)
        if (!cam)
            return true
        if (cam.type !== "wireless")
            return false
        return cam.status !== "streaming"
    }

    function requestSettingsDrawer(cameraId, slotId) {
        if (isBlank(cameraId))
            return
        const slot = isBlank(slotId) ? "" : slotId
        // The drawer sets the target fields at once; the bound id only later,
        // when it binds, so the bound id cannot tell a repeat request.
        if (settingsDrawer.open && settingsDrawer.targetCameraId === cameraId
                && settingsDrawer.targetSlotId === slot) {
            settingsDrawer.open = false
            return
        }
        settingsDrawer.showCamera(cameraId, slot)
    }

    // ---------------------------------------------------------------- recording

    // A wired recording is always encoded, a wireless one too unless the
    // profile its start will use (the camera's own, else its slot's, slot
    // 1's for a camera in no slot) copies the original stream; stopping
    // needs nothing.
    function recordingRequiresH264Encoder(cameraId) {
        if (isBlank(cameraId))
            return true
        const info = camera.recordingInfo(cameraId)
        if (info && info.recording)
            return false
        const cam = activeCameraById(cameraId)
        if (cam && cam.type === "wireless" && info && info.recordingOutputProfile === "original")
            return false
        return true
    }

    function requestRecording(cameraId) {
        if (isBlank(cameraId))
            return
        if (!camera.h264EncoderAvailable && recordingRequiresH264Encoder(cameraId)) {
            encoderUnavailableDialog.open()
            return
        }
        camera.toggleRecording(cameraId)
    }

    // One eligible camera that would need the missing encoder blocks the
    // whole request, also when others could record by stream copy.
    function requestRecordingAllEligible() {
        const cameras = listOf(camera.activeCameras)
        for (let i = 0; i < cameras.length; ++i) {
            const record = cameras[i]
            if (!record || record.status !== "streaming" || record.recording || record.recordingPending)
                continue
            if (!camera.h264EncoderAvailable && recordingRequiresH264Encoder(record.id)) {
                encoderUnavailableDialog.open()
                return
            }
        }
        camera.startRecordingAllEligible()
    }

    function requestStopRecordingAll() {
        camera.stopRecordingAll()
    }

    // Stop wins while anything records or is starting to; a pending start
    // or stop blocks the bulk stop as it blocks a tile's.
    function requestBulkRecordToggle() {
        if (bulkRecordStopCount > 0) {
            if (camera.canStopRecordingAll())
                requestStopRecordingAll()
            return
        }
        requestRecordingAllEligible()
    }

    // The desktop's own picker where the service can run one; it also
    // answers true for a cancel there, so the page's dialog is only the
    // fallback.
    function openRecordingFolderPicker() {
        if (!camera.tryPickRecordingBasePath())
            recordingFolderDialog.open()
    }

    // ---------------------------------------------------------------- other helpers

    function langIndexForCode(code) {
        for (let i = 0; i < langOptions.length; ++i) {
            if (langOptions[i].code === code)
                return i
        }
        return 0
    }

    // The position counts the whole discovery list, registered devices and
    // new ones alike.
    function wiredDeviceOrdinal(stableKey) {
        const devices = listOf(camera.devices)
        for (let i = 0; i < devices.length; ++i) {
            const device = devices[i]
            if (device && device.stableKey === stableKey) {
                const ordinal = Number(device.discoveryOrdinal)
                return ordinal > 0 ? ordinal : i + 1
            }
        }
        return 0
    }

    // ---------------------------------------------------------------- hosting window

    Binding {
        target: window.Window.window
        when: window.Window.window !== null
        property: "color"
        value: Theme.background
    }

    Binding {
        target: window.Window.window
        when: window.Window.window !== null
        property: "title"
        value: qsTr("PAVO Camera Manager")
    }

    // Every control without a family of its own inherits this, so the whole
    // interface follows the language. A plain Quick window has no font to
    // hand down, so the binding waits for a Controls window.
    Binding {
        target: window.Window.window
        when: window.Window.window !== null && window.Window.window.font !== undefined
        property: "font"
        value: AppFonts.fontForLanguage(settingsStore.language, Theme.fontSizeBody)
    }

    FontMetrics {
        id: langLabelMetricsKo
        font: AppFonts.fontForLanguage("ko", Theme.fontSizeCaption)
    }

    FontMetrics {
        id: langLabelMetricsEn
        font: AppFonts.fontForLanguage("en", Theme.fontSizeCaption)
    }

    FontMetrics {
        id: langLabelMetricsJa
        font: AppFonts.fontForLanguage("ja", Theme.fontSizeCaption)
    }

    // ---------------------------------------------------------------- content

    Item {
        id: pageContent
        objectName: "pageContent"
        anchors.fill: parent

        RowLayout {
            id: contentRow
            anchors.fill: parent
            spacing: 0

            SidePanel { }

            VideoArea {
                id: videoArea
            }
        }

        DevicePanelPullTab { }
    }

    // ---------------------------------------------------------------- camera manager requests

    // Members of the manager may land one by one; a signal it does not have
    // yet is not an error.
    Connections {
        target: camera
        ignoreUnknownSignals: true

        function onActiveCamerasChanged() {
            if (window.shouldCloseSettingsDrawerForWirelessLoss())
                settingsDrawer.open = false
        }

        function onWirelessWifiPasswordRequired(registeredCameraId, ssid) {
            wirelessWifiPasswordDialog.showFor(registeredCameraId)
        }

        function onWirelessWifiPasswordDialogDismissed(registeredCameraId) {
            wirelessWifiPasswordDialog.withdrawFor(registeredCameraId)
        }

        function onWiredReconnectDialogRequested() {
            wiredReconnectDialog.claimError = ""
            wiredReconnectDialog.resetPairSelections()
            wiredReconnectDialog.open()
        }

        function onDiskFullDialogRequested(payload) {
            const folder = payload ? payload.folderPath : undefined
            diskFullDialog.anySalvaged = !!(payload && payload.anySalvaged)
            diskFullDialog.folderPath = (typeof folder === "string" && folder !== "") ? folder : ""
            diskFullDialog.rows = (payload && payload.rows) ? payload.rows : []
            diskFullDialog.open()
        }
    }

    // A camera that took a new network name was unregistered in the same
    // turn (or the registry refused): the drawer that asked is gone with
    // its slot, so the page tells the operator.
    Connections {
        target: cameraSettings
        ignoreUnknownSignals: true

        function onWifiSsidChangeOutcome(registeredCameraId, ssid, unregistered, refusal, registered) {
            ssidChangeNoticeDialog.showOutcome(ssid, unregistered, refusal, registered)
        }

        function onWifiChangeFinished(cameraId, registeredCameraId, change, succeeded, reason, stillBound) {
            window.noticeWifiChangeOutcome(cameraId, registeredCameraId, change, succeeded, reason, stillBound)
        }
    }

    // The name the operator knows the camera by, while it is still listed.
    function cameraNameForNotice(cameraId, registeredCameraId) {
        const cam = activeCameraById(cameraId) || activeCameraByRegisteredId(registeredCameraId)
        if (cam && !isBlank(cam.name))
            return String(cam.name)
        if (!isBlank(registeredCameraId)) {
            const name = textOf(registry.displayNameForUiOf(registeredCameraId))
            if (name !== "")
                return name
        }
        return !isBlank(registeredCameraId) ? String(registeredCameraId) : textOf(cameraId)
    }

    // A network change ends where the operator may no longer see it: the
    // drawer was closed or moved to another camera while the camera still
    // answered. Whatever the drawer does not show, the page tells; an
    // accepted name has its own notice, with the unregistration.
    function noticeWifiChangeOutcome(cameraId, registeredCameraId, change, succeeded, reason, stillBound) {
        if (succeeded && change === "ssid")
            return
        if (settingsDrawer.showsWifiChangeOutcome(cameraId, stillBound))
            return
        wifiChangeNoticeDialog.showOutcome(cameraNameForNotice(cameraId, registeredCameraId), change, succeeded,
                                           reason)
    }

    // ---------------------------------------------------------------- dialogs

    WifiPasswordDialog {
        id: wirelessWifiPasswordDialog
    }

    FolderDialog {
        id: recordingFolderDialog
        objectName: "recordingFolderDialog"
        title: qsTr("녹화 저장 폴더 선택")
        currentFolder: camera.recordingBasePathUrl
        onAccepted: {
            const chosen = window.textOf(selectedFolder)
            if (chosen !== "")
                camera.setRecordingBasePath(chosen)
        }
    }

    RenameDialog {
        id: renameDialog
    }

    WiredReconnectDialog {
        id: wiredReconnectDialog
    }

    EncoderUnavailableDialog {
        id: encoderUnavailableDialog
    }

    LayoutModeConfirmDialog {
        id: layoutModeConfirmDialog
    }

    UnregisterConfirmDialog {
        id: unregisterConfirmDialog
    }

    DiskFullDialog {
        id: diskFullDialog
    }

    SsidChangeNoticeDialog {
        id: ssidChangeNoticeDialog
    }

    WifiChangeNoticeDialog {
        id: wifiChangeNoticeDialog
    }

    RegisterWizardDialog {
        id: registerWizardDialog
    }
}
