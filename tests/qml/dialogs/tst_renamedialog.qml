import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The rename dialog from the side panel's button to the registry's answer,
// over the real registry.
Item {
    id: root
    width: 1280
    height: 801

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "RenameDialog"
        when: windowShown

        readonly property var camera: fixture.camera
        property var dialog: null
        property var field: null

        function records() {
            return [fixture.wired("reg_a", "Front Door", true, 1),
                    fixture.wired("reg_b", "Back Yard", true, 2),
                    fixture.wired("reg_c", "유선 카메라 3", false, 3),
                    fixture.wireless("reg_w", "TARK_CAM12345", false)]
        }

        function init() {
            fixture.reset(records())
            verify(fixture.create())
            dialog = findChild(fixture.page, "renameDialog")
            field = dialog.renameField
        }

        function cleanup() {
            if (dialog && dialog.visible)
                dialog.close()
            fixture.destroyPage()
            dialogTest.setLanguage("ko")
        }

        function record(id) {
            return registry.cameraById(id)
        }

        function storedName(id) {
            const stored = dialogTest.storedCameras().find(entry => entry.registeredCameraId === id)
            return stored ? stored.displayName : undefined
        }

        // Through the side panel's own button, as the operator opens it.
        function openFor(id) {
            // The list makes only the rows in view.
            const list = findChild(fixture.page, "regList")
            list.positionViewAtIndex(registry.cameras.findIndex(entry => entry.registeredCameraId === id),
                                     ListView.Contain)
            let row = null
            tryVerify(() => (row = findChild(fixture.page, "regRow_" + id)) !== null, 5000,
                      "a side panel row for " + id)
            const button = findChild(row, "renameBtn")
            tryVerify(() => button.visible && button.width > 0)
            mouseClick(button)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function button(name) {
            const found = findChild(dialog.footer, name)
            verify(found, name)
            return found
        }

        function test_openerPrefill_data() {
            return [
                { tag: "named wired camera: its stored name", id: "reg_a", field: "Front Door",
                  original: "Front Door", selected: "Front Door" },
                { tag: "wired camera never named: its default name", id: "reg_c", field: "유선 카메라 3",
                  original: "유선 카메라 3", selected: "유선 카메라 3" },
                { tag: "wireless camera still under its network name: empty field", id: "reg_w", field: "",
                  original: "TARK_CAM12345", selected: "" }
            ]
        }

        function test_openerPrefill(data) {
            openFor(data.id)
            compare(dialog.targetId, data.id)
            compare(dialog.wirelessTarget, data.id === "reg_w")
            compare(field.text, data.field)
            compare(dialog.originalName, data.original)
            compare(field.selectedText, data.selected)
            verify(field.activeFocus)
            compare(dialog.renameHasChange, false)
            compare(button("renameOkButton").enabled, false)
            if (data.id === "reg_w") {
                compare(field.placeholderText, "새 카메라 이름")
                field.text = "TARK_CAM12345"
                compare(button("renameOkButton").enabled, false, "the network name is no change")
            }
        }

        function test_wirelessDefaultNameIsOffered() {
            fixture.reset([fixture.wireless("reg_w", "Old label", false)])
            fixture.create()
            dialog = findChild(fixture.page, "renameDialog")
            field = dialog.renameField
            openFor("reg_w")
            compare(field.text, "무선 카메라")
            compare(field.selectedText, "무선 카메라")
        }

        function test_fieldRefusesFolderIllegalInputAndKeepsTheLimit() {
            openFor("reg_a")
            field.text = "Cam"
            field.cursorPosition = 3
            for (const key of [":", "/", "\\", "*", "?", "<", ">", "|", "\""]) {
                keyClick(key)
                compare(field.text, "Cam", "typed " + key)
            }
            // A paste is taken whole or not at all.
            field.insert(3, "a/b")
            compare(field.text, "Cam")
            field.insert(3, "tab\tname")
            compare(field.text, "Cam")
            field.insert(3, " 2")
            compare(field.text, "Cam 2")
            compare(dialog.renameError, "")

            field.text = ""
            for (let i = 0; i < registry.maxDisplayNameLength + 1; ++i)
                keyClick("x")
            compare(field.text.length, 20)
            // An assigned name is cut to the limit as well.
            field.text = "abcdefghijklmnopqrstuvwxyz"
            compare(field.text, "abcdefghijklmnopqrst")
            // Leading and trailing spaces are typed and counted, not trimmed.
            field.text = "  Front Door  "
            compare(dialog.renameHasChange, false)
            keyClick(Qt.Key_Return)
            verify(dialog.visible, "Return without a change does nothing")
        }

        function test_acceptRename_data() {
            return [
                { tag: "new name", typed: "  Gate 2  ", closes: true, stored: "Gate 2", error: "" },
                { tag: "taken in another letter case", typed: "back yard", closes: false, stored: "Front Door",
                  error: "이미 사용 중인 카메라 이름입니다." },
                { tag: "default name of a wired camera never named", typed: "Wired camera 3", closes: false,
                  stored: "Front Door", error: "이미 사용 중인 카메라 이름입니다." },
                { tag: "camera records", typed: "Gate 2", recording: true, registryBlind: true, closes: false, stored: "Front Door",
                  error: "녹화 중에는 카메라 이름을 변경할 수 없습니다." },
                { tag: "registry alone sees the recording", typed: "Gate 2", registryRecording: true,
                  closes: false, stored: "Front Door", error: "녹화 중에는 카메라 이름을 변경할 수 없습니다." },
                { tag: "camera gone behind the dialog", typed: "Gate 2", gone: true, closes: false,
                  stored: undefined, error: "이 카메라는 더 이상 등록되어 있지 않습니다." }
            ]
        }

        function test_acceptRename(data) {
            openFor("reg_a")
            const updates = signalSpy.createObject(testCase, { target: registry, signalName: "cameraUpdated" })
            field.selectAll()
            field.text = data.typed
            compare(button("renameOkButton").enabled, true)
            // A recording that starts after the dialog opened.
            if (data.recording)
                camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", recording: true }]
            if (data.registryRecording)
                dialogTest.recordingCheck = () => true
            // Without the registry's own check: the dialog refuses by itself.
            if (data.registryBlind)
                dialogTest.recordingCheck = () => false
            if (data.gone) {
                registry.unregisterCamera("reg_a")
                compare(registry.statusMessage, "카메라 등록이 해제되었습니다.")
            }
            mouseClick(button("renameOkButton"))
            compare(dialog.renameError, data.error)
            const label = findChild(dialog.contentItem, "renameErrorLabel")
            compare(label.visible, data.error !== "")
            compare(label.text, data.error)
            compare(label.textFormat, Text.PlainText)
            if (data.closes)
                tryCompare(dialog, "visible", false)
            else
                verify(dialog.visible)
            compare(storedName("reg_a"), data.stored)
            compare(updates.count, data.closes ? 1 : 0)
            compare(dialog.height, 236, "the error slot is always reserved")
            if (!data.closes) {
                compare(field.text, data.typed, "the typed text stays for correction")
                field.forceActiveFocus()
                keyClick("x")
                compare(dialog.renameError, "", "the next keystroke clears the line")
            }
            updates.destroy()
        }

        function test_returnAcceptsAndEscapeRejects() {
            openFor("reg_a")
            const rejected = signalSpy.createObject(testCase, { target: dialog, signalName: "rejected" })
            field.text = "Gate"
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(rejected.count, 1)
            compare(record("reg_a").displayName, "Front Door")

            openFor("reg_a")
            compare(field.text, "Front Door", "the opener fills the field afresh")
            field.text = "Gate"
            keyClick(Qt.Key_Enter)
            tryCompare(dialog, "visible", false)
            compare(record("reg_a").displayName, "Gate")
            compare(record("reg_a").nameUserEdited, true)

            // Cancel and the close button reject without asking the registry.
            for (const name of ["renameCancelButton", "renameCloseButton"]) {
                openFor("reg_a")
                field.text = "Other"
                const control = name === "renameCloseButton" ? dialog.closeButton : button(name)
                compare(control.objectName, name)
                mouseClick(control)
                tryCompare(dialog, "visible", false)
                compare(record("reg_a").displayName, "Gate")
            }
            compare(rejected.count, 3)
            rejected.destroy()
        }

        function test_reopenClearsTheError() {
            openFor("reg_a")
            field.text = "Back Yard"
            dialog.acceptRename()
            verify(dialog.renameError !== "")
            dialog.reject()
            tryCompare(dialog, "visible", false)
            openFor("reg_a")
            compare(dialog.renameError, "")
            compare(field.text, "Front Door")
        }

        function test_sizesAndPlace() {
            openFor("reg_a")
            compare(dialog.width, 360)
            compare(dialog.renameBodyHeight, 116)
            compare(dialog.renameFooterHeight, 68)
            compare(dialog.height, 236)
            compare(dialog.x, 460)
            compare(dialog.y, 283, "282.5 goes up")
            compare(dialog.renameField.height, 40)
            const slot = findChild(dialog.contentItem, "renameErrorSlot")
            compare(slot.height, 36)
            compare(slot.y, 16 + 40 + 8)
            compare(button("renameCancelButton").width, 88)
            compare(button("renameOkButton").width, 96)
            compare(dialog.closeRejects, true)
            dialog.renameError = "A refusal long enough to need more than the two lines that the slot holds, "
                + "so that its end is cut off with an ellipsis at the right end of the last line"
            const label = findChild(dialog.contentItem, "renameErrorLabel")
            compare(label.lineCount, 2)
            verify(label.truncated)
            compare(dialog.height, 236)
        }

        function test_englishTexts() {
            verify(dialogTest.setLanguage("en"))
            openFor("reg_a")
            compare(dialog.heading, "Rename camera")
            compare(button("renameCancelButton").text, "Cancel")
            compare(button("renameOkButton").text, "OK")
            camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", recording: true }]
            field.text = "Gate"
            dialog.acceptRename()
            compare(dialog.renameError, "Cannot rename the camera while recording.")
        }

        Component {
            id: signalSpy
            SignalSpy { }
        }
    }
}
