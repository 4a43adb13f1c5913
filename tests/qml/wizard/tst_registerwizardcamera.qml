import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The registration dialog's wireless road as far as the camera: the join,
// the check that the camera answers at its address and the registry's
// identity check, against the simulated camera's HTTP API. Its ctest entry
// runs it in the camera namespace, and reports a skip where none can be
// made; inside, the camera must answer.
Item {
    id: root
    width: 1280
    height: 800

    WizardPageFixture { id: fixture }

    WizardCase {
        id: testCase
        name: "RegisterWizardCamera"
        window: root
        fixture: fixture

        function initTestCase() {
            verify(wizardTest.cameraNamespace, "the camera's HTTP API listens at the access point's address")
        }

        function test_statusLineWhenTheCameraIsReady() {
            checkStatusLine(true, "wifi_camera_ready", Theme.success)
        }

        // While the camera is being checked after a join, a second join
        // cannot be asked for.
        function test_connectWaitsForTheCameraCheck() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks)
            wizardTest.scriptCamera("KRT510", true)
            openWizard()
            chooseType("wireless")
            tryCompare(dialog.wifiNetworkCombo, "count", 3, 10000)
            pick(dialog.wifiNetworkCombo, 0)
            dialog.wifiPasswordField.text = "pw"
            const button = child("wifiConnectButton")
            verify(button.enabled)
            mouseClick(button)
            tryCompare(wifiConnect, "verifyingCamera", true, 10000)
            compare(wifiConnect.connectCompletedThisSession, false)
            compare(button.enabled, false)
            const joins = wizardTest.joins()
            dialog.submitWifiConnect()
            mouseClick(button)
            compare(wizardTest.joins(), joins, "no second join while the camera is checked")
            tryCompare(wifiConnect, "verifyingCamera", false, 15000)
            tryVerify(() => button.enabled, 5000, "the check has ended: the join may be asked for again")
        }

        function test_wirelessRegistrationThroughTheJoin() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks)
            wizardTest.scriptCamera("KRT510")
            openWizard()
            joinThroughForm(cameraSsid, "camera-pass")
            compare(wizardTest.lastJoin(), [cameraSsid, "camera-pass"])
            compare(dialog.wifiPasswordLocked, true)
            compare(dialog.wifiPasswordField.enabled, false, "joined: the password is locked")
            compare(child("wifiConnectButton").enabled, false)
            compare(submitButton().enabled, false, "no serial number yet")
            dialog.serialNumberField.text = "51000077"
            verify(submitButton().enabled)
            mouseClick(submitButton())
            // The registry asks the camera for its name before it stores it.
            verify(dialog.waitingWirelessRegister)
            verify(registry.wirelessRegisterPending)
            verify(dialog.visible)
            tryCompare(dialog, "visible", false, 15000)
            const record = registry.cameras.find(entry => entry.type === "wireless")
            verify(record, "registered")
            compare(record.serialNumber, "51000077")
            compare(record.cameraModel, "KRT510")
            compare(settingsStore.lastRegisterPrefs, [["wireless", "KRT510"]])
            compare(dialog.wifiPasswordField.text, "", "closing clears the password")
        }

        function test_joinedNetworkIsAdoptedWithoutAPassword() {
            start([], [])
            wizardTest.scriptWifi([{ ssid: "TARK_MID00001", signal: 40 }], cameraSsid)
            wizardTest.scriptCamera("ZQ4+")
            wifiConnect.refreshConnectionStatus()
            tryCompare(wifiConnect, "connectedSsid", cameraSsid, 10000)
            const joins = wizardTest.joins()
            openWizard()
            chooseType("wireless")
            compare(dialog.wifiNetworkPickerModel[0].ssid, cameraSsid, "the joined network comes first")
            compare(dialog.selectedWifiSsid, cameraSsid)
            tryCompare(wifiConnect, "connectCompletedThisSession", true, 15000)
            compare(wizardTest.joins(), joins, "no join, no password")
            compare(dialog.wifiPasswordField.enabled, false)
            tryCompare(dialog.wifiNetworkCombo, "count", 2, 10000)
            compare(dialog.wifiNetworkCombo.currentIndex, 0)

            // Another network drops the completed join.
            pick(dialog.wifiNetworkCombo, 1)
            compare(wifiConnect.connectCompletedThisSession, false)
            verify(dialog.wifiPasswordField.enabled)
            dialog.serialNumberField.text = "51000078"
            compare(submitButton().enabled, false)
        }

        function test_pendingIdentityCheckAndClose() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks)
            wizardTest.scriptCamera("KRT510")
            openWizard()
            joinThroughForm(cameraSsid, "pw")
            wizardTest.scriptCamera("KRT510", true)
            dialog.serialNumberField.text = "51000079"
            mouseClick(submitButton())
            verify(dialog.waitingWirelessRegister)
            const status = child("wifiStatusLabel")
            compare(status.text, "무선 카메라 이름을 조회하는 중…")
            compare(status.color, Theme.textSecondary)
            compare(submitButton().text, "조회 중…")
            compare(submitButton().enabled, false)
            verify(child("wizardCancelButton").enabled)
            chooseType("wired")
            compare(submitButton().text, "등록", "the wired path never reads the lookup text")
            mouseClick(child("wizardCancelButton"))
            tryCompare(dialog, "visible", false)
            compare(registry.wirelessRegisterPending, false, "closing cancels the check")
            wait(300)
            compare(dialog.registrationError, "")
            compare(registry.cameras.length, 0)
        }

        function test_failedIdentityCheckStaysOpen() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks)
            wizardTest.scriptCamera("KRT510")
            openWizard()
            joinThroughForm(cameraSsid, "pw")
            wizardTest.scriptCamera("")
            dialog.serialNumberField.text = "51000080"
            mouseClick(submitButton())
            tryCompare(dialog, "waitingWirelessRegister", false, 15000)
            verify(dialog.visible)
            compare(child("registrationErrorLabel").text, "카메라가 모델 이름을 반환하지 않았습니다.")
            tryVerify(() => submitButton().enabled, 5000, "a second press may begin a new check")
        }
    }
}
