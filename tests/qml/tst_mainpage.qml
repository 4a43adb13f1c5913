import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The main page's actions and rules, over small stand-ins for the services.
Item {
    id: root

    MainPageFixture { id: fixture }

    TestCase {
        id: testCase
        name: "MainPage"
        when: windowShown

        readonly property var settingsStore: fixture.settingsStore
        readonly property var registry: fixture.registry
        readonly property var layout: fixture.layout
        readonly property var camera: fixture.camera
        readonly property var pageWindow: fixture.pageWindow
        readonly property var page: fixture.page

        function init() {
            fixture.reset()
            verify(fixture.create())
        }

        function cleanup() {
            fixture.destroyPage()
        }

        function dialog(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_hostingWindowFollowsThePage() {
            compare(pageWindow.title, "PAVO Camera Manager")
            compare(pageWindow.color, Theme.background)
            compare(pageWindow.font.pixelSize, Theme.fontSizeBody)
            compare(pageWindow.font.family, AppFonts.fontForLanguage("ko", Theme.fontSizeBody).family)
        }

        function test_lookups() {
            camera.activeCameras = [
                { id: "cam-a", registeredCameraId: "reg_a" },
                { id: "reg_b", registeredCameraId: "" }
            ]
            compare(page.activeCameraById("cam-a").registeredCameraId, "reg_a")
            compare(page.activeCameraById("reg_a"), null)
            compare(page.activeCameraById(""), null)
            compare(page.activeCameraById(undefined), null)
            compare(page.activeCameraByRegisteredId("reg_a").id, "cam-a")
            compare(page.activeCameraByRegisteredId("reg_b").id, "reg_b", "found by its own id")
            compare(page.activeCameraByRegisteredId(""), null)
            camera.activeCameras = undefined
            compare(page.activeCameraById("cam-a"), null)
        }

        function test_requestLayoutMode_data() {
            const slot2 = (fields) => Object.assign({ id: "cam-b", registeredCameraId: "reg_b",
                                                      recording: false, recordingPending: false }, fields)
            return [
                { tag: "same mode", current: "dual", mode: "dual", cams: [], set: [], confirm: false },
                { tag: "empty mode", current: "dual", mode: "", cams: [], set: [], confirm: false },
                { tag: "to dual", current: "single", mode: "dual", cams: [], set: ["dual"], confirm: false },
                { tag: "slot 2 empty", current: "dual", mode: "single", slot: "", cams: [],
                  set: ["single"], confirm: false },
                { tag: "slot 2 not active", current: "dual", mode: "single", cams: [],
                  set: ["single"], confirm: false },
                { tag: "slot 2 idle", current: "dual", mode: "single", cams: [slot2({})],
                  set: ["single"], confirm: false },
                { tag: "slot 2 recording", current: "dual", mode: "single", cams: [slot2({ recording: true })],
                  set: [], confirm: true },
                { tag: "slot 2 pending", current: "dual", mode: "single",
                  cams: [slot2({ recordingPending: true })], set: [], confirm: true },
                { tag: "slot 2 under its registered id", current: "dual", mode: "single",
                  cams: [{ id: "reg_b", recording: true }], set: [], confirm: true }
            ]
        }

        function test_requestLayoutMode(data) {
            layout.layoutMode = data.current
            layout.slotCameras = { "slot-1": "reg_a", "slot-2": data.slot === undefined ? "reg_b" : data.slot }
            camera.activeCameras = data.cams
            page.requestLayoutMode(data.mode)
            compare(layout.callsTo("setLayoutMode").map(call => call.args[0]), data.set)
            compare(dialog("layoutModeConfirmDialog").visible, data.confirm)
            if (data.confirm) {
                dialog("layoutModeConfirmDialog").acceptSingleLayout()
                compare(layout.layoutMode, "single", "only the confirmation switches")
            }
        }

        function test_registryConnectionStatus_data() {
            const record = (status) => [{ id: "cam-1", registeredCameraId: "reg_1", status: status }]
            return [
                { tag: "wireless, link up, preview failed", type: "wireless", cams: record("error"),
                  link: true, online: false, status: "online" },
                { tag: "wireless, link down, streaming", type: "wireless", cams: record("streaming"),
                  link: false, online: true, status: "error" },
                { tag: "wired streaming, link down", type: "wired", cams: record("streaming"),
                  link: false, online: false, status: "streaming" },
                { tag: "wired failed, link up", type: "wired", cams: record("error"),
                  link: true, online: true, status: "error" },
                { tag: "wired connecting, link up", type: "wired", cams: record("connecting"),
                  link: true, online: false, status: "online" },
                { tag: "wired connecting, link down", type: "wired", cams: record("connecting"),
                  link: false, online: true, status: "error" },
                { tag: "wired inactive, link up", type: "wired", cams: [], link: true, online: false,
                  status: "online" },
                { tag: "wired inactive, link down", type: "wired", cams: [], link: false, online: true,
                  status: "error" },
                { tag: "no type counts as wired", type: undefined, cams: record("streaming"),
                  link: false, online: false, status: "streaming" }
            ]
        }

        function test_registryConnectionStatus(data) {
            camera.activeCameras = data.cams
            camera.setLinkOk("reg_1", data.link)
            compare(page.registryConnectionStatus("reg_1", data.online, data.type), data.status)
        }

        function test_rowLines_data() {
            return [
                { tag: "trimmed serial", record: { serialNumber: " 0042 " }, serial: "S/N 0042" },
                { tag: "numeric serial", record: { serialNumber: 42 }, serial: "S/N 42" },
                { tag: "blank serial", record: { serialNumber: "   " }, serial: "" },
                { tag: "no serial", record: { serialNumber: null }, serial: "" },
                { tag: "known model", record: { cameraModel: "KRT310" }, model: "KRT310" },
                { tag: "unknown model", record: { cameraModel: "unknown" }, model: "" },
                { tag: "no model", record: {}, model: "" },
                { tag: "duplicated name", record: { nameDuplicated: true, shortId: "AB12" }, shortId: "AB12" },
                { tag: "unique name", record: { nameDuplicated: false, shortId: "AB12" }, shortId: "" },
                { tag: "duplicated without short id", record: { nameDuplicated: true, shortId: "" },
                  shortId: "" }
            ]
        }

        function test_rowLines(data) {
            compare(page.registrySerialLine(data.record), data.serial === undefined ? "" : data.serial)
            compare(page.registryModelLine(data.record), data.model === undefined ? "" : data.model)
            compare(page.registryShortIdLine(data.record), data.shortId === undefined ? "" : data.shortId)
            compare(page.registrySerialLine(null), "")
        }

        function test_registryUiName() {
            registry.cameras = [{ registeredCameraId: "reg_1", displayNameForUi: "유선 카메라 3" }]
            compare(page.registryUiName(null), "")
            compare(page.registryUiName({ displayNameForUi: "Gate", registeredCameraId: "reg_1" }), "Gate")
            compare(page.registryUiName({ displayNameForUi: "", registeredCameraId: "reg_1" }), "유선 카메라 3")
            compare(page.registryUiName({ displayNameForUi: "", registeredCameraId: "", displayName: "Line A" }),
                    "Line A")
            compare(page.registryUiName({ displayNameForUi: "", registeredCameraId: "" }), "")
        }

        function test_requestSettingsDrawer() {
            const drawer = page.settingsDrawer
            const binds = () => fixture.cameraSettings.callsTo("bindCamera").map(call => call.args[0])
            camera.activeCameras = [{ id: "cam-a", type: "wired", status: "streaming" },
                                    { id: "cam-b", type: "wired", status: "streaming" }]
            page.requestSettingsDrawer("", "slot-1")
            compare(drawer.open, false, "an empty camera id does nothing")
            compare(binds(), [])

            page.requestSettingsDrawer("cam-a", "slot-1")
            verify(drawer.open)
            compare(drawer.targetCameraId, "cam-a")
            compare(drawer.targetSlotId, "slot-1")
            compare(camera.callsTo("selectCamera").length, 1)
            compare(camera.selectedCameraId, "cam-a")
            compare(binds(), ["cam-a"])

            // The same camera in the other slot binds again, with no second selection.
            page.requestSettingsDrawer("cam-a", "slot-2")
            verify(drawer.open)
            compare(drawer.targetSlotId, "slot-2")
            compare(camera.callsTo("selectCamera").length, 1)
            compare(binds(), ["cam-a", "cam-a"])

            page.requestSettingsDrawer("cam-a", "slot-2")
            compare(drawer.open, false, "a repeated request closes the drawer")
            compare(drawer.targetCameraId, "")

            page.requestSettingsDrawer("cam-z", "zoom")
            compare(drawer.targetSlotId, "zoom")
            compare(binds(), ["cam-a", "cam-a", ""], "a camera that is not active unbinds")
            page.requestSettingsDrawer("cam-b", undefined)
            verify(drawer.open)
            compare(drawer.targetSlotId, "")
            compare(binds(), ["cam-a", "cam-a", "", "cam-b"], "switching while open binds once")
            compare(drawer.boundCameraId, "cam-b")
        }

        function test_drawerClosesWhenItsCameraIsLost_data() {
            return [
                { tag: "wired still active", type: "wired", status: "error", gone: false, open: true },
                { tag: "wired gone", type: "wired", status: "streaming", gone: true, open: false },
                { tag: "wireless streaming", type: "wireless", status: "streaming", gone: false, open: true },
                { tag: "wireless connecting", type: "wireless", status: "connecting", gone: false, open: false }
            ]
        }

        function test_drawerClosesWhenItsCameraIsLost(data) {
            camera.activeCameras = [{ id: "cam-a", type: data.type, status: "streaming" }]
            page.requestSettingsDrawer("cam-a", "slot-1")
            verify(page.settingsDrawer.open)
            camera.activeCameras = data.gone ? [] : [{ id: "cam-a", type: data.type, status: data.status }]
            compare(page.settingsDrawer.open, data.open)
        }

        // The notice follows the profile the camera's start will use, which
        // the drawer may have set for the camera alone, not the global one.
        function test_requestRecording_data() {
            return [
                { tag: "encoder, wired", encoder: true, cam: { type: "wired", recording: false }, toggled: true },
                { tag: "no encoder, wired", encoder: false, cam: { type: "wired", recording: false },
                  toggled: false },
                { tag: "no encoder, stopping", encoder: false, cam: { type: "wired", recording: true },
                  toggled: true },
                { tag: "no encoder, wired set to original", encoder: false, cameraProfile: "original",
                  cam: { type: "wired", recording: false }, toggled: false },
                { tag: "no encoder, wireless set to original", encoder: false, cameraProfile: "original",
                  cam: { type: "wireless", recording: false }, toggled: true },
                { tag: "no encoder, wireless re-encoded under a global original", encoder: false,
                  profile: "original", cameraProfile: "720p30", cam: { type: "wireless", recording: false },
                  toggled: false },
                { tag: "no encoder, wireless transcoded", encoder: false,
                  cam: { type: "wireless", recording: false }, toggled: false },
                { tag: "no encoder, unknown camera", encoder: false, cam: null, toggled: false }
            ]
        }

        function test_requestRecording(data) {
            camera.h264EncoderAvailable = data.encoder
            camera.recordingOutputProfile = data.profile === undefined ? "1080p30" : data.profile
            if (data.cameraProfile !== undefined)
                camera.recordingInfos = { "cam-a": { recordingOutputProfile: data.cameraProfile } }
            camera.activeCameras = data.cam ? [Object.assign({ id: "cam-a", status: "streaming" }, data.cam)] : []
            page.requestRecording("cam-a")
            compare(camera.callsTo("toggleRecording").length, data.toggled ? 1 : 0)
            compare(dialog("encoderUnavailableDialog").visible, !data.toggled)
            page.requestRecording("")
            compare(camera.callsTo("toggleRecording").length, data.toggled ? 1 : 0)
        }

        function test_requestBulkRecordToggle_data() {
            const cam = (id, fields) => Object.assign({ id: id, type: "wired", status: "streaming",
                                                        recording: false, recordingPending: false }, fields)
            const copy = { w: { recordingOutputProfile: "original" } }
            return [
                { tag: "start, encoder", encoder: true, cams: [cam("a", {})], call: "startRecordingAllEligible" },
                { tag: "start blocked by a wired camera", encoder: false,
                  cams: [cam("w", { type: "wireless" }), cam("a", {})], profiles: copy, call: "",
                  notice: true },
                { tag: "start by stream copy", encoder: false, profiles: copy,
                  cams: [cam("w", { type: "wireless" }), cam("a", { status: "connecting" })],
                  call: "startRecordingAllEligible" },
                { tag: "start blocked by a re-encoding wireless camera under a global original", encoder: false,
                  profile: "original", profiles: { w: { recordingOutputProfile: "1080p30" } },
                  cams: [cam("w", { type: "wireless" })], call: "", notice: true },
                { tag: "stop", encoder: true, cams: [cam("a", { recording: true })], call: "stopRecordingAll" },
                { tag: "stop a starting one", encoder: false, cams: [cam("a", { recordingStatus: "starting" })],
                  call: "stopRecordingAll" },
                { tag: "stop refused", encoder: true, stopRefused: true,
                  cams: [cam("a", { recording: true }), cam("b", {})], call: "" }
            ]
        }

        function test_requestBulkRecordToggle(data) {
            camera.h264EncoderAvailable = data.encoder
            camera.recordingOutputProfile = data.profile === undefined ? "1080p30" : data.profile
            camera.recordingInfos = data.profiles || {}
            camera.stopAllAllowed = !data.stopRefused
            camera.activeCameras = data.cams
            page.requestBulkRecordToggle()
            const made = camera.calls.map(call => call.name)
                .filter(name => name === "startRecordingAllEligible" || name === "stopRecordingAll")
            compare(made, data.call === "" ? [] : [data.call])
            compare(dialog("encoderUnavailableDialog").visible, !!data.notice)
        }

        function test_bulkRecordStopCountFollowsTheActiveCameras() {
            compare(page.bulkRecordStopCount, 0)
            camera.activeCameras = [{ id: "a", recording: true }, { id: "b", recordingStatus: "warning" }]
            compare(page.bulkRecordStopCount, 2)
        }

        function test_folderPicker() {
            const folderDialog = dialog("recordingFolderDialog")
            camera.pickerHandled = true
            page.openRecordingFolderPicker()
            compare(camera.callsTo("tryPickRecordingBasePath").length, 1)
            compare(folderDialog.visible, false, "a handled or cancelled host picker needs no fallback")

            camera.pickerHandled = false
            camera.recordingBasePathUrl = "file:///tmp"
            page.openRecordingFolderPicker()
            tryCompare(folderDialog, "visible", true)
            compare(String(folderDialog.currentFolder), "file:///tmp")
            folderDialog.close()
            tryCompare(folderDialog, "visible", false)

            folderDialog.selectedFolder = "file:///tmp/pavo-recordings"
            folderDialog.accepted()
            compare(camera.callsTo("setRecordingBasePath").map(call => call.args[0]),
                    ["file:///tmp/pavo-recordings"])
        }

        function test_diskFullRequest_data() {
            return [
                { tag: "full payload", payload: { anySalvaged: 1, folderPath: "/rec", rows: [{ name: "a" }] },
                  salvaged: true, folder: "/rec", rows: 1 },
                { tag: "missing payload", payload: undefined, salvaged: false, folder: "", rows: 0 },
                { tag: "odd values", payload: { anySalvaged: 0, folderPath: 7 }, salvaged: false, folder: "",
                  rows: 0 }
            ]
        }

        function test_diskFullRequest(data) {
            const notice = dialog("diskFullDialog")
            notice.folderPath = "stale"
            camera.diskFullDialogRequested(data.payload)
            verify(notice.visible)
            compare(notice.anySalvaged, data.salvaged)
            compare(notice.folderPath, data.folder)
            compare(notice.rows.length, data.rows)
        }

        function test_pageHelpers() {
            compare(page.langIndexForCode("ko"), 0)
            compare(page.langIndexForCode("ja"), 2)
            compare(page.langIndexForCode("de"), 0)
            // The header's language box shows every name whole, each in its
            // own font, with no more than its right padding to spare.
            const combo = dialog("langCombo")
            const text = findChild(combo, "langComboText")
            let rightmost = 0
            for (const option of page.langOptions) {
                settingsStore.language = option.code
                compare(text.text, option.label)
                verify(text.implicitWidth <= text.width, option.code + " is not cut")
                rightmost = Math.max(rightmost, text.x + text.implicitWidth)
            }
            verify(combo.width - rightmost >= Theme.spacingSm - 0.5 && combo.width - rightmost < Theme.spacingSm + 1,
                   "the widest name ends one padding short of the edge: " + (combo.width - rightmost))
            settingsStore.language = "ko"

            camera.devices = [{ stableKey: "usb:a", discoveryOrdinal: 4 }, { stableKey: "usb:b" },
                              { stableKey: "usb:c", discoveryOrdinal: 0 }]
            compare(page.wiredDeviceOrdinal("usb:a"), 4)
            compare(page.wiredDeviceOrdinal("usb:c"), 3)
            compare(page.wiredDeviceOrdinal("usb:b"), 2)
            compare(page.wiredDeviceOrdinal("usb:x"), 0)
        }

        // From the tile's own settings button to the real drawer, bound to
        // the tile's camera, with the tiles dimmed while it is open.
        function test_tileOpensTheDrawerAndIsDimmedWhileItIsOpen() {
            registry.cameras = [{ registeredCameraId: "reg_a", type: "wired", displayNameForUi: "A" }]
            camera.activeCameras = [{ id: "cam_a", registeredCameraId: "reg_a", type: "wired", name: "A",
                                      status: "streaming", cameraModel: "KRT310" }]
            layout.slotsData = [{ slotId: "slot-1", registeredCameraId: "reg_a", previewCameraId: "cam_a",
                                  type: "wired", connectionType: "wired", displayName: "A" }]
            layout.assignmentsChanged()
            let tile = null
            tryVerify(() => (tile = findChild(page, "slotTile")) !== null && tile.visible && tile.width > 0)
            const dim = findChild(tile, "settingsTileDim")
            const button = findChild(tile, "settingsButton")
            verify(!dim.visible)
            tryVerify(() => button.visible && button.width > 0)
            mouseClick(button)
            const drawer = page.settingsDrawer
            tryCompare(drawer, "open", true)
            compare(drawer.targetSlotId, "slot-1")
            compare(fixture.cameraSettings.callsTo("bindCamera").map(call => call.args[0]), ["cam_a"])
            verify(dim.visible)
            compare(dim.color, Theme.overlayScrim)
            verify(findChild(page, "gridSettingsScrim").visible)
            compare(findChild(drawer, "drawerTitle").text, "설정 · A")

            mouseClick(findChild(drawer, "settingsDrawerDismissLayer"))
            compare(drawer.open, false)
            verify(!dim.visible)
        }

        function test_panelWidthRules() {
            compare(page.devicePanelVisible, true)
            compare(page.devicePanelLayoutWidth, page.devicePanelExpandedWidth)
            page.settingsDrawer.open = true
            compare(page.devicePanelVisible, false)
            compare(page.devicePanelLayoutWidth, 0)
            settingsStore.leftPanelCollapsed = true
            page.settingsDrawer.open = false
            compare(page.devicePanelLayoutWidth, 0)
            compare(page.devicePanelVisible, false)
        }
    }
}
