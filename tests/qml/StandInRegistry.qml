import QtQml

// The camera registry's members that the main page and the grid use, over a
// list of records the test sets.
QtObject {
    property var cameras: []
    readonly property int count: cameras.length
    readonly property int maxDisplayNameLength: 32
    readonly property int maxSerialNumberLength: 10
    readonly property int wirelessCount: cameras.filter(record => record.type === "wireless").length
    property bool wirelessRegisterPending: false
    property string statusMessage: ""

    signal wirelessRegisterFinished(bool ok, string message)
    readonly property int maxWifiSsidLength: 20
    readonly property int minWifiSsidLength: 8

    function isValidConfigurableWifiSsid(ssid) {
        return /^TARK_[A-Za-z0-9_-]{8,20}$/.test(String(ssid || "").trim())
    }

    function reset() {
        cameras = []
    }

    function cameraById(registeredCameraId) {
        for (let i = 0; i < cameras.length; ++i) {
            if (cameras[i].registeredCameraId === registeredCameraId)
                return cameras[i]
        }
        return ({})
    }

    function displayNameForUiOf(registeredCameraId) {
        const record = cameraById(registeredCameraId)
        return record.displayNameForUi !== undefined ? record.displayNameForUi : ""
    }

    function formatWiredDiscoveryName(number) {
        return "유선 카메라 " + Math.max(1, number)
    }

    function isWiredDefaultNumberTaken(number) {
        return number <= 0 || cameras.some(record => record.type === "wired" && record.wiredDefaultNumber === number)
    }

    function wiredClaimTargetForSerial(serialNumber) {
        return ({})
    }

    function canonicalWirelessSsid(ssid) {
        const name = String(ssid).trim()
        return name.startsWith("TARK_") ? name : ""
    }

    function shouldPrefillWirelessRename(nameUserEdited, displayName) {
        return nameUserEdited || !String(displayName).trim().startsWith("TARK_")
    }
}
