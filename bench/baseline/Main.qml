import QtQuick

// Same outline as the application's shell: a window shown at once, and a
// page that a Loader brings in once the first frame is on screen.
Window {
    id: root

    signal pageReady()

    function loadPage() {
        pageLoader.active = true
    }

    width: 1280
    height: 800
    visible: true
    title: "Bare window"
    color: "#1f2329"

    Loader {
        id: pageLoader
        anchors.fill: parent
        active: false
        source: "Page.qml"
        onLoaded: root.pageReady()
    }
}
