import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The registration dialog from the side panel's button to the registry's
// answer, over the real registry and Wi-Fi connect service; the cases that
// need the camera's HTTP API are in tst_registerwizardcamera.qml.
Item {
    id: root
    width: 1280
    height: 800

    WizardPageFixture { id: fixture }

    WizardCase {
        id: testCase
        name: "RegisterWizard"
        window: root
        fixture: fixture

        // ------------------------------------------------------------ frame

        function test_heights_data() {
            return [
                { tag: "tall window", window: 1080, band: 620, dialog: 740 },
                { tag: "720", window: 720, band: 560, dialog: 680 },
                { tag: "small window: the band keeps its minimum", window: 300, band: 160, dialog: 280 }
            ]
        }

        function test_heights(data) {
            root.height = data.window
            start([], [fixture.device(1)])
            openWizard()
            compare(dialog.wizardFooter.height, 68)
            compare(dialog.contentBandHeight, data.band)
            compare(dialog.height, data.dialog)
            compare(dialog.contentItem.height, data.band)
            compare(dialog.width, 420)
            const column = dialog.wizardColumn
            compare(column.x, 20)
            compare(column.y, 16)
            compare(column.width, 420 - 10 - 40)
            // The band never follows the form: the wired form is the same
            // height whatever it shows, and the wireless one too.
            chooseType("wireless")
            compare(dialog.height, data.dialog)
            compare(dialog.wizardScroll.contentHeight, column.y + column.implicitHeight)
        }

        function test_formEndsClearOfTheFooter() {
            start([], [fixture.device(1)])
            openWizard()
            const column = dialog.wizardColumn
            const spacer = child("wizardBottomSpacer")
            for (const type of ["wired", "wireless"]) {
                chooseType(type)
                const last = type === "wired" ? dialog.deviceCombo : child("wirelessSection")
                // The column lays out on the next polish.
                tryVerify(() => column.implicitHeight - spacer.y === 16 && spacer.y - (last.y + last.height) === 16,
                          3000, type + ": the spacer ends the form, one spacing below the last control")
                compare(dialog.wizardScroll.contentHeight - (column.y + last.y + last.height), 32, type)
            }
            compare(dialog.wizardScroll.interactive, false, "a mouse drag does not move the form")
        }

        // ------------------------------------------------------------ fields

        function test_openingStartsOnWiredWithDefaults() {
            start([], [fixture.device(1), fixture.device(2)])
            openWizard()
            compare(camera.callsTo("suspendWiredReconnectAutoPrompt").length, 1)
            compare(camera.callsTo("refreshDevices").length, 1)
            compare(camera.callsTo("refreshDevices")[0].args[0], false, "no refresh indication")
            compare(dialog.connectionType, "wired")
            compare(child("modelControl").currentId, "KRT310")
            compare(dialog.deviceCombo.currentIndex, -1, "two devices: still the placeholder")
            compare(dialog.deviceCombo.count, 2)
            compare(submitButton().enabled, false)
            compare(submitButton().text, "등록")

            child("modelControl").optionSelected("ZQ4+")
            compare(dialog.modelOptions[dialog.selectedModelIndex].id, "ZQ4+")
            pick(dialog.deviceCombo, 1)
            chooseType("wireless")
            compare(child("modelControl").currentId, "KRT510")
            compare(dialog.modelOptions.map(option => option.id), ["KRT510", "ZQ4+"], "KRT310 is wired only")
            compare(child("deviceCombo").visible, false)
            chooseType("wired")
            compare(child("modelControl").currentId, "KRT310")
            compare(dialog.selectedDeviceStableKey, "")
            compare(dialog.deviceCombo.currentIndex, -1)

            // Tapping the current type starts it over as well.
            child("modelControl").optionSelected("KRT510")
            pick(dialog.deviceCombo, 0)
            chooseType("wired")
            compare(child("modelControl").currentId, "KRT310")
            compare(dialog.selectedDeviceIndex, -1)

            dialog.reject()
            tryCompare(dialog, "visible", false)
            compare(camera.callsTo("resumeWiredReconnectAutoPrompt").length, 1)
        }

        function test_gate() {
            start([], [fixture.device(1)])
            openWizard()
            const button = submitButton()
            compare(dialog.deviceCombo.currentIndex, -1, "one device is not chosen on its own")
            dialog.serialNumberField.text = "20240001"
            compare(button.enabled, false, "no device")
            pick(dialog.deviceCombo, 0)
            verify(button.enabled)
            dialog.serialNumberField.text = ""
            compare(button.enabled, false, "no serial number")
            dialog.serialNumberField.text = "20240001"
            camera.refreshing = true
            compare(button.enabled, false, "a refresh holds every registration back")
            camera.refreshing = false
            verify(button.enabled)
            compare(button.background.color, Theme.primary)

            chooseType("wireless")
            dialog.serialNumberField.text = "20240001"
            compare(button.enabled, false, "no join in this session")
            compare(button.background.color, Theme.surface)
            compare(button.background.border.color, Theme.borderSubtle)
            compare(button.contentItem.color, Theme.disabled)
        }

        function test_serialAndNameInput() {
            start([], [fixture.device(1)])
            openWizard()
            const serial = dialog.serialNumberField
            serial.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_2)
            compare(serial.text, "12", "typing a letter has no effect")
            for (let i = 0; i < 10; ++i)
                keyClick(Qt.Key_3)
            compare(serial.text, "1233333333", "an eleventh digit is not taken")

            const name = dialog.registerNameField
            name.forceActiveFocus()
            keyClick(Qt.Key_Period)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Slash)
            keyClick(Qt.Key_Colon, Qt.ShiftModifier)
            compare(name.text, ".a", "a name may start with a dot; a slash or colon is refused")
            name.text = ""
            for (let j = 0; j < 21; ++j)
                keyClick(Qt.Key_B)
            compare(name.text.length, 20)
        }

        function test_serialInputMethodEvents() {
            start([], [fixture.device(1)])
            openWizard()
            const serial = dialog.serialNumberField
            serial.forceActiveFocus()
            verify(wizardTest.sendInputMethod(serial, "ㅎ", ""))
            compare(serial.text, "", "a composition leaves nothing behind")
            compare(serial.preeditText, "")
            wizardTest.sendInputMethod(serial, "", "1한2")
            compare(serial.text, "12", "only the digits of a commit are entered")
            wizardTest.sendInputMethod(serial, "", "가")
            compare(serial.text, "12")
        }

        // ------------------------------------------------------------ wired picker

        function test_devicePickerNumbersSkipTakenOnes() {
            start([fixture.wired("reg_w1", "유선 카메라 1", "20240001", false, 1)], [fixture.device(1)])
            openWizard()
            compare(dialog.deviceCombo.count, 1)
            compare(dialog.wiredDevicePickerModel[0].displayLabel, "유선 카메라 2")
            compare(dialog.wiredDevicePickerModel[0].discoveryOrdinal, 2)
            verify(wizardTest.setLanguage("en"))
            settingsStore.language = "en"
            compare(dialog.wiredDevicePickerModel[0].displayLabel, "Wired camera 2")
        }

        function test_devicePickerKeepsTheChoiceByStableKey() {
            const a = fixture.device(1), b = fixture.device(2), c = fixture.device(3)
            start([], [a, b])
            openWizard()
            const combo = dialog.deviceCombo
            pick(combo, 1)
            compare(dialog.selectedDeviceStableKey, b.stableKey)

            camera.devices = [c, a, b]
            compare(dialog.selectedDeviceIndex, 2, "the same device at its new row")
            compare(combo.currentIndex, 2)

            // A refresh that loses it keeps the choice until it ends.
            camera.refreshing = true
            camera.devices = [c, a]
            compare(dialog.selectedDeviceStableKey, b.stableKey)
            compare(submitButton().enabled, false)
            camera.refreshing = false
            compare(dialog.selectedDeviceStableKey, "")
            compare(combo.currentIndex, -1)

            // An empty list for a moment keeps it; the device comes back.
            pick(combo, 1)
            camera.devices = []
            compare(dialog.selectedDeviceStableKey, a.stableKey)
            verify(child("noDeviceHint").visible)
            compare(combo.enabled, false)
            camera.devices = [b, a]
            compare(dialog.selectedDeviceIndex, 1)
            compare(combo.currentIndex, 1)
            camera.devices = [b]
            compare(dialog.selectedDeviceIndex, -1, "a list without it drops it")
            compare(combo.currentIndex, -1)
        }

        function test_refreshButton() {
            start([], [fixture.device(1)])
            openWizard()
            const refresh = child("wizardRefreshButton")
            compare(refresh.text, "새로고침")
            mouseClick(refresh)
            compare(camera.callsTo("refreshDevices").pop().args[0], true)
            camera.refreshing = true
            compare(refresh.enabled, false)
            compare(refresh.text, "검색 중…")
        }

        // ------------------------------------------------------------ submission

        function test_wiredRegistration() {
            const d = fixture.device(4, 0)
            start([], [fixture.device(1), d])
            openWizard()
            pick(dialog.deviceCombo, 1)
            child("modelControl").optionSelected("KRT510")
            dialog.serialNumberField.text = "20240099"
            dialog.registerNameField.text = "  Dock  "
            mouseClick(submitButton())
            tryCompare(dialog, "visible", false)
            const record = registry.cameras.find(entry => entry.serialNumber === "20240099")
            verify(record, "registered")
            compare(record.displayName, "Dock")
            compare(record.cameraModel, "KRT510")
            compare(record.stableKey, d.stableKey)
            compare(settingsStore.lastRegisterPrefs, [["wired", "KRT510"]])
            compare(camera.callsTo("refreshDevices").pop().args[0], false)
        }

        function test_refusalsShowTheRegistryText_data() {
            return [
                { tag: "serial taken", serial: "51000001", name: "",
                  text: "이미 등록된 시리얼 번호입니다." },
                { tag: "a name of one dot", serial: "20240002", name: ".",
                  text: "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다." }
            ]
        }

        function test_refusalsShowTheRegistryText(data) {
            start([fixture.wireless("reg_wl")], [fixture.device(1)])
            openWizard()
            pick(dialog.deviceCombo, 0)
            dialog.serialNumberField.text = data.serial
            dialog.registerNameField.text = data.name
            mouseClick(submitButton())
            const error = child("registrationErrorLabel")
            tryCompare(error, "text", data.text)
            verify(error.visible)
            compare(error.textFormat, Text.PlainText)
            verify(dialog.visible)
            compare(registry.cameras.length, 1)
            dialog.serialNumberField.text = data.serial + "1"
            compare(error.visible, false, "an edit of the serial clears it")
        }

        function test_claimOfAnOfflineWiredCamera() {
            const d = fixture.device(2)
            start([fixture.wired("reg_old", "Gate", "20240007", false, 0)], [d])
            openWizard()
            dialog.registerNameField.text = "kept"
            pick(dialog.deviceCombo, 0)
            dialog.serialNumberField.text = "20240007"
            verify(dialog.isWiredClaim)
            compare(submitButton().text, "다시 연결")
            compare(child("claimHint").text, "등록된 카메라 Gate (KRT510)에 다시 연결합니다.")
            compare(child("modelControl").enabled, false)
            compare(child("modelControl").currentId, "KRT510")
            compare(dialog.registerNameField.visible, false)
            dialog.serialNumberField.text = "2024000"
            verify(!dialog.isWiredClaim)
            compare(dialog.registerNameField.text, "kept")
            compare(submitButton().text, "등록")
            dialog.serialNumberField.text = "20240007"

            mouseClick(submitButton())
            tryCompare(dialog, "visible", false)
            compare(registry.cameras.length, 1, "one record")
            const record = registry.cameraById("reg_old")
            compare(record.stableKey, d.stableKey)
            compare(record.deviceId, d.id)
            compare(record.online, true)
            compare(record.displayName, "Gate")
        }

        // ------------------------------------------------------------ wireless

        function test_secondWirelessCameraGetsTheNotice() {
            start([fixture.wireless("reg_wl")], [])
            openWizard()
            chooseType("wireless")
            verify(child("wirelessRegisteredNotice").visible)
            compare(child("wirelessSection").visible, false)
            dialog.serialNumberField.text = "20240001"
            compare(dialog.canSubmit, false)
        }

        function test_networkPicker() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks)
            openWizard()
            chooseType("wireless")
            const combo = dialog.wifiNetworkCombo
            tryCompare(combo, "count", 3, 10000)
            compare(dialog.wifiNetworkPickerModel.map(row => row.ssid),
                    ["TARK_CAM12345", "TARK_MID00001", "TARK_WEAK0001"])
            compare(combo.currentIndex, -1, "the strongest is not picked on its own")
            compare(combo.contentItem.resolvedPlain, "장치를 선택하세요.", "the placeholder shows")

            pick(combo, 1)
            compare(dialog.selectedWifiSsid, "TARK_MID00001")
            compare(combo.contentItem.resolvedPlain, "TARK_MID00001")
            dialog.wifiPasswordField.text = "secret-1"
            pick(combo, 1)
            compare(dialog.wifiPasswordField.text, "secret-1", "the same network keeps the password")
            pick(combo, 0)
            compare(dialog.wifiPasswordField.text, "", "another network empties it")
            compare(dialog.selectedWifiSsid, "TARK_CAM12345")

            wizardTest.scriptWifi([{ ssid: "TARK_MID00001", signal: 40 }])
            mouseClick(child("wifiScanButton"))
            tryCompare(combo, "count", 1, 10000)
            compare(dialog.selectedWifiSsid, "", "a rescan without it drops the choice")
            compare(combo.currentIndex, -1)

            // Return with nothing to join sends nothing.
            const joins = wizardTest.joins()
            dialog.wifiPasswordField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(wizardTest.joins(), joins)

            chooseType("wireless")
            compare(dialog.wifiPasswordField.text, "")
        }

        function test_passwordOverlayAndEyeButton() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks)
            openWizard()
            chooseType("wireless")
            tryCompare(dialog.wifiNetworkCombo, "count", 3, 10000)
            pick(dialog.wifiNetworkCombo, 0)
            const field = dialog.wifiPasswordField
            const overlay = child("wifiPasswordDisplayOverlay")
            const overlayText = child("wifiPasswordOverlayText")
            const eye = child("wifiPasswordVisibilityButton")
            const icon = child("wifiPasswordVisibilityIcon")
            compare(field.passwordCharacter, "\u2022")
            compare(field.echoMode, TextInput.Password)
            compare(field.enabled, true)
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_C)
            compare(overlay.visible, false, "a focused field draws its own text")
            compare(field.color, Theme.textPrimary)
            dialog.serialNumberField.forceActiveFocus()
            verify(overlay.visible)
            compare(overlayText.text, "\u2022\u2022\u2022")
            compare(String(field.color), String(Qt.rgba(0, 0, 0, 0)))
            compare(overlay.x + overlay.width, eye.x, "the overlay ends at the eye button")
            compare(eye.width, 42)
            compare(icon.width, 26)
            compare(icon.sourceSize.width, 52)
            compare(eye.z, 4)

            verify(String(icon.source).endsWith("eye.png"))
            compare(eye.Accessible.name, "비밀번호 표시")
            mouseClick(eye)
            compare(dialog.wifiPasswordVisible, true)
            verify(String(icon.source).endsWith("eye-off.png"))
            compare(eye.Accessible.name, "비밀번호 숨기기")
            compare(field.echoMode, TextInput.Normal)
            compare(overlay.visible, false, "the clear password is the field's own, never copied")
            compare(field.text, "abc")
            mouseMove(eye)
            tryCompare(eye.ToolTip.toolTip, "visible", true, 3000)
            compare(eye.ToolTip.toolTip.text, "비밀번호 숨기기")
            mouseClick(eye)
            compare(dialog.wifiPasswordVisible, false)
            mouseMove(fixture.page, 10, 10)

            // A join under way disables field and button; clicks are ignored.
            wizardTest.scriptWifi(threeNetworks, "", true, true)
            mouseClick(child("wifiConnectButton"))
            tryCompare(wifiConnect, "connecting", true)
            compare(field.enabled, false)
            compare(icon.opacity, 0.7)
            mouseClick(eye)
            compare(dialog.wifiPasswordVisible, false)
            compare(overlayText.color, Theme.controlDisabledText)
            // The join task records it on its worker thread.
            tryVerify(() => wizardTest.lastJoin().join("|") === "TARK_CAM12345|abc", 5000,
                      "the typed password reaches the join")
            wizardTest.releaseJoin()
            tryCompare(wifiConnect, "connecting", false)
        }

        function test_statusLineAfterAFailedJoin() {
            checkStatusLine(false, "wifi_connect_failed", Theme.dangerText)
        }

        // Closing ends the Wi-Fi session the dialog began: its networks and
        // its status line are gone when it opens next.
        function test_closingEndsTheWifiSession() {
            start([], [])
            wizardTest.scriptWifi(threeNetworks, "", false)
            openWizard()
            chooseType("wireless")
            tryCompare(dialog.wifiNetworkCombo, "count", 3, 10000)
            pick(dialog.wifiNetworkCombo, 0)
            dialog.wifiPasswordField.text = "pw"
            dialog.submitWifiConnect()
            tryCompare(wifiConnect, "statusTrSource", "wifi_connect_failed", 15000)
            verify(wifiConnect.tarkNetworks.length > 0)
            mouseClick(child("wizardCancelButton"))
            tryCompare(dialog, "visible", false)
            compare(wifiConnect.tarkNetworks.length, 0)
            compare(wifiConnect.statusTrSource, "")
        }

        function test_newStatusScrollsIntoView() {
            root.height = 600
            start([], [])
            wizardTest.scriptWifi(threeNetworks, "", false)
            openWizard()
            chooseType("wireless")
            const scroll = dialog.wizardScroll
            const status = child("wifiStatusLabel")
            tryCompare(dialog.wifiNetworkCombo, "count", 3, 10000)
            verify(scroll.contentHeight > scroll.height, "the wireless form scrolls in a short window")
            scroll.contentY = 0
            pick(dialog.wifiNetworkCombo, 0)
            dialog.wifiPasswordField.text = "pw"
            dialog.submitWifiConnect()
            tryCompare(wifiConnect, "statusTrSource", "wifi_connect_failed", 10000)
            tryVerify(() => status.mapToItem(scroll, 0, status.height).y <= scroll.height + 0.5, 3000,
                      "the failure shows without scrolling by hand")
            compare(Math.round(status.mapToItem(scroll, 0, status.height).y), Math.round(scroll.height),
                    "just far enough: the line's bottom at the band's bottom")
        }

        // ------------------------------------------------------------ texts

        function shownTexts(item, found) {
            for (const name of ["text", "placeholderText", "accessibleName"]) {
                if (typeof item[name] === "string" && item[name] !== "")
                    found.push(item[name])
            }
            for (let i = 0; i < item.children.length; ++i)
                shownTexts(item.children[i], found)
            return found
        }

        // Every section of the form keeps its texts' translations, also
        // those of the rows the other connection type shows.
        function test_sectionTextsAreTranslated_data() {
            return [
                { tag: "en", language: "en", picker: "Select a device.",
                  expected: ["Connection type", "Enter serial number", "Devices", "Refresh", "Camera Wi-Fi",
                             "Connect", "Wi-Fi password", "Show password", "Cancel", "Register"] },
                { tag: "ja", language: "ja", picker: "デバイスを選択してください。",
                  expected: ["接続方式", "シリアル番号を入力", "デバイス", "更新", "カメラ Wi-Fi", "接続",
                             "Wi-Fi パスワード", "パスワードを表示", "キャンセル", "登録"] }
            ]
        }

        function test_sectionTextsAreTranslated(data) {
            start([], [fixture.device(1)])
            openWizard()
            verify(wizardTest.setLanguage(data.language))
            const shown = shownTexts(dialog.contentItem, shownTexts(dialog.footer, []))
            for (const text of data.expected)
                verify(shown.indexOf(text) >= 0, text)
            compare(dialog.deviceCombo.placeholderText, data.picker)
            compare(dialog.wifiNetworkCombo.placeholderText, data.picker)
        }

        function test_statusLineWithoutWifi() {
            start([], [])
            wizardTest.resetWifi(false)
            openWizard()
            chooseType("wireless")
            const status = child("wifiStatusLabel")
            tryCompare(wifiConnect, "statusTrSource", "wifi_unavailable")
            compare(status.color, Theme.warningText)
            verify(child("wifiUnavailableNotice").visible)
            compare(dialog.wifiNetworkCombo.enabled, false)
            compare(child("wifiScanButton").enabled, false)
            compare(dialog.wifiPasswordField.enabled, false)
        }
    }
}
