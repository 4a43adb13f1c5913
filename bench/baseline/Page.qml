import QtQuick

Rectangle {
    color: "#262b33"

    Text {
        anchors.centerIn: parent
        text: "Loaded"
        color: "#e6e9ef"
        font.pixelSize: 24
    }
}
