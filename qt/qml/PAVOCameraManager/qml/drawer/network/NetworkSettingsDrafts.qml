import QtQuick
import PAVOCameraManager

// The wireless camera's Wi-Fi channel and network-name drafts, every rule
// derived from them and from the camera settings service, and the functions
// that resynchronise them. The drawer holds one, hands it the camera's state
// and the controls it writes, and forwards its own members to it. Nothing
// here reaches the camera: a change goes through a confirmation dialog.
QtObject {
    id: drafts

    // What the drawer knows of its camera.
    property bool open: false
    property bool isWireless: false
    property string cameraStatus: ""
    property bool panelControlsEnabled: false
    property bool cameraRecording: false
    property bool recordingPending: false
    property int i18nRev: 0

    // The controls and dialogs that the drafts write or open.
    property var ssidField: null
    property var wifiChannelConfirmDialog: null
    property var wifiSsidConfirmDialog: null

    // Drafts.
    property int draftWifiChannel: 0
    property string draftSsid: ""

    readonly property string wifiSsidPrefix: "TARK_"
    readonly property string draftWifiSsid: wifiSsidPrefix + draftSsid.trim()

    readonly property bool wirelessDisconnected: isWireless && cameraStatus !== "streaming"
    readonly property bool wifiSsidChangeBusy: cameraSettings.wifiSsidApplying
    readonly property bool wifiChannelChangeBusy: cameraSettings.wifiChannelApplying

    readonly property bool wifiChannelUiVisible: isWireless
    readonly property bool wifiChannelKnown: isWireless && cameraSettings.wifiChannelKnown
    // A read of the camera is under way: the service is busy with anything
    // but a change of its own. A read that ended without the values leaves
    // them unknown, and the sections say so instead of waiting for ever.
    readonly property bool cameraReadRunning: cameraSettings.busy && !cameraSettings.wifiChannelApplying
        && !cameraSettings.wifiSsidApplying
    // The camera did not answer the reads of its network: the first one,
    // of the display settings, failed, or it answered that one and then
    // neither read of its Wi-Fi settings. Only a camera that answered them
    // without a channel lacks it in its firmware.
    readonly property bool cameraReadFailed: isWireless
        && ((!cameraSettings.settingsReady && !cameraSettings.busy) || cameraSettings.wifiSettingsUnanswered)
    readonly property bool wifiChannelQueryPending: isWireless && !cameraSettings.wifiChannelKnown
        && cameraReadRunning
    readonly property bool wifiChannelQueryFailed: isWireless && !cameraSettings.wifiChannelKnown
        && !wifiChannelQueryPending
    readonly property bool channelChangeBlockedByRecording: cameraRecording || recordingPending
    readonly property bool wifiChannelApplyEnabled: channelChangeAllowed(draftWifiChannel)

    readonly property bool ssidCurrentLoading: isWireless && !cameraSettings.wifiSsidKnown && cameraReadRunning
    readonly property bool ssidCurrentKnown: isWireless && cameraSettings.wifiSsidKnown
        && String(cameraSettings.wifiSsid || "") !== ""
    readonly property string ssidCurrentDisplayText: {
        drafts.i18nRev
        if (ssidCurrentLoading)
            return qsTranslate("SettingsDrawer", "SSID: 조회 중…")
        if (ssidCurrentKnown)
            return qsTranslate("SettingsDrawer", "SSID: %1").arg(cameraSettings.wifiSsid)
        return qsTranslate("SettingsDrawer", "SSID를 확인할 수 없습니다")
    }
    // The restart that a name change ends in would cut the recording, and
    // the registry refuses to unregister a recording camera: the name waits
    // as the channel does.
    readonly property bool ssidChangeBlockedByRecording: cameraRecording || recordingPending
    readonly property bool ssidApplyEnabled: panelControlsEnabled && isWireless && !cameraSettings.busy
        && !ssidChangeBlockedByRecording
        && registry.isValidConfigurableWifiSsid(draftWifiSsid)
        && normalizeSsidSuffix(draftSsid.trim())
           !== normalizeSsidSuffix(String(cameraSettings.wifiSsid || "").trim())

    readonly property var wifiChannelModel: {
        drafts.i18nRev
        if (!cameraSettings.wifiChannelKnown)
            return [{ value: -1, label: qsTranslate("SettingsDrawer", "조회 불가") }]
        const rows = [{ value: 0, label: qsTranslate("SettingsDrawer", "AUTO") }]
        for (let channel = 1; channel <= 11; ++channel)
            rows.push({ value: channel, label: String(channel) })
        return rows
    }

    // True while code writes the suffix field, so that its change handler
    // keeps the apply state: only the operator's edits withdraw a result.
    property bool writingSsidField: false

    // Whether a change to this channel may be asked for now: the rule of
    // the channel's apply button, and of the confirmation's OK, which sends
    // the channel taken when it opened.
    function channelChangeAllowed(channel) {
        return panelControlsEnabled && wifiChannelUiVisible && wifiChannelKnown
            && !cameraSettings.busy && !channelChangeBlockedByRecording
            && Number(channel) !== Number(cameraSettings.wifiChannel || 0)
    }

    function normalizeSsidSuffix(text) {
        let suffix = (text === undefined || text === null) ? "" : String(text)
        if (suffix.startsWith(wifiSsidPrefix))
            suffix = suffix.substring(wifiSsidPrefix.length)
        return suffix.replace(/[^A-Za-z0-9_-]/g, "")
    }

    // The field always shows the draft: a bind resynchronises the image
    // drafts in the same turn, and a field left alone then would show the
    // previous camera's name over an empty draft.
    function writeSsidField(text) {
        if (!ssidField)
            return
        writingSsidField = true
        ssidField.text = text
        writingSsidField = false
    }

    // The suffix field's text-change handler: normalise, write back, store.
    function ssidFieldEdited(field) {
        const suffix = normalizeSsidSuffix(field.text)
        if (suffix !== field.text) {
            // The write runs this handler again on the clean text.
            field.text = suffix
            return
        }
        draftSsid = suffix
        if (!writingSsidField && cameraSettings.wifiSsidApplyState !== "")
            cameraSettings.clearWifiSsidApplyState()
    }

    function syncSsidSuffixFromService() {
        const suffix = normalizeSsidSuffix(String(cameraSettings.wifiSsid || "").trim())
        draftSsid = suffix
        writeSsidField(suffix)
    }

    function clearSsidDraft() {
        draftSsid = ""
        writeSsidField("")
        if (cameraSettings.wifiSsidKnown)
            syncSsidSuffixFromService()
    }

    function syncDraftWifiChannel() {
        if (!cameraSettings.wifiChannelKnown) {
            draftWifiChannel = -1
            return
        }
        let channel = Number(cameraSettings.wifiChannel === undefined ? 0 : cameraSettings.wifiChannel)
        if (!isFinite(channel) || channel < 0)
            channel = 0
        if (channel > 11)
            channel = 11
        draftWifiChannel = Math.floor(channel)
    }

    function requestWifiChannelApply() {
        if (!wifiChannelApplyEnabled || !wifiChannelConfirmDialog)
            return
        wifiChannelConfirmDialog.pendingChannel = draftWifiChannel
        wifiChannelConfirmDialog.open()
    }

    function requestWifiSsidApply() {
        if (!ssidApplyEnabled || !wifiSsidConfirmDialog)
            return
        wifiSsidConfirmDialog.open()
    }

    // Both confirmations answer for the camera bound when they opened: a
    // closed drawer or another binding ends them unanswered.
    function closeConfirmations() {
        if (wifiChannelConfirmDialog)
            wifiChannelConfirmDialog.close()
        if (wifiSsidConfirmDialog)
            wifiSsidConfirmDialog.close()
    }

    onOpenChanged: {
        if (!open)
            closeConfirmations()
    }

    // The drawer's steps after every bind (or unbind) of the service.
    function resetAfterBind() {
        closeConfirmations()
        clearSsidDraft()
        cameraSettings.clearWifiChannelApplyState()
        syncDraftWifiChannel()
    }

    // Leaving the device tab sends nothing. A change still in flight keeps
    // its state: its reply ends it (the known channel, the unregistration)
    // and the tab shows the outcome on return.
    function leaveDeviceTab() {
        closeConfirmations()
        if (cameraSettings.wifiSsidApplyState !== "applying")
            cameraSettings.clearWifiSsidApplyState()
        if (cameraSettings.wifiChannelApplyState !== "applying")
            cameraSettings.clearWifiChannelApplyState()
    }

    // The service drives the drafts back.
    readonly property Connections serviceSignals: Connections {
        target: cameraSettings

        function onNetworkSettingsChanged() {
            if (drafts.open && drafts.isWireless && !cameraSettings.wifiChannelApplying)
                drafts.syncDraftWifiChannel()
            if (drafts.open && drafts.isWireless && cameraSettings.wifiSsidKnown && !cameraSettings.wifiSsidApplying)
                drafts.syncSsidSuffixFromService()
        }

        function onWifiSsidApplyStateChanged() {
            if (cameraSettings.wifiSsidApplyState === "success")
                drafts.clearSsidDraft()
        }

        function onWifiChannelApplyStateChanged() {
            if (cameraSettings.wifiChannelApplyState === "success")
                drafts.syncDraftWifiChannel()
        }
    }
}
