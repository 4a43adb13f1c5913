import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The main page's header toolbar and its video area: the view switch, the
// language choice, the scrim of the open drawer, the guidance overlay and
// the grid's signals.
Item {
    id: root

    MainPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "MainHeader"
        when: windowShown

        readonly property var settingsStore: fixture.settingsStore
        readonly property var registry: fixture.registry
        readonly property var layout: fixture.layout
        readonly property var camera: fixture.camera
        readonly property var page: fixture.page

        function init() {
            fixture.reset()
        }

        function cleanup() {
            fixture.destroyPage()
        }

        function createPage() {
            verify(fixture.create())
            waitForRendering(page)
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_splitButtonsFollowTheLayout() {
            createPage()
            const single = item("splitModeButton_single")
            const dual = item("splitModeButton_dual")
            verify(single.checked)
            compare(dual.checked, false)
            compare(single.width, 36)
            compare(item("splitCluster").width, 80)
            compare(single.background.color, Theme.primary)
            compare(dual.background.color, Theme.surface)
            compare(single.Accessible.name, "1분할")

            mouseClick(single)
            compare(layout.calls.length, 0, "the checked button changes nothing")
            mouseClick(dual)
            compare(layout.callsTo("setLayoutMode").map(call => call.args[0]), ["dual"])
            verify(dual.checked)
            compare(single.checked, false)
        }

        function test_singleViewIsConfirmedWhileSlot2Records() {
            layout.layoutMode = "dual"
            layout.slotCameras = { "slot-1": "", "slot-2": "reg_b" }
            camera.activeCameras = [{ id: "cam-b", registeredCameraId: "reg_b", recording: true }]
            createPage()
            mouseClick(item("splitModeButton_single"))
            verify(findChild(page, "layoutModeConfirmDialog").visible)
            compare(layout.calls.length, 0)
            verify(item("splitModeButton_dual").checked, "stays checked until the layout changes")
        }

        function test_languageChoice() {
            settingsStore.language = "ja"
            createPage()
            const combo = item("langCombo")
            compare(combo.currentIndex, 2)
            compare(combo.width, page.langComboWidth)
            compare(combo.height, 32)

            mouseClick(combo)
            const popup = combo.popup
            tryCompare(popup, "opened", true)
            compare(combo.highlightedIndex, 2, "the current language is highlighted")
            tryVerify(() => popup.contentItem.itemAt(10, 32 + 16) !== null, 3000, "rows laid out")
            const english = popup.contentItem.itemAt(10, 32 + 16)
            compare(english.objectName, "langDelegate_en")
            compare(popup.height, 104)
            mouseClick(english)
            compare(settingsStore.languageCalls, ["en"])
            compare(combo.currentIndex, 1)
            tryCompare(popup, "visible", false)

            // A change made elsewhere moves the combo box too.
            settingsStore.language = "ko"
            compare(combo.currentIndex, 0)

            // The same language again: switched all the same, index kept.
            combo.activated(0)
            compare(settingsStore.languageCalls, ["en", "ko"])
            compare(combo.currentIndex, 0)

            combo.activated(3)
            combo.activated(-1)
            compare(settingsStore.languageCalls, ["en", "ko"])
        }

        function test_openDrawerDimsAndGuardsTheBar() {
            createPage()
            const scrim = item("settingsChromeScrim")
            compare(scrim.visible, false)
            page.settingsDrawer.open = true
            verify(scrim.visible)
            compare(item("headerContent").enabled, false)

            const dual = item("splitModeButton_dual")
            mouseClick(dual)
            compare(page.settingsDrawer.open, false, "a click on the bar closes the drawer")
            compare(layout.calls.length, 0, "and does nothing else")
            compare(scrim.visible, false)
            verify(item("headerContent").enabled)

            page.settingsDrawer.open = true
            mouseClick(item("langCombo"))
            compare(item("langCombo").popup.visible, false)
            compare(page.settingsDrawer.open, false)
        }

        function test_guidanceOverlay() {
            createPage()
            const headline = item("guidanceHeadline")
            verify(item("guidanceOverlay").visible)
            compare(item("videoGrid").visible, false)
            compare(headline.text, "연결된 카메라가 없습니다")
            camera.devices = [{ stableKey: "usb:1" }]
            compare(headline.text, "탐색된 장치를 등록하세요")
            camera.devices = []
            compare(headline.text, "연결된 카메라가 없습니다")

            registry.cameras = [{ registeredCameraId: "reg_1", type: "wired", displayNameForUi: "A" }]
            verify(item("videoGrid").visible)
            compare(item("guidanceOverlay").visible, false)
        }

        function test_gridInputs() {
            registry.cameras = [{ registeredCameraId: "reg_1", type: "wired", displayNameForUi: "A" }]
            createPage()
            const grid = item("videoGrid")
            compare(grid.layoutMode, 1)
            layout.layoutMode = "dual"
            compare(grid.layoutMode, 2)
            layout.zoomedCameraId = "cam-a"
            compare(grid.zoomedCameraId, "cam-a")
            camera.activeCameras = [{ id: "cam-a" }]
            compare(grid.activeCameras.length, 1)
            page.settingsDrawer.open = true
            verify(grid.settingsOpen)
            compare(grid.width, item("videoArea").width - 360)
        }

        function test_gridSignalsBecomeOneCallEach() {
            registry.cameras = [{ registeredCameraId: "reg_1", type: "wired", displayNameForUi: "A" }]
            camera.activeCameras = [{ id: "cam-a", type: "wired", status: "streaming" }]
            createPage()
            const grid = item("videoGrid")
            grid.tileClicked("cam-a")
            grid.tileZoom("cam-a")
            grid.tileClose("slot-2")
            grid.clearSlotRequested("slot-1")
            grid.assignRequested("slot-1", "reg_1")
            grid.tileRecord("cam-a")
            grid.tileWifiReconnect("reg_w")
            grid.bulkRecordToggled()
            compare(camera.calls.map(call => [call.name].concat(call.args)), [
                ["selectCamera", "cam-a"],
                ["toggleRecording", "cam-a"],
                ["reconnectWirelessWifi", "reg_w"],
                ["startRecordingAllEligible"]
            ])
            compare(layout.calls.map(call => [call.name].concat(call.args)), [
                ["toggleZoom", "cam-a"],
                ["clearSlot", "slot-2"],
                ["clearSlot", "slot-1"],
                ["assignCamera", "slot-1", "reg_1"]
            ])

            grid.tileSettings("cam-a", "zoom")
            verify(page.settingsDrawer.open)
            compare(page.settingsDrawer.targetSlotId, "zoom")
        }
    }
}
