import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// Pictures of the network sections and their three dialogs in each
// language, over the real services, saved for a person to look at
// (network-tab-screenshots in the test's working folder).
Item {
    id: root
    width: 1200
    height: 900

    property string language: "ko"
    // As the main window gives it to every control: the language's font.
    readonly property font languageFont: AppFonts.fontForLanguage(root.language, Theme.fontSizeBody)

    Page {
        anchors.fill: parent
        font: root.languageFont
        background: Rectangle { color: Theme.background }

        NetworkTabFixture { id: fixture }
    }

    TestCase {
        id: testCase
        name: "NetworkScreenshots"
        when: windowShown

        function save(name) {
            const path = networkTest.screenshotFolder() + "/" + name + "-" + root.language + ".png"
            waitForRendering(root)
            grabImage(root).save(path)
        }

        // The device tab laid out anew, then scrolled to its end.
        function showSections() {
            waitForRendering(root)
            fixture.showSections()
        }

        function cleanup() {
            fixture.channelDialog.close()
            fixture.ssidDialog.close()
            fixture.congestionDialog.close()
            fixture.bind("")
            root.language = "ko"
            networkTest.setLanguage("ko")
        }

        function test_pictures_data() {
            return [{ tag: "ko", lang: "ko" }, { tag: "en", lang: "en" }, { tag: "ja", lang: "ja" }]
        }

        function test_pictures(data) {
            root.language = data.lang
            for (const dialog of [fixture.channelDialog, fixture.ssidDialog, fixture.congestionDialog])
                dialog.font = root.languageFont
            verify(networkTest.setLanguage(data.lang))
            fixture.i18nRev += 1
            networkTest.clearRequests()
            networkTest.setFormPostReply(200, "", 0)
            networkTest.setSurvey([
                { channel: 1, ssid: "Office", bssid: "A1" }, { channel: 1, ssid: "Office", bssid: "A2" },
                { channel: 1, ssid: "Cafe", bssid: "A3" }, { channel: 6, ssid: "Lab", bssid: "B1" },
                { channel: 6, ssid: "__WIFI_HIDDEN_SSID__", bssid: "B2" }, { channel: 11, ssid: "Home", bssid: "C1" }
            ], "")
            fixture.bind("wireless")
            tryVerify(() => cameraSettings.settingsReady && !cameraSettings.busy, 15000)
            const combo = findChild(fixture.sections, "wifiChannelCombo")
            combo.activated(11)
            findChild(fixture.sections, "ssidField").text = "Yard-Cam_02"
            showSections()
            save("sections")

            fixture.drafts.requestWifiChannelApply()
            tryCompare(fixture.channelDialog, "opened", true)
            save("channel-confirm")
            fixture.channelDialog.acceptChannelChange()
            tryCompare(cameraSettings, "wifiChannelApplyState", "success", 15000)
            tryVerify(() => !cameraSettings.busy, 15000)

            findChild(fixture.sections, "ssidField").text = "Yard-Cam_02"
            fixture.drafts.requestWifiSsidApply()
            tryCompare(fixture.ssidDialog, "opened", true)
            save("ssid-confirm")
            fixture.ssidDialog.acceptSsidChange()
            tryCompare(cameraSettings, "wifiSsidApplyState", "success", 15000)
            tryVerify(() => !cameraSettings.busy, 15000)
            fixture.cameraRecording = true
            showSections()
            save("sections-after-changes")
            fixture.cameraRecording = false

            fixture.congestionDialog.open()
            tryCompare(fixture.congestionDialog, "opened", true)
            tryVerify(() => !wifiChannelSurvey.refreshing, 15000)
            save("congestion")
            networkTest.setSurvey([], "failed")
            findChild(fixture.congestionDialog.header, "wifiCongestionRefreshButton").clicked()
            tryVerify(() => !wifiChannelSurvey.refreshing, 15000)
            save("congestion-failed")
            fixture.congestionDialog.close()
            tryCompare(fixture.congestionDialog, "visible", false)

            // A camera that never answers the read.
            networkTest.clearRequests()
            networkTest.silenceCamera()
            fixture.bindAs("wireless", "streaming", "cam_wireless_silent0000001", "reg_w0000003")
            tryVerify(() => !cameraSettings.busy, 15000)
            showSections()
            save("sections-read-failed")
            networkTest.clearRequests()
        }
    }
}
