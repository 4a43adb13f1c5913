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
    property bool wifiSsidApplying: false
    property bool wifiChannelApplying: false
    property string wifiSsidApplyState: ""
    property string wifiChannelApplyState: ""
    property string wifiSsidApplyMessage: ""
    property string wifiChannelApplyMessage: ""
    property bool busy: false
    property bool settingsReady: false
    property var calls: []

    signal imageSettingsChanged()
    signal networkSettingsChanged()

    function reset() {
        statusMessage = ""
        statusTrSource = ""
        lastError = ""
        modelName = ""
        wifiSsid = ""
        wifiSsidKnown = false
        wifiChannel = 0
        wifiChannelKnown = false
        wifiSsidApplying = false
        wifiChannelApplying = false
        wifiSsidApplyState = ""
        wifiChannelApplyState = ""
        wifiSsidApplyMessage = ""
        wifiChannelApplyMessage = ""
        busy = false
        settingsReady = false
        calls = []
    }

    function log(name, args) {
        calls = calls.concat([{ name: name, args: args }])
    }

    function callsTo(name) {
        return calls.filter(call => call.name === name)
    }

    function bindCamera(cameraId, cameraType, identity) {
        log("bindCamera", [cameraId, cameraType, identity])
    }

    function clearWifiSsidApplyState() {
        log("clearWifiSsidApplyState", [])
        wifiSsidApplyState = ""
    }

    function clearWifiChannelApplyState() {
        log("clearWifiChannelApplyState", [])
        wifiChannelApplyState = ""
    }

    function applyWifiChannel(channel) {
        log("applyWifiChannel", [channel])
    }

    function applyWifiSsid(ssid, password) {
        log("applyWifiSsid", password === undefined ? [ssid] : [ssid, password])
    }
}
