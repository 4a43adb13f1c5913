import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The side panel of the main page: its slide and the pull tab, the title
// row's buttons, the registered camera list and the recording folder footer.
Item {
    id: root

    MainPageFixture { id: fixture }

    // The width of a text drawn character by character, markup included.
    TextMetrics { id: plainMetrics }

    TestCase {
        id: testCase
        name: "MainPanel"
        when: windowShown

        readonly property var settingsStore: fixture.settingsStore
        readonly property var registry: fixture.registry
        readonly property var camera: fixture.camera
        readonly property var page: fixture.page

        readonly property var wiredRecord: ({
            registeredCameraId: "reg_wired01", type: "wired", online: true, displayName: "유선 카메라 1",
            displayNameForUi: "유선 카메라 1", nameUserEdited: false, serialNumber: " 1234 ",
            cameraModel: "KRT310", nameDuplicated: false, shortId: "USB-1"
        })
        readonly property var wirelessRecord: ({
            registeredCameraId: "reg_wless01", type: "wireless", online: false, displayName: "TARK_00AB",
            displayNameForUi: "TARK_00AB", nameUserEdited: false, cameraModel: "unknown",
            nameDuplicated: true, shortId: "192.168.10.1"
        })

        function init() {
            fixture.reset()
        }

        function cleanup() {
            fixture.destroyPage()
            qmlTest.setLanguage("ko")
        }

        // Popups, tooltips among them, open only in a window that has been shown.
        function createPage() {
            verify(fixture.create())
            waitForRendering(page)
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        // The list creates its cards once it has been laid out.
        function card(registeredCameraId) {
            tryVerify(() => findChild(page, "regRow_" + registeredCameraId) !== null, 3000, registeredCameraId)
            return findChild(page, "regRow_" + registeredCameraId)
        }

        function test_collapseAndExpand() {
            createPage()
            const panel = item("devicePanel")
            const column = item("devicePanelColumn")
            const edge = item("devicePanelEdge")
            const tab = item("devicePanelPullTab")
            compare(panel.width, 300)
            compare(column.width, 268)
            verify(edge.visible)
            compare(tab.x, 300)
            compare(tab.actionName, "장치 패널 접기")
            verify(String(item("pullTabChevron").source).endsWith("chevron-left.svg"))

            mouseClick(tab)
            verify(settingsStore.leftPanelCollapsed)
            // Line and content go at once; the width slides.
            compare(edge.visible, false)
            compare(column.visible, false)
            verify(panel.width > 0)
            tryCompare(panel, "width", 0)
            tryCompare(tab, "x", 0)
            compare(column.width, 268, "the content is clipped, not laid out again")
            compare(tab.actionName, "장치 패널 펼치기")
            verify(String(item("pullTabChevron").source).endsWith("chevron-right.svg"))

            mouseClick(tab)
            compare(settingsStore.leftPanelCollapsed, false)
            verify(edge.visible)
            verify(column.visible)
            verify(column.opacity < 1, "the content fades in")
            tryCompare(panel, "width", 300)
            tryCompare(column, "opacity", 1)
            tryCompare(tab, "x", 300)
        }

        function test_startingCollapsedShowsNoPanel() {
            settingsStore.leftPanelCollapsed = true
            createPage()
            compare(item("devicePanel").width, 0)
            compare(item("devicePanelEdge").visible, false)
            compare(item("devicePanelColumn").visible, false)
            compare(item("devicePanelPullTab").x, 0)
        }

        function test_drawerTakesThePanelWithoutTheStoredChoice() {
            createPage()
            const panel = item("devicePanel")
            const tab = item("devicePanelPullTab")
            const gridHost = item("gridHost")
            const videoArea = item("videoArea")
            page.settingsDrawer.open = true
            compare(tab.visible, false)
            compare(item("devicePanelColumn").visible, false)
            tryCompare(panel, "width", 0)
            tryCompare(gridHost, "width", videoArea.width - page.settingsDrawer.drawerWidth)
            compare(settingsStore.leftPanelCollapsed, false)

            mouseClick(item("settingsDrawerDismissLayer"))
            compare(page.settingsDrawer.open, false, "the first click beside the drawer closes it")
            verify(tab.visible)
            tryCompare(panel, "width", 300)
            tryCompare(tab, "x", 300)
            compare(gridHost.width, videoArea.width)

            settingsStore.leftPanelCollapsed = true
            tryCompare(tab, "x", 0)
            page.settingsDrawer.open = true
            page.settingsDrawer.open = false
            compare(settingsStore.leftPanelCollapsed, true)
            compare(panel.width, 0)
            compare(tab.x, 0)
        }

        function test_reconnectButton() {
            createPage()
            const button = item("wiredReconnectHeaderButton")
            compare(button.enabled, false)
            compare(button.contentItem.color, Theme.disabled)
            mouseMove(button)
            tryCompare(button, "lit", true, 3000, "the tracker sees the pointer over the disabled button")
            const tip = button.ToolTip.toolTip
            tryCompare(tip, "visible", true, 3000)
            compare(tip.text, "재연결할 카메라가 없습니다")
            mouseClick(button)
            compare(camera.callsTo("openWiredReconnectDialog").length, 0)

            camera.wiredReconnectCandidatesAvailable = true
            verify(button.enabled)
            compare(tip.text, "인식된 USB 카메라를 S/N로 재연결", "the shown tooltip changes at once")
            mouseClick(button)
            compare(camera.callsTo("openWiredReconnectDialog").length, 1)
            mouseMove(page, 700, 400)
        }

        function test_registerButton() {
            createPage()
            const button = item("registerCameraButton")
            compare(button.contentItem.color, Theme.primary)
            mouseClick(button)
            tryCompare(findChild(page, "registerWizardDialog"), "opened", true)
            compare(camera.callsTo("suspendWiredReconnectAutoPrompt").length, 1)
            findChild(page, "registerWizardDialog").close()
            verify(button.activeFocus)
            mouseMove(page, 700, 400)
            tryCompare(button, "hovered", false)
            compare(button.contentItem.color, Theme.primaryHover, "focus keeps the hover colour")
            compare(button.contentItem.opacity, 0.92)
        }

        function test_titleRowFitsInEveryLanguage_data() {
            return [
                { tag: "ko", language: "ko", title: "카메라" },
                { tag: "en", language: "en", title: "Cameras" },
                { tag: "ja", language: "ja", title: "カメラ" }
            ]
        }

        function test_titleRowFitsInEveryLanguage(data) {
            verify(qmlTest.setLanguage(data.language))
            createPage()
            const title = item("devicePanelTitle")
            compare(title.text, data.title)
            waitForRendering(page)
            verify(!title.truncated, "the buttons leave the title its whole width")
        }

        function test_cardsShowTheRecords() {
            registry.cameras = [wiredRecord, wirelessRecord]
            createPage()
            const wired = card("reg_wired01")
            const wireless = card("reg_wless01")
            compare(findChild(wired, "registryNameLabel").text, "유선 카메라 1")
            compare(findChild(wired, "registryNameLabel").textFormat, Text.PlainText)
            compare(findChild(wired, "serialLine").text, "S/N 1234")
            compare(findChild(wired, "modelLine").text, "KRT310")
            compare(findChild(wired, "shortIdLine").visible, false)
            compare(findChild(wired, "connectionTypeBadge").connectionType, "wired")
            compare(findChild(wireless, "serialLine").visible, false)
            compare(findChild(wireless, "modelLine").visible, false)
            compare(findChild(wireless, "shortIdLine").text, "192.168.10.1")
            compare(findChild(wireless, "connectionTypeBadge").connectionType, "wireless")
            compare(wired.width, item("regList").width - Theme.scrollbarGutter)
            compare(findChild(page, "guidanceOverlay").visible, false)
            verify(findChild(page, "videoGrid").visible)

            registry.cameras = []
            tryVerify(() => findChild(page, "regRow_reg_wired01") === null)
            verify(findChild(page, "guidanceOverlay").visible)
            compare(findChild(page, "videoGrid").visible, false)
        }

        function test_recordWithMissingKeysStillGetsACard() {
            registry.cameras = [{ registeredCameraId: "reg_bare0001", displayNameForUi: "Bare" }]
            createPage()
            compare(findChild(card("reg_bare0001"), "registryNameLabel").text, "Bare")
        }

        function test_statusDotFollowsTheLink() {
            registry.cameras = [wiredRecord, wirelessRecord]
            createPage()
            const wiredDot = findChild(card("reg_wired01"), "statusDot")
            const wirelessDot = findChild(card("reg_wless01"), "statusDot")
            compare(wiredDot.color, Theme.danger)
            compare(wirelessDot.color, Theme.danger)

            // The link test is a query: the dot follows its change counter.
            camera.setLinkOk("reg_wired01", true)
            camera.setLinkOk("reg_wless01", true)
            camera.firstConnectDeferEpoch += 1
            compare(wiredDot.color, Theme.success)
            compare(wirelessDot.color, Theme.success)

            camera.activeCameras = [{ id: "cam-1", registeredCameraId: "reg_wired01", status: "error" },
                                    { id: "cam-2", registeredCameraId: "reg_wless01", status: "error" }]
            compare(wiredDot.color, Theme.danger, "a failed preview shows although the device is there")
            compare(wirelessDot.color, Theme.success, "a wireless dot shows only the Wi-Fi link")
        }

        // The link test notifies nobody: each input it depends on, when it
        // changes, makes the dots read it again.
        function test_dotsReadTheLinkAgainOnEachInput_data() {
            return [
                { tag: "active cameras", poke: () => { camera.activeCameras = [] } },
                { tag: "devices", poke: () => { camera.devices = [{ stableKey: "usb:x" }] } },
                { tag: "first-connect epoch", poke: () => { camera.firstConnectDeferEpoch += 1 } },
                { tag: "joined network", poke: () => { fixture.wifiConnect.connectedSsid = "TARK_00AB" } },
                { tag: "camera reachable", poke: () => { fixture.wifiConnect.cameraReachable = true } }
            ]
        }

        function test_dotsReadTheLinkAgainOnEachInput(data) {
            registry.cameras = [wiredRecord, wirelessRecord]
            createPage()
            const dots = [findChild(card("reg_wired01"), "statusDot"), findChild(card("reg_wless01"), "statusDot")]
            camera.setLinkOk("reg_wired01", true)
            camera.setLinkOk("reg_wless01", true)
            compare(dots.map(dot => String(dot.color)), [String(Theme.danger), String(Theme.danger)],
                    "nothing told the dots yet")
            data.poke()
            compare(dots.map(dot => String(dot.color)), [String(Theme.success), String(Theme.success)])
        }

        // A name, a serial number or a model is outside text.
        function test_cardLinesArePlainText() {
            registry.cameras = [Object.assign({}, wiredRecord, { displayNameForUi: "<b>A</b>", serialNumber: "<i>1</i>",
                                                                 cameraModel: "<u>M</u>", nameDuplicated: true,
                                                                 shortId: "<s>id</s>" })]
            createPage()
            const row = card("reg_wired01")
            const lines = { registryNameLabel: "<b>A</b>", serialLine: "S/N <i>1</i>", modelLine: "<u>M</u>",
                            shortIdLine: "<s>id</s>" }
            for (const name in lines) {
                const line = findChild(row, name)
                compare(line.text, lines[name], name)
                compare(line.textFormat, Text.PlainText, name)
                plainMetrics.font = line.font
                plainMetrics.text = lines[name]
                fuzzyCompare(line.implicitWidth, plainMetrics.advanceWidth, 1, name + " is drawn with its markup")
            }
        }

        function test_renamePrefill_data() {
            return [
                { tag: "wireless network name", record: wirelessRecord, field: "", original: "TARK_00AB",
                  wireless: true },
                { tag: "wireless edited", record: Object.assign({}, wirelessRecord, {
                      displayName: "Gate", displayNameForUi: "Gate", nameUserEdited: true }),
                  field: "Gate", original: "Gate", wireless: true },
                { tag: "wired default", record: Object.assign({}, wiredRecord, { displayName: "old" }),
                  field: "유선 카메라 1", original: "유선 카메라 1", wireless: false },
                { tag: "wired edited", record: Object.assign({}, wiredRecord, {
                      displayName: "  Line A ", displayNameForUi: "Line A", nameUserEdited: true }),
                  field: "  Line A ", original: "Line A", wireless: false },
                { tag: "over-long name", record: Object.assign({}, wiredRecord, {
                      displayName: "N".repeat(40), displayNameForUi: "N".repeat(40), nameUserEdited: true }),
                  field: "N".repeat(32), original: "N".repeat(32), wireless: false }
            ]
        }

        function test_renamePrefill(data) {
            registry.cameras = [data.record]
            createPage()
            const renameDialog = findChild(page, "renameDialog")
            renameDialog.renameField.text = "stale"
            mouseClick(findChild(card(data.record.registeredCameraId), "renameBtn"))
            verify(renameDialog.visible)
            compare(renameDialog.targetId, data.record.registeredCameraId)
            compare(renameDialog.wirelessTarget, data.wireless)
            compare(renameDialog.renameField.text, data.field)
            compare(renameDialog.originalName, data.original)
        }

        function test_unregister() {
            registry.cameras = [wiredRecord]
            createPage()
            mouseClick(findChild(card("reg_wired01"), "unregBtn"))
            const confirm = findChild(page, "unregisterConfirmDialog")
            verify(confirm.visible)
            compare(confirm.targetId, "reg_wired01")
        }

        function test_actionsWaitForTheRecording() {
            registry.cameras = [wiredRecord]
            createPage()
            const rename = findChild(card("reg_wired01"), "renameBtn")
            const unregister = findChild(card("reg_wired01"), "unregBtn")
            camera.activeCameras = [{ id: "cam-1", registeredCameraId: "reg_wired01", status: "streaming",
                                      recording: false, recordingPending: true }]
            compare(rename.enabled, false)
            compare(unregister.enabled, false)
            compare(rename.contentItem.color, Theme.disabled)
            compare(rename.background.opacity, 0.6)
            mouseClick(rename)
            mouseClick(unregister)
            compare(findChild(page, "renameDialog").visible, false)
            compare(findChild(page, "unregisterConfirmDialog").visible, false)

            camera.activeCameras = [{ id: "cam-1", registeredCameraId: "reg_wired01", status: "streaming",
                                      recording: false, recordingPending: false }]
            verify(rename.enabled)
            verify(unregister.enabled)
            compare(unregister.contentItem.color, Theme.dangerMuted)
        }

        function test_listScrollsByWheelNotByDrag() {
            const many = []
            for (let i = 0; i < 12; ++i)
                many.push(Object.assign({}, wiredRecord, { registeredCameraId: "reg_many" + i }))
            registry.cameras = many
            createPage()
            const list = item("regList")
            tryVerify(() => list.contentHeight > list.height)
            compare(list.contentY, list.originY)
            mouseDrag(list, list.width / 2, list.height - 10, 0, -150)
            compare(list.contentY, list.originY, "a mouse drag does not move the list")
            mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
            tryVerify(() => list.contentY > list.originY)
            for (let i = 0; i < 40; ++i)
                mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
            compare(list.contentY, list.originY + list.contentHeight - list.height, "stops at the end")
        }

        function test_footer() {
            createPage()
            const path = item("recordingPathLabel")
            compare(path.text, camera.recordingBasePath)
            compare(path.textFormat, Text.PlainText)
            compare(path.elide, Text.ElideMiddle)
            camera.recordingBasePath = "/media/operator/disk/<b>PAVO</b>"
            compare(path.text, "/media/operator/disk/<b>PAVO</b>")
            // The tags are drawn as typed, not taken as markup: read as rich
            // text the line would lose their seven characters.
            plainMetrics.font = path.font
            plainMetrics.text = path.text
            fuzzyCompare(path.implicitWidth, plainMetrics.advanceWidth, 1)

            const open = item("openFolderButton")
            const change = item("changePathButton")
            compare(open.width, change.width)
            mouseClick(open)
            compare(camera.callsTo("openRecordingFolder").length, 1)
            camera.pickerHandled = true
            mouseClick(change)
            compare(camera.callsTo("tryPickRecordingBasePath").length, 1)
        }
    }
}
