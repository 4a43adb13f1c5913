import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Shown over the splash in a best-effort environment; start-up waits for
// continued(), which is sent once whether the operator confirms or closes.
ApplicationWindow {
    id: root

    property string gateTitle
    property string gateMessage
    property string gateConfirmLabel
    property bool _continuedSent: false

    signal continued()

    function requestContinue() {
        if (!root._continuedSent) {
            root._continuedSent = true
            root.continued()
        }
        root.visible = false
    }

    visible: true
    width: 520
    height: 420
    minimumWidth: 440
    minimumHeight: 360
    title: gateTitle
    color: Theme.background

    onClosing: (close) => {
        close.accepted = true
        root.requestContinue()
    }

    GateCard {
        title: root.gateTitle
        message: root.gateMessage
        confirmLabel: root.gateConfirmLabel
        onConfirmed: root.requestContinue()
    }
}
