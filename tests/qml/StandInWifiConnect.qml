import QtQml

// The Wi-Fi connect service's members that the main page, the settings
// drawer and the password dialog use.
QtObject {
    property string connectedSsid: ""
    property bool cameraReachable: false
    property bool connecting: false
    property string statusMessage: ""

    function reset() {
        connectedSsid = ""
        cameraReachable = false
        connecting = false
        statusMessage = ""
    }
}
