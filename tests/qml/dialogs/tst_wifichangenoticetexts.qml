import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The main page's notice of a network change that ended where the drawer
// no longer shows it, in each language and drawn with the application's
// own fonts: which camera, which change, how it ended and the service's
// reason, every line whole inside the notice.
Item {
    id: root
    width: 1280
    height: 800

    DialogPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "WifiChangeNoticeTexts"
        when: windowShown

        readonly property var cameraSettings: fixture.cameraSettings
        property var notice: null

        readonly property string unreachable: "카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요."

        function init() {
            fixture.reset([fixture.wireless("reg_n", "North gate", true)])
            fixture.camera.activeCameras = [{ id: "rtsp-n", registeredCameraId: "reg_n", type: "wireless",
                                              name: "North gate", status: "streaming" }]
            verify(fixture.create())
            notice = findChild(fixture.page, "wifiChangeNoticeDialog")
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

        function finish(cameraId, regId, change, succeeded, reason, stillBound) {
            cameraSettings.wifiChangeFinished(cameraId, regId, change, succeeded, reason, stillBound)
        }

        function test_texts_data() {
            const rows = []
            const texts = {
                ko: { title: "카메라 네트워크 설정", camera: "카메라: North gate",
                      ssid: "네트워크 이름(SSID)을 변경하지 못했습니다.",
                      channelFailed: "Wi-Fi 채널을 변경하지 못했습니다.",
                      channelApplied: "Wi-Fi 채널이 적용되었습니다. 카메라가 재시작됩니다.", ok: "확인" },
                en: { title: "Camera network settings", camera: "Camera: North gate",
                      ssid: "The network name (SSID) could not be changed.",
                      channelFailed: "The Wi-Fi channel could not be changed.",
                      channelApplied: "The Wi-Fi channel was applied. The camera is restarting.", ok: "OK" },
                ja: { title: "カメラのネットワーク設定", camera: "カメラ: North gate",
                      ssid: "ネットワーク名 (SSID) を変更できませんでした。",
                      channelFailed: "Wi-Fi チャンネルを変更できませんでした。",
                      channelApplied: "Wi-Fi チャンネルを適用しました。カメラが再起動します。", ok: "OK" }
            }
            // The service's reasons come in the interface language already;
            // the notice shows them as they came.
            const reasons = {
                ko: { name: "SSID 변경에 실패했습니다 (HTTP 500). 카메라가 응답하지 않았을 수 있습니다.",
                      channel: unreachable },
                en: { name: "Failed to change SSID (HTTP 500). The camera may not have responded.",
                      channel: "Cannot reach the camera. Check the AP connection and network." },
                ja: { name: "SSID を変更できませんでした（HTTP 500）。カメラが応答しなかった可能性があります。",
                      channel: "カメラに接続できません。AP への接続とネットワークの状態を確認してください。" }
            }
            for (const lang of ["ko", "en", "ja"]) {
                const t = texts[lang]
                rows.push({ tag: lang + ", name failed", lang: lang, change: "ssid", succeeded: false,
                            reason: reasons[lang].name, texts: [t.title, t.camera, t.ssid, t.ok] })
                rows.push({ tag: lang + ", channel failed", lang: lang, change: "channel", succeeded: false,
                            reason: reasons[lang].channel, texts: [t.title, t.camera, t.channelFailed, t.ok] })
                rows.push({ tag: lang + ", channel applied", lang: lang, change: "channel", succeeded: true,
                            reason: "", texts: [t.title, t.camera, t.channelApplied, t.ok] })
            }
            return rows
        }

        function test_texts(data) {
            verify(dialogTest.setLanguage(data.lang))
            fixture.settingsStore.language = data.lang
            notice.font = AppFonts.fontForLanguage(data.lang, Theme.fontSizeBody)
            finish("rtsp-n", "reg_n", data.change, data.succeeded, data.reason, false)
            tryCompare(notice, "opened", true)
            waitForRendering(notice.contentItem)
            compare([part("dialogTitle").text, part("wifiChangeNoticeCameraLabel").text,
                     part("wifiChangeNoticeMessageLabel").text, part("wifiChangeNoticeOkButton").text], data.texts)
            const reasonLabel = part("wifiChangeNoticeReasonLabel")
            compare(reasonLabel.visible, !data.succeeded)
            if (!data.succeeded)
                compare(reasonLabel.text, data.reason)
            // Every line stands whole inside the body band.
            const body = notice.contentItem
            for (const name of ["wifiChangeNoticeCameraLabel", "wifiChangeNoticeMessageLabel",
                                "wifiChangeNoticeReasonLabel"]) {
                const label = part(name)
                if (!label.visible)
                    continue
                const top = label.mapToItem(body, 0, 0).y
                verify(top >= Theme.spacingMd - 0.5 && top + label.height <= body.height - Theme.spacingMd + 0.5,
                       name + " lies inside the body")
                verify(label.width >= label.implicitWidth || label.lineCount > 1, name + " is not cut")
            }
            const title = part("dialogTitle")
            verify(title.width >= title.implicitWidth, "the title is not cut")
            grabImage(root).save(dialogTest.screenshotFolder() + "/wifi-change-notice-"
                + data.change + "-" + (data.succeeded ? "applied" : "failed") + "-" + data.lang + ".png")
            mouseClick(part("wifiChangeNoticeOkButton"))
            tryCompare(notice, "visible", false)
        }
    }
}
