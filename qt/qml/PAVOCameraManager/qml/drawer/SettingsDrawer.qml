import QtQuick
import PAVOCameraManager

// The settings drawer: a panel at the right edge of the video area for one
// camera, with a device tab and a recording tab. The host makes it as large
// as the video area; only the dismiss layer and the panel show
// (DrawerDismissLayer, DrawerPanel with its header, tab strip, status lines
// and tab stack). The drawer binds the camera settings service to the
// camera it shows and re-reads the services' state through revision
// counters; the panel, the tabs and their sections read the state below and
// call the functions here.
Item {
    id: drawer
    objectName: "settingsDrawer"

    // ------------------------------------------------------------ opening and target

    property bool open: false
    // Bound by the host to the camera manager's selection.
    property string selectedCameraId: ""
    property string targetCameraId: ""
    property string targetSlotId: ""
    // The id last handed to the settings service, so repeated binds are skipped.
    property string boundCameraId: ""
    readonly property int drawerWidth: 360
    property int tabIndex: 0

    readonly property int scrollGutter: Theme.scrollbarGutter
    readonly property int contentColumnWidth: Math.floor(drawerWidth - 2 * Theme.spacingMd - scrollGutter)

    // ------------------------------------------------------------ the displayed camera

    readonly property var selectedCam: {
        void camera.activeCameras
        return cameraById(selectedCameraId)
    }
    readonly property bool isWireless: !!selectedCam && selectedCam.type === "wireless"
    readonly property bool isWired: !!selectedCam && selectedCam.type === "wired"
    readonly property bool panelControlsEnabled: !!selectedCam && !wirelessDisconnected
        && !wifiSsidChangeBusy && !wifiChannelChangeBusy
    readonly property string wiredCameraModel: {
        void camera.activeCameras
        void cameraSettings.modelName
        if (typeof registry !== "undefined" && registry)
            void registry.cameras
        return resolveWiredCameraModel()
    }
    readonly property bool isZq4PlusWired: isWired && wiredCameraModel === "ZQ4+"

    // ------------------------------------------------------------ revision counters

    property int recordingSlotPrefsRev: 0
    property int formatsRev: 0
    property int outputStatusRev: 0
    property int i18nRev: 0

    readonly property string imageTabLabel: {
        void i18nRev
        return qsTr("장치")
    }
    readonly property string recordingTabLabel: {
        void i18nRev
        return qsTr("녹화")
    }

    // ------------------------------------------------------------ recording context

    readonly property var recInfo: {
        void camera.activeCameras
        void formatsRev
        void camera.recordingBasePath
        void recordingSlotPrefsRev
        if (selectedCameraId === "")
            return ({})
        const info = camera.recordingInfo(selectedCameraId)
        return info ? info : ({})
    }
    readonly property int recSlotIndex: Number(recInfo.slotIndex) || 0
    readonly property int recordingPrefsSlotIndex: (recSlotIndex === 1 || recSlotIndex === 2) ? recSlotIndex
        : targetSlotId === "slot-2" ? 2
        : targetSlotId === "slot-1" ? 1
        : 0
    readonly property string drawerRecordingRegId: selectedCam && selectedCam.registeredCameraId
        ? String(selectedCam.registeredCameraId) : ""
    readonly property var resolutionOptions: {
        void formatsRev
        void camera.activeCameras
        if (selectedCameraId === "" || !isWired)
            return []
        return listOf(camera.supportedResolutionOptions(selectedCameraId))
    }
    readonly property var fpsOptions: {
        void formatsRev
        void camera.activeCameras
        const resolution = panel.recordingTab.resolutionCombo.currentResolution
        if (selectedCameraId === "" || !isWired || !resolution)
            return []
        return listOf(camera.supportedFpsOptions(selectedCameraId, resolution.width, resolution.height))
    }
    readonly property bool formatSelectable: recInfo.hasSelectableFormats === true && resolutionOptions.length > 0
    readonly property bool formatReadOnly: selectedCameraId !== "" && !formatSelectable
    readonly property string formatReadOnlyTooltip: {
        void i18nRev
        return isZq4PlusWired ? qsTr("ZQ4+ 유선 연결에서는 해상도와 FPS를 변경할 수 없습니다.")
                              : qsTr("이 카메라의 해상도와 FPS는 장치에서 변경할 수 없습니다.")
    }
    readonly property bool usesStreamCopyRecording: isWireless && drawerRecordingOutputProfile === "original"
    readonly property var outputStatus: {
        void outputStatusRev
        void camera.activeCameras
        if (selectedCameraId === "")
            return ({})
        const status = camera.outputStatus(selectedCameraId)
        return status ? status : ({})
    }

    // ------------------------------------------------------------ recording choices

    readonly property var outputProfileModel: {
        void i18nRev
        return [
            { key: "1080p30", label: qsTr("1080p 30fps") },
            { key: "1080p15", label: qsTr("1080p 15fps") },
            { key: "720p30", label: qsTr("720p 30fps") },
            { key: "540p30", label: qsTr("540p 30fps") },
            { key: "360p30", label: qsTr("360p 30fps") },
            { key: "480p30", label: qsTr("480p 30fps") },
            { key: "240p30", label: qsTr("240p 30fps") }
        ]
    }
    readonly property var encodingQualityModel: {
        void i18nRev
        return [
            { key: "standard", label: qsTr("표준") },
            { key: "lossless", label: qsTr("고품질 (고용량)"), dangerSuffixAfter: " (" },
            { key: "high_performance", label: qsTr("절약") }
        ]
    }
    // The store's per-camera and per-slot getters notify nothing: the
    // revision counter and the store's global value stand for them.
    readonly property string drawerRecordingOutputProfile: {
        void recordingSlotPrefsRev
        void settingsStore.recordingOutputProfile
        if (drawerRecordingRegId !== "" && settingsStore.hasRecordingOutputProfileForCamera(drawerRecordingRegId))
            return String(settingsStore.recordingOutputProfileForCamera(drawerRecordingRegId))
        if (recordingPrefsSlotIndex > 0)
            return String(settingsStore.recordingOutputProfileForSlot(recordingPrefsSlotIndex))
        return String(settingsStore.recordingOutputProfile)
    }
    // A registered camera without a quality of its own records at the
    // standard quality; its slot's quality is not inherited.
    readonly property string drawerRecordingQualityPreset: {
        void recordingSlotPrefsRev
        void settingsStore.recordingQualityPreset
        if (drawerRecordingRegId !== "") {
            return settingsStore.hasRecordingEncodingQualityForCamera(drawerRecordingRegId)
                ? String(settingsStore.recordingEncodingQualityForCamera(drawerRecordingRegId)) : "standard"
        }
        if (recordingPrefsSlotIndex > 0)
            return String(settingsStore.recordingEncodingQualityForSlot(recordingPrefsSlotIndex))
        return String(settingsStore.recordingQualityPreset)
    }
    readonly property bool cameraRecording: recInfo.recording === true
    readonly property bool recordingPending: recInfo.recordingPending === true
    readonly property bool encodingQualitySelectable: !usesStreamCopyRecording
        && (!isWireless || recInfo.recordingReencodeAvailable !== false)
    readonly property string encodingQualityDisabledTooltip: {
        void i18nRev
        if (usesStreamCopyRecording)
            return qsTr("원본 스트림 저장에서는 영상 품질이 적용되지 않습니다.")
        if (isWireless && recInfo.recordingReencodeAvailable === false)
            return qsTr("무선 재인코딩에 필요한 디코더/인코더가 없습니다.")
        return ""
    }
    readonly property string outputProfileDisabledTooltip: {
        void i18nRev
        if (isWireless && !camera.recordingReencodeAvailable() && drawerRecordingOutputProfile !== "original")
            return qsTr("무선 재인코딩에 필요한 디코더/인코더가 없습니다.")
        return ""
    }

    // ------------------------------------------------------------ device tab state

    // The device tab writes the service's values into its controls.
    property bool syncingDraft: false
    // A wired apply was just requested; more requests wait for the next turn.
    property bool wiredApplyLatch: false

    // ============================================================ device tab members
    // The drafts and dialogs of the device tab's image and network sections,
    // each held by its own object; the drawer forwards the members that the
    // frame and the sections name.

    // Image settings: the drafts, their flags, the resynchronisation from
    // the service and the wired batch (ImageSettingsDrafts).
    ImageSettingsDrafts {
        id: imageDrafts
        host: drawer
        controls: panel.deviceTab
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

    // The wireless camera's channel and network-name drafts, their rules and
    // their reactions to the service; the sections and dialogs read them.
    NetworkSettingsDrafts {
        id: networkDrafts
        open: drawer.open
        isWireless: drawer.isWireless
        cameraStatus: drawer.selectedCam ? String(drawer.selectedCam.status) : ""
        panelControlsEnabled: drawer.panelControlsEnabled
        cameraRecording: drawer.cameraRecording
        recordingPending: drawer.recordingPending
        i18nRev: drawer.i18nRev
        wifiChannelConfirmDialog: wifiChannelConfirmDialog
        wifiSsidConfirmDialog: wifiSsidConfirmDialog
    }
    readonly property alias networkDrafts: networkDrafts
    readonly property alias deviceTab: panel.deviceTab

    property alias draftSsid: networkDrafts.draftSsid
    property alias draftWifiChannel: networkDrafts.draftWifiChannel
    readonly property string draftWifiSsid: networkDrafts.draftWifiSsid
    readonly property bool wirelessDisconnected: networkDrafts.wirelessDisconnected
    readonly property bool wifiSsidChangeBusy: networkDrafts.wifiSsidChangeBusy
    readonly property bool wifiChannelChangeBusy: networkDrafts.wifiChannelChangeBusy

    WifiChannelConfirmDialog { id: wifiChannelConfirmDialog; drafts: networkDrafts }
    WifiSsidConfirmDialog { id: wifiSsidConfirmDialog; drafts: networkDrafts }
    WifiCongestionDialog { id: wifiCongestionDialog }
    readonly property alias wifiChannelConfirmDialog: wifiChannelConfirmDialog
    readonly property alias wifiSsidConfirmDialog: wifiSsidConfirmDialog
    readonly property alias wifiCongestionDialog: wifiCongestionDialog

    // ============================================================ end of device tab members

    // ------------------------------------------------------------ functions

    function listOf(value) {
        return value ? value : []
    }

    function cameraById(id) {
        if (id === undefined || id === null || id === "")
            return null
        const cameras = listOf(camera.activeCameras)
        for (let i = 0; i < cameras.length; ++i) {
            const record = cameras[i]
            if (record && record.id === id)
                return record
        }
        return null
    }

    function cameraModelLooksUnknown(raw) {
        const text = (raw === undefined || raw === null) ? "" : String(raw).trim()
        return text === "" || text.toLowerCase() === "unknown"
    }

    function resolveWiredCameraModel() {
        const cam = selectedCam
        let model = cam && cam.cameraModel ? String(cam.cameraModel) : ""
        const sources = [
            () => {
                const regId = cam && cam.registeredCameraId ? String(cam.registeredCameraId) : ""
                if (regId === "" || typeof registry === "undefined" || !registry)
                    return ""
                const record = registry.cameraById(regId)
                return record && record.cameraModel ? String(record.cameraModel) : ""
            },
            () => recInfo.cameraModel ? String(recInfo.cameraModel) : "",
            () => cameraSettings.modelName ? String(cameraSettings.modelName) : ""
        ]
        for (let i = 0; i < sources.length && cameraModelLooksUnknown(model); ++i) {
            const found = sources[i]()
            if (found !== "")
                model = found
        }
        const upper = model.trim().toUpperCase()
        if (upper === "ZQ4" || upper === "ZQ4+")
            return "ZQ4+"
        if (upper === "KRT310" || upper === "KRT510")
            return upper
        return model
    }

    function identityOf(record) {
        const identity = { registeredCameraId: record.registeredCameraId ? String(record.registeredCameraId) : "" }
        if (record.type === "wired") {
            const orDefault = (value, fallback) => (value === undefined || value === null || value === "")
                ? fallback : String(value)
            identity.cameraModel = orDefault(record.cameraModel, "unknown")
            identity.modelConfidence = orDefault(record.modelConfidence, "unknown")
            identity.modelSource = orDefault(record.modelSource, "unresolved")
        }
        return identity
    }

    // After every bind: the network drafts (whose confirmations end with
    // the binding they were asked for), then the image drafts.
    function resetDeviceDrafts() {
        networkDrafts.resetAfterBind()
        syncDraftFromService()
    }

    function bindSelected() {
        const wanted = (open && targetCameraId !== "") ? targetCameraId : selectedCameraId
        const record = cameraById(wanted)
        const id = record ? String(record.id) : wanted
        if (open && id !== "" && id === boundCameraId)
            return
        boundCameraId = id
        if (!record) {
            cameraSettings.bindCamera("", "", {})
            resetDeviceDrafts()
            return
        }
        cameraSettings.bindCamera(id, String(record.type), identityOf(record))
        resetDeviceDrafts()
        if (tabIndex > 1)
            tabIndex = 0
    }

    // Opens the drawer on a camera from a slot, or switches the open drawer
    // to it: the target first, then the manager's selection. A switch clears
    // the bound id, so the same camera from another slot binds again; the
    // bound id then keeps the selection's change from binding twice.
    function showCamera(cameraId, slotId) {
        const switchingWhileOpen = open
        if (switchingWhileOpen)
            boundCameraId = ""
        targetCameraId = cameraId
        targetSlotId = slotId ? slotId : ""
        if (camera.selectedCameraId !== cameraId)
            camera.selectCamera(cameraId)
        if (switchingWhileOpen)
            bindSelected()
        else
            open = true
    }

    function setDrawerRecordingOutputProfile(key) {
        if (drawerRecordingRegId !== "")
            settingsStore.setRecordingOutputProfileForCamera(drawerRecordingRegId, key)
        else if (recordingPrefsSlotIndex > 0)
            settingsStore.setRecordingOutputProfileForSlot(recordingPrefsSlotIndex, key)
        else
            settingsStore.recordingOutputProfile = key
    }

    function setDrawerRecordingQualityPreset(key) {
        if (drawerRecordingRegId !== "")
            settingsStore.setRecordingEncodingQualityForCamera(drawerRecordingRegId, key)
        else if (recordingPrefsSlotIndex > 0)
            settingsStore.setRecordingEncodingQualityForSlot(recordingPrefsSlotIndex, key)
        else
            settingsStore.recordingQualityPreset = key
    }

    // A wireless camera reports no size or rate; a wired one whose source is
    // unknown gives zeros, never a guessed 1080p at 30.
    function sourceOutputDims() {
        if (isWireless)
            return { width: 1920, height: 1080, fps: 30 }
        if (selectedCameraId !== "") {
            const format = camera.currentFormat(selectedCameraId)
            if (format && format.width > 0 && format.height > 0 && format.fps > 0)
                return { width: format.width, height: format.height, fps: format.fps }
        }
        const fps = parseInt(String(recInfo.fps === undefined ? "" : recInfo.fps), 10)
        const parts = String(recInfo.resolution === undefined ? "" : recInfo.resolution).split(/[×xX]/)
        if (parts.length >= 2) {
            const width = parseInt(parts[0], 10)
            const height = parseInt(parts[1], 10)
            if (width > 0 && height > 0 && fps > 0)
                return { width: width, height: height, fps: fps }
        }
        return { width: 0, height: 0, fps: 0 }
    }

    function preferredOutputProfileKey() {
        if (selectedCameraId !== "") {
            const preferred = camera.preferredRecordingOutputProfileForCamera(selectedCameraId)
            if (preferred)
                return String(preferred)
        }
        const dims = sourceOutputDims()
        if (dims.width > 0 && dims.height > 0 && dims.fps > 0)
            return String(camera.recordingOutputProfileIdForSource(dims.width, dims.height, dims.fps))
        return ""
    }

    // Whether the device tab shows how a network change of this camera
    // ended: only in the binding the change was sent under, which a close
    // and reopen replaces as much as a move to another camera.
    function showsWifiChangeOutcome(cameraId, stillBound) {
        return open && !!stillBound && tabIndex === 0 && boundCameraId !== "" && boundCameraId === cameraId
    }

    // Transient progress of a network change, which the device tab shows
    // in its own lines.
    function isHiddenStatusSource(source) {
        return source === "Wi-Fi SSID 변경 요청 중…" || source === "카메라 재시작 중…"
            || source === "카메라 재시작 요청 중…"
    }

    function fileNameOnly(path) {
        if (path === undefined || path === null || path === "")
            return ""
        const text = String(path).replace(/\\/g, "/")
        const slash = text.lastIndexOf("/")
        return slash < 0 ? text : text.slice(slash + 1)
    }

    readonly property bool showStatusMessage: tabIndex === 0 && !!selectedCam
        && String(cameraSettings.statusMessage) !== ""
        && !isHiddenStatusSource(String(cameraSettings.statusTrSource))

    // ------------------------------------------------------------ reactions

    onOpenChanged: {
        if (open) {
            bindSelected()
        } else {
            targetCameraId = ""
            targetSlotId = ""
            boundCameraId = ""
        }
    }
    onSelectedCameraIdChanged: {
        if (open)
            bindSelected()
    }
    onTargetCameraIdChanged: {
        if (open && targetCameraId !== "")
            bindSelected()
    }
    onTabIndexChanged: {
        if (tabIndex !== 0)
            networkDrafts.leaveDeviceTab()
    }

    Connections {
        target: settingsStore
        ignoreUnknownSignals: true
        function onRecordingSlotPrefsChanged() { drawer.recordingSlotPrefsRev += 1 }
        function onRecordingOutputProfileChanged() { drawer.recordingSlotPrefsRev += 1 }
        function onRecordingQualityPresetChanged() { drawer.recordingSlotPrefsRev += 1 }
        function onSelectionChanged() { drawer.recordingSlotPrefsRev += 1 }
        function onLanguageChanged() { drawer.i18nRev += 1 }
    }

    Connections {
        target: camera
        ignoreUnknownSignals: true
        function onRecordingSlotBasePathsChanged() { drawer.formatsRev += 1 }
        function onRecordingBasePathChanged() { drawer.formatsRev += 1 }
        function onFormatsChanged() { drawer.formatsRev += 1 }
        function onOutputStatusChanged() { drawer.outputStatusRev += 1 }
    }

    Connections {
        target: cameraSettings
        ignoreUnknownSignals: true
        // The network drafts follow the service's network signals themselves.
        function onImageSettingsChanged() { drawer.syncDraftFromService() }
    }

    // ------------------------------------------------------------ chrome

    DrawerDismissLayer {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: panel.left
        drawer: drawer
    }

    DrawerPanel {
        id: panel
        drawer: drawer
    }
}
