import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Shown alone when the environment is refused; confirming or closing it ends
// the application, and start-up turns that into its refusal exit code.
ApplicationWindow {
    id: root

    property string gateTitle
    property string gateMessage
    property string gateConfirmLabel

    function requestClose() {
        Qt.quit()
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
        root.requestClose()
    }

    GateCard {
        title: root.gateTitle
        message: root.gateMessage
        confirmLabel: root.gateConfirmLabel
        onConfirmed: root.requestClose()
    }
}
