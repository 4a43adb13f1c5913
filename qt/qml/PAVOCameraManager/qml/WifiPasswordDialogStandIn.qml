import QtQml
import PAVOCameraManager

// Stands in for the camera Wi-Fi password dialog until that screen exists.
// Closing it without a submitted password reports a cancel, as the dialog
// will, so that the page's dismissal handling can be relied on.
DialogStandIn {
    objectName: "wirelessWifiPasswordDialog"

    property string registeredCameraId: ""
    property bool passwordVisible: false
    property string connectError: ""
    property bool passwordSubmitted: false

    onOpened: passwordSubmitted = false
    onClosed: {
        if (!passwordSubmitted && typeof camera.cancelWirelessWifiPasswordDialog === "function")
            camera.cancelWirelessWifiPasswordDialog(registeredCameraId)
        passwordSubmitted = false
    }
}
