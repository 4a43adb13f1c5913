import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The missing-encoder notice, the single-view confirmation and the
// disk-full notice as the main page opens them.
Item {
    id: root
    width: 1280
    height: 800

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "NoticeDialogs"
        when: windowShown

        readonly property var camera: fixture.camera
        readonly property var layout: fixture.layout
        readonly property var page: fixture.page

        function init() {
            fixture.reset([fixture.wired("reg_a", "Front Door", true, 1),
                           fixture.wired("reg_b", "Back Yard", true, 2)])
            verify(fixture.create())
        }

        function cleanup() {
            for (const name of ["encoderUnavailableDialog", "layoutModeConfirmDialog", "diskFullDialog"]) {
                const found = findChild(page, name)
                if (found && found.visible)
                    found.close()
            }
            fixture.destroyPage()
            dialogTest.setLanguage("ko")
        }

        function dialog(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function footerItem(notice, name) {
            const found = findChild(notice.footer, name)
            verify(found, name)
            return found
        }

        function rightEdge(notice, item) {
            return item.mapToItem(notice.footer, item.width, 0).x
        }

        // Columns and rows lay themselves out before the next frame, and
        // the dialog's size and place follow them.
        function waitOpen(notice) {
            tryCompare(notice, "opened", true)
            waitForRendering(notice.contentItem)
        }

        function closeBy(notice, way) {
            waitForRendering(notice.contentItem)
            if (way === "escape")
                keyClick(Qt.Key_Escape)
            else if (way === "outside")
                mouseClick(root, 5, root.height - 5)
            else if (way === "close button")
                mouseClick(notice.closeButton)
            else
                mouseClick(footerItem(notice, way))
            tryCompare(notice, "visible", false)
        }

        // ------------------------------------------------------ missing encoder

        function test_encoderNoticeLayout_data() {
            return [{ tag: "ko", lang: "ko" }, { tag: "en", lang: "en" }, { tag: "ja", lang: "ja" }]
        }

        function test_encoderNoticeLayout(data) {
            if (data.lang !== "ko")
                verify(dialogTest.setLanguage(data.lang))
            camera.h264EncoderAvailable = false
            camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", type: "wired", status: "streaming" }]
            page.requestRecording("cam_a")
            const notice = dialog("encoderUnavailableDialog")
            waitOpen(notice)
            compare(camera.callsTo("toggleRecording").length, 0)
            const label = findChild(notice.contentItem, "encBodyLabel")
            verify(label.text.indexOf("support@example.com") >= 0, "the address is part of the text")
            compare(label.text.split("\n").length, 7)
            compare(label.textFormat, Text.PlainText)
            compare(label.width, 380)
            verify(label.lineCount >= 7)
            compare(label.height, 18 * label.lineCount)
            compare(notice.encBodyHeight, 18 * label.lineCount + 32)
            compare(notice.height, 52 + 18 * label.lineCount + 32 + 68)
            compare(notice.y, Math.round((root.height - notice.height) / 2))
            // OK alone, at the right edge of the footer.
            const ok = footerItem(notice, "encOkButton")
            compare(rightEdge(notice, ok), 420 - 20)
            compare(ok.width, 96)
            compare(findChild(notice.footer, "encFooterRow").width, ok.width)
            // A second request leaves the one notice as it is.
            page.requestRecording("cam_a")
            verify(notice.visible)
            closeBy(notice, "encOkButton")
            compare(camera.callsTo("toggleRecording").length, 0)
        }

        function test_encoderNoticeClosingWays_data() {
            return [{ tag: "close button", way: "close button" }, { tag: "escape", way: "escape" },
                    { tag: "outside", way: "outside" }]
        }

        function test_encoderNoticeClosingWays(data) {
            camera.h264EncoderAvailable = false
            page.requestRecordingAllEligible()
            verify(dialog("encoderUnavailableDialog").visible === false, "no eligible camera: nothing to refuse")
            camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", type: "wired", status: "streaming" }]
            page.requestBulkRecordToggle()
            const notice = dialog("encoderUnavailableDialog")
            waitOpen(notice)
            compare(camera.callsTo("startRecordingAllEligible").length, 1)
            closeBy(notice, data.way)
            compare(camera.callsTo("startRecordingAllEligible").length, 1)
            compare(camera.callsTo("toggleRecording").length, 0)
        }

        // ------------------------------------------------------ single view

        function prepareSlot2Recording() {
            layout.layoutMode = "dual"
            layout.slotCameras = { "slot-1": "reg_a", "slot-2": "reg_b" }
            camera.activeCameras = [{ id: "cam_b", registeredCameraId: "reg_b", recording: true }]
            page.requestLayoutMode("single")
            const confirm = dialog("layoutModeConfirmDialog")
            waitOpen(confirm)
            compare(layout.layoutMode, "dual", "the dialog asks first")
            return confirm
        }

        function test_singleViewAcceptClosesFirst() {
            const confirm = prepareSlot2Recording()
            compare(confirm.width, 420)
            compare(confirm.height, 52 + confirm.confirmBodyHeight + 68)
            compare(footerItem(confirm, "layoutModeConfirmCancelButton").width, 96)
            let visibleAtSwitch = null
            const watch = () => { visibleAtSwitch = confirm.visible }
            layout.layoutModeChanged.connect(watch)
            mouseClick(footerItem(confirm, "layoutModeConfirmAcceptButton"))
            layout.layoutModeChanged.disconnect(watch)
            compare(visibleAtSwitch, false, "closed before the switch")
            compare(layout.callsTo("setLayoutMode").map(call => call.args[0]), ["single"])
            tryCompare(confirm, "visible", false)
        }

        function test_singleViewOtherWaysKeepDual_data() {
            return [{ tag: "cancel", way: "layoutModeConfirmCancelButton" }, { tag: "close button", way: "close button" },
                    { tag: "escape", way: "escape" }, { tag: "outside", way: "outside" }]
        }

        function test_singleViewOtherWaysKeepDual(data) {
            const confirm = prepareSlot2Recording()
            closeBy(confirm, data.way)
            compare(layout.layoutMode, "dual")
            compare(layout.callsTo("setLayoutMode").length, 0)
        }

        // ------------------------------------------------------ disk full

        function test_diskFullPayloads_data() {
            const longName = "wired_20250101-120000_" + "x".repeat(60) + ".mp4"
            return [
                { tag: "one saved, one lost",
                  payload: { anySalvaged: true, folderPath: "/rec/a", rows: [
                      { slotIndex: 1, cameraName: "Front Door", salvaged: true, fileName: "wired_1.mp4" },
                      { slotIndex: 2, cameraName: "Back Yard", salvaged: false, fileName: "" }] },
                  message: "저장 공간이 부족해 녹화를 멈췄습니다.", folder: true,
                  lines: ["슬롯 1 · Front Door", "슬롯 2 · Back Yard"], files: ["wired_1.mp4", ""] },
                { tag: "nothing saved",
                  payload: { anySalvaged: false, folderPath: "", rows: [
                      { slotIndex: 1, cameraName: "Front Door", salvaged: false, fileName: "" }] },
                  message: "저장 공간이 부족해 녹화 파일을 저장하지 못했습니다.", folder: false,
                  lines: ["슬롯 1 · Front Door"], files: [""] },
                { tag: "empty list", payload: { anySalvaged: false, rows: [] },
                  message: "저장 공간이 부족해 녹화 파일을 저장하지 못했습니다.", folder: false, lines: [], files: [] },
                { tag: "missing payload", payload: undefined,
                  message: "저장 공간이 부족해 녹화 파일을 저장하지 못했습니다.", folder: false, lines: [], files: [] },
                { tag: "camera in no slot, name missing, saved without file name",
                  payload: { anySalvaged: true, folderPath: "/rec", rows: [
                      { slotIndex: 0, salvaged: true, fileName: "" },
                      { slotIndex: 2, cameraName: "<b>Back</b>", salvaged: true, fileName: longName }] },
                  message: "저장 공간이 부족해 녹화를 멈췄습니다.", folder: true,
                  lines: ["슬롯 0 · ", "슬롯 2 · <b>Back</b>"], files: ["", longName] }
            ]
        }

        function test_diskFullPayloads(data) {
            camera.diskFullDialogRequested(data.payload)
            const notice = dialog("diskFullDialog")
            waitOpen(notice)
            compare(findChild(notice.contentItem, "diskFullMessage").text, data.message)
            const column = findChild(notice.contentItem, "diskFullBodyColumn")
            const blocks = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName === "diskFullRow")
                    blocks.push(column.children[i])
            }
            compare(blocks.length, data.lines.length)
            for (let i = 0; i < blocks.length; ++i) {
                const slotLine = findChild(blocks[i], "diskFullSlotLine")
                const fileLine = findChild(blocks[i], "diskFullFileLine")
                compare(slotLine.text, data.lines[i])
                compare(slotLine.textFormat, Text.PlainText)
                compare(fileLine.visible, data.files[i] !== "")
                compare(fileLine.text, data.files[i])
                compare(fileLine.textFormat, Text.PlainText)
                compare(fileLine.font.bold, true)
                verify(fileLine.width <= 380)
                if (data.files[i].length > 60)
                    verify(fileLine.lineCount > 1, "a long file name breaks inside the column")
            }
            const folder = footerItem(notice, "diskFullFolderButton")
            const ok = footerItem(notice, "diskFullOkButton")
            compare(folder.visible, data.folder)
            compare(rightEdge(notice, ok), 420 - 20)
            if (data.folder) {
                compare(folder.width, 120)
                compare(rightEdge(notice, folder), ok.mapToItem(notice.footer, 0, 0).x - 8)
            }
            compare(notice.width, 420)
            compare(notice.diskFullBodyHeight, column.implicitHeight + 32)
            compare(notice.height, 52 + column.implicitHeight + 32 + 68)
            compare(notice.y, Math.round((root.height - notice.height) / 2))
        }

        function test_diskFullClosingAcknowledgesOnce_data() {
            return [{ tag: "ok", way: "diskFullOkButton" }, { tag: "close button", way: "close button" },
                    { tag: "escape", way: "escape" }, { tag: "outside", way: "outside" }]
        }

        function test_diskFullClosingAcknowledgesOnce(data) {
            const saved = { anySalvaged: true, folderPath: "/rec", rows: [
                { slotIndex: 1, cameraName: "Front Door", salvaged: true, fileName: "a.mp4" },
                { slotIndex: 2, cameraName: "Back Yard", salvaged: true, fileName: "b.mp4" }] }
            camera.diskFullDialogRequested(saved)
            const notice = dialog("diskFullDialog")
            waitOpen(notice)
            const tallWithTwo = notice.height
            // The folder button asks each time and leaves the notice open.
            const folder = footerItem(notice, "diskFullFolderButton")
            mouseClick(folder)
            mouseClick(folder)
            compare(camera.callsTo("openDiskFullSalvageFolder").length, 2)
            verify(notice.visible)
            compare(camera.callsTo("acknowledgeDiskFullDialog").length, 0)

            // A second notice while the first is open replaces it whole.
            camera.diskFullDialogRequested({ anySalvaged: false, rows: [
                { slotIndex: 2, cameraName: "Back Yard", salvaged: false }] })
            verify(notice.visible)
            waitForRendering(notice.contentItem)
            compare(notice.rows.length, 1)
            compare(notice.folderPath, "")
            compare(folder.visible, false)
            tryVerify(() => notice.height < tallWithTwo)
            compare(camera.callsTo("acknowledgeDiskFullDialog").length, 0)

            closeBy(notice, data.way)
            compare(camera.callsTo("acknowledgeDiskFullDialog").length, 1)
            compare(camera.callsTo("openDiskFullSalvageFolder").length, 2)
        }

        function test_englishAndJapaneseTitles_data() {
            return [
                { tag: "en", lang: "en", enc: "Cannot start recording", single: "Switch to single view",
                  switchLabel: "Switch", disk: "Not enough storage", slot: "Slot 1 · Front Door" },
                { tag: "ja", lang: "ja", enc: "録画を開始できません", single: "1分割に切り替え",
                  switchLabel: "切り替え", disk: "保存容量不足", slot: "スロット 1 · Front Door" }
            ]
        }

        function test_englishAndJapaneseTitles(data) {
            verify(dialogTest.setLanguage(data.lang))
            compare(dialog("encoderUnavailableDialog").heading, data.enc)
            const confirm = dialog("layoutModeConfirmDialog")
            compare(confirm.heading, data.single)
            compare(footerItem(confirm, "layoutModeConfirmAcceptButton").text, data.switchLabel)
            camera.diskFullDialogRequested({ anySalvaged: true, rows: [
                { slotIndex: 1, cameraName: "Front Door", salvaged: true, fileName: "a.mp4" }] })
            const notice = dialog("diskFullDialog")
            compare(notice.heading, data.disk)
            const column = findChild(notice.contentItem, "diskFullBodyColumn")
            tryVerify(() => findChild(column, "diskFullSlotLine") !== null)
            compare(findChild(column, "diskFullSlotLine").text, data.slot)
        }
    }
}
