import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The settings drawer's frame: which camera it shows and binds, the level
// at which recording choices are stored, its chrome and its reactions to
// the services.
Item {
    id: root
    width: 1280
    height: 800

    DrawerFixture { id: fixture }

    TestCase {
        id: testCase
        name: "SettingsDrawer"
        when: windowShown

        readonly property var camera: fixture.camera
        readonly property var cameraSettings: fixture.cameraSettings
        property var drawer: null

        function init() {
            // A destroyed drawer goes on the next turn; until then it would
            // still follow the services.
            fixture.destroyDrawer()
            wait(0)
            fixture.reset()
            drawer = fixture.create()
            verify(drawer)
            cameraSettings.calls = []
        }

        function cleanup() {
            fixture.destroyDrawer()
            wait(0)
            drawerTest.setLanguage("ko")
        }

        function part(name) {
            const found = findChild(drawer, name)
            verify(found, name)
            return found
        }

        // Opens it and lets its layouts settle.
        function openFor(cameraId, slotId) {
            fixture.openFor(cameraId, slotId)
            tryVerify(() => findChild(drawer, "drawerTabStrip").width > 0 || !drawer.selectedCam)
        }

        function binds() {
            return cameraSettings.callsTo("bindCamera").map(call => call.args)
        }

        // ---------------------------------------------------------------- binding

        function test_bindsTheTargetWithItsIdentity_data() {
            return [
                { tag: "wired with its model", cam: fixture.wired("cam_a"), id: "cam_a", type: "wired",
                  identity: { registeredCameraId: "reg_cam_a", cameraModel: "KRT310", modelConfidence: "exact",
                              modelSource: "device.name" } },
                { tag: "wired without model fields", id: "cam_a", type: "wired",
                  cam: fixture.wired("cam_a", { cameraModel: "", modelConfidence: undefined, modelSource: null,
                                                registeredCameraId: undefined }),
                  identity: { registeredCameraId: "", cameraModel: "unknown", modelConfidence: "unknown",
                              modelSource: "unresolved" } },
                { tag: "wireless: the registered id only", id: "cam_a", type: "wireless",
                  cam: fixture.wireless("cam_a", { cameraModel: "ZQ4+" }),
                  identity: { registeredCameraId: "reg_cam_a" } },
                { tag: "not active: unbinds", cam: null, id: "", type: "", identity: {} }
            ]
        }

        function test_bindsTheTargetWithItsIdentity(data) {
            camera.activeCameras = data.cam ? [data.cam] : []
            fixture.openFor("cam_a", "slot-1")
            compare(binds().length, 1, JSON.stringify(binds()))
            const args = binds()[0]
            compare(args[0], data.id)
            compare(args[1], data.type)
            compare(JSON.stringify(args[2]), JSON.stringify(data.identity))
            compare(drawer.boundCameraId, "cam_a", "the id looked up, found or not")
            // Then the device tab's drafts follow the new binding.
            compare(cameraSettings.calls.map(call => call.name), ["bindCamera", "clearWifiChannelApplyState"])
        }

        // The main page's switch: a target change, a selection change and
        // an explicit bind in a row.
        function test_switchingTheOpenDrawerBindsOnce() {
            camera.activeCameras = [fixture.wired("cam_a"), fixture.wired("cam_b")]
            fixture.openFor("cam_a", "slot-1")
            drawer.boundCameraId = ""
            drawer.targetCameraId = "cam_b"
            drawer.targetSlotId = "slot-2"
            camera.selectCamera("cam_b")
            drawer.bindSelected()
            compare(binds().map(args => args[0]), ["cam_a", "cam_b"])

            // The same camera from the other slot binds again.
            drawer.boundCameraId = ""
            drawer.targetSlotId = "slot-1"
            drawer.bindSelected()
            compare(binds().map(args => args[0]), ["cam_a", "cam_b", "cam_b"])
            // While bound, a repeated request does nothing.
            drawer.bindSelected()
            compare(binds().length, 3)
        }

        function test_closingAndReopeningBindsAgain() {
            camera.activeCameras = [fixture.wired("cam_a")]
            fixture.openFor("cam_a", "slot-1")
            drawer.open = false
            compare(drawer.targetCameraId, "")
            compare(drawer.targetSlotId, "")
            compare(drawer.boundCameraId, "")
            compare(binds().length, 1, "closing leaves the service bound")
            fixture.openFor("cam_a", "slot-1")
            compare(binds().length, 2)
        }

        function test_selectionFollowsOnlyWhileOpen() {
            camera.activeCameras = [fixture.wired("cam_a"), fixture.wired("cam_b")]
            camera.selectCamera("cam_a")
            compare(binds().length, 0, "a closed drawer binds nothing")
            drawer.open = true
            compare(binds().map(args => args[0]), ["cam_a"], "no target: the selection")
            camera.selectCamera("cam_b")
            compare(binds().map(args => args[0]), ["cam_a", "cam_b"])
        }

        function test_onlyATabBeyondTheLastReturnsToTheDevice() {
            camera.activeCameras = [fixture.wired("cam_a")]
            drawer.tabIndex = 1
            fixture.openFor("cam_a", "slot-1")
            compare(drawer.tabIndex, 1, "a binding keeps the tab")
            drawer.open = false
            drawer.tabIndex = 4
            fixture.openFor("cam_a", "slot-1")
            compare(drawer.tabIndex, 0)
        }

        // A change that was sent is the service's to finish: leaving the tab
        // only drops the open confirmations and the shown results.
        function test_leavingTheDeviceTab() {
            camera.activeCameras = [fixture.wireless("cam_a")]
            fixture.openFor("cam_a", "slot-1")
            const channelDialog = part("wifiChannelConfirmDialog")
            const ssidDialog = part("wifiSsidConfirmDialog")
            channelDialog.open()
            ssidDialog.open()
            tryCompare(ssidDialog, "opened", true)
            cameraSettings.calls = []
            drawer.tabIndex = 1
            tryCompare(channelDialog, "visible", false)
            tryCompare(ssidDialog, "visible", false)
            compare(cameraSettings.calls.map(call => call.name),
                    ["clearWifiSsidApplyState", "clearWifiChannelApplyState"])
            compare(binds().length, 0, "nothing is rebound")
            cameraSettings.calls = []
            drawer.tabIndex = 0
            compare(cameraSettings.calls.length, 0)
        }

        // ---------------------------------------------------------------- recording levels

        function test_recordingPrefsSlot_data() {
            return [
                { tag: "camera in slot 1, opened from slot 2", cam: true, slotIndex: 1, target: "slot-2", slot: 1 },
                { tag: "camera in slot 2, opened from slot 1", cam: true, slotIndex: 2, target: "slot-1", slot: 2 },
                { tag: "no camera, slot 2", cam: false, target: "slot-2", slot: 2 },
                { tag: "no camera, slot 1", cam: false, target: "slot-1", slot: 1 },
                { tag: "no camera, zoom", cam: false, target: "zoom", slot: 0 },
                { tag: "no camera, no slot", cam: false, target: "", slot: 0 },
                { tag: "camera with no slot number", cam: true, slotIndex: 0, target: "slot-2", slot: 2 }
            ]
        }

        function test_recordingPrefsSlot(data) {
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.recordingInfos = { cam_a: { slotIndex: data.slotIndex } }
            if (data.cam)
                camera.selectCamera("cam_a")
            drawer.targetSlotId = data.target
            compare(drawer.recordingPrefsSlotIndex, data.slot)
        }

        // Stored at the most specific level the camera has, read back by the
        // store's own getters and found in the saved mirror.
        function test_choicesAreStoredAtTheCamerasLevel_data() {
            return [
                { tag: "registered camera", cam: fixture.wired("cam_a"), slotIndex: 2,
                  level: "camera", untouched: ["slot1", "slot2", "global"],
                  mirrorKey: "recordingCameraOutputProfiles" },
                { tag: "unregistered camera in slot 1", cam: fixture.wired("cam_a", { registeredCameraId: "" }),
                  slotIndex: 1, level: "slot1", untouched: ["camera", "slot2"],
                  mirrorKey: "recordingSlotOutputProfiles" },
                { tag: "unregistered camera in slot 2", cam: fixture.wired("cam_a", { registeredCameraId: "" }),
                  slotIndex: 2, level: "slot2", untouched: ["camera", "slot1", "global"],
                  mirrorKey: "recordingSlotOutputProfiles" },
                // The global value is the selected slot's, slot 1 here.
                { tag: "no camera, no slot", cam: null, level: "global", untouched: ["camera", "slot2"],
                  mirrorKey: "recordingOutputProfile" }
            ]
        }

        function test_choicesAreStoredAtTheCamerasLevel(data) {
            camera.activeCameras = data.cam ? [data.cam] : []
            camera.recordingInfos = { cam_a: { slotIndex: data.slotIndex } }
            if (data.cam)
                fixture.openFor("cam_a", "slot-1")
            drawer.setDrawerRecordingOutputProfile("480p30")
            drawer.setDrawerRecordingQualityPreset("lossless")
            const expected = {
                camera: [settingsStore.recordingOutputProfileForCamera("reg_cam_a"),
                         settingsStore.recordingEncodingQualityForCamera("reg_cam_a")],
                slot1: [settingsStore.recordingOutputProfileForSlot(1), settingsStore.recordingEncodingQualityForSlot(1)],
                slot2: [settingsStore.recordingOutputProfileForSlot(2), settingsStore.recordingEncodingQualityForSlot(2)],
                global: [settingsStore.recordingOutputProfile, settingsStore.recordingQualityPreset]
            }
            compare(JSON.stringify(expected[data.level]), JSON.stringify(["480p30", "lossless"]), data.level)
            for (const level of data.untouched)
                compare(JSON.stringify(expected[level]), JSON.stringify(["1080p30", "standard"]), level)
            // Saved at once.
            verify(JSON.stringify(drawerTest.savedMirror()[data.mirrorKey]).indexOf("480p30") >= 0,
                   JSON.stringify(drawerTest.savedMirror()[data.mirrorKey]))
            compare(drawer.drawerRecordingOutputProfile, "480p30")
            compare(drawer.drawerRecordingQualityPreset, "lossless")
        }

        function test_selectedSlotChangeRereadsThePreferences() {
            settingsStore.setRecordingOutputProfileForSlot(2, "480p30")
            const rev = drawer.recordingSlotPrefsRev
            compare(drawer.drawerRecordingOutputProfile, "1080p30")
            settingsStore.selectedSlotId = "slot-2"
            verify(drawer.recordingSlotPrefsRev > rev)
            compare(drawer.drawerRecordingOutputProfile, "480p30", "the global value is the selected slot's")
        }

        // ---------------------------------------------------------------- source of the output profile

        function test_sourceOutputDims_data() {
            return [
                // The manager's own answer comes first for the profile.
                { tag: "wireless whatever the manager knows", cam: fixture.wireless("cam_a"),
                  format: { width: 640, height: 360, fps: 15 }, dims: [1920, 1080, 30], preferred: "360p30" },
                { tag: "wireless", cam: fixture.wireless("cam_a"), dims: [1920, 1080, 30], preferred: "1080p30" },
                { tag: "wired current format", cam: fixture.wired("cam_a"),
                  format: { width: 1280, height: 720, fps: 30 }, dims: [1280, 720, 30], preferred: "720p30" },
                { tag: "wired, from the recording information", cam: fixture.wired("cam_a"),
                  info: { resolution: "1280x720", fps: "25" }, dims: [1280, 720, 25], preferred: "720p30" },
                { tag: "wired, multiplication sign", cam: fixture.wired("cam_a"),
                  info: { resolution: "640×360", fps: "30" }, dims: [640, 360, 30], preferred: "360p30" },
                { tag: "wired, zero size", cam: fixture.wired("cam_a"),
                  info: { resolution: "0x0", fps: "30" }, dims: [0, 0, 0], preferred: "" },
                { tag: "wired, placeholder", cam: fixture.wired("cam_a"),
                  info: { resolution: "—", fps: "—" }, dims: [0, 0, 0], preferred: "" },
                { tag: "no camera", cam: null, dims: [0, 0, 0], preferred: "" }
            ]
        }

        function test_sourceOutputDims(data) {
            camera.activeCameras = data.cam ? [data.cam] : []
            if (data.format)
                camera.formatTable = { cam_a: { current: data.format } }
            if (data.info)
                camera.recordingInfos = { cam_a: data.info }
            if (data.cam)
                camera.selectCamera("cam_a")
            const dims = drawer.sourceOutputDims()
            compare([dims.width, dims.height, dims.fps], data.dims)
            compare(drawer.preferredOutputProfileKey(), data.preferred)
        }

        // ---------------------------------------------------------------- the camera's model

        function test_wiredCameraModel_data() {
            return [
                { tag: "unknown here, ZQ4 registered", model: "unknown", registered: "ZQ4", expected: "ZQ4+", zq4: true },
                { tag: "lower case with blanks", model: " krt310 ", expected: "KRT310", zq4: false },
                { tag: "from the recording information", model: "", info: "KRT510", expected: "KRT510", zq4: false },
                { tag: "from the settings service", model: "Unknown", service: "zq4+", expected: "ZQ4+", zq4: true },
                { tag: "another model as found", model: " Other ", expected: " Other ", zq4: false }
            ]
        }

        function test_wiredCameraModel(data) {
            fixture.registry.cameras = [{ registeredCameraId: "reg_cam_a", cameraModel: data.registered || "" }]
            camera.activeCameras = [fixture.wired("cam_a", { cameraModel: data.model })]
            camera.recordingInfos = { cam_a: { cameraModel: data.info || "", hasSelectableFormats: false } }
            cameraSettings.modelName = data.service || ""
            camera.selectCamera("cam_a")
            compare(drawer.wiredCameraModel, data.expected)
            compare(drawer.isZq4PlusWired, data.zq4)
            compare(drawer.formatReadOnly, true)
            compare(drawer.formatReadOnlyTooltip, data.zq4 ? "ZQ4+ 유선 연결에서는 해상도와 FPS를 변경할 수 없습니다."
                                                           : "이 카메라의 해상도와 FPS는 장치에서 변경할 수 없습니다.")
        }

        function test_cameraModelLooksUnknown() {
            for (const raw of [undefined, null, "", "  ", "unknown", " UNKNOWN "])
                verify(drawer.cameraModelLooksUnknown(raw), String(raw))
            for (const raw of ["ZQ4", "unknown camera", 0])
                verify(!drawer.cameraModelLooksUnknown(raw), String(raw))
        }

        // ---------------------------------------------------------------- chrome

        function test_headerAndPagesFollowTheDisplayedCamera() {
            camera.activeCameras = [fixture.wired("cam_a", { name: "Line <b>A</b>" })]
            openFor("cam_a", "slot-1")
            const title = part("drawerTitle")
            compare(title.text, "설정 · Line <b>A</b>")
            compare(title.textFormat, Text.PlainText)
            verify(part("drawerTabStrip").visible)
            verify(part("drawerTabStack").visible)
            verify(!part("drawerNoCameraHint").visible)
            compare(part("settingsDrawerPanel").x, drawer.width - drawer.drawerWidth)

            camera.activeCameras = []
            compare(title.text, "설정")
            verify(part("drawerNoCameraHint").visible)
            verify(!part("drawerTabStrip").visible)
            verify(!part("drawerTabStack").visible)
            verify(!part("drawerStatusLine").visible)
        }

        function test_tabStrip() {
            camera.activeCameras = [fixture.wired("cam_a")]
            openFor("cam_a", "slot-1")
            const device = part("drawerTab_0")
            const recording = part("drawerTab_1")
            compare(device.color, Theme.primary)
            compare(recording.color, Theme.surfaceRaised)
            mouseClick(recording)
            compare(drawer.tabIndex, 1)
            compare(recording.color, Theme.primary)
            compare(findChild(drawer, "drawerTabStack").currentIndex, 1)
            mouseClick(device)
            compare(drawer.tabIndex, 0)
        }

        function test_dismissing() {
            camera.activeCameras = [fixture.wired("cam_a")]
            openFor("cam_a", "slot-1")
            mouseClick(part("settingsDrawerPanel"), 180, drawer.height - 20)
            verify(drawer.open, "a click on the panel's empty area keeps it")
            mouseClick(part("settingsDrawerDismissLayer"))
            compare(drawer.open, false)
            verify(!part("settingsDrawerDismissLayer").visible)
            fixture.openFor("cam_a", "slot-1")
            mouseClick(part("drawerCloseButton"))
            compare(drawer.open, false)
        }

        function test_statusLine_data() {
            return [
                { tag: "a status", source: "설정 조회 중", text: "설정 조회 중", shown: true },
                { tag: "markup is plain text", source: "x", text: "<b>HTTP 500</b>", shown: true },
                { tag: "an error", source: "x", text: "카메라 오류", error: "카메라 오류", shown: true },
                { tag: "name change in progress", source: "Wi-Fi SSID 변경 요청 중…", text: "x", shown: false },
                { tag: "restarting", source: "카메라 재시작 중…", text: "x", shown: false },
                { tag: "restart requested", source: "카메라 재시작 요청 중…", text: "x", shown: false },
                { tag: "empty", source: "", text: "", shown: false },
                { tag: "recording tab", source: "설정 조회 중", text: "설정 조회 중", tab: 1, shown: false }
            ]
        }

        function test_statusLine(data) {
            camera.activeCameras = [fixture.wired("cam_a")]
            fixture.openFor("cam_a", "slot-1")
            cameraSettings.statusTrSource = data.source
            cameraSettings.statusMessage = data.text
            cameraSettings.lastError = data.error || ""
            drawer.tabIndex = data.tab || 0
            const line = part("drawerStatusLine")
            compare(line.visible, data.shown)
            compare(line.text, data.text)
            compare(line.textFormat, Text.PlainText)
            compare(line.color, data.error ? Theme.dangerText : Theme.textSecondary)
        }

        function test_wirelessConnectionAndBusyStates_data() {
            return [
                { tag: "streaming wireless", cam: fixture.wireless("cam_a"), line: "", enabled: true },
                { tag: "connecting wireless", cam: fixture.wireless("cam_a", { status: "connecting" }),
                  line: "연결 중…", enabled: false },
                { tag: "failed wireless", cam: fixture.wireless("cam_a", { status: "error" }),
                  line: "연결이 끊겼습니다", enabled: false },
                { tag: "wired in error", cam: fixture.wired("cam_a", { status: "error" }), line: "", enabled: true },
                { tag: "name change running", cam: fixture.wireless("cam_a"), ssidApplying: true, line: "",
                  enabled: false },
                { tag: "channel change running", cam: fixture.wireless("cam_a"), channelApplying: true, line: "",
                  enabled: false }
            ]
        }

        function test_wirelessConnectionAndBusyStates(data) {
            camera.activeCameras = [data.cam]
            cameraSettings.wifiSsidApplying = !!data.ssidApplying
            cameraSettings.wifiChannelApplying = !!data.channelApplying
            openFor("cam_a", "slot-1")
            const line = part("drawerConnectionLine")
            compare(line.visible, data.line !== "")
            if (data.line !== "")
                compare(line.text, data.line)
            compare(drawer.panelControlsEnabled, data.enabled)
            for (const name of ["deviceSettingsTab", "recordingSettingsTab"]) {
                compare(part(name).enabled, data.enabled, name)
                compare(part(name).opacity, data.enabled ? 1.0 : 0.55, name)
            }
            compare(part("deviceSettingsTab").width, drawer.contentColumnWidth + drawer.scrollGutter)
            compare(drawer.contentColumnWidth, 318)
        }

        // The frame's texts keep their translations in the header, the
        // hint and the connection line.
        function test_frameTextsAreTranslated_data() {
            return [
                { tag: "en", language: "en", title: "Settings · TARK_cam_a", untitled: "Settings",
                  hint: "Select a tile, then open settings", lost: "Disconnected", connecting: "Connecting…" },
                { tag: "ja", language: "ja", title: "設定 · TARK_cam_a", untitled: "設定",
                  hint: "タイルを選択してから設定を開いてください", lost: "接続が切れました", connecting: "接続中…" }
            ]
        }

        function test_frameTextsAreTranslated(data) {
            verify(drawerTest.setLanguage(data.language))
            camera.activeCameras = [fixture.wireless("cam_a", { status: "error" })]
            openFor("cam_a", "slot-1")
            compare(part("drawerTitle").text, data.title)
            compare(part("drawerConnectionLine").text, data.lost)
            camera.activeCameras = [fixture.wireless("cam_a", { status: "connecting" })]
            compare(part("drawerConnectionLine").text, data.connecting)
            camera.activeCameras = []
            compare(part("drawerTitle").text, data.untitled)
            compare(part("drawerNoCameraHint").text, data.hint)
        }

        // ---------------------------------------------------------------- service reactions

        function test_networkChangesReachTheDrafts() {
            camera.activeCameras = [fixture.wireless("cam_a")]
            fixture.openFor("cam_a", "slot-1")
            cameraSettings.wifiSsid = "TARK_Front-Gate1"
            cameraSettings.wifiSsidKnown = true
            cameraSettings.wifiChannel = 6
            cameraSettings.wifiChannelKnown = true
            cameraSettings.networkSettingsChanged()
            compare(drawer.draftSsid, "Front-Gate1")
            compare(drawer.draftWifiSsid, "TARK_Front-Gate1")
            compare(drawer.draftWifiChannel, 6)
            cameraSettings.wifiChannel = 9
            cameraSettings.wifiChannelApplying = true
            cameraSettings.networkSettingsChanged()
            compare(drawer.draftWifiChannel, 6, "not while a channel change runs")
            cameraSettings.wifiChannelApplying = false
            cameraSettings.networkSettingsChanged()
            compare(drawer.draftWifiChannel, 9, "taken once the change is over")

            // A closed drawer leaves the drafts alone.
            drawer.open = false
            cameraSettings.wifiChannel = 11
            cameraSettings.networkSettingsChanged()
            compare(drawer.draftWifiChannel, 9)
            cameraSettings.wifiChannelApplyState = "success"
            cameraSettings.wifiChannelApplyStateChanged()
            compare(drawer.draftWifiChannel, 11, "a successful change is taken in")
        }

        function test_revisionCountersFollowTheServices() {
            const before = [drawer.formatsRev, drawer.outputStatusRev, drawer.i18nRev]
            camera.formatsChanged()
            camera.recordingSlotBasePathsChanged()
            camera.recordingBasePath = "/elsewhere"
            camera.outputStatusChanged("whatever")
            drawerTest.setLanguage("en")
            compare([drawer.formatsRev, drawer.outputStatusRev, drawer.i18nRev],
                    [before[0] + 3, before[1] + 1, before[2] + 1])
            compare(drawer.recordingTabLabel, "Recording")
            compare(drawer.imageTabLabel, "Device")
        }
    }
}
