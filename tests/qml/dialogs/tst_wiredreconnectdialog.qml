import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The wired reconnect dialog over the real registry: the rows and device
// choices it builds from the camera manager's candidates, the pairs the
// operator makes, and the claims it hands over, with the registry's own
// refusals.
Item {
    id: root
    width: 1280
    height: 801

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "WiredReconnectDialog"
        when: windowShown

        readonly property var camera: fixture.camera
        property var dialog: null
        // Device ids the test's claim handler refuses before the registry
        // is asked, as the manager does while a device is being identified.
        property var provisionalDevices: []

        function records() {
            const noSerial = fixture.wired("reg_n", "No Serial", true, 4)
            noSerial.serialNumber = ""
            return [fixture.wired("reg_a", "Front Door", true, 1),
                    fixture.wired("reg_b", "Back Yard", true, 2),
                    fixture.wired("reg_c", "Garage", true, 3),
                    noSerial]
        }

        function candidate(deviceId, label, eligible, stableKey) {
            return { occurrenceKey: deviceId, deviceId: deviceId,
                     stableKey: stableKey ? stableKey : "v4l2-by-path:pci-" + deviceId,
                     wiredCableSerial: "c-" + deviceId, eligibleRegisteredIds: eligible,
                     deviceLabel: label, discoveryOrdinal: 7 }
        }

        // What the manager's synchronisation does to the list: devices now
        // bound leave it, and so do cameras that are online again.
        function syncCandidates() {
            const online = registry.cameras.filter(record => record.online).map(record => record.registeredCameraId)
            const bound = registry.cameras.filter(record => record.online).map(record => record.deviceId)
            camera.wiredReconnectCandidates = camera.wiredReconnectCandidates
                .filter(entry => bound.indexOf(entry.deviceId) < 0)
                .map(entry => Object.assign({}, entry, {
                    eligibleRegisteredIds: entry.eligibleRegisteredIds.filter(id => online.indexOf(id) < 0) }))
                .filter(entry => entry.eligibleRegisteredIds.length > 0)
        }

        function init() {
            fixture.reset(records())
            provisionalDevices = []
            camera.confirmHandler = (regId, serial, stableKey, deviceId, cableSerial, syncAfter) => {
                if (provisionalDevices.indexOf(deviceId) >= 0)
                    return false
                return registry.claimWiredBySerialForCandidate(regId, serial, stableKey, deviceId, cableSerial) !== ""
            }
            camera.syncHandler = syncCandidates
            verify(fixture.create())
            dialog = findChild(fixture.page, "wiredReconnectDialog")
            verify(dialog)
        }

        function cleanup() {
            if (dialog && dialog.visible)
                dialog.close()
            fixture.destroyPage()
            dialogTest.setLanguage("ko")
        }

        function openWith(candidates) {
            camera.wiredReconnectCandidates = candidates
            camera.wiredReconnectDialogRequested()
            tryCompare(dialog, "opened", true)
            waitForRendering(dialog.contentItem)
        }

        function row(regId) {
            return findChild(dialog.contentItem, "pairRow_" + regId)
        }

        function combo(regId) {
            const found = row(regId)
            verify(found, "a row for " + regId)
            return findChild(found, "wiredReconnectUsbCombo")
        }

        function labels(regId) {
            return dialog.devicesForCamera(regId).map(entry => entry.displayLabel)
        }

        // As the operator's choice arrives: the index first, then activated.
        function choose(regId, index) {
            const control = combo(regId)
            control.currentIndex = index
            control.activated(index)
        }

        function okButton() {
            return findChild(dialog.footer, "wiredReconnectOkButton")
        }

        function confirms() {
            return camera.callsTo("confirmWiredReconnectCandidate").map(call => call.args)
        }

        function callNames() {
            return camera.calls.map(call => call.name)
        }

        function test_rowsAndDeviceNumbers_data() {
            return [
                { tag: "one device for two cameras: first in both rows",
                  candidates: [candidate("d1", "USB Cam", ["reg_a", "reg_b"])],
                  rows: ["reg_a", "reg_b"],
                  devices: { reg_a: ["선택 안 함", "USB Cam [1]"], reg_b: ["선택 안 함", "USB Cam [1]"] } },
                { tag: "unnamed devices count per row, in the manager's order",
                  candidates: [candidate("d1", "", ["reg_a"]), candidate("d2", "  ", ["reg_a", "reg_b"])],
                  rows: ["reg_a", "reg_b"],
                  devices: { reg_a: ["선택 안 함", "장치 [1]", "장치 [2]"], reg_b: ["선택 안 함", "장치 [1]"] } },
                { tag: "rows in the order the candidates first name them",
                  candidates: [candidate("d1", "Cam X", ["reg_c"]), candidate("d2", "Cam Y", ["reg_b", "reg_c"])],
                  rows: ["reg_c", "reg_b"],
                  devices: { reg_c: ["선택 안 함", "Cam X [1]", "Cam Y [2]"], reg_b: ["선택 안 함", "Cam Y [1]"] } },
                { tag: "no list at all", candidates: undefined, rows: [], devices: {} }
            ]
        }

        function test_rowsAndDeviceNumbers(data) {
            openWith(data.candidates)
            compare(dialog.eligibleCameraModel.map(entry => entry.regId), data.rows)
            for (const regId in data.devices) {
                compare(labels(regId), data.devices[regId], regId)
                const control = combo(regId)
                compare(control.count, data.devices[regId].length)
                compare(control.currentIndex, 0)
                verify(control.enabled)
                compare(control.height, Theme.controlRowHeight)
            }
            compare(findChild(dialog.contentItem, "wiredReconnectEmptyLabel").visible, data.rows.length === 0)
            compare(okButton().enabled, false)
            compare(okButton().text, "연결")
            if (data.rows.length > 0) {
                const title = findChild(row(data.rows[0]), "pairRowTitle")
                const record = registry.cameraById(data.rows[0])
                compare(title.text, record.displayName + " · KRT310 · S/N " + record.serialNumber)
                compare(title.textFormat, Text.PlainText)
            }
        }

        function test_outsideTextIsPlain() {
            fixture.reset([Object.assign(fixture.wired("reg_a", "<b>Gate</b>", true, 1), {})])
            camera.confirmHandler = null
            fixture.create()
            dialog = findChild(fixture.page, "wiredReconnectDialog")
            openWith([candidate("d1", "<i>cam</i>", ["reg_a"])])
            const title = findChild(row("reg_a"), "pairRowTitle")
            compare(title.text, "<b>Gate</b> · KRT310 · S/N 20241001")
            compare(title.textFormat, Text.PlainText)
            compare(labels("reg_a")[1], "<i>cam</i> [1]")
            choose("reg_a", 1)
            tryCompare(combo("reg_a"), "displayText", "<i>cam</i> [1]")
        }

        function test_aDeviceGoesToOneCameraOnly() {
            openWith([candidate("d1", "USB Cam", ["reg_a", "reg_b"]), candidate("d2", "Other", ["reg_b"])])
            choose("reg_a", 1)
            compare(dialog.pairDeviceId("reg_a"), "d1")
            compare(labels("reg_b"), ["선택 안 함", "USB Cam [1] — 사용 중", "Other [2]"])
            compare(dialog.devicesForCamera("reg_b")[1].comboEnabled, false)
            compare(okButton().text, "연결 (1)")
            verify(okButton().enabled)
            // Every model was rebuilt; each combo still shows its own pair.
            tryCompare(combo("reg_a"), "currentIndex", 1)
            compare(combo("reg_b").currentIndex, 0)

            // The disabled entry, activated anyway, changes nothing.
            choose("reg_b", 1)
            tryCompare(combo("reg_b"), "currentIndex", 0)
            compare(dialog.pairDeviceId("reg_b"), "")
            compare(dialog.setPair("reg_b", "d1"), false)

            choose("reg_b", 2)
            compare(okButton().text, "연결 (2)")
            tryCompare(combo("reg_a"), "currentIndex", 1)
            tryCompare(combo("reg_b"), "currentIndex", 2)

            choose("reg_a", 0)
            compare(dialog.pairDeviceId("reg_a"), "")
            compare(labels("reg_b"), ["선택 안 함", "USB Cam [1]", "Other [2]"])
            compare(okButton().text, "연결 (1)")
            tryCompare(combo("reg_b"), "currentIndex", 2)
            verify(!("reg_a" in dialog.pairByRegId), "choosing none removes the key")
        }

        function test_pruning() {
            openWith([candidate("d1", "A", ["reg_a"]), candidate("d2", "B", ["reg_b", "reg_c"]),
                      candidate("d3", "C", ["reg_c"])])
            choose("reg_a", 1)
            choose("reg_b", 1)
            choose("reg_c", 2)
            compare(dialog.filledPairCount, 3)

            // d1 leaves; d2 stays but is no longer offered to reg_b.
            camera.wiredReconnectCandidates = [candidate("d2", "B", ["reg_c"]), candidate("d3", "C", ["reg_c"])]
            compare(dialog.eligibleCameraModel.map(entry => entry.regId), ["reg_c"])
            compare(JSON.stringify(dialog.pairByRegId), JSON.stringify({ reg_c: "d3" }))
            compare(okButton().text, "연결 (1)")
            tryCompare(combo("reg_c"), "currentIndex", 2)

            camera.wiredReconnectCandidates = []
            compare(dialog.filledPairCount, 0)
            compare(okButton().enabled, false)
            verify(findChild(dialog.contentItem, "wiredReconnectEmptyLabel").visible)
            verify(dialog.visible, "the dialog waits for the operator")
        }

        function test_confirm_data() {
            return [
                { tag: "one pair", pairs: [["reg_a", 1]], closes: true,
                  confirmed: [["reg_a", "20241001", "v4l2-by-path:pci-d1", "d1", "c-d1", true]],
                  online: ["reg_a"], syncs: 1, error: "" },
                { tag: "three pairs in row order, one synchronisation", pairs: [["reg_a", 1], ["reg_b", 1], ["reg_c", 1]],
                  closes: true, online: ["reg_a", "reg_b", "reg_c"], syncs: 1, error: "",
                  confirmed: [["reg_a", "20241001", "v4l2-by-path:pci-d1", "d1", "c-d1", false],
                              ["reg_b", "20241002", "v4l2-by-path:pci-d2", "d2", "c-d2", false],
                              ["reg_c", "20241003", "v4l2-by-path:pci-d3", "d3", "c-d3", true]] },
                { tag: "second of three refused by the registry", conflict: true,
                  pairs: [["reg_a", 1], ["reg_b", 1], ["reg_c", 1]], closes: false, online: ["reg_a"], syncs: 1,
                  error: "다른 등록 카메라가 이미 이 장치를 사용합니다.", rowsAfter: ["reg_b", "reg_c", "reg_n"],
                  confirmed: [["reg_a", "20241001", "v4l2-by-path:pci-d1", "d1", "c-d1", false],
                              ["reg_b", "20241002", "v4l2:/dev/video-reg_c", "d2", "c-d2", false]] },
                { tag: "refused before the registry, after a pair that went through", provisional: ["d2"],
                  pairs: [["reg_a", 1], ["reg_b", 1]], closes: false, online: ["reg_a"], syncs: 1,
                  error: "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.", rowsAfter: ["reg_b", "reg_c", "reg_n"],
                  confirmed: [["reg_a", "20241001", "v4l2-by-path:pci-d1", "d1", "c-d1", false],
                              ["reg_b", "20241002", "v4l2-by-path:pci-d2", "d2", "c-d2", true]] },
                { tag: "refused before the registry, nothing said yet", provisional: ["d1"],
                  pairs: [["reg_a", 1]], closes: false, online: [], syncs: 1,
                  error: "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.", rowsAfter: ["reg_a", "reg_b", "reg_c", "reg_n"],
                  confirmed: [["reg_a", "20241001", "v4l2-by-path:pci-d1", "d1", "c-d1", true]] },
                { tag: "camera without a serial number", pairs: [["reg_a", 1], ["reg_n", 1]], closes: false,
                  online: [], syncs: 0, error: "USB 장치를 선택하세요.", confirmed: [] }
            ]
        }

        function test_confirm(data) {
            provisionalDevices = data.provisional || []
            const second = data.conflict ? candidate("d2", "B", ["reg_b"], "v4l2:/dev/video-reg_c")
                                         : candidate("d2", "B", ["reg_b"])
            openWith([candidate("d1", "A", ["reg_a"]), second, candidate("d3", "C", ["reg_c", "reg_n"])])
            for (const pair of data.pairs)
                choose(pair[0], pair[1])
            const rejected = signalSpy.createObject(testCase, { target: dialog, signalName: "rejected" })
            mouseClick(okButton())
            compare(confirms(), data.confirmed)
            compare(camera.callsTo("syncAfterWiredReconnectClaim").length, data.syncs)
            for (const id of ["reg_a", "reg_b", "reg_c"])
                compare(!!registry.cameraById(id).online, data.online.indexOf(id) >= 0, id + " online")
            compare(dialog.claimInProgress, false)
            compare(rejected.count, 0)
            if (data.closes) {
                tryCompare(dialog, "visible", false)
                compare(camera.callsTo("acknowledgeWiredReconnectDialog").length, 1)
                compare(camera.callsTo("cancelWiredReconnectOccurrence").length, 0, "a confirmation is no rejection")
                compare(registry.statusMessage, "카메라가 다시 연결되었습니다.")
            } else {
                verify(dialog.visible)
                compare(dialog.claimError, data.error)
                const label = findChild(dialog.contentItem, "wiredReconnectErrorLabel")
                verify(label.visible)
                compare(label.text, data.error)
                compare(label.textFormat, Text.PlainText)
                if (data.rowsAfter) {
                    compare(dialog.eligibleCameraModel.map(entry => entry.regId), data.rowsAfter)
                    // A camera bound before the refusal has left the rows, and
                    // its pair with it; the others wait for the next try.
                    compare("reg_a" in dialog.pairByRegId, data.online.indexOf("reg_a") < 0)
                    compare(dialog.pairDeviceId("reg_b"), data.pairs.length > 1 ? "d2" : "")
                }
            }
            rejected.destroy()
        }

        function test_confirmRefusesADevicePairedTwice() {
            openWith([candidate("d1", "A", ["reg_a", "reg_b"])])
            dialog.pairByRegId = { reg_a: "d1", reg_b: "d1" }
            dialog.pairRev += 1
            dialog.acceptClaim()
            compare(dialog.claimError, "같은 USB 장치는 한 카메라만 연결할 수 있습니다.")
            compare(confirms().length, 0)
            verify(dialog.visible)
        }

        function test_rejecting_data() {
            return [
                { tag: "close button", how: "x" },
                { tag: "cancel button", how: "cancel" },
                { tag: "Escape", how: "escape" },
                { tag: "press outside", how: "outside" }
            ]
        }

        function test_rejecting(data) {
            openWith([candidate("d1", "A", ["reg_a"])])
            choose("reg_a", 1)
            dialog.claimError = "left over"
            waitForRendering(dialog.contentItem)
            if (data.how === "x")
                mouseClick(dialog.closeButton)
            else if (data.how === "cancel")
                mouseClick(findChild(dialog.footer, "wiredReconnectCancelButton"))
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 10, 10)
            tryCompare(dialog, "visible", false)
            compare(camera.callsTo("cancelWiredReconnectOccurrence").map(call => call.args[0]), [""])
            compare(camera.callsTo("acknowledgeWiredReconnectDialog").length, 1)
            compare(confirms().length, 0)
            compare(dialog.filledPairCount, 0)
            compare(dialog.claimError, "")
            compare(!!registry.cameraById("reg_a").online, false)
        }

        function test_everyOpeningStartsClean() {
            openWith([candidate("d1", "A", ["reg_a"]), candidate("d2", "B", ["reg_b"])])
            choose("reg_a", 1)
            dialog.claimError = "an earlier refusal"
            // The manager asks again while it is open: the page resets it.
            camera.wiredReconnectDialogRequested()
            compare(dialog.claimError, "")
            compare(dialog.filledPairCount, 0)
            tryCompare(combo("reg_a"), "currentIndex", 0)
            choose("reg_b", 1)
            dialog.rejectDialog()
            tryCompare(dialog, "visible", false)
            openWith(camera.wiredReconnectCandidates)
            compare(dialog.filledPairCount, 0)
            compare(combo("reg_b").currentIndex, 0)
            compare(okButton().enabled, false)
        }

        function test_registerInstead() {
            const wizard = findChild(fixture.page, "registerWizardDialog")
            verify(wizard)
            openWith([candidate("d1", "A", ["reg_a"])])
            const button = findChild(dialog.footer, "wiredReconnectRegisterInsteadButton")
            compare(button.Accessible.name, "신규 카메라로 등록")
            mouseClick(button)
            compare(wizard.visible, false, "the wizard opens a turn later")
            compare(callNames().slice(0, 2), ["suspendWiredReconnectAutoPrompt", "cancelWiredReconnectOccurrence"])
            tryCompare(dialog, "visible", false)
            tryCompare(wizard, "visible", true)
            compare(camera.callsTo("acknowledgeWiredReconnectDialog").length, 1)
            compare(camera.callsTo("resumeWiredReconnectAutoPrompt").length, 0)
            wizard.close()
        }

        function test_errorSlotAndHeight_data() {
            return [{ tag: "ko" }, { tag: "en" }, { tag: "ja" }]
        }

        // A long refusal shows two whole lines and an ellipsis, whatever the
        // language's line spacing; the dialog grows by the slot and stays
        // centred.
        function test_errorSlotAndHeight(data) {
            verify(dialogTest.setLanguage(data.tag))
            fixture.settingsStore.language = data.tag
            openWith([candidate("d1", "A", ["reg_a"])])
            compare(dialog.width, 420)
            compare(dialog.reconnectErrorSlotHeight, 16)
            const plain = dialog.height
            compare(plain, 52 + dialog.reconnectBodyHeight + dialog.reconnectFooterHeight)
            dialog.claimError = "A refusal long enough to need more than the two lines that the slot holds, "
                + "so that its end is cut off with an ellipsis at the right end of the last line of the slot, "
                + "and longer still so that no font of the test machine sets it in two lines."
            verify(dialog.reconnectErrorSlotHeight > 16)
            tryCompare(dialog, "height", plain + dialog.reconnectErrorSlotHeight - 16)
            const label = findChild(dialog.contentItem, "wiredReconnectErrorLabel")
            tryCompare(label, "lineCount", 2)
            verify(label.truncated)
            verify(label.contentHeight <= label.height, "both lines fit the slot")
            compare(dialog.y, Math.round((dialog.parent.height - dialog.height) / 2))
            dialog.acceptClaim()
            compare(dialog.claimError, "")
            tryCompare(dialog, "height", plain)
        }

        // However long a translation of "신규 카메라로 등록", the buttons stay
        // inside the dialog.
        function test_footerKeepsItsButtonsInside_data() {
            return [{ tag: "ko" }, { tag: "en" }, { tag: "ja" }]
        }

        function test_footerKeepsItsButtonsInside(data) {
            verify(dialogTest.setLanguage(data.tag))
            fixture.settingsStore.language = data.tag
            openWith([candidate("d1", "A", ["reg_a"])])
            choose("reg_a", 1)
            waitForRendering(dialog.footer)
            const ok = okButton()
            const right = ok.mapToItem(dialog.footer, ok.width, 0).x
            verify(right <= dialog.width - Theme.spacingLg + 0.5, "the last button ends at " + right)
            const register = findChild(dialog.footer, "wiredReconnectRegisterInsteadButton")
            verify(register.mapToItem(dialog.footer, register.width, 0).x
                   <= findChild(dialog.footer, "wiredReconnectCancelButton").mapToItem(dialog.footer, 0, 0).x)
            compare(findChild(dialog.footer, "wiredReconnectCancelButton").height, 36)
        }

        function test_translations_data() {
            return [
                { tag: "en", title: "Reconnect camera", none: "None", inUse: "Device [1] — in use",
                  connect: "Connect (1)", register: "Register as new camera",
                  intro: "Choose a USB device for each camera. The same device can connect to only one camera.",
                  wait: "Wait until device identification finishes, then register again." },
                { tag: "ja", title: "カメラの再接続", none: "選択しない", inUse: "デバイス [1] — 使用中",
                  connect: "接続 (1)", register: "新規カメラ登録",
                  intro: "カメラごとにUSBデバイスを選んでください。同じデバイスは1台のカメラにのみ接続されます。",
                  wait: "デバイスの識別が完了するまでお待ちいただき、もう一度登録してください。" }
            ]
        }

        function test_translations(data) {
            verify(dialogTest.setLanguage(data.tag))
            provisionalDevices = ["d1"]
            openWith([candidate("d1", "", ["reg_a", "reg_b"])])
            compare(dialog.heading, data.title)
            compare(findChild(dialog.contentItem, "wiredReconnectIntroLabel").text, data.intro)
            compare(findChild(dialog.footer, "wiredReconnectRegisterInsteadButton").text, data.register)
            choose("reg_a", 1)
            compare(labels("reg_b"), [data.none, data.inUse])
            compare(okButton().text, data.connect)
            dialog.acceptClaim()
            compare(dialog.claimError, data.wait)
        }

        Component {
            id: signalSpy
            SignalSpy { }
        }
    }
}
