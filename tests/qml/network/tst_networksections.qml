import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The channel and network-name sections of the real settings drawer over
// the real camera settings service reading a camera peer: what they show,
// when a change may be asked for, and how the suffix field keeps only what
// a network name may hold.
Item {
    id: root
    width: 1200
    height: 1300

    NetworkTabFixture { id: fixture }

    TestCase {
        id: testCase
        name: "NetworkSections"
        when: windowShown

        readonly property var drafts: fixture.drafts

        function item(name) {
            const found = findChild(fixture.sections, name)
            verify(found, name)
            return found
        }

        // Binds a camera whose Wi-Fi information is the given JSON and waits
        // for the read to end.
        function bindWireless(wifiJson, status) {
            networkTest.clearRequests()
            if (wifiJson !== undefined)
                networkTest.setCameraWifi(wifiJson)
            fixture.bind("wireless", status)
            tryVerify(() => cameraSettings.settingsReady && !cameraSettings.busy, 15000, "camera read")
        }

        function init() {
            fixture.cameraRecording = false
            fixture.recordingPending = false
            fixture.tabIndex = 0
        }

        function cleanup() {
            fixture.bind("")
            networkTest.setLanguage("ko")
        }

        function test_normalizeSsidSuffix_data() {
            return [
                { tag: "absent", text: undefined, expected: "" },
                { tag: "full name", text: "TARK_Field-Cam_01", expected: "Field-Cam_01" },
                { tag: "space and hash", text: "my cam#1", expected: "mycam1" },
                { tag: "prefix removed once", text: "TARK_TARK_abc", expected: "TARK_abc" },
                { tag: "lower-case prefix kept", text: "tark_abcdefgh", expected: "tark_abcdefgh" },
                { tag: "Hangul and punctuation", text: "카메라.Cam-01!", expected: "Cam-01" },
                { tag: "prefix only after leading space", text: " TARK_abc", expected: "TARK_abc" },
                { tag: "digits hyphen underscore", text: "0-9_az_AZ", expected: "0-9_az_AZ" }
            ]
        }

        function test_normalizeSsidSuffix(data) {
            compare(drafts.normalizeSsidSuffix(data.text), data.expected)
        }

        // What the field keeps of an edit: the guard's work for the input
        // method is the C++ test's; here, pastes and key presses.
        function test_suffixFieldFilters_data() {
            return [
                { tag: "pasted full name", paste: "TARK_Field-Cam_01", field: "Field-Cam_01" },
                { tag: "prefix pasted twice", paste: "TARK_TARK_abcdefgh", field: "abcdefgh" },
                { tag: "pasted with space and hash", paste: "my cam#1", field: "mycam1" },
                { tag: "25 characters: first 20, then the prefix goes", paste: "TARK_abcdefghij0123456789",
                  field: "abcdefghij01234" },
                { tag: "lower-case prefix stays", paste: "tark_name01", field: "tark_name01" }
            ]
        }

        function test_suffixFieldFilters(data) {
            bindWireless()
            const field = item("ssidField")
            field.text = ""
            field.insert(0, data.paste)
            compare(field.text, data.field)
            compare(drafts.draftSsid, data.field)
            compare(field.cursorPosition, field.text.length)
        }

        function test_typingPrefixEmptiesField() {
            bindWireless()
            const field = item("ssidField")
            field.text = ""
            field.forceActiveFocus()
            for (const key of ["T", "A", "R", "K"])
                keyClick(key)
            compare(field.text, "TARK")
            keyClick("_")
            compare(field.text, "")
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Period)
            compare(field.text, "")
            // A refused character in the middle leaves the text, cursor at the end.
            field.text = "abcd"
            field.cursorPosition = 2
            keyClick(Qt.Key_Space)
            compare(field.text, "abcd")
            compare(field.cursorPosition, 4)
            // At 20 characters a further key changes nothing.
            field.text = "abcdefghij0123456789"
            keyClick("z")
            compare(field.text, "abcdefghij0123456789")
        }

        function test_ssidApplyEnabled_data() {
            return [
                { tag: "7 characters", suffix: "abcdefg", enabled: false },
                { tag: "8 characters", suffix: "abcdefgh", enabled: true },
                { tag: "20 characters", suffix: "abcdefghij0123456789", enabled: true },
                { tag: "the current suffix", suffix: "Camera001", enabled: false },
                { tag: "the current suffix in other case", suffix: "camera001", enabled: true },
                { tag: "while recording", suffix: "abcdefgh", recording: true, enabled: false },
                { tag: "while a recording is pending", suffix: "abcdefgh", pending: true, enabled: false },
                { tag: "camera not streaming", suffix: "abcdefgh", status: "connecting", enabled: false },
                { tag: "name unknown: any valid suffix", wifi: '{"channel":6}', suffix: "abcdefgh", enabled: true }
            ]
        }

        function test_ssidApplyEnabled(data) {
            bindWireless(data.wifi, data.status)
            fixture.cameraRecording = !!data.recording
            fixture.recordingPending = !!data.pending
            const field = item("ssidField")
            field.text = data.suffix
            compare(drafts.ssidApplyEnabled, data.enabled)
            compare(item("applySsidButton").enabled, data.enabled)
            compare(item("wifiSsidRecordingNotice").visible, !!(data.recording || data.pending))
            // A request that its rule refuses opens nothing.
            drafts.requestWifiSsidApply()
            compare(fixture.ssidDialog.visible, data.enabled)
            fixture.ssidDialog.close()
            tryCompare(fixture.ssidDialog, "visible", false)
        }

        function test_channelApplyEnabled_data() {
            return [
                { tag: "the current channel", pick: 6, enabled: false },
                { tag: "AUTO", pick: 0, enabled: true },
                { tag: "channel 11", pick: 11, enabled: true },
                { tag: "while recording", pick: 1, recording: true, enabled: false, comboEnabled: false },
                { tag: "while a recording is pending", pick: 1, pending: true, enabled: false, comboEnabled: false },
                { tag: "camera not streaming", pick: 1, status: "connecting", enabled: false, comboEnabled: false }
            ]
        }

        function test_channelApplyEnabled(data) {
            bindWireless(undefined, data.status)
            fixture.cameraRecording = !!data.recording
            fixture.recordingPending = !!data.pending
            const combo = item("wifiChannelCombo")
            compare(combo.enabled, data.comboEnabled !== false)
            compare(combo.count, 12)
            compare(combo.currentText, "6")
            combo.activated(data.pick)
            compare(drafts.draftWifiChannel, data.pick)
            compare(drafts.wifiChannelApplyEnabled, data.enabled)
            compare(item("applyWifiChannelButton").enabled, data.enabled)
            compare(item("wifiChannelRecordingNotice").visible, !!(data.recording || data.pending))
        }

        // The camera's channel as it reads: the rows, the draft, the hint.
        function test_channelStates_data() {
            return [
                { tag: "AUTO", wifi: '{"ssid":"TARK_Camera001","channel":"auto"}', rows: 12, text: "AUTO",
                  draft: 0, hint: false, comboEnabled: true },
                { tag: "channel 11", wifi: '{"ssid":"TARK_Camera001","channel":11}', rows: 12, text: "11",
                  draft: 11, hint: false, comboEnabled: true },
                { tag: "no channel after the read", wifi: '{"ssid":"TARK_Camera001"}', rows: 1, text: "조회 불가",
                  draft: -1, hint: true, comboEnabled: false },
                { tag: "channel out of range", wifi: '{"ssid":"TARK_Camera001","channel":14}', rows: 1,
                  text: "조회 불가", draft: -1, hint: true, comboEnabled: false }
            ]
        }

        function test_channelStates(data) {
            bindWireless(data.wifi)
            const combo = item("wifiChannelCombo")
            compare(combo.count, data.rows)
            compare(combo.currentText, data.text)
            compare(drafts.draftWifiChannel, data.draft)
            compare(drafts.wifiChannelQueryPending, false)
            compare(item("wifiChannelFirmwareHint").visible, data.hint)
            compare(combo.enabled, data.comboEnabled)
            verify(!item("applyWifiChannelButton").enabled)
        }

        // A camera that takes the read and never answers: while the read
        // runs the sections wait; once it has ended they say that nothing
        // could be read, and nothing is left waiting.
        function test_unansweredReadEndsUnknown() {
            networkTest.clearRequests()
            networkTest.silenceCamera()
            fixture.bind("wireless")
            verify(cameraSettings.busy, "the read runs")
            compare(drafts.wifiChannelQueryPending, true)
            compare(drafts.ssidCurrentLoading, true)
            compare(item("currentSsidLabel").text, "SSID: 조회 중…")
            verify(!item("wifiChannelFirmwareHint").visible)
            compare(item("wifiChannelCombo").currentText, "조회 불가")

            tryVerify(() => !cameraSettings.busy, 15000, "the read ends")
            verify(!cameraSettings.settingsReady)
            compare(drafts.wifiChannelQueryPending, false)
            compare(drafts.wifiChannelQueryFailed, true)
            compare(drafts.ssidCurrentLoading, false)
            compare(item("currentSsidLabel").text, "SSID를 확인할 수 없습니다")
            const hint = item("wifiChannelFirmwareHint")
            verify(hint.visible)
            compare(hint.text, "카메라가 응답하지 않아 채널 정보를 가져오지 못했습니다.")
            compare(item("wifiChannelCombo").currentText, "조회 불가")
            verify(!item("wifiChannelCombo").enabled)
            verify(!item("applyWifiChannelButton").enabled)
            // The camera answers a reload.
            networkTest.clearRequests()
            cameraSettings.loadSettings()
            tryVerify(() => cameraSettings.settingsReady && !cameraSettings.busy, 15000, "camera read")
            compare(item("currentSsidLabel").text, "SSID: TARK_Camera001")
            verify(!hint.visible)
        }

        // A camera that answers its display read and then none of the
        // reads of its network did not answer: the hint says so, and does
        // not send the operator to update a firmware that was never asked.
        function test_cameraGoneAfterItsDisplayRead() {
            networkTest.clearRequests()
            networkTest.silenceCameraAfterDisplay()
            fixture.bind("wireless")
            tryVerify(() => cameraSettings.settingsReady, 5000, "the display read is answered")
            tryVerify(() => !cameraSettings.busy, 20000, "the read ends")
            compare(cameraSettings.lastError, "카메라에 연결할 수 없습니다 (시간 초과/미연결)")
            compare(drafts.wifiChannelQueryFailed, true)
            const hint = item("wifiChannelFirmwareHint")
            verify(hint.visible)
            compare(hint.text, "카메라가 응답하지 않아 채널 정보를 가져오지 못했습니다.")
            compare(item("currentSsidLabel").text, "SSID를 확인할 수 없습니다")
            // Answered without a channel, the firmware is to blame.
            networkTest.clearRequests()
            networkTest.setCameraWifi('{"ssid":"TARK_Camera001"}')
            cameraSettings.loadSettings()
            tryVerify(() => cameraSettings.settingsReady && !cameraSettings.busy, 15000, "camera read")
            verify(hint.visible)
            compare(hint.text, "채널 정보를 가져오지 못했습니다. 카메라 펌웨어를 업데이트하세요.")
            networkTest.clearRequests()
        }

        function test_bindResetsDrafts() {
            bindWireless()
            item("ssidField").text = "Typed0001"
            fixture.bind("")
            compare(drafts.draftSsid, "")
            compare(item("ssidField").text, "")
            compare(drafts.draftWifiChannel, -1)
            verify(!item("wifiNetworkSections").visible)
            fixture.bind("wired")
            verify(!item("wifiNetworkSections").visible)
            verify(!item("wifiCongestionEntry").visible)
        }

        // Another camera whose reply holds no name: the field is emptied
        // with the draft, at the bind and after the read, although the bind
        // re-asserts the image controls in the same turn.
        function test_rebindClearsTheNameField_data() {
            return [
                { tag: "camera without a name", wifi: '{"channel":6}', suffix: "" },
                { tag: "camera with its own name", wifi: '{"ssid":"TARK_Second0002","channel":3}',
                  suffix: "Second0002" }
            ]
        }

        function test_rebindClearsTheNameField(data) {
            bindWireless()
            const field = item("ssidField")
            compare(field.text, "Camera001")
            field.text = "Typed0001"
            compare(drafts.draftSsid, "Typed0001")
            networkTest.clearRequests()
            networkTest.setCameraWifi(data.wifi)
            fixture.bindAs("wireless", "streaming", "cam_wireless_second000001", "reg_w0000002")
            compare(cameraSettings.cameraId, "cam_wireless_second000001")
            compare(drafts.draftSsid, "")
            compare(field.text, "", "the field agrees with the draft at the bind")
            tryVerify(() => cameraSettings.settingsReady && !cameraSettings.busy, 15000, "camera read")
            wait(0)
            compare(drafts.draftSsid, data.suffix)
            compare(field.text, data.suffix)
        }

        // A read of the camera overwrites a pick and a suffix never applied;
        // the field shows what the draft holds, also while the image
        // controls are being re-asserted.
        function test_readOverwritesDrafts() {
            bindWireless()
            const field = item("ssidField")
            field.text = "Typed0001"
            item("wifiChannelCombo").activated(3)
            compare(drafts.draftWifiChannel, 3)
            networkTest.setCameraWifi('{"ssid":"TARK_Renamed001","channel":9}')
            fixture.drawer.syncingDraft = true
            cameraSettings.loadSettings()
            tryVerify(() => cameraSettings.wifiSsid === "TARK_Renamed001" && !cameraSettings.busy, 15000)
            compare(drafts.draftSsid, "Renamed001")
            compare(field.text, "Renamed001")
            compare(drafts.draftWifiChannel, 9)
            compare(item("wifiChannelCombo").currentText, "9")
            fixture.drawer.syncingDraft = false
        }

        function test_currentNameIsPlainText() {
            bindWireless('{"ssid":"TARK_<b>x</b> &amp;","channel":6}')
            const label = item("currentSsidLabel")
            compare(label.text, "SSID: TARK_<b>x</b> &amp;")
            compare(label.textFormat, Text.PlainText)
            // Outside characters never reach the draft.
            compare(drafts.draftSsid, "bxbamp")
        }

        // Every text of the sections is drawn as plain text, the empty and
        // hidden ones too: the camera's name and the service's messages are
        // outside text.
        function test_everyTextIsPlain() {
            bindWireless()
            const texts = []
            // A field's built-in placeholder shows its placeholderText, which
            // the sections never set: the name field draws its own.
            const builtInPlaceholder = node => node.parent && node.parent.placeholderText !== undefined
                && node.parent.placeholderText === "" && node.objectName === "" && node.text === ""
            const walk = node => {
                if (node.textFormat !== undefined && typeof node.text === "string" && !builtInPlaceholder(node))
                    texts.push(node)
                for (let i = 0; i < node.children.length; ++i)
                    walk(node.children[i])
            }
            walk(item("wifiNetworkSections"))
            const names = texts.map(text => text.objectName)
            for (const name of ["currentSsidLabel", "wifiChannelResultLabel", "wifiSsidResultLabel",
                                "wifiChannelFirmwareHint"])
                verify(names.indexOf(name) >= 0, name)
            for (const text of texts)
                compare(text.textFormat, Text.PlainText, text.objectName + " " + JSON.stringify(text.text) + " in "
                        + text.parent)
        }

        function test_languageRebuildsChannelRows() {
            bindWireless('{"ssid":"TARK_Camera001","channel":0}')
            const combo = item("wifiChannelCombo")
            compare(combo.currentText, "AUTO")
            verify(networkTest.setLanguage("ja"))
            fixture.i18nRev += 1
            compare(combo.currentText, "自動")
            compare(item("currentSsidLabel").text, "SSID: TARK_Camera001")
            verify(networkTest.setLanguage("en"))
            fixture.i18nRev += 1
            compare(combo.currentText, "AUTO")
            compare(item("applyWifiChannelButton").text, "Apply channel")
        }
    }
}
