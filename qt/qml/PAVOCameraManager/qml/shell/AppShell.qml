import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The one window of a normal run: a spinner splash while start-up creates the
// services, then the main page in a loader underneath it, so the operating
// system's window is never replaced.
ApplicationWindow {
    id: shell

    property bool splashVisible: true
    readonly property bool mainLoaded: mainLoader.status === Loader.Ready

    width: 1280
    height: 800
    minimumWidth: 1100
    minimumHeight: 700
    visible: true
    title: "PAVO Camera Manager"
    color: Theme.background

    // Called by start-up once the context properties exist; a second call is
    // harmless.
    function loadMain() {
        if (!mainLoader.active)
            mainLoader.active = true
    }

    function hideSplash() {
        shell.splashVisible = false
        spinAnim.stop()
    }

    Loader {
        id: mainLoader
        objectName: "mainLoader"
        anchors.fill: parent
        active: false
        source: "Main.qml"
    }

    Item {
        id: splashLayer
        objectName: "splashLayer"
        anchors.fill: parent
        z: 10000
        visible: shell.splashVisible
        clip: true

        Rectangle {
            anchors.fill: parent
            color: Theme.background
        }

        Item {
            id: spinner
            objectName: "spinner"
            width: 56
            height: 56
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter

            Canvas {
                id: spinnerCanvas
                anchors.fill: parent
                antialiasing: true

                // Painted once: the animator turns the whole item, so the
                // splash costs no canvas work per frame.
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const cx = width / 2
                    const cy = height / 2
                    const r = Math.min(width, height) / 2 - 3
                    ctx.lineWidth = 4
                    ctx.lineCap = "round"

                    ctx.beginPath()
                    ctx.strokeStyle = Theme.surfaceRaised
                    ctx.arc(cx, cy, r, 0, 2 * Math.PI)
                    ctx.stroke()

                    const gradient = ctx.createLinearGradient(0, 0, width, height)
                    gradient.addColorStop(0.0, Theme.primary)
                    gradient.addColorStop(0.55, Theme.primaryHover)
                    gradient.addColorStop(1.0, Qt.rgba(Theme.primary.r, Theme.primary.g,
                                                       Theme.primary.b, 0.15))
                    ctx.beginPath()
                    ctx.strokeStyle = gradient
                    ctx.arc(cx, cy, r, -Math.PI / 2, 1.15 * Math.PI)
                    ctx.stroke()
                }
                Component.onCompleted: requestPaint()
            }

            RotationAnimator {
                id: spinAnim
                objectName: "spinAnim"
                target: spinner
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                running: shell.splashVisible
            }
        }
    }
}
