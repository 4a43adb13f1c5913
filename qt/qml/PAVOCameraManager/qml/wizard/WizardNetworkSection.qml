import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The registration dialog's wireless rows: the camera networks found by the
// Wi-Fi connect service and the search for them, the password and the join,
// and the status line of the Wi-Fi session. The chosen network is the
// dialog's, kept by its name. Its texts keep the main page's translation
// context.
ColumnLayout {
    id: wirelessSection
    objectName: "wirelessSection"

    required property var dialog
    readonly property alias wifiNetworkCombo: wifiNetworkCombo
    readonly property alias wifiPasswordField: wifiPasswordRow.wifiPasswordField

    Layout.fillWidth: true
    spacing: Theme.spacingSm

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSm

        WizardSectionLabel {
            Layout.fillWidth: true
            text: qsTranslate("Main", "카메라 Wi-Fi")
        }

        WizardSmallButton {
            id: wifiScanButton
            objectName: "wifiScanButton"
            readonly property var service: wirelessSection.dialog.wifi
            enabled: !!service && service.available && !service.scanning && !service.connecting
            text: service && service.scanning ? qsTranslate("Main", "검색 중…")
                                              : qsTranslate("Main", "검색")
            onClicked: service.scanNetworks()
        }
    }

    WizardHint {
        objectName: "wifiUnavailableNotice"
        visible: !(wirelessSection.dialog.wifi && wirelessSection.dialog.wifi.available)
        text: qsTranslate("Main", "이 PC에서는 Wi-Fi 검색을 사용할 수 없습니다.")
        color: Theme.warningText
    }

    CompactComboBox {
        id: wifiNetworkCombo
        objectName: "wifiNetworkCombo"
        Layout.fillWidth: true
        Layout.preferredHeight: Theme.controlRowHeight
        Layout.minimumHeight: Theme.controlRowHeight
        Layout.maximumHeight: Theme.controlRowHeight
        enabled: wirelessSection.dialog.wifiPickerEnabled
        model: wirelessSection.dialog.wifiNetworkPickerModel
        textRole: "displayLabel"
        currentIndex: -1
        placeholderText: qsTranslate("Main", "장치를 선택하세요.")

        onActivated: (activatedIndex) => {
            const dialog = wirelessSection.dialog
            const row = modelItemAt(activatedIndex)
            if (!row) {
                dialog.selectedWifiSsid = ""
                currentIndex = -1
                return
            }
            const ssid = dialog.textOf(row.ssid !== undefined && row.ssid !== "" ? row.ssid
                                                                                : row.displayLabel)
            if (ssid === dialog.selectedWifiSsid)
                return
            dialog.selectedWifiSsid = ssid
            currentIndex = activatedIndex
            wifiPasswordRow.wifiPasswordField.clear()
            if (dialog.wifi && dialog.wifi.connectCompletedThisSession)
                dialog.wifi.clearSessionConnect()
        }
        // Unlike the device picker, a network missing from the
        // current list is dropped at once.
        onCountChanged: {
            const dialog = wirelessSection.dialog
            if (dialog.selectedWifiSsid === "") {
                currentIndex = -1
                return
            }
            const index = dialog.indexOfWifiRow(dialog.selectedWifiSsid)
            if (index < 0)
                dialog.selectedWifiSsid = ""
            currentIndex = index
        }

        Connections {
            target: wirelessSection.dialog.wifi
            ignoreUnknownSignals: true
            function onTarkNetworksChanged() {
                wirelessSection.dialog.syncWifiNetworkSelection()
            }
            function onConnectedSsidChanged() {
                wirelessSection.dialog.syncWifiNetworkSelection()
                wirelessSection.dialog.adoptExistingTarkAssociation()
            }
            function onCameraReachableChanged() {
                wirelessSection.dialog.syncWifiNetworkSelection()
            }
        }
    }

    WizardPasswordRow {
        id: wifiPasswordRow
        dialog: wirelessSection.dialog
    }

    DialogButton {
        id: wifiConnectButton
        objectName: "wifiConnectButton"
        Layout.fillWidth: true
        kind: "primary"
        enabled: wirelessSection.dialog.wifiConnectActionEnabled
        text: qsTranslate("Main", "연결")
        onClicked: wirelessSection.dialog.submitWifiConnect()
    }

    WizardWifiStatusLine {
        dialog: wirelessSection.dialog
    }
}
