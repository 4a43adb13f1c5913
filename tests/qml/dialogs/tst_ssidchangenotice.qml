import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The main page's notice after a camera took a new network name: the
// camera settings service reports whether the unregistration that follows
// went through, and the page tells the operator what to do, in each
// language.
Item {
    id: root
    width: 1280
    height: 800

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "SsidChangeNotice"
        when: windowShown

        readonly property var cameraSettings: fixture.cameraSettings
        property var notice: null

        function init() {
            fixture.reset([fixture.wireless("reg_w", "TARK_OldName01", false)])
            verify(fixture.create())
            notice = findChild(fixture.page, "ssidChangeNoticeDialog")
            verify(notice)
        }

        function cleanup() {
            if (notice && notice.visible)
                notice.close()
            fixture.destroyPage()
            fixture.settingsStore.language = "ko"
            dialogTest.setLanguage("ko")
        }

        function part(name) {
            const found = findChild(notice.contentItem, name) || findChild(notice.footer, name)
                || findChild(notice.header, name)
            verify(found, name)
            return found
        }

        function test_texts_data() {
            const refusal = "녹화 중에는 카메라 등록을 해제할 수 없습니다."
            return [
                { tag: "ko, unregistered", lang: "ko", unregistered: true,
                  texts: ["카메라 네트워크 이름 변경", "새 네트워크 이름: TARK_NewName01",
                          "카메라 등록이 해제되었습니다. 카메라가 재시작되면 새 이름으로 다시 등록하세요.", "확인"] },
                { tag: "ko, refused", lang: "ko", unregistered: false, refusal: refusal,
                  texts: ["카메라 네트워크 이름 변경", "새 네트워크 이름: TARK_NewName01",
                          "카메라 등록을 해제하지 못했습니다. 카메라 목록에서 등록을 해제한 뒤 새 이름으로 다시 등록하세요.",
                          "확인"] },
                { tag: "en, unregistered", lang: "en", unregistered: true,
                  texts: ["Camera network name changed", "New network name: TARK_NewName01",
                          "The camera was unregistered. Once it has restarted, register it again under its new name.",
                          "OK"] },
                { tag: "en, refused", lang: "en", unregistered: false, refusal: refusal,
                  texts: ["Camera network name changed", "New network name: TARK_NewName01",
                          "The camera could not be unregistered. Unregister it in the camera list, then register it "
                          + "again under its new name.", "OK"] },
                { tag: "ja, unregistered", lang: "ja", unregistered: true,
                  texts: ["カメラのネットワーク名の変更", "新しいネットワーク名: TARK_NewName01",
                          "カメラの登録を解除しました。カメラの再起動後、新しい名前で登録し直してください。", "OK"] },
                { tag: "ja, refused", lang: "ja", unregistered: false, refusal: refusal,
                  texts: ["カメラのネットワーク名の変更", "新しいネットワーク名: TARK_NewName01",
                          "カメラの登録を解除できませんでした。カメラ一覧で登録を解除してから、新しい名前で登録し直してください。",
                          "OK"] }
            ]
        }

        function test_texts(data) {
            verify(dialogTest.setLanguage(data.lang))
            fixture.settingsStore.language = data.lang
            notice.font = AppFonts.fontForLanguage(data.lang, Theme.fontSizeBody)
            cameraSettings.wifiSsidChangeOutcome("reg_w", "TARK_NewName01", data.unregistered, data.refusal || "", true)
            tryCompare(notice, "opened", true)
            waitForRendering(notice.contentItem)
            compare([part("dialogTitle").text, part("ssidChangeNoticeNameLabel").text,
                     part("ssidChangeNoticeBodyLabel").text, part("ssidChangeNoticeOkButton").text], data.texts)
            const reason = part("ssidChangeNoticeRefusalLabel")
            compare(reason.visible, !data.unregistered)
            if (!data.unregistered)
                compare(reason.text, data.refusal)
            // Every line stands whole inside the body band.
            const body = notice.contentItem
            for (const name of ["ssidChangeNoticeNameLabel", "ssidChangeNoticeBodyLabel",
                                "ssidChangeNoticeRefusalLabel"]) {
                const label = part(name)
                if (!label.visible)
                    continue
                const top = label.mapToItem(body, 0, 0).y
                verify(top >= Theme.spacingMd - 0.5 && top + label.height <= body.height - Theme.spacingMd + 0.5,
                       name + " lies inside the body")
                verify(label.width >= label.implicitWidth || label.lineCount > 1, name + " is not cut")
            }
            const path = dialogTest.screenshotFolder() + "/ssid-change-notice-"
                + (data.unregistered ? "unregistered" : "refused") + "-" + data.lang + ".png"
            grabImage(root).save(path)
            mouseClick(part("ssidChangeNoticeOkButton"))
            tryCompare(notice, "visible", false)
        }

        // The registry's reason and the name are outside text.
        function test_plainText() {
            cameraSettings.wifiSsidChangeOutcome("reg_w", "TARK_<b>x</b>", false, "<i>busy</i>", true)
            tryCompare(notice, "opened", true)
            for (const name of ["dialogTitle", "ssidChangeNoticeNameLabel", "ssidChangeNoticeBodyLabel",
                                "ssidChangeNoticeRefusalLabel"])
                compare(part(name).textFormat, Text.PlainText, name)
            compare(part("ssidChangeNoticeNameLabel").text, "새 네트워크 이름: TARK_<b>x</b>")
            compare(part("ssidChangeNoticeRefusalLabel").text, "<i>busy</i>")
        }

        // A camera that was no longer registered had nothing to unregister:
        // the notice tells the new name and nothing of a registration.
        function test_notRegistered_data() {
            return [
                { tag: "ko", lang: "ko", name: "새 네트워크 이름: TARK_NewName01" },
                { tag: "en", lang: "en", name: "New network name: TARK_NewName01" },
                { tag: "ja", lang: "ja", name: "新しいネットワーク名: TARK_NewName01" }
            ]
        }

        function test_notRegistered(data) {
            verify(dialogTest.setLanguage(data.lang))
            fixture.settingsStore.language = data.lang
            notice.font = AppFonts.fontForLanguage(data.lang, Theme.fontSizeBody)
            cameraSettings.wifiSsidChangeOutcome("reg_gone", "TARK_NewName01", false, "", false)
            tryCompare(notice, "opened", true)
            waitForRendering(notice.contentItem)
            compare(part("ssidChangeNoticeNameLabel").text, data.name)
            verify(part("ssidChangeNoticeNameLabel").visible)
            verify(!part("ssidChangeNoticeBodyLabel").visible)
            verify(!part("ssidChangeNoticeRefusalLabel").visible)
            const label = part("ssidChangeNoticeNameLabel")
            const top = label.mapToItem(notice.contentItem, 0, 0).y
            verify(top >= Theme.spacingMd - 0.5 && top + label.height <= notice.contentItem.height - Theme.spacingMd + 0.5)
            grabImage(root).save(dialogTest.screenshotFolder() + "/ssid-change-notice-not-registered-" + data.lang + ".png")
        }

        // A refusal without a reason of its own still says what to do.
        function test_refusalWithoutReason() {
            cameraSettings.wifiSsidChangeOutcome("reg_w", "TARK_NewName01", false, "", true)
            tryCompare(notice, "opened", true)
            verify(!part("ssidChangeNoticeRefusalLabel").visible)
            compare(part("ssidChangeNoticeBodyLabel").text,
                    "카메라 등록을 해제하지 못했습니다. 카메라 목록에서 등록을 해제한 뒤 새 이름으로 다시 등록하세요.")
        }
    }
}
