import QtQuick
import QtQuick.Controls
import PAVOCameraManager
import "../qml"

// The camera Wi-Fi password dialog (with a network name and a refusal, and
// without a name) and the wired reconnect dialog (two cameras, a device in
// use by the other row, a refusal) side by side, in the language the
// screenshot program installed (galleryLanguage). The dialogs find the
// stand-ins by the services' context property names, ids of this file.
ApplicationWindow {
    id: window
    width: 1280
    height: 640
    visible: true
    color: Theme.background
    font: AppFonts.fontForLanguage(galleryLanguage, Theme.fontSizeBody)

    property bool settled: false

    StandInSettingsStore { id: settingsStore; language: galleryLanguage }
    StandInRegistry {
        id: registry
        property string statusMessage: ""
        cameras: [
            { registeredCameraId: "reg_a", displayNameForUi: "정문 카메라", cameraModel: "KRT310", serialNumber: "2024100101" },
            { registeredCameraId: "reg_b", displayNameForUi: "Back Yard", cameraModel: "KRT310", serialNumber: "2024100102" }
        ]
    }
    StandInCamera {
        id: camera
        expectedSsids: ({ reg_w: "TARK_CAM12345" })
        connectResult: false
        wiredReconnectCandidates: [
            { occurrenceKey: "d1", deviceId: "d1", stableKey: "v4l2-by-path:pci-1", deviceLabel: "USB Camera",
              eligibleRegisteredIds: ["reg_a", "reg_b"] },
            { occurrenceKey: "d2", deviceId: "d2", stableKey: "v4l2-by-path:pci-2", deviceLabel: "",
              eligibleRegisteredIds: ["reg_b"] }
        ]
    }
    StandInWifiConnect { id: wifiConnect }

    WifiPasswordDialog {
        id: passwordDialog
        modal: false
        closePolicy: Popup.NoAutoClose
        x: Theme.spacingLg
        y: Theme.spacingLg
    }

    WifiPasswordDialog {
        id: noNameDialog
        modal: false
        closePolicy: Popup.NoAutoClose
        x: Theme.spacingLg
        y: 340
    }

    WiredReconnectDialog {
        id: reconnectDialog
        modal: false
        closePolicy: Popup.NoAutoClose
        x: 420
        y: Theme.spacingLg
    }

    Timer {
        id: settle
        interval: 800
        onTriggered: window.settled = true
    }

    property bool started: false
    onFrameSwapped: {
        if (started)
            return
        started = true
        passwordDialog.showFor("reg_w")
        noNameDialog.showFor("reg_x")
        reconnectDialog.open()
        passwordDialog.passwordField.text = "wrong-pass"
        wifiConnect.statusMessage = qsTranslate("QObject", "Wi-Fi 연결에 실패했습니다.")
        passwordDialog.submitPassword()
        reconnectDialog.setPair("reg_a", "d1")
        registry.statusMessage = ""
        camera.confirmHandler = () => false
        reconnectDialog.acceptClaim()
        settle.start()
    }
}
