import QtQuick
import PAVOCameraManager

// An arc on a faint track, painted once; the animator turns the whole item,
// so a spinning arc costs no canvas work per frame.
Item {
    id: spinner

    property real lineWidth: 3
    property color trackColor: Theme.surfaceRaised
    property color headColor: "#FFFFFF"
    property color midColor: "#FFFFFF"
    property color tailColor: Qt.rgba(1, 1, 1, 0.15)
    property bool running: visible

    Canvas {
        anchors.fill: parent
        antialiasing: true

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const cx = width / 2
            const cy = height / 2
            const r = Math.min(width, height) / 2 - 3
            ctx.lineWidth = spinner.lineWidth
            ctx.lineCap = "round"

            ctx.beginPath()
            ctx.strokeStyle = spinner.trackColor
            ctx.arc(cx, cy, r, 0, 2 * Math.PI)
            ctx.stroke()

            const gradient = ctx.createLinearGradient(0, 0, width, height)
            gradient.addColorStop(0.0, spinner.headColor)
            gradient.addColorStop(0.55, spinner.midColor)
            gradient.addColorStop(1.0, spinner.tailColor)
            ctx.beginPath()
            ctx.strokeStyle = gradient
            ctx.arc(cx, cy, r, -Math.PI / 2, 1.15 * Math.PI)
            ctx.stroke()
        }
        Component.onCompleted: requestPaint()
    }

    RotationAnimator {
        objectName: "spinnerRotation"
        target: spinner
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.running
    }
}
