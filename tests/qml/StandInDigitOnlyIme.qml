import QtQuick

// Stands in for the input-method guard: remembers the fields it was given.
QtObject {
    property var installed: []

    function reset() {
        installed = []
    }

    function install(item) {
        installed = installed.concat([item])
    }

    function installWifiSsid(item) {
        installed = installed.concat([item])
    }
}
