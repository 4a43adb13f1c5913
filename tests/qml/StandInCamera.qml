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
    // Registered camera id -> result of the link test. Changed in place
    // through setLinkOk, so that a binding reading it is not told: the
    // manager's link test is a query that notifies nobody, and a binding
    // follows it only through the inputs it reads beside it.
    property var linkOk: ({})
    property bool pickerHandled: false
    property bool stopAllAllowed: true
    // Camera id -> { current: CaptureFormat, resolutions: [...], fps: { "WxH": [...] } }.
    property var formatTable: ({})
    // Camera id -> OutputStatus map.
    property var outputStatuses: ({})
    // Camera id -> RecordingInfo keys laid over those the record gives.
    property var recordingInfos: ({})
    property bool reencodeAvailable: true
    property var calls: []
    property string statusMessage: ""
    // Registered camera id -> the network name the manager expects for it.
    // Changed in place through setExpectedSsid, so that a binding reading it
    // is not told, just as the manager's lookup tells nobody.
    property var expectedSsids: ({})
    property bool connectResult: true
    property var wiredReconnectCandidates: []
    // The test's stand-ins for the manager's claim and its synchronisation:
    // (regId, serial, stableKey, deviceId, cableSerial, syncAfter) -> bool,
    // and () -> nothing. Without them a claim succeeds and a sync does
    // nothing but its log entry.
    property var confirmHandler: null
    property var syncHandler: null

    signal wirelessWifiPasswordRequired(string registeredCameraId, string ssid)
    signal wirelessWifiPasswordDialogDismissed(string registeredCameraId)
    signal wiredReconnectDialogRequested()
    signal diskFullDialogRequested(var payload)
    signal selectedChanged()
    signal formatsChanged()
    signal outputStatusChanged(string cameraId)
    signal recordingSlotBasePathsChanged()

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
        statusMessage = ""
        expectedSsids = {}
        connectResult = true
        wiredReconnectCandidates = []
        confirmHandler = null
        syncHandler = null
        pickerHandled = false
        stopAllAllowed = true
        formatTable = {}
        outputStatuses = {}
        recordingInfos = {}
        reencodeAvailable = true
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
        if (cameraId !== selectedCameraId) {
            selectedCameraId = cameraId
            selectedChanged()
        }
    }

    function setLinkOk(registeredCameraId, ok) {
        linkOk[registeredCameraId] = ok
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

    // The camera's own output profile is the global one unless the test
    // gives it another through recordingInfos.
    function recordingInfo(cameraId) {
        const record = findActive(cameraId)
        const info = {
            recording: !!(record && record.recording),
            recordingPending: !!(record && record.recordingPending),
            slotIndex: record && record.slotIndex ? record.slotIndex : 1,
            recordingReencodeAvailable: reencodeAvailable,
            recordingOutputProfile: recordingOutputProfile
        }
        return Object.assign(info, recordingInfos[cameraId] || {})
    }

    function recordingReencodeAvailable() {
        return reencodeAvailable
    }

    function currentFormat(cameraId) {
        const entry = formatTable[cameraId]
        return entry && entry.current ? entry.current : {}
    }

    function supportedResolutionOptions(cameraId) {
        const entry = formatTable[cameraId]
        return entry && entry.resolutions ? entry.resolutions : []
    }

    function supportedFpsOptions(cameraId, width, height) {
        const entry = formatTable[cameraId]
        const rates = entry && entry.fps ? entry.fps[width + "x" + height] : undefined
        return rates ? rates : []
    }

    function outputStatus(cameraId) {
        return outputStatuses[cameraId] || { applyState: "", errorCode: "", health: "normal" }
    }

    function applyFormat(cameraId, width, height, fps, pixelFormat) {
        log("applyFormat", [cameraId, width, height, fps, pixelFormat])
    }

    // The profile table's nearest row; as the camera manager rounds it.
    function recordingOutputProfileIdForSource(width, height, fps) {
        const rows = [["1080p30", 1920, 1080, 30], ["1080p15", 1920, 1080, 15], ["720p30", 1280, 720, 30],
                      ["540p30", 960, 540, 30], ["360p30", 640, 360, 30], ["480p30", 854, 480, 30],
                      ["240p30", 426, 240, 30]]
        if (width <= 0 || height <= 0 || fps <= 0)
            return "1080p30"
        let best = rows[0]
        let bestScore = Infinity
        for (const row of rows) {
            const score = row[1] === width && row[2] === height ? Math.abs(row[3] - fps) - 1e12
                : Math.abs(row[1] * row[2] - width * height) * 1000 + Math.abs(row[3] - fps)
            if (score < bestScore) {
                best = row
                bestScore = score
            }
        }
        return best[0]
    }

    function preferredRecordingOutputProfileForCamera(cameraId) {
        if (!cameraId)
            return ""
        const format = currentFormat(cameraId)
        if (format.width > 0 && format.height > 0 && format.fps > 0)
            return recordingOutputProfileIdForSource(format.width, format.height, format.fps)
        const record = findActive(cameraId)
        return record && record.type === "wireless" ? "1080p30" : ""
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

    function setExpectedSsid(registeredCameraId, ssid) {
        if (ssid === undefined)
            delete expectedSsids[registeredCameraId]
        else
            expectedSsids[registeredCameraId] = ssid
    }

    // A query, read by bindings: not logged.
    function expectedWirelessSsid(registeredCameraId) {
        const name = expectedSsids[registeredCameraId]
        return name === undefined ? "" : name
    }

    function connectWirelessWifiWithPassword(registeredCameraId, password) {
        log("connectWirelessWifiWithPassword", [registeredCameraId, password])
        return connectResult
    }

    function acknowledgeWiredReconnectDialog() {
        log("acknowledgeWiredReconnectDialog", [])
    }

    function cancelWiredReconnectOccurrence(occurrenceKey) {
        log("cancelWiredReconnectOccurrence", [occurrenceKey])
    }

    function confirmWiredReconnectCandidate(registeredCameraId, serialNumber, stableKey, deviceId,
                                            wiredCableSerial, syncAfter) {
        const args = [registeredCameraId, serialNumber, stableKey, deviceId, wiredCableSerial, syncAfter]
        log("confirmWiredReconnectCandidate", args)
        const ok = confirmHandler ? !!confirmHandler.apply(null, args) : true
        if (ok && syncAfter)
            syncAfterWiredReconnectClaim()
        return ok
    }

    function syncAfterWiredReconnectClaim() {
        log("syncAfterWiredReconnectClaim", [])
        if (syncHandler)
            syncHandler()
    }

    function acknowledgeDiskFullDialog() {
        log("acknowledgeDiskFullDialog", [])
    }

    function openDiskFullSalvageFolder() {
        log("openDiskFullSalvageFolder", [])
    }
}
