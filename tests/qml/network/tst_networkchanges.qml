import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// A channel or network-name change from the section's button through its
// confirmation to the camera peer and back: what is sent, in which order
// the service reports, what the sections then show, and what leaving the
// tab does to a change in flight.
Item {
    id: root
    width: 1200
    height: 900

    NetworkTabFixture { id: fixture }

    TestCase {
        id: testCase
        name: "NetworkChanges"
        when: windowShown

        readonly property var drafts: fixture.drafts
        property var events: []

        SignalSpy { id: appliedSpy; target: cameraSettings; signalName: "wifiSsidApplied" }

        Connections {
            target: cameraSettings
            function onNetworkSettingsChanged() {
                testCase.events.push("network:" + cameraSettings.wifiChannel)
            }
            function onWifiChannelApplyStateChanged() {
                testCase.events.push("channel:" + cameraSettings.wifiChannelApplyState)
            }
            function onWifiSsidApplyStateChanged() {
                testCase.events.push("ssid:" + cameraSettings.wifiSsidApplyState)
            }
            function onWifiSsidApplied(registeredCameraId, ssid) {
                testCase.events.push("applied:" + registeredCameraId + ":" + ssid)
            }
        }

        function item(name) {
            const found = findChild(fixture.sections, name)
            verify(found, name)
            return found
        }

        function dialogButton(dialog, name) {
            const found = findChild(dialog.footer, name) || findChild(dialog.header, name)
            verify(found, name)
            return found
        }

        function bindWireless() {
            networkTest.clearRequests()
            fixture.bind("wireless")
            tryVerify(() => cameraSettings.settingsReady && !cameraSettings.busy, 15000, "camera read")
            networkTest.clearRequests()
            appliedSpy.clear()
            events = []
        }

        function init() {
            fixture.cameraRecording = false
            fixture.recordingPending = false
            fixture.tabIndex = 0
            fixture.open = true
            networkTest.setFormPostReply(200, "", 0)
            networkTest.setRebootReply(200)
        }

        function cleanup() {
            fixture.channelDialog.close()
            fixture.ssidDialog.close()
            tryVerify(() => !cameraSettings.busy, 15000)
            fixture.bind("")
        }

        function pickChannel(channel) {
            const combo = item("wifiChannelCombo")
            combo.activated(combo.model.findIndex(row => row.value === channel))
            compare(drafts.draftWifiChannel, channel)
        }

        function confirmChannel() {
            mouseClick(item("applyWifiChannelButton"))
            tryCompare(fixture.channelDialog, "opened", true)
            mouseClick(dialogButton(fixture.channelDialog, "wifiChannelConfirmAcceptButton"))
        }

        function test_channelChangeSucceeds() {
            bindWireless()
            pickChannel(11)
            confirmChannel()
            // Closed before the service is called, which locks the panel.
            verify(!fixture.channelDialog.visible)
            compare(cameraSettings.wifiChannelApplyState, "applying")
            verify(!fixture.panelControlsEnabled)
            compare(item("applyWifiChannelButton").text, "적용 중…")
            verify(!item("wifiChannelResultLabel").visible)
            tryCompare(cameraSettings, "wifiChannelApplyState", "success", 15000)
            tryVerify(() => !cameraSettings.busy, 15000)
            compare(networkTest.formPosts(), ["id=wifi-settings&input-channel=11"])
            compare(networkTest.requestLog(), ["POST /wifi.esp", "POST /httpapi/system"])
            // The known channel arrives before the success, and the draft with it.
            compare(events.slice(events.indexOf("channel:applying")),
                    ["channel:applying", "channel:applying", "network:11", "channel:success"])
            compare(item("wifiChannelCombo").currentText, "11")
            verify(!item("applyWifiChannelButton").enabled)
            const result = item("wifiChannelResultLabel")
            verify(result.visible)
            compare(result.text, "채널이 적용되었습니다. 카메라를 재시작합니다.")
            compare(result.color, Theme.success)
            compare(appliedSpy.count, 0)
            // A new pick withdraws the result.
            pickChannel(3)
            verify(!result.visible)
        }

        function test_channelChangeFails_data() {
            return [
                { tag: "HTTP 500", status: 500, body: "", message: "카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요." },
                { tag: "body reports failure", status: 200, body: '{"result":" FAIL "}',
                  message: "채널 변경에 실패했습니다. 채널 값을 확인하세요." }
            ]
        }

        function test_channelChangeFails(data) {
            bindWireless()
            networkTest.setFormPostReply(data.status, data.body, 0)
            pickChannel(1)
            confirmChannel()
            tryCompare(cameraSettings, "wifiChannelApplyState", "failed", 15000)
            const result = item("wifiChannelResultLabel")
            compare(result.text, data.message)
            compare(result.color, Theme.dangerText)
            // The pick survives and may be sent again; nothing restarted.
            compare(drafts.draftWifiChannel, 1)
            compare(cameraSettings.wifiChannel, 6)
            tryVerify(() => item("applyWifiChannelButton").enabled, 5000)
            compare(networkTest.requestLog(), ["POST /wifi.esp"])
        }

        function test_ssidChangeSucceeds() {
            bindWireless()
            const field = item("ssidField")
            field.text = "  NewName01 "
            compare(field.text, "NewName01")
            mouseClick(item("applySsidButton"))
            tryCompare(fixture.ssidDialog, "opened", true)
            // The name is read when the operator confirms.
            field.text = "NewName02"
            mouseClick(dialogButton(fixture.ssidDialog, "wifiSsidConfirmAcceptButton"))
            verify(!fixture.ssidDialog.visible)
            compare(item("applySsidButton").text, "적용 중…")
            verify(!field.enabled)
            tryCompare(cameraSettings, "wifiSsidApplyState", "success", 15000)
            tryVerify(() => !cameraSettings.busy, 15000)
            compare(networkTest.formPosts(), ["id=wifi-settings&inputSsid=NewName02"])
            compare(networkTest.requestLog(), ["POST /wifi.esp", "POST /httpapi/system"])
            compare(appliedSpy.count, 1)
            compare(appliedSpy.signalArguments[0][0], "reg_w0000001")
            compare(appliedSpy.signalArguments[0][1], "TARK_NewName02")
            // The service announces the name for the camera it was sent to
            // before it reports the success; at the success the draft is
            // reset and refilled from the name the camera had, which is
            // still the only one read.
            compare(events.slice(events.indexOf("ssid:applying")),
                    ["ssid:applying", "applied:reg_w0000001:TARK_NewName02", "ssid:applying", "ssid:success"])
            compare(drafts.draftSsid, "Camera001")
            compare(field.text, "Camera001")
            verify(!item("applySsidButton").enabled)
            // The success stays shown: the rewrite was the code's, not an edit.
            const result = item("wifiSsidResultLabel")
            verify(result.visible)
            compare(result.text, "SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.")
            compare(result.color, Theme.success)
            field.text = "Camera0012"
            verify(!result.visible)
        }

        function test_ssidChangeFailureKeepsSuffix() {
            bindWireless()
            networkTest.setFormPostReply(404, "", 0)
            item("ssidField").text = "NewName01"
            mouseClick(item("applySsidButton"))
            tryCompare(fixture.ssidDialog, "opened", true)
            mouseClick(dialogButton(fixture.ssidDialog, "wifiSsidConfirmAcceptButton"))
            tryCompare(cameraSettings, "wifiSsidApplyState", "failed", 15000)
            compare(item("ssidField").text, "NewName01")
            compare(item("wifiSsidResultLabel").color, Theme.dangerText)
            compare(appliedSpy.count, 0)
            tryVerify(() => item("applySsidButton").enabled, 5000)
            item("ssidField").text = "NewName0"
            verify(!item("wifiSsidResultLabel").visible)
        }

        // Every way out of a confirmation but its accept sends nothing.
        function test_dismissSendsNothing_data() {
            return [
                { tag: "channel, cancel", channel: true, how: "wifiChannelConfirmCancelButton" },
                { tag: "channel, close button", channel: true, how: "wifiChannelConfirmCloseButton" },
                { tag: "channel, Escape", channel: true, how: "escape" },
                { tag: "channel, press outside", channel: true, how: "outside" },
                { tag: "channel, leaving the tab", channel: true, how: "tab" },
                { tag: "name, cancel", channel: false, how: "wifiSsidConfirmCancelButton" },
                { tag: "name, close button", channel: false, how: "wifiSsidConfirmCloseButton" },
                { tag: "name, Escape", channel: false, how: "escape" },
                { tag: "name, leaving the tab", channel: false, how: "tab" }
            ]
        }

        function test_dismissSendsNothing(data) {
            bindWireless()
            const dialog = data.channel ? fixture.channelDialog : fixture.ssidDialog
            if (data.channel) {
                pickChannel(0)
                mouseClick(item("applyWifiChannelButton"))
                compare(dialog.pendingChannel, 0)
            } else {
                item("ssidField").text = "NewName01"
                mouseClick(item("applySsidButton"))
            }
            tryCompare(dialog, "opened", true)
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.how === "outside")
                mouseClick(root, 5, 5)
            else if (data.how === "tab")
                fixture.tabIndex = 1
            else
                mouseClick(dialogButton(dialog, data.how))
            tryCompare(dialog, "visible", false)
            wait(200)
            compare(networkTest.requestLog(), [])
            compare(cameraSettings.wifiChannelApplyState, "")
            compare(cameraSettings.wifiSsidApplyState, "")
            if (data.channel)
                compare(drafts.draftWifiChannel, 0)
            else
                compare(drafts.draftSsid, "NewName01")
        }

        function test_pendingChannelTakenAtOpening() {
            bindWireless()
            pickChannel(0)
            drafts.requestWifiChannelApply()
            tryCompare(fixture.channelDialog, "opened", true)
            drafts.draftWifiChannel = 4
            fixture.channelDialog.acceptChannelChange()
            tryCompare(cameraSettings, "wifiChannelApplyState", "success", 15000)
            compare(networkTest.formPosts(), ["id=wifi-settings&input-channel=0"])
            compare(cameraSettings.wifiChannel, 0)
        }

        // Leaving the tab while a change runs keeps its state: the reply
        // still ends it for the camera it was sent to.
        function test_leavingTabWhileChangeRuns_data() {
            return [
                { tag: "channel", channel: true },
                { tag: "name", channel: false }
            ]
        }

        function test_leavingTabWhileChangeRuns(data) {
            bindWireless()
            networkTest.setFormPostReply(200, "", 1500)
            if (data.channel) {
                pickChannel(2)
                confirmChannel()
            } else {
                item("ssidField").text = "NewName01"
                mouseClick(item("applySsidButton"))
                tryCompare(fixture.ssidDialog, "opened", true)
                mouseClick(dialogButton(fixture.ssidDialog, "wifiSsidConfirmAcceptButton"))
            }
            const state = data.channel ? "wifiChannelApplyState" : "wifiSsidApplyState"
            compare(cameraSettings[state], "applying")
            fixture.tabIndex = 1
            compare(cameraSettings[state], "applying")
            tryCompare(cameraSettings, state, "success", 15000)
            tryVerify(() => !cameraSettings.busy, 15000)
            if (data.channel) {
                compare(cameraSettings.wifiChannel, 2)
                compare(drafts.draftWifiChannel, 2)
            } else {
                compare(appliedSpy.count, 1)
            }
            compare(networkTest.requestLog(), ["POST /wifi.esp", "POST /httpapi/system"])
            // Back on the tab the outcome shows; leaving again clears it.
            fixture.tabIndex = 0
            verify(item(data.channel ? "wifiChannelResultLabel" : "wifiSsidResultLabel").visible)
            fixture.tabIndex = 1
            compare(cameraSettings[state], "")
        }

        function test_congestionEntryFollowsPanel() {
            bindWireless()
            const open = item("wifiCongestionOpenButton")
            verify(open.enabled)
            fixture.cameraRecording = true
            verify(open.enabled)
            fixture.bind("wireless", "connecting")
            verify(!open.enabled)
        }
    }
}
