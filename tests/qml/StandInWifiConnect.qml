import QtQml

// The Wi-Fi connect service's members that the main page, the settings
// drawer and the password dialog use, and the state the wizard's Wi-Fi
// section reads while it is closed (no adapter, nothing running).
QtObject {
    property string connectedSsid: ""
    property bool cameraReachable: false
    property bool connecting: false
    property string statusMessage: ""
    readonly property bool available: false
    readonly property bool scanning: false
    readonly property bool verifyingCamera: false
    readonly property bool connectCompletedThisSession: false

    // The wizard ends its Wi-Fi session when it opens and closes.
    function resetWizardSession() {
    }

    function reset() {
        connectedSsid = ""
        cameraReachable = false
        connecting = false
        statusMessage = ""
    }
}
