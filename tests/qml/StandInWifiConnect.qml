import QtQml

// The Wi-Fi connect service's members that the main page and its dialogs
// read; the test sets them.
QtObject {
    property bool connecting: false
    property string statusMessage: ""
    property string connectedSsid: ""
    property bool cameraReachable: false

    function reset() {
        connecting = false
        statusMessage = ""
        connectedSsid = ""
        cameraReachable = false
    }
}
