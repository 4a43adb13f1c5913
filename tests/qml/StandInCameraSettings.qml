import QtQml

// The camera settings service's members that the settings drawer uses.
// The test sets the state; every call is logged for it to read.
QtObject {
    property string statusMessage: ""
    property string statusTrSource: ""
    property string lastError: ""
    property string modelName: ""
    property string wifiSsid: ""
    property bool wifiSsidKnown: false
    property int wifiChannel: 0
    property bool wifiChannelKnown: false
    property bool wifiSettingsUnanswered: false
    property bool wifiSsidApplying: false
    property bool wifiChannelApplying: false
    property string wifiSsidApplyState: ""
    property string wifiChannelApplyState: ""
    property string wifiSsidApplyMessage: ""
    property string wifiChannelApplyMessage: ""
    property var calls: []
    // The image settings' side.
    property string cameraType: ""
    property bool busy: false
    property bool settingsReady: false
    property bool supportsWiredSettings: false
    property bool wiredWriteArmed: false
    property bool serialAccessDenied: false
    property bool refreshingSerialPorts: false
    property bool wiredRxCapable: false
    // Its change signal is the service's imageSettingsChanged.
    property var imageSettings: ({})
    property var serialPorts: []
    property string selectedSerialPort: ""

    signal networkSettingsChanged()
    // Told after an accepted name change, once the camera's unregistration
    // was tried.
    signal wifiSsidChangeOutcome(string registeredCameraId, string ssid, bool unregistered, string refusal,
                                 bool registered)
    // Told when a network change that was sent has ended.
    signal wifiChangeFinished(string cameraId, string registeredCameraId, string change, bool succeeded,
                              string reason, bool stillBound)

    function reset() {
        statusMessage = ""
        statusTrSource = ""
        lastError = ""
        modelName = ""
        wifiSsid = ""
        wifiSsidKnown = false
        wifiChannel = 0
        wifiChannelKnown = false
        wifiSettingsUnanswered = false
        wifiSsidApplying = false
        wifiChannelApplying = false
        wifiSsidApplyState = ""
        wifiChannelApplyState = ""
        wifiSsidApplyMessage = ""
        wifiChannelApplyMessage = ""
        calls = []
        cameraType = ""
        busy = false
        settingsReady = false
        supportsWiredSettings = false
        wiredWriteArmed = false
        serialAccessDenied = false
        refreshingSerialPorts = false
        wiredRxCapable = false
        imageSettings = {}
        serialPorts = []
        selectedSerialPort = ""
    }

    function log(name, args) {
        calls = calls.concat([{ name: name, args: args }])
    }

    function callsTo(name) {
        return calls.filter(call => call.name === name)
    }

    function bindCamera(cameraId, type, identity) {
        cameraType = type
        log("bindCamera", [cameraId, type, identity])
    }

    function clearWifiSsidApplyState() {
        log("clearWifiSsidApplyState", [])
        wifiSsidApplyState = ""
    }

    function clearWifiChannelApplyState() {
        log("clearWifiChannelApplyState", [])
        wifiChannelApplyState = ""
    }

    function setFlip(on) { log("setFlip", [on]) }
    function setMirror(on) { log("setMirror", [on]) }
    function setFocus(on) { log("setFocus", [on]) }
    function setShading(level) { log("setShading", [level]) }
    function setSense(level) { log("setSense", [level]) }
    function loadSettings() { log("loadSettings", []) }
    function refreshSerialPorts(userInitiated) { log("refreshSerialPorts", [userInitiated]) }
    function installSerialUdevRules() { log("installSerialUdevRules", []) }
    function applyWiredImageSettings(values) { log("applyWiredImageSettings", [values]) }

    function applyWifiChannel(channel) {
        log("applyWifiChannel", [channel])
    }

    function applyWifiSsid(ssid, password) {
        log("applyWifiSsid", password === undefined ? [ssid] : [ssid, password])
    }
}
