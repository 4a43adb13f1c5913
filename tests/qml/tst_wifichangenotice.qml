import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// How a camera's network name or channel change ended, told on the main
// page when the real drawer no longer shows it: closed by its header or its
// dismiss layer while the change was on its way, reopened (a new binding),
// moved to another camera or to its recording tab.
Item {
    id: root
    width: 1280
    height: 800

    MainPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "WifiChangeNotice"
        when: windowShown

        readonly property var camera: fixture.camera
        readonly property var cameraSettings: fixture.cameraSettings
        readonly property var page: fixture.page
        readonly property var drawer: page ? page.settingsDrawer : null
        property var notice: null
        property var ssidNotice: null

        readonly property string unreachable: "카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요."

        function init() {
            fixture.reset()
            fixture.registry.cameras = [
                { registeredCameraId: "reg_n", type: "wireless", displayNameForUi: "North gate" },
                { registeredCameraId: "reg_s", type: "wireless", displayNameForUi: "South yard" }
            ]
            camera.activeCameras = [
                { id: "rtsp-n", registeredCameraId: "reg_n", type: "wireless", name: "North gate",
                  status: "streaming" },
                { id: "rtsp-s", registeredCameraId: "reg_s", type: "wireless", name: "South yard",
                  status: "streaming" }
            ]
            verify(fixture.create())
            notice = findChild(page, "wifiChangeNoticeDialog")
            ssidNotice = findChild(page, "ssidChangeNoticeDialog")
            verify(notice)
            verify(ssidNotice)
        }

        function cleanup() {
            if (notice && notice.visible)
                notice.close()
            if (ssidNotice && ssidNotice.visible)
                ssidNotice.close()
            fixture.destroyPage()
            fixture.settingsStore.language = "ko"
            qmlTest.setLanguage("ko")
        }

        function part(name) {
            const found = findChild(notice.contentItem, name) || findChild(notice.footer, name)
                || findChild(notice.header, name)
            verify(found, name)
            return found
        }

        // The operator opens the drawer on the camera and confirms a change,
        // which the service holds "applying" until the camera answers.
        function startChange(cameraId, change) {
            drawer.showCamera(cameraId, "slot-1")
            tryCompare(drawer, "open", true)
            if (change === "ssid")
                cameraSettings.wifiSsidApplying = true
            else
                cameraSettings.wifiChannelApplying = true
        }

        function finish(cameraId, regId, change, succeeded, reason, stillBound) {
            cameraSettings.wifiSsidApplying = false
            cameraSettings.wifiChannelApplying = false
            cameraSettings.wifiChangeFinished(cameraId, regId, change, succeeded, reason, stillBound)
        }

        // Each way the drawer stops showing the change, and the ways it
        // still does: the notice speaks exactly when the drawer does not.
        function test_shownWhereTheDrawerDoesNot_data() {
            return [
                { tag: "closed by the header's close button", leave: "close", stillBound: true, shown: true },
                { tag: "closed by the dismiss layer", leave: "dismiss", stillBound: true, shown: true },
                { tag: "closed and reopened on the camera", leave: "reopen", stillBound: false, shown: true },
                { tag: "moved to another camera", leave: "other", stillBound: false, shown: true },
                { tag: "on its recording tab", leave: "tab", stillBound: true, shown: true },
                { tag: "still showing the camera", leave: "", stillBound: true, shown: false }
            ]
        }

        function test_shownWhereTheDrawerDoesNot(data) {
            startChange("rtsp-n", "channel")
            compare(findChild(drawer, "applyWifiChannelButton").text, "적용 중…")
            if (data.leave === "close" || data.leave === "reopen") {
                mouseClick(findChild(drawer, "drawerCloseButton"))
                compare(drawer.open, false)
            } else if (data.leave === "dismiss") {
                mouseClick(findChild(drawer, "settingsDrawerDismissLayer"))
                compare(drawer.open, false)
            } else if (data.leave === "other") {
                drawer.showCamera("rtsp-s", "slot-2")
            } else if (data.leave === "tab") {
                drawer.tabIndex = 1
            }
            if (data.leave === "reopen") {
                drawer.showCamera("rtsp-n", "slot-1")
                tryCompare(drawer, "open", true)
            }
            finish("rtsp-n", "reg_n", "channel", false, unreachable, data.stillBound)
            if (data.shown) {
                tryCompare(notice, "opened", true)
                compare(part("wifiChangeNoticeCameraLabel").text, "카메라: North gate")
                compare(part("wifiChangeNoticeMessageLabel").text, "Wi-Fi 채널을 변경하지 못했습니다.")
                compare(part("wifiChangeNoticeReasonLabel").text, unreachable)
            } else {
                wait(50)
                verify(!notice.visible)
            }
        }

        // An accepted name has its own notice, the unregistration's.
        function test_acceptedNameIsLeftToItsOwnNotice() {
            startChange("rtsp-n", "ssid")
            mouseClick(findChild(drawer, "drawerCloseButton"))
            finish("rtsp-n", "reg_n", "ssid", true, "", true)
            cameraSettings.wifiSsidChangeOutcome("reg_n", "TARK_NorthGate01", true, "", true)
            tryCompare(ssidNotice, "opened", true)
            verify(!notice.visible)
        }

        // A camera no longer listed is named as the registry knows it, and
        // one it does not know by its id.
        function test_cameraNamedAsTheOperatorKnowsIt_data() {
            return [
                { tag: "listed", cameraId: "rtsp-n", regId: "reg_n", name: "North gate" },
                { tag: "gone from the list", cameraId: "rtsp-x", regId: "reg_s", name: "South yard" },
                { tag: "unknown", cameraId: "rtsp-x", regId: "reg_x", name: "reg_x" }
            ]
        }

        function test_cameraNamedAsTheOperatorKnowsIt(data) {
            finish(data.cameraId, data.regId, "ssid", false, unreachable, true)
            tryCompare(notice, "opened", true)
            compare(part("wifiChangeNoticeCameraLabel").text, "카메라: " + data.name)
        }

        // The camera's name and the service's reason are outside text.
        function test_plainText() {
            camera.activeCameras = [{ id: "rtsp-n", registeredCameraId: "reg_n", type: "wireless",
                                      name: "<b>North</b>", status: "streaming" }]
            finish("rtsp-n", "reg_n", "channel", false, "<i>busy</i>", true)
            tryCompare(notice, "opened", true)
            for (const name of ["dialogTitle", "wifiChangeNoticeCameraLabel", "wifiChangeNoticeMessageLabel",
                                "wifiChangeNoticeReasonLabel"])
                compare(part(name).textFormat, Text.PlainText, name)
            compare(part("wifiChangeNoticeCameraLabel").text, "카메라: <b>North</b>")
            compare(part("wifiChangeNoticeReasonLabel").text, "<i>busy</i>")
        }
    }
}
