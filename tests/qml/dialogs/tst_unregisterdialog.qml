import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The unregister confirmation from the side panel's button to the
// registry's removal, over the real registry.
Item {
    id: root
    width: 1280
    height: 800

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "UnregisterDialog"
        when: windowShown

        readonly property var camera: fixture.camera
        property var dialog: null

        function init() {
            fixture.reset([fixture.wired("reg_a", "Front Door", true, 1),
                           fixture.wired("reg_b", "Back Yard", true, 2)])
            verify(fixture.create())
            dialog = findChild(fixture.page, "unregisterConfirmDialog")
        }

        function cleanup() {
            if (dialog && dialog.visible)
                dialog.close()
            fixture.destroyPage()
            dialogTest.setLanguage("ko")
        }

        function registeredIds() {
            return registry.cameras.map(entry => entry.registeredCameraId)
        }

        function openFor(id) {
            // The list makes only the rows in view.
            const list = findChild(fixture.page, "regList")
            list.positionViewAtIndex(registry.cameras.findIndex(entry => entry.registeredCameraId === id),
                                     ListView.Contain)
            let row = null
            tryVerify(() => (row = findChild(fixture.page, "regRow_" + id)) !== null, 5000,
                      "a side panel row for " + id)
            const button = findChild(row, "unregBtn")
            tryVerify(() => button.visible && button.width > 0)
            mouseClick(button)
            tryCompare(dialog, "opened", true)
        }

        function control(name) {
            const found = findChild(dialog.footer, name)
            verify(found, name)
            return found
        }

        function errorLabel() {
            return findChild(dialog.contentItem, "unregisterConfirmErrorLabel")
        }

        function test_acceptUnregister_data() {
            return [
                { tag: "idle camera is removed", removed: true, error: "" },
                // Without the registry's own check: the dialog refuses by itself.
                { tag: "recording started after opening", recording: true, registryBlind: true, removed: false,
                  error: "녹화 중에는 카메라 등록을 해제할 수 없습니다." },
                { tag: "recording start under way", pending: true, registryBlind: true, removed: false,
                  error: "녹화 중에는 카메라 등록을 해제할 수 없습니다." },
                { tag: "registry refuses with its own reason", registryRecording: true, removed: false,
                  error: "녹화 중에는 카메라 등록을 해제할 수 없습니다." },
                { tag: "camera gone behind the dialog", gone: true, removed: false,
                  error: "이 카메라는 더 이상 등록되어 있지 않습니다." }
            ]
        }

        function test_acceptUnregister(data) {
            openFor("reg_a")
            compare(dialog.targetId, "reg_a")
            const heightWithout = dialog.height
            const removals = signalSpy.createObject(testCase, { target: registry, signalName: "cameraUnregistered" })
            if (data.recording || data.pending)
                camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", recording: !!data.recording,
                                          recordingPending: !!data.pending }]
            if (data.registryRecording)
                dialogTest.recordingCheck = () => true
            if (data.registryBlind)
                dialogTest.recordingCheck = () => false
            if (data.gone) {
                registry.unregisterCamera("reg_a")
                removals.clear()
            }
            mouseClick(control("unregisterConfirmAcceptButton"))
            compare(dialog.unregisterError, data.error)
            compare(errorLabel().visible, data.error !== "")
            compare(errorLabel().text, data.error)
            compare(errorLabel().textFormat, Text.PlainText)
            if (data.removed) {
                tryCompare(dialog, "visible", false)
                compare(removals.count, 1)
                compare(registeredIds(), ["reg_b"])
                compare(dialogTest.storedCameras().map(entry => entry.registeredCameraId), ["reg_b"])
                compare(registry.statusMessage, "카메라 등록이 해제되었습니다.")
            } else {
                verify(dialog.visible)
                compare(removals.count, 0)
                verify(registeredIds().indexOf("reg_b") >= 0)
                compare(registeredIds().indexOf("reg_a") >= 0, !data.gone)
                // The line and its spacing make the dialog taller; it stays
                // centred.
                // (a column lays itself out before the next frame)
                tryCompare(dialog, "height", heightWithout + errorLabel().implicitHeight + Theme.spacingSm)
                compare(dialog.y, Math.round((root.height - dialog.height) / 2))
                // Pressing again clears and sets the line anew, never twice.
                mouseClick(control("unregisterConfirmAcceptButton"))
                compare(dialog.unregisterError, data.error)
                tryCompare(dialog, "height", heightWithout + errorLabel().implicitHeight + Theme.spacingSm)
                mouseClick(control("unregisterConfirmCancelButton"))
                tryCompare(dialog, "visible", false)
                compare(dialog.targetId, "reg_a", "closing keeps the target")
            }
            removals.destroy()
        }

        function test_reopenClearsTheErrorAndHeight() {
            openFor("reg_a")
            const plain = dialog.height
            camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", recording: true }]
            dialog.acceptUnregister()
            tryVerify(() => dialog.height > plain)
            mouseClick(dialog.closeButton)
            tryCompare(dialog, "visible", false)
            camera.activeCameras = []
            openFor("reg_a")
            compare(dialog.unregisterError, "")
            compare(errorLabel().visible, false)
            tryCompare(dialog, "height", plain)
        }

        function test_emptyTargetDoesNothing() {
            dialog.targetId = ""
            dialog.open()
            tryCompare(dialog, "opened", true)
            dialog.acceptUnregister()
            verify(dialog.visible)
            compare(dialog.unregisterError, "")
            compare(registeredIds(), ["reg_a", "reg_b"])
        }

        function test_closingWaysOnlyClose_data() {
            return [{ tag: "cancel" }, { tag: "close button" }, { tag: "escape" }, { tag: "press outside" }]
        }

        function test_closingWaysOnlyClose(data) {
            openFor("reg_b")
            if (data.tag === "cancel")
                mouseClick(control("unregisterConfirmCancelButton"))
            else if (data.tag === "close button")
                mouseClick(dialog.closeButton)
            else if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 10, 10)
            tryCompare(dialog, "visible", false)
            compare(registeredIds(), ["reg_a", "reg_b"])
        }

        function test_frameAndTexts() {
            openFor("reg_a")
            compare(dialog.width, 420)
            compare(dialog.confirmFooterHeight, 68)
            compare(dialog.height, 52 + dialog.confirmBodyHeight + 68)
            compare(dialog.confirmBodyHeight,
                    findChild(dialog.contentItem, "unregisterConfirmBodyColumn").implicitHeight + 32)
            compare(dialog.x, 430)
            compare(dialog.closeRejects, false)
            const accept = control("unregisterConfirmAcceptButton")
            compare(accept.kind, "destructive")
            compare(accept.width, 96)
            compare(control("unregisterConfirmCancelButton").width, 96)
            compare(accept.mapToItem(dialog.footer, accept.width, 0).x, 420 - 20)
            mouseClick(dialog.closeButton)
            tryCompare(dialog, "visible", false)

            // The recording refusal is Korean in every language.
            verify(dialogTest.setLanguage("en"))
            openFor("reg_a")
            compare(dialog.heading, "Unregister")
            compare(findChild(dialog.contentItem, "unregisterConfirmBodyLabel").text, "Unregister this camera?")
            compare(control("unregisterConfirmCancelButton").text, "Cancel")
            compare(accept.text, "Del")
            camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", recording: true }]
            dialog.acceptUnregister()
            compare(dialog.unregisterError, "녹화 중에는 카메라 등록을 해제할 수 없습니다.")
            camera.activeCameras = []
            registry.unregisterCamera("reg_a")
            dialog.acceptUnregister()
            compare(dialog.unregisterError, "This camera is no longer registered.")
        }

        Component {
            id: signalSpy
            SignalSpy { }
        }
    }
}
