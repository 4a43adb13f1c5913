import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The registration dialog's cases share this: the page over the fixture,
// the dialog found in it, and the steps more than one case takes.
TestCase {
    id: wizardCase
    when: windowShown

    // The test's window and its page fixture.
    required property Item window
    required property var fixture

    readonly property var camera: fixture.camera
    readonly property var settingsStore: fixture.settingsStore
    property var dialog: null

    readonly property string cameraSsid: "TARK_CAM12345"
    readonly property var threeNetworks: [{ ssid: "TARK_WEAK0001", signal: 20 },
                                          { ssid: "TARK_CAM12345", signal: 90 },
                                          { ssid: "Office", signal: 99 },
                                          { ssid: "TARK_MID00001", signal: 50 }]

    function start(records, devices) {
        fixture.reset(records, devices)
        verify(fixture.create())
        dialog = findChild(fixture.page, "registerWizardDialog")
        verify(dialog)
    }

    function init() {
        window.height = 800
    }

    function cleanup() {
        if (dialog && dialog.visible)
            dialog.close()
        if (dialog)
            tryCompare(dialog, "visible", false)
        fixture.destroyPage()
        dialog = null
        wizardTest.setLanguage("ko")
    }

    function openWizard() {
        const button = findChild(fixture.page, "registerCameraButton")
        mouseClick(button)
        tryCompare(dialog, "opened", true)
    }

    function child(name) {
        const found = findChild(dialog.contentItem, name) || findChild(dialog.footer, name)
            || findChild(dialog.header, name)
        verify(found, name)
        return found
    }

    function pick(combo, index) {
        combo.commitActivatedSelection(index, combo.modelItemAt(index))
    }

    function chooseType(type) {
        child("connectionTypeControl").optionSelected(type)
    }

    function submitButton() {
        return child("wizardSubmitButton")
    }

    // Joins the network through the form and waits for the camera check.
    function joinThroughForm(ssid, password) {
        chooseType("wireless")
        tryCompare(wifiConnect, "scanning", false, 10000)
        const combo = child("wifiNetworkCombo")
        const row = dialog.wifiNetworkPickerModel.findIndex(entry => entry.ssid === ssid)
        verify(row >= 0, ssid + " is listed")
        pick(combo, row)
        dialog.wifiPasswordField.text = password
        verify(dialog.wifiConnectActionEnabled)
        mouseClick(child("wifiConnectButton"))
        tryCompare(wifiConnect, "connectCompletedThisSession", true, 15000)
    }

    // Joins with the join's outcome scripted and reads the status line.
    function checkStatusLine(joinOk, code, colour) {
        start([], [])
        wizardTest.scriptWifi(threeNetworks, "", joinOk)
        wizardTest.scriptCamera("KRT510")
        openWizard()
        const status = child("wifiStatusLabel")
        chooseType("wireless")
        tryCompare(dialog.wifiNetworkCombo, "count", 3, 10000)
        compare(status.color, Theme.textSecondary, "a scan's outcome")
        pick(dialog.wifiNetworkCombo, 0)
        dialog.wifiPasswordField.text = "pw"
        dialog.submitWifiConnect()
        tryCompare(wifiConnect, "statusTrSource", code, 15000)
        verify(status.visible)
        compare(status.text, wifiConnect.statusMessage)
        compare(status.color, colour)
        compare(status.textFormat, Text.PlainText)
    }
}
