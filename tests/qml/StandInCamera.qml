import QtQml

// The camera manager's members that the main page and the grid use. The
// test sets the lists and flags; every action is logged for it to read.
QtObject {
    property var activeCameras: []
    property var devices: []
    property bool refreshing: false
    property string selectedCameraId: ""
    property var frameTicks: ({})
    property int firstConnectDeferEpoch: 0
    property bool wiredReconnectCandidatesAvailable: false
    property string recordingOutputProfile: "1080p30"
    property bool h264EncoderAvailable: true
    property string recordingBasePath: "/home/operator/Videos/PAVO/Recordings"
    property url recordingBasePathUrl: "file:///home/operator/Videos/PAVO/Recordings"
    // Registered camera id -> result of the link test.
    property var linkOk: ({})
    property bool pickerHandled: false
    property bool stopAllAllowed: true
    property var calls: []

    signal wirelessWifiPasswordRequired(string registeredCameraId, string ssid)
    signal wirelessWifiPasswordDialogDismissed(string registeredCameraId)
    signal wiredReconnectDialogRequested()
    signal diskFullDialogRequested(var payload)

    function reset() {
        activeCameras = []
        devices = []
        refreshing = false
        selectedCameraId = ""
        firstConnectDeferEpoch = 0
        wiredReconnectCandidatesAvailable = false
        recordingOutputProfile = "1080p30"
        h264EncoderAvailable = true
        linkOk = {}
        pickerHandled = false
        stopAllAllowed = true
        calls = []
    }

    function log(name, args) {
        calls = calls.concat([{ name: name, args: args }])
    }

    function callsTo(name) {
        return calls.filter(call => call.name === name)
    }

    // The page must cope with a list that is not there; so must this.
    function active() {
        return activeCameras ? activeCameras : []
    }

    function findActive(cameraId) {
        return active().find(record => record.id === cameraId) || null
    }

    function counts(record) {
        return record.recording || record.recordingStatus === "starting"
            || record.recordingStatus === "recording" || record.recordingStatus === "warning"
    }

    function selectCamera(cameraId) {
        log("selectCamera", [cameraId])
        if (cameraId !== selectedCameraId)
            selectedCameraId = cameraId
    }

    function registeredCameraLinkOk(registeredCameraId) {
        return !!linkOk[registeredCameraId]
    }

    function shouldDeferFirstConnectError(registeredCameraId) {
        return false
    }

    function wirelessWifiConnectPending(registeredCameraId) {
        return false
    }

    function recordingInfo(cameraId) {
        const record = findActive(cameraId)
        return { recording: !!(record && record.recording) }
    }

    function isRegisteredCameraRecording(registeredCameraId) {
        const record = active().find(record => record.registeredCameraId === registeredCameraId)
        return !!(record && (record.recording || record.recordingPending))
    }

    function activeRecordingCount() {
        return active().filter(record => counts(record)).length
    }

    function eligibleRecordingStartCount() {
        return active().filter(record => record.status === "streaming" && !record.recording
                                    && !record.recordingPending).length
    }

    function canStopRecordingAll() {
        return stopAllAllowed && activeRecordingCount() > 0
    }

    function toggleRecording(cameraId) {
        log("toggleRecording", [cameraId])
    }

    function startRecordingAllEligible() {
        log("startRecordingAllEligible", [])
        return eligibleRecordingStartCount()
    }

    function stopRecordingAll() {
        log("stopRecordingAll", [])
        return activeRecordingCount()
    }

    function tryPickRecordingBasePath() {
        log("tryPickRecordingBasePath", [])
        return pickerHandled
    }

    function setRecordingBasePath(path) {
        log("setRecordingBasePath", [path])
        return true
    }

    function openRecordingFolder() {
        log("openRecordingFolder", [])
    }

    function refreshDevices(userInitiated) {
        log("refreshDevices", [!!userInitiated])
    }

    function suspendWiredReconnectAutoPrompt() {
        log("suspendWiredReconnectAutoPrompt", [])
    }

    function resumeWiredReconnectAutoPrompt() {
        log("resumeWiredReconnectAutoPrompt", [])
    }

    function openWiredReconnectDialog() {
        log("openWiredReconnectDialog", [])
    }

    function reconnectWirelessWifi(registeredCameraId) {
        log("reconnectWirelessWifi", [registeredCameraId])
    }

    function cancelWirelessWifiPasswordDialog(registeredCameraId) {
        log("cancelWirelessWifiPasswordDialog", [registeredCameraId])
    }

    function acknowledgeWiredReconnectDialog() {
        log("acknowledgeWiredReconnectDialog", [])
    }

    function acknowledgeDiskFullDialog() {
        log("acknowledgeDiskFullDialog", [])
    }

    function openDiskFullSalvageFolder() {
        log("openDiskFullSalvageFolder", [])
    }
}
