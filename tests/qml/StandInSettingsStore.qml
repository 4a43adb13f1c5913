import QtQml

// The settings store's members that the main page uses. Like the store, a
// language switch to the current language announces nothing.
QtObject {
    property string language: "ko"
    property bool leftPanelCollapsed: false
    property var languageCalls: []
    property string defaultWifiPassword: "90817263"

    function reset() {
        language = "ko"
        leftPanelCollapsed = false
        languageCalls = []
        defaultWifiPassword = "90817263"
    }

    function setLanguageAndRetranslate(code) {
        languageCalls = languageCalls.concat([code])
        language = code
        return true
    }
}
