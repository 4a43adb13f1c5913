import QtQml
import PAVOCameraManager

// Stands in for the wired reconnect dialog until that screen exists. The
// camera manager offers the dialog again only after it was acknowledged,
// which closing it does.
DialogStandIn {
    objectName: "wiredReconnectDialog"

    property string claimError: ""
    property int pairResets: 0

    function resetPairSelections() {
        pairResets += 1
    }

    onClosed: {
        if (typeof camera.acknowledgeWiredReconnectDialog === "function")
            camera.acknowledgeWiredReconnectDialog()
    }
}
