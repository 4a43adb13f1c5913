import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The camera Wi-Fi password dialog from the camera manager's request to the
// join call, the withdrawal and every way of closing it.
Item {
    id: root
    width: 1280
    height: 801

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "WifiPasswordDialog"
        when: windowShown

        readonly property var camera: fixture.camera
        readonly property var wifiConnect: fixture.wifiConnect
        property var dialog: null
        property var field: null

        function init() {
            fixture.reset([fixture.wireless("reg_w", "TARK_CAM12345", false)])
            camera.expectedSsids = { reg_w: "TARK_CAM12345", reg_v: "TARK_OTHER777" }
            verify(fixture.create())
            dialog = findChild(fixture.page, "wirelessWifiPasswordDialog")
            verify(dialog)
            field = dialog.passwordField
        }

        function cleanup() {
            if (dialog && dialog.visible)
                dialog.close()
            fixture.destroyPage()
            dialogTest.setLanguage("ko")
        }

        function request(id) {
            camera.wirelessWifiPasswordRequired(id, "ignored")
            tryCompare(dialog, "opened", true)
            settle()
        }

        // Clicks go where the laid-out controls are.
        function settle() {
            waitForRendering(dialog.contentItem)
        }

        function child(name) {
            const found = findChild(dialog, name)
            verify(found, name)
            return found
        }

        function connectButton() {
            return findChild(dialog.footer, "wirelessWifiPasswordConnectButton")
        }

        function joins() {
            return camera.callsTo("connectWirelessWifiWithPassword").map(call => call.args)
        }

        function cancels() {
            return camera.callsTo("cancelWirelessWifiPasswordDialog").map(call => call.args[0])
        }

        function test_request_data() {
            return [
                { tag: "camera with a network name", id: "reg_w", regId: "reg_w", target: true },
                { tag: "camera without a network name", id: "reg_x", regId: "reg_x", target: false },
                { tag: "no camera id", id: undefined, regId: "", target: false }
            ]
        }

        function test_request(data) {
            dialog.passwordVisible = true
            dialog.connectError = "left over"
            request(data.id)
            compare(dialog.registeredCameraId, data.regId)
            compare(dialog.hasFixedTarget, data.target)
            compare(dialog.passwordVisible, false)
            compare(dialog.connectError, "")
            compare(child("wifiPwTargetLabel").visible, data.target)
            compare(child("wifiPwNoNameLabel").visible, !data.target)
            compare(child("wifiPwPasswordRow").visible, data.target)
            compare(connectButton().visible, data.target)
            compare(field.text, "")
            compare(field.echoMode, TextInput.Password)
            compare(field.activeFocus, data.target, "the field takes the focus only when it can be used")
            if (data.target) {
                compare(child("wifiPwTargetLabel").text, "대상 Wi-Fi: TARK_CAM12345")
                compare(field.placeholderText, "초기 비밀번호: 90817263")
                compare(connectButton().enabled, false, "nothing typed yet")
                keyClick("a")
                compare(connectButton().enabled, true)
            }
            for (const name of ["wifiPwTargetLabel", "wifiPwNoNameLabel", "wifiPwErrorLabel"])
                compare(child(name).textFormat, Text.PlainText, name)

            // Closing without a submission is a cancel, for the id shown.
            mouseClick(findChild(dialog.footer, "wifiPwCancelButton"))
            tryCompare(dialog, "visible", false)
            compare(cancels(), [data.regId])
            compare(joins().length, 0)
        }

        function test_networkNameIsPlainText() {
            camera.expectedSsids = { reg_w: "<b>TARK_X</b>" }
            request("reg_w")
            const label = child("wifiPwTargetLabel")
            compare(label.text, "대상 Wi-Fi: <b>TARK_X</b>")
            compare(label.textFormat, Text.PlainText)
        }

        function test_submit_data() {
            return [
                { tag: "button, join started", typed: "secret99", how: "button", ok: true },
                { tag: "Return, join started", typed: "secret99", how: "return", ok: true },
                { tag: "Enter, join started", typed: "secret99", how: "enter", ok: true },
                { tag: "spaces only go as typed", typed: "   ", how: "return", ok: true },
                { tag: "padded password goes as typed", typed: " pw 1 ", how: "button", ok: true },
                { tag: "refused: the Wi-Fi service's text first", typed: "pw", how: "button", ok: false,
                  wifiStatus: "Wi-Fi 연결에 실패했습니다.", cameraStatus: "camera text",
                  error: "Wi-Fi 연결에 실패했습니다." },
                { tag: "refused: then the camera manager's", typed: "pw", how: "return", ok: false,
                  wifiStatus: "", cameraStatus: "카메라 Wi-Fi 이름을 확인할 수 없습니다",
                  error: "카메라 Wi-Fi 이름을 확인할 수 없습니다" },
                { tag: "refused: then the dialog's own", typed: "pw", how: "button", ok: false,
                  wifiStatus: "", cameraStatus: "", error: "카메라 Wi-Fi에 연결할 수 없습니다." }
            ]
        }

        function test_submit(data) {
            request("reg_w")
            camera.connectResult = data.ok
            wifiConnect.statusMessage = data.wifiStatus || ""
            camera.statusMessage = data.cameraStatus || ""
            field.text = data.typed
            dialog.passwordVisible = true
            if (data.how === "button")
                mouseClick(connectButton())
            else
                keyClick(data.how === "return" ? Qt.Key_Return : Qt.Key_Enter)
            compare(joins(), [["reg_w", data.typed]])
            if (data.ok) {
                tryCompare(dialog, "visible", false)
                compare(cancels().length, 0, "a started join is no cancel")
                compare(field.text, "")
                compare(dialog.passwordVisible, false)
                compare(dialog.passwordSubmitted, false, "reset for the next opening")
                return
            }
            verify(dialog.visible)
            compare(dialog.connectError, data.error)
            const label = child("wifiPwErrorLabel")
            verify(label.visible)
            compare(label.text, data.error)
            compare(field.text, data.typed, "the password stays for correction")
            compare(dialog.passwordVisible, true, "and so does its mask state")
            keyClick("x")
            compare(dialog.connectError, data.error, "typing does not clear the error")
        }

        function test_nothingIsSubmitted_data() {
            return [
                { tag: "empty field", typed: "", connecting: false },
                { tag: "a join of the Wi-Fi service runs", typed: "pw", connecting: true }
            ]
        }

        function test_nothingIsSubmitted(data) {
            request("reg_w")
            wifiConnect.connecting = data.connecting
            field.text = data.typed
            compare(dialog.canSubmitPassword, false)
            compare(connectButton().enabled, false)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            dialog.submitPassword()
            verify(dialog.visible)
            compare(joins().length, 0)
            compare(dialog.connectError, "")
            if (data.connecting) {
                wifiConnect.connecting = false
                compare(connectButton().enabled, true, "usable again once the join has finished")
            }
        }

        function test_closing_data() {
            return [
                { tag: "cancel button", how: "cancel" },
                { tag: "close button", how: "x" },
                { tag: "Escape", how: "escape" },
                { tag: "press outside", how: "outside" }
            ]
        }

        function test_closing(data) {
            request("reg_w")
            field.text = "half typed"
            dialog.passwordVisible = true
            dialog.connectError = "an error"
            settle()
            if (data.how === "cancel")
                mouseClick(findChild(dialog.footer, "wifiPwCancelButton"))
            else if (data.how === "x")
                mouseClick(dialog.closeButton)
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 10, 10)
            tryCompare(dialog, "visible", false)
            compare(cancels(), ["reg_w"])
            compare(joins().length, 0)
            compare(field.text, "")
            compare(dialog.passwordVisible, false)
            compare(dialog.connectError, "")
            compare(dialog.registeredCameraId, "reg_w", "the id survives the close")
        }

        function test_withdrawal() {
            request("reg_w")
            camera.wirelessWifiPasswordDialogDismissed("reg_v")
            verify(dialog.visible, "a withdrawal for another camera changes nothing")
            camera.wirelessWifiPasswordDialogDismissed("")
            verify(dialog.visible)
            field.text = "typed"
            camera.wirelessWifiPasswordDialogDismissed("reg_w")
            tryCompare(dialog, "visible", false)
            compare(cancels().length, 0, "a withdrawn prompt is no cancel")
            compare(field.text, "")
            compare(dialog.passwordSubmitted, false)

            camera.wirelessWifiPasswordDialogDismissed("reg_w")
            compare(dialog.visible, false, "a withdrawal while closed does nothing")
            request("reg_w")
            mouseClick(dialog.closeButton)
            tryCompare(dialog, "visible", false)
            compare(cancels(), ["reg_w"], "the next close counts as a cancel again")
        }

        // A password typed for one camera must never join another's network.
        function test_requestForAnotherCameraWhileOpen() {
            request("reg_w")
            field.text = "password-of-w"
            dialog.passwordVisible = true
            dialog.connectError = "old error"
            camera.wirelessWifiPasswordRequired("reg_v", "")
            verify(dialog.visible)
            compare(dialog.registeredCameraId, "reg_v")
            compare(child("wifiPwTargetLabel").text, "대상 Wi-Fi: TARK_OTHER777")
            compare(field.text, "", "what was typed for the first camera is gone")
            compare(dialog.passwordVisible, false)
            compare(dialog.connectError, "")
            verify(field.activeFocus)
            compare(cancels().length, 0, "no cancel for the first camera")
            keyClick(Qt.Key_Return)
            compare(joins().length, 0)

            // The same camera asking again keeps what is typed.
            field.text = "password-of-v"
            camera.wirelessWifiPasswordRequired("reg_v", "")
            compare(field.text, "password-of-v")
            keyClick(Qt.Key_Return)
            compare(joins(), [["reg_v", "password-of-v"]])
        }

        function test_everyRequestLooksTheNameUpAgain() {
            request("reg_w")
            compare(dialog.targetSsid, "TARK_CAM12345")
            mouseClick(dialog.closeButton)
            tryCompare(dialog, "visible", false)
            camera.setExpectedSsid("reg_w", "TARK_RENAMED01")
            compare(dialog.targetSsid, "TARK_CAM12345", "the lookup tells nobody of a change")
            request("reg_w")
            compare(dialog.targetSsid, "TARK_RENAMED01")
            camera.setExpectedSsid("reg_w", undefined)
            camera.wirelessWifiPasswordRequired("reg_w", "TARK_RENAMED01")
            compare(dialog.hasFixedTarget, false, "a name the manager no longer has is not offered")
            compare(connectButton().visible, false)
        }

        function test_passwordIsHeldByTheFieldAlone() {
            request("reg_w")
            const secret = "Zq7-unique-secret"
            field.forceActiveFocus()
            for (const character of secret)
                keyClick(character)
            compare(field.text, secret)
            for (const key in dialog) {
                let value
                try {
                    value = dialog[key]
                } catch (error) {
                    continue
                }
                if (typeof value === "string")
                    verify(value.indexOf(secret) < 0, "property " + key + " holds the password")
            }
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(joins(), [["reg_w", secret]])
            compare(field.text, "")
        }

        function test_visibilityToggle() {
            request("reg_w")
            field.text = "abc"
            const toggle = child("wifiPwVisibilityToggle")
            const icon = child("wifiPwEyeIcon")
            compare(icon.source, "qrc:/icons/eye.png")
            compare(toggle.Accessible.name, "비밀번호 표시")
            compare(toggle.width, 38)
            compare(icon.width, 22)
            mouseClick(toggle)
            compare(dialog.passwordVisible, true)
            compare(field.echoMode, TextInput.Normal)
            compare(icon.source, "qrc:/icons/eye-off.png")
            compare(toggle.Accessible.name, "비밀번호 숨기기")
            verify(field.activeFocus, "the toggle takes no focus")
            mouseClick(toggle)
            compare(field.echoMode, TextInput.Password)
            compare(field.passwordCharacter, "\u2022")
            compare(icon.status, Image.Ready)
        }

        function test_sizesAndPlace() {
            request("reg_w")
            compare(dialog.width, 360)
            compare(dialog.wifiPwFooterHeight, 68)
            compare(dialog.height, 52 + dialog.wifiPwBodyHeight + 68)
            compare(child("wifiPwPasswordRow").height, 40)
            compare(field.rightPadding, 38)
            compare(findChild(dialog.footer, "wifiPwCancelButton").width, 88)
            compare(connectButton().width, 96)
            const before = dialog.height
            dialog.connectError = "Wi-Fi 연결에 실패했습니다."
            tryVerify(() => dialog.height > before, 5000, "the error line makes it taller")
            compare(dialog.x, Math.round((dialog.parent.width - dialog.width) / 2))
            compare(dialog.y, Math.round((dialog.parent.height - dialog.height) / 2))
        }

        function test_placeholderFollowsTheStoredFactoryPassword() {
            fixture.settingsStore.defaultWifiPassword = "55667788"
            request("reg_w")
            compare(field.placeholderText, "초기 비밀번호: 55667788")
        }

        function test_translations_data() {
            return [
                { tag: "en", title: "Camera Wi-Fi password", target: "Target Wi-Fi: TARK_CAM12345",
                  placeholder: "Initial password: 90817263", show: "Show password", cancel: "Cancel",
                  connect: "Connect", fallback: "Could not connect to the camera Wi-Fi.",
                  noName: "This camera has no saved Wi-Fi name. Connect this PC to that camera Wi-Fi once. Preview success repairs it." },
                { tag: "ja", title: "カメラのWi-Fiパスワード", target: "接続先Wi-Fi: TARK_CAM12345",
                  placeholder: "初期パスワード: 90817263", show: "パスワードを表示", cancel: "キャンセル",
                  connect: "接続", fallback: "カメラのWi-Fiに接続できません。",
                  noName: "このカメラにはWi-Fi名が保存されていません。PCからこのカメラのWi-Fiに一度直接接続してください。プレビューに成功すると復元されます。" }
            ]
        }

        function test_translations(data) {
            verify(dialogTest.setLanguage(data.tag))
            request("reg_w")
            compare(dialog.heading, data.title)
            compare(child("wifiPwTargetLabel").text, data.target)
            compare(field.placeholderText, data.placeholder)
            compare(child("wifiPwVisibilityToggle").Accessible.name, data.show)
            compare(findChild(dialog.footer, "wifiPwCancelButton").text, data.cancel)
            compare(connectButton().text, data.connect)
            camera.connectResult = false
            field.text = "pw"
            dialog.submitPassword()
            compare(dialog.connectError, data.fallback)
            camera.wirelessWifiPasswordRequired("reg_x", "")
            compare(child("wifiPwNoNameLabel").text, data.noName)
        }
    }
}
