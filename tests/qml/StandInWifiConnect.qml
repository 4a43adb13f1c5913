import QtQml

// The Wi-Fi connect service's members that the main page and the settings
// drawer use.
QtObject {
    property string connectedSsid: ""
    property bool cameraReachable: false

    signal lastSessionPasswordChanged()

    function reset() {
        connectedSsid = ""
        cameraReachable = false
    }
}
