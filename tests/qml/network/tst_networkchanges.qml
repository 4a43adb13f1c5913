import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// A channel or network-name change from the section's button through its
// confirmation to the camera peer and back: what is sent, in which order
// the service reports, what the sections then show, and what leaving the
// tab does to a change in flight, all in the real settings drawer.
Item {
    id: root
    width: 1200
    height: 1300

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
            networkTest.setFormPostReply(200, "", 0)
            networkTest.setRebootReply(200)
        }

        function cleanup() {
            fixture.channelDialog.close()
            fixture.ssidDialog.close()
            tryVerify(() => !cameraSettings.busy, 15000)
            fixture.bind("")
            networkTest.setLanguage("ko")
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

        function openConfirmation(channel) {
            if (channel) {
                pickChannel(2)
                mouseClick(item("applyWifiChannelButton"))
            } else {
                item("ssidField").text = "NewName01"
                mouseClick(item("applySsidButton"))
            }
            const dialog = channel ? fixture.channelDialog : fixture.ssidDialog
            tryCompare(dialog, "opened", true)
            return dialog
        }

        // A question asked for one camera ends when the drawer closes or
        // binds another: the drawer closes by itself when its wireless
        // camera stops streaming, and an answer then would reach whatever
        // is bound.
        function test_confirmationsEndWithTheirBinding_data() {
            return [
                { tag: "channel, drawer closed", channel: true, how: "close" },
                { tag: "channel, another camera", channel: true, how: "rebind" },
                { tag: "name, drawer closed", channel: false, how: "close" },
                { tag: "name, another camera", channel: false, how: "rebind" }
            ]
        }

        function test_confirmationsEndWithTheirBinding(data) {
            bindWireless()
            const dialog = openConfirmation(data.channel)
            if (data.how === "close")
                fixture.drawer.open = false
            else
                fixture.bindAs("wireless", "streaming", "cam_wireless_second000001", "reg_w0000002")
            compare(dialog.visible, false)
            tryVerify(() => !cameraSettings.busy, 15000)
            compare(networkTest.formPosts(), [])
            compare(appliedSpy.count, 0)
        }

        // The confirmation's OK asks the opener's rule again, for what it
        // would send: a camera that stopped streaming or started recording
        // while the question stood gets nothing.
        function test_acceptAsksTheRuleAgain_data() {
            return [
                { tag: "channel, camera no longer streaming", channel: true, change: "connecting" },
                { tag: "channel, recording started", channel: true, change: "recording" },
                { tag: "channel, recording starting", channel: true, change: "pending" },
                { tag: "name, camera no longer streaming", channel: false, change: "connecting" },
                { tag: "name, recording started", channel: false, change: "recording" },
                { tag: "name, still allowed", channel: false, change: "", sent: true },
                { tag: "channel, still allowed", channel: true, change: "", sent: true }
            ]
        }

        function test_acceptAsksTheRuleAgain(data) {
            bindWireless()
            const dialog = openConfirmation(data.channel)
            if (data.change === "connecting") {
                fixture.record = Object.assign({}, fixture.record, { status: "connecting" })
                fixture.publish()
            } else if (data.change === "recording") {
                fixture.cameraRecording = true
            } else if (data.change === "pending") {
                fixture.recordingPending = true
            }
            verify(dialog.visible, "the question still stands")
            mouseClick(dialogButton(dialog, data.channel ? "wifiChannelConfirmAcceptButton"
                                                          : "wifiSsidConfirmAcceptButton"))
            compare(dialog.visible, false)
            tryVerify(() => !cameraSettings.busy, 15000)
            if (data.sent) {
                compare(networkTest.formPosts().length, 1)
            } else {
                compare(networkTest.formPosts(), [])
                compare(cameraSettings.wifiChannelApplyState, "")
                compare(cameraSettings.wifiSsidApplyState, "")
            }
        }

        // The two questions in each language: a text missing from a
        // catalogue shows in Korean.
        function test_confirmationTexts_data() {
            return [
                { tag: "ko", lang: "ko",
                  channel: ["채널 변경", "채널 변경 시 카메라가 자동으로 재시작됩니다. 등록은 유지됩니다.", "취소", "확인"],
                  ssid: ["SSID 변경", "SSID 변경 시 카메라가 자동으로 재시작됩니다.\n"
                         + "재시작 후 장치가 네트워크 목록에 나타나기까지 약 20–30초 걸릴 수 있습니다.\n"
                         + "변경 후 카메라 등록이 해제되며, 새 이름으로 다시 등록해야 합니다.", "취소", "확인"] },
                { tag: "en", lang: "en",
                  channel: ["Change channel",
                            "Changing the channel restarts the camera automatically. Registration is kept.",
                            "Cancel", "OK"],
                  ssid: ["Change SSID", "When you change the SSID, the camera restarts automatically.\n"
                         + "After restart, the device may take about 20–30 seconds to appear in the network list.\n"
                         + "After the change, the camera is unregistered and must be registered again under its new name.",
                         "Cancel", "OK"] },
                { tag: "ja", lang: "ja",
                  channel: ["チャンネル変更",
                            "チャンネルを変更するとカメラは自動的に再起動します。登録はそのまま残ります。",
                            "キャンセル", "OK"],
                  ssid: ["SSID変更", "SSIDを変更するとカメラは自動的に再起動します。\n"
                         + "再起動後、デバイスがネットワーク一覧に表示されるまで約20～30秒かかることがあります。\n"
                         + "変更後、カメラの登録は解除されます。新しい名前で登録し直してください。",
                         "キャンセル", "OK"] }
            ]
        }

        function test_confirmationTexts(data) {
            verify(networkTest.setLanguage(data.lang))
            const shown = (dialog, prefix) => [
                findChild(dialog.header, "dialogTitle").text,
                findChild(dialog.contentItem, prefix + "BodyLabel").text,
                dialogButton(dialog, prefix + "CancelButton").text,
                dialogButton(dialog, prefix + "AcceptButton").text
            ]
            compare(shown(fixture.channelDialog, "wifiChannelConfirm"), data.channel)
            compare(shown(fixture.ssidDialog, "wifiSsidConfirm"), data.ssid)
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
