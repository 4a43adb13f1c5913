import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The grid reaches its services by the context property names; here test
// objects of those names stand in for them. The camera manager's queries
// answer from `answers`, which the tests change in place: as with the real
// invokables, a binding then learns of the change only when one of the
// notifying properties that the grid reads changes.
Item {
    id: stage
    width: 1100
    height: 700

    QtObject {
        id: camera
        property var activeCameras: []
        property var devices: []
        property int firstConnectDeferEpoch: 0
        property var frameTicks: ({})
        readonly property var answers: ({})

        function reset() {
            activeCameras = []
            devices = []
            frameTicks = {}
            for (const key in answers)
                delete answers[key]
            Object.assign(answers, { defer: [], pending: [], link: [], linkQueries: [],
                                     recordingCount: 0, eligible: 0, canStop: false })
        }
        function shouldDeferFirstConnectError(id) { return answers.defer.indexOf(id) >= 0 }
        function wirelessWifiConnectPending(id) { return answers.pending.indexOf(id) >= 0 }
        function registeredCameraLinkOk(id) {
            answers.linkQueries.push(id)
            return answers.link.indexOf(id) >= 0
        }
        function activeRecordingCount() { return answers.recordingCount }
        function eligibleRecordingStartCount() { return answers.eligible }
        function canStopRecordingAll() { return answers.canStop }
    }

    QtObject {
        id: layout
        property var slotsData: []
        property int enrichedCalls: 0
        property int swapCalls: 0
        property int clearZoomCalls: 0
        signal layoutChanged()
        signal assignmentsChanged()

        function reset() {
            slotsData = []
            enrichedCalls = 0
            swapCalls = 0
            clearZoomCalls = 0
        }
        function enrichedSlots() {
            enrichedCalls += 1
            return slotsData
        }
        // What the controller does for every change it commits.
        function commit(slots) {
            slotsData = slots
            layoutChanged()
            assignmentsChanged()
        }
        function swapSlots() { swapCalls += 1; return true }
        function clearZoom() { clearZoomCalls += 1 }
    }

    QtObject {
        id: registry
        property var cameras: []

        function cameraById(id) {
            const found = cameras.find(c => c.registeredCameraId === id)
            return found ? { registeredCameraId: found.registeredCameraId, type: found.type } : {}
        }
        function displayNameForUiOf(id) {
            const found = cameras.find(c => c.registeredCameraId === id)
            return found ? (found.displayNameForUi || "") : ""
        }
    }

    QtObject {
        id: settingsStore
        property string language: "ko"
    }

    QtObject {
        id: wifiConnect
        property string connectedSsid: ""
        property bool cameraReachable: false
        property bool connecting: false
        property bool verifyingCamera: false

        function reset() {
            connectedSsid = ""
            cameraReachable = false
            connecting = false
            verifyingCamera = false
        }
    }

    // A 1000 x 600 slot area inside the grid's 8 px margins.
    Item {
        id: host
        width: 1016
        height: 616
    }

    Component {
        id: gridComponent
        VideoGrid {
            activeCameras: camera.activeCameras
            frameTicks: camera.frameTicks
        }
    }

    Component {
        id: probeComponent
        QtObject {
            required property Item videoGrid
            required property var slot
            // The grid goes first when the test's objects are destroyed.
            readonly property string status: videoGrid ? videoGrid.slotEffectiveConnectionStatus(slot) : ""
            readonly property bool link: videoGrid
                ? videoGrid.registeredLinkOnline(videoGrid.textOf(slot, "registeredCameraId")) : false
        }
    }

    Component {
        id: spyComponent
        SignalSpy { }
    }

    function resetServices() {
        camera.reset()
        layout.reset()
        wifiConnect.reset()
        registry.cameras = [registered("a", "wired"), registered("b", "wireless"), registered("c", "wired")]
    }

    function createGrid(testCase, layoutMode, slots, properties) {
        layout.slotsData = slots || []
        const grid = testCase.createTemporaryObject(gridComponent, host,
                                                    Object.assign({ layoutMode: layoutMode }, properties || {}))
        testCase.verify(grid)
        return grid
    }

    function slot(id, regId, extra) {
        return Object.assign({ slotId: id, registeredCameraId: regId || "",
                               previewCameraId: regId ? "cam_" + regId : "", type: "", connectionType: "",
                               displayName: regId ? "Name " + regId : "" }, extra || {})
    }

    function cam(regId, status, extra) {
        return Object.assign({ id: "cam_" + regId, registeredCameraId: regId, name: "Live " + regId,
                               type: "wired", status: status }, extra || {})
    }

    function registered(regId, type, extra) {
        return Object.assign({ registeredCameraId: regId, type: type, displayName: "Stored " + regId,
                               displayNameForUi: "Cam " + regId, nameDuplicated: false, shortId: "" }, extra || {})
    }

    // Slot logic: the grid's functions and derived state.
    TestCase {
        id: logic
        name: "VideoGridLogic"
        when: windowShown

        function init() { resetServices() }

        function makeGrid(layoutMode, slots, properties) {
            return createGrid(this, layoutMode, slots, properties)
        }

        function test_liveCamForSlot_data() {
            return [
                { tag: "no slot", slot: null, active: [cam("a", "streaming")], expected: "" },
                { tag: "empty slot", slot: slot("slot-1", ""), active: [cam("a", "streaming")], expected: "" },
                { tag: "by registered id", slot: slot("slot-1", "a"), active: [cam("b", "streaming"), cam("a", "error")], expected: "cam_a" },
                { tag: "by preview id", slot: slot("slot-1", "a"),
                  active: [{ id: "cam_a", registeredCameraId: "", status: "streaming" }], expected: "cam_a" },
                { tag: "registered id before a lagging preview id", slot: slot("slot-1", "a", { previewCameraId: "cam_pending_a" }),
                  active: [{ id: "cam_pending_a", registeredCameraId: "x", status: "connecting" }, cam("a", "streaming", { id: "cam_real" })],
                  expected: "cam_real" },
                { tag: "not active", slot: slot("slot-1", "a"), active: [cam("b", "streaming")], expected: "" },
            ]
        }

        function test_liveCamForSlot(data) {
            camera.activeCameras = data.active
            const grid = makeGrid(1, [])
            const live = grid.liveCamForSlot(data.slot)
            compare(live ? live.id : "", data.expected)
        }

        function test_connectionType_data() {
            return [
                { tag: "no slot", slot: null, expected: "wired" },
                { tag: "registry says wireless", slot: slot("slot-1", "b"), expected: "wireless" },
                { tag: "registry wins over the slot", slot: slot("slot-1", "a", { type: "wireless", connectionType: "wireless" }), expected: "wired" },
                { tag: "unknown camera, slot type", slot: slot("slot-1", "zz", { type: "wireless" }), expected: "wireless" },
                { tag: "unknown camera, stored connection type", slot: slot("slot-1", "zz", { connectionType: "wireless" }), expected: "wireless" },
                { tag: "unknown camera, nothing known", slot: slot("slot-1", "zz"), expected: "wired" },
            ]
        }

        function test_connectionType(data) {
            const grid = makeGrid(1, [])
            compare(grid.slotConnectionType(data.slot), data.expected)
        }

        function test_connectionStatus_data() {
            return [
                { tag: "no camera assigned", reg: "", live: null, expected: "error" },
                { tag: "wired without record", reg: "a", live: null, expected: "error" },
                { tag: "wired without record in grace", reg: "a", live: null, defer: true, expected: "connecting" },
                { tag: "wired record error in grace", reg: "a", live: "error", defer: true, expected: "connecting" },
                { tag: "wired record error", reg: "a", live: "error", expected: "error" },
                { tag: "wired record error, link up", reg: "a", live: "error", link: true, expected: "error" },
                { tag: "wired join pending does not apply", reg: "a", live: "error", pending: true, expected: "error" },
                { tag: "wired streaming", reg: "a", live: "streaming", expected: "streaming" },
                { tag: "wired connecting", reg: "a", live: "connecting", expected: "connecting" },
                { tag: "other status passed through", reg: "a", live: "idle", expected: "idle" },
                { tag: "wireless without record, on its Wi-Fi", reg: "b", live: null, link: true, expected: "connecting" },
                { tag: "wireless without record, off its Wi-Fi", reg: "b", live: null, expected: "error" },
                { tag: "wireless without record, join pending", reg: "b", live: null, pending: true, expected: "connecting" },
                { tag: "wireless record error, join pending", reg: "b", live: "error", pending: true, expected: "connecting" },
                { tag: "wireless streaming, join pending", reg: "b", live: "streaming", pending: true, expected: "streaming" },
                { tag: "wireless record error, on its Wi-Fi", reg: "b", live: "error", link: true, expected: "error" },
            ]
        }

        function test_connectionStatus(data) {
            camera.activeCameras = data.live ? [cam(data.reg, data.live)] : []
            if (data.defer) camera.answers.defer = [data.reg]
            if (data.pending) camera.answers.pending = [data.reg]
            if (data.link) camera.answers.link = [data.reg]
            const grid = makeGrid(1, [])
            compare(grid.slotConnectionStatus(slot("slot-1", data.reg)), data.expected)
            compare(grid.slotEffectiveConnectionStatus(slot("slot-1", data.reg)), data.expected)
        }

        // The queries carry no notification of their own: each row changes
        // an answer in place and then one trigger property, which alone must
        // bring the binding up to date.
        function test_bindingsFollowTriggers_data() {
            return [
                { tag: "grace expires", probe: "status", reg: "a", live: "error", before: { defer: ["a"] }, after: { defer: [] },
                  trigger: () => camera.firstConnectDeferEpoch += 1, from: "connecting", to: "error" },
                { tag: "PC joins the camera network", probe: "status", reg: "b", before: {}, after: { link: ["b"] },
                  trigger: () => wifiConnect.connectedSsid = "TARK_B", from: "error", to: "connecting" },
                { tag: "camera becomes reachable", probe: "status", reg: "b", before: {}, after: { link: ["b"] },
                  trigger: () => wifiConnect.cameraReachable = true, from: "error", to: "connecting" },
                { tag: "Wi-Fi connect starts", probe: "status", reg: "b", before: {}, after: { pending: ["b"] },
                  trigger: () => wifiConnect.connecting = true, from: "error", to: "connecting" },
                { tag: "camera check starts", probe: "status", reg: "b", before: {}, after: { pending: ["b"] },
                  trigger: () => wifiConnect.verifyingCamera = true, from: "error", to: "connecting" },
                { tag: "preview becomes active", probe: "status", reg: "a", before: {}, after: {},
                  trigger: () => camera.activeCameras = [cam("a", "streaming")], from: "error", to: "streaming" },
                { tag: "link: registry changes", probe: "link", reg: "a", before: {}, after: { link: ["a"] },
                  trigger: () => registry.cameras = registry.cameras.slice(), from: false, to: true },
                { tag: "link: device list changes", probe: "link", reg: "a", before: {}, after: { link: ["a"] },
                  trigger: () => camera.devices = [{ stableKey: "k" }], from: false, to: true },
                { tag: "link: defer epoch rises", probe: "link", reg: "a", before: { link: ["a"] }, after: { link: [] },
                  trigger: () => camera.firstConnectDeferEpoch += 1, from: true, to: false },
                { tag: "link: PC network changes", probe: "link", reg: "b", before: {}, after: { link: ["b"] },
                  trigger: () => wifiConnect.connectedSsid = "TARK_B", from: false, to: true },
                { tag: "link: camera reachability changes", probe: "link", reg: "b", before: {}, after: { link: ["b"] },
                  trigger: () => wifiConnect.cameraReachable = true, from: false, to: true },
            ]
        }

        function test_bindingsFollowTriggers(data) {
            camera.activeCameras = data.live ? [cam(data.reg, data.live)] : []
            Object.assign(camera.answers, data.before)
            const grid = makeGrid(1, [])
            const probe = createTemporaryObject(probeComponent, logic, { videoGrid: grid, slot: slot("slot-1", data.reg) })
            compare(probe[data.probe], data.from)
            Object.assign(camera.answers, data.after)
            data.trigger()
            tryCompare(probe, data.probe, data.to)
        }

        function test_linkNeedsRegisteredId() {
            const grid = makeGrid(1, [])
            camera.answers.link = [""]
            verify(!grid.registeredLinkOnline(""))
            compare(camera.answers.linkQueries.length, 0)
        }

        function test_cameraLabel_data() {
            return [
                { tag: "no record", record: null, expected: "" },
                { tag: "name for the interface", record: { displayNameForUi: "UI", registeredCameraId: "a", displayName: "D" }, expected: "UI" },
                { tag: "asks the registry", record: { displayNameForUi: "", registeredCameraId: "b", displayName: "D" }, expected: "Cam b" },
                { tag: "stored name", record: { displayName: "D" }, expected: "D" },
                { tag: "nothing", record: {}, expected: "" },
            ]
        }

        function test_cameraLabel(data) {
            const grid = makeGrid(1, [])
            compare(grid.cameraLabel(data.record), data.expected)
        }

        function pickerIds(grid, slotId) {
            return grid.pickerModel(slotId).map(r => r.registeredCameraId)
        }

        function test_pickerModel() {
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "")])
            const rows = grid.pickerModel("slot-2")
            compare(rows[0].registeredCameraId, "")
            compare(rows[0].displayName, "(비어 있음)")
            compare(pickerIds(grid, "slot-2"), ["", "b", "c"])
            compare(pickerIds(grid, "slot-1"), ["", "a", "b", "c"])
            // A camera row is a copy of the whole record with the label as its name.
            compare(rows[1].type, "wireless")
            compare(rows[1].displayName, "Cam b")
            compare(registry.cameras[1].displayName, "Stored b")
            layout.commit([slot("slot-1", "a"), slot("slot-2", "b")])
            compare(pickerIds(grid, "slot-1"), ["", "a", "c"])
            compare(pickerIds(grid, "slot-2"), ["", "b", "c"])
        }

        function test_pickerSingleLayoutOffersEveryCamera() {
            // The layout keeps slot-2 but lists slot-1 alone in single view.
            const grid = makeGrid(1, [slot("slot-1", "a")])
            compare(pickerIds(grid, "slot-1"), ["", "a", "b", "c"])
        }

        function test_pickerDuplicatedNames_data() {
            return [
                { tag: "wireless without short id", record: registered("b", "wireless", { nameDuplicated: true, displayNameForUi: "Yard" }),
                  text: "Yard \u00B7 무선 \u00B7 " },
                { tag: "wired with short id", record: registered("a", "wired", { nameDuplicated: true, displayNameForUi: "Yard", shortId: "AB12" }),
                  text: "Yard \u00B7 유선 \u00B7 AB12" },
                { tag: "not duplicated", record: registered("a", "wired", { displayNameForUi: "Yard", shortId: "AB12" }), text: "Yard" },
            ]
        }

        function test_pickerDuplicatedNames(data) {
            registry.cameras = [data.record]
            const grid = makeGrid(1, [slot("slot-1", "")])
            compare(grid.pickerModel("slot-1")[1].displayName, data.text)
        }

        function test_derivedState_data() {
            const both = [slot("slot-1", "a"), slot("slot-2", "b")]
            const one = [slot("slot-1", "a"), slot("slot-2", "")]
            return [
                { tag: "single, empty", mode: 1, slots: [slot("slot-1", "")], zoomed: "", active: [],
                  zoomActive: false, cols: 1, spacing: 0, assigned: 0, swap: false, bulk: false, singleReady: false },
                { tag: "single, assigned but not live", mode: 1, slots: [slot("slot-1", "a")], zoomed: "", active: [],
                  zoomActive: false, cols: 1, spacing: 0, assigned: 0, swap: false, bulk: false, singleReady: true },
                { tag: "dual, one assigned", mode: 2, slots: one, zoomed: "", active: [],
                  zoomActive: false, cols: 2, spacing: 8, assigned: 1, swap: true, bulk: false, singleReady: false },
                { tag: "dual, both assigned", mode: 2, slots: both, zoomed: "", active: [],
                  zoomActive: false, cols: 2, spacing: 8, assigned: 2, swap: true, bulk: true, singleReady: false },
                { tag: "dual, zoomed camera not active", mode: 2, slots: both, zoomed: "cam_a", active: [cam("b", "streaming")],
                  zoomActive: false, cols: 2, spacing: 8, assigned: 2, swap: true, bulk: true, singleReady: false },
                { tag: "dual, layout zoom", mode: 2, slots: both, zoomed: "cam_a", active: [cam("a", "streaming")],
                  zoomActive: true, cols: 1, spacing: 0, assigned: 0, swap: false, bulk: false, singleReady: false },
            ]
        }

        function test_derivedState(data) {
            camera.activeCameras = data.active
            const grid = makeGrid(data.mode, data.slots, { zoomedCameraId: data.zoomed })
            compare(grid.zoomActive, data.zoomActive)
            compare(grid.cols, data.cols)
            compare(grid.cellSpacing, data.spacing)
            compare(grid.dualAssignedCount, data.assigned)
            compare(grid.dualSwapVisible, data.swap)
            compare(grid.dualBulkRecordVisible, data.bulk)
            compare(grid.singleSlotZoomReady, data.singleReady)
        }

        function test_zoomScaleSteps() {
            const grid = makeGrid(1, [slot("slot-1", "a")])
            compare(grid.zoomScale, 1.0)
            grid.changeZoom(-0.25)
            compare(grid.zoomScale, 1.0)
            const labels = []
            for (let i = 0; i < 4; ++i) {
                grid.changeZoom(0.25)
                labels.push(grid.zoomScaleLabel(grid.zoomScale))
            }
            compare(labels, ["125%", "150%", "175%", "200%"])
            grid.changeZoom(0.25)
            compare(grid.zoomScale, 2.0)
            grid.resetZoom()
            compare(grid.zoomScale, 1.0)
        }

        function test_zoomScaleResets_data() {
            return [
                { tag: "another camera in the single slot", change: (g) => layout.commit([slot("slot-1", "b")]), reset: true },
                { tag: "single slot emptied", change: (g) => layout.commit([slot("slot-1", "")]), reset: true },
                { tag: "layout switched", change: (g) => g.layoutMode = 2, reset: true },
                { tag: "layout zoom entered", change: (g) => g.zoomedCameraId = "cam_a", reset: true },
                { tag: "slot list refreshed, same camera", change: (g) => layout.commit([slot("slot-1", "a")]), reset: false },
                { tag: "registry changed", change: (g) => registry.cameras = registry.cameras.slice(), reset: false },
                { tag: "language changed", change: (g) => settingsStore.language = settingsStore.language === "ko" ? "en" : "ko", reset: false },
                { tag: "camera leaves the active list", change: (g) => camera.activeCameras = [], reset: false },
            ]
        }

        function test_zoomScaleResets(data) {
            camera.activeCameras = [cam("a", "streaming")]
            const grid = makeGrid(1, [slot("slot-1", "a")])
            grid.changeZoom(0.5)
            data.change(grid)
            compare(grid.zoomScale, data.reset ? 1.0 : 1.5)
        }

        function test_layoutZoomLeftResets() {
            camera.activeCameras = [cam("a", "streaming")]
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "b")], { zoomedCameraId: "cam_a" })
            grid.changeZoom(0.5)
            camera.activeCameras = []
            camera.activeCameras = [cam("a", "streaming")]
            compare(grid.zoomScale, 1.5)
            grid.zoomedCameraId = ""
            compare(grid.zoomScale, 1.0)
        }

        function test_slotListRefresh_data() {
            return [
                { tag: "layoutChanged", emit: () => layout.layoutChanged(), calls: 1, rev: 0 },
                { tag: "assignmentsChanged", emit: () => layout.assignmentsChanged(), calls: 1, rev: 0 },
                { tag: "one layout commit", emit: () => layout.commit(layout.slotsData), calls: 2, rev: 0 },
                { tag: "registry camerasChanged", emit: () => registry.cameras = registry.cameras.slice(), calls: 1, rev: 0 },
                { tag: "languageChanged", emit: () => settingsStore.language = settingsStore.language === "ko" ? "ja" : "ko", calls: 1, rev: 1 },
            ]
        }

        function test_slotListRefresh(data) {
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "")])
            compare(layout.enrichedCalls, 1)
            const before = grid.slotModel
            layout.slotsData = [slot("slot-1", "a"), slot("slot-2", "c")]
            data.emit()
            compare(layout.enrichedCalls, 1 + data.calls)
            compare(grid.i18nRev, data.rev)
            verify(grid.slotModel !== before)
            compare(grid.slotModel[1].registeredCameraId, "c")
        }
    }

    // The visible pieces: cells, placeholder, gutter, zoom tile and controls.
    TestCase {
        id: view
        name: "VideoGridView"
        when: windowShown

        function init() { resetServices() }
        // A case that narrows the slot area leaves it narrow when it fails.
        function cleanup() { host.width = 1016 }

        function makeGrid(layoutMode, slots, properties) {
            return createGrid(this, layoutMode, slots, properties)
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, view, { target: target, signalName: signalName })
        }

        function cells(grid) {
            const found = []
            const children = findChild(grid, "cellGrid").children
            for (let i = 0; i < children.length; ++i) {
                if (children[i].objectName === "slotCell")
                    found.push(children[i])
            }
            return found.sort((l, r) => l.x - r.x)
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function argsOf(spy, index) {
            return Array.from(spy.signalArguments[index])
        }

        function test_cellStates_data() {
            return [
                { tag: "empty", reg: "", active: [], answers: {}, tile: false, title: true, failure: false, hint: false,
                  background: Theme.surface, picker: "(비어 있음)" },
                { tag: "live", reg: "a", active: [cam("a", "error")], answers: {}, tile: true, status: "error",
                  background: "transparent" },
                { tag: "wired connecting in grace", reg: "a", active: [], answers: { defer: ["a"] }, tile: true, status: "connecting",
                  compact: true, background: "transparent" },
                { tag: "wireless Wi-Fi failure", reg: "b", active: [], answers: {}, tile: true, status: "error",
                  background: "transparent" },
                { tag: "wireless on its Wi-Fi", reg: "b", active: [], answers: { link: ["b"] }, tile: true, status: "connecting",
                  compact: true, background: "transparent" },
                { tag: "wired offline", reg: "a", active: [], answers: {}, tile: false, title: false, failure: true, hint: true,
                  background: "transparent", picker: "Cam a" },
            ]
        }

        function test_cellStates(data) {
            camera.activeCameras = data.active
            Object.assign(camera.answers, data.answers)
            const grid = makeGrid(1, [slot("slot-1", data.reg)])
            const cell = cells(grid)[0]
            compare(cell.width, 1000)
            compare(cell.height, 600)
            const tile = part(cell, "slotTile")
            compare(tile.visible, data.tile)
            compare(part(cell, "offlineGroup").visible, !data.tile)
            compare(part(cell, "cellBackground").color, Qt.color(data.background))
            const content = findChild(cell, "offlineGroupContent")
            if (data.tile) {
                compare(tile.cameraStatus, data.status)
                compare(tile.compactConnecting, !!data.compact)
                compare(content, null)
                return
            }
            verify(content)
            compare(part(content, "emptySlotTitleLabel").visible, data.title)
            compare(part(content, "emptySlotPromptLabel").visible, data.title)
            compare(part(content, "offlineFailureLabel").visible, data.failure)
            compare(part(content, "offlineConnectionHintLabel").visible, data.hint)
            compare(part(content, "slotPicker").displayText, data.picker)
        }

        // Every visible caption of a placeholder shows all of its text inside
        // the column: nothing elided, cut off or spilling over its sides.
        function verifyCaptionsWhole(cell, state) {
            const content = part(cell, "offlineGroupContent")
            const names = ["emptySlotTitleLabel", "emptySlotPromptLabel", "offlineFailureLabel",
                           "offlineConnectionHintLabel"]
            let shown = 0
            for (const name of names) {
                const label = part(content, name)
                if (!label.visible)
                    continue
                shown += 1
                const what = state + ": " + name
                verify(!label.truncated, what + " is elided")
                verify(label.contentWidth <= label.width + 0.5,
                       what + " is " + label.contentWidth + " px wide in a " + label.width + " px label")
                verify(label.contentHeight <= label.height + 0.5, what + " is cut at the bottom")
                verify(label.x >= -0.5 && label.x + label.width <= content.width + 0.5, what + " leaves the column")
            }
            verify(shown >= 2, state)
        }

        function test_offlineGroupWidth() {
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "")])
            const [offline, empty] = cells(grid)
            const hint = part(offline, "offlineConnectionHintLabel")
            const prompt = part(empty, "emptySlotPromptLabel")
            compare(part(empty, "offlineGroup").width, Math.max(170, prompt.implicitWidth))
            compare(part(offline, "offlineGroup").width, Math.max(170, hint.implicitWidth))
            compare(hint.lineCount, 1)
            verifyCaptionsWhole(empty, "wide empty")
            verifyCaptionsWhole(offline, "wide offline")
            // A prompt longer than the picker, as some translations are,
            // widens the group so that it stays on one line.
            prompt.text = "카메라를 배정하세요 카메라를 배정하세요 카메라를 배정하세요"
            verify(prompt.implicitWidth > 170)
            compare(part(empty, "offlineGroup").width, prompt.implicitWidth)
            compare(prompt.lineCount, 1)
            verifyCaptionsWhole(empty, "long prompt")
            // Narrower than the picker plus the margins: everything shrinks to
            // the cell less twice the outer margin, and the captions wrap.
            host.width = 200
            tryCompare(part(empty, "offlineGroup"), "width", (200 - 16 - 8) / 2 - 16)
            compare(part(empty, "slotPicker").width, (200 - 16 - 8) / 2 - 16)
            verify(hint.lineCount > 1)
            verifyCaptionsWhole(empty, "narrow empty")
            verifyCaptionsWhole(offline, "narrow offline")
            // The group grows with the wrapped lines, so the picker stays
            // below the last of them.
            const content = part(offline, "offlineGroupContent")
            compare(part(offline, "offlineGroup").height, content.implicitHeight)
            const picker = part(offline, "slotPicker")
            tryVerify(() => picker.y >= hint.y + hint.height, 3000, "the picker overlaps the hint")
        }

        function test_pickerActivation_data() {
            return [
                { tag: "empty entry clears", index: 0, signalName: "clearSlotRequested", args: ["slot-1"] },
                { tag: "current camera assigned again", index: 1, signalName: "assignRequested", args: ["slot-1", "a"] },
                { tag: "another camera", index: 3, signalName: "assignRequested", args: ["slot-1", "c"] },
            ]
        }

        function test_pickerActivation(data) {
            const grid = makeGrid(1, [slot("slot-1", "a")])
            const picker = part(cells(grid)[0], "slotPicker")
            compare(picker.currentIndex, 1)
            const spy = spyOn(grid, data.signalName)
            const other = spyOn(grid, data.signalName === "assignRequested" ? "clearSlotRequested" : "assignRequested")
            picker.activated(data.index)
            compare(spy.count, 1)
            compare(argsOf(spy, 0), data.args)
            compare(other.count, 0)
        }

        function test_pickerFollowsAssignment() {
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "")])
            const picker = part(cells(grid)[1], "slotPicker")
            compare(picker.displayText, "(비어 있음)")
            compare(picker.count, 3)
            // The camera vanished from the registry while the slot names it.
            layout.commit([slot("slot-1", "a"), slot("slot-2", "zz")])
            compare(part(cells(grid)[1], "slotPicker").currentIndex, 0)
            settingsStore.language = "en"
            compare(grid.i18nRev, 1)
            compare(part(cells(grid)[0], "slotPicker").displayText, "Cam a")
            settingsStore.language = "ko"
        }

        function test_cellGeometry_data() {
            return [
                { tag: "single", mode: 1, slots: [slot("slot-1", "")], xs: [0], width: 1000, border: false },
                { tag: "dual", mode: 2, slots: [slot("slot-1", ""), slot("slot-2", "")], xs: [0, 504], width: 496, border: true },
            ]
        }

        function test_cellGeometry(data) {
            const grid = makeGrid(data.mode, data.slots)
            tryVerify(() => JSON.stringify(cells(grid).map(c => c.x)) === JSON.stringify(data.xs))
            const all = cells(grid)
            for (const c of all) {
                compare(c.width, data.width)
                compare(part(c, "cellBorder").visible, data.border)
                compare(part(c, "cellBorder").border.width, 2)
            }
        }

        function test_gutterButtonPlacement() {
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "b")])
            const swap = part(grid, "swapButton")
            const bulk = part(grid, "bulkRecordButton")
            verify(swap.visible)
            verify(bulk.visible)
            compare([swap.x, swap.y, swap.width, swap.height], [484, 284, 32, 32])
            compare([bulk.x, bulk.y], [484, 244])
            mouseClick(swap)
            compare(layout.swapCalls, 1)
        }

        function test_recordAllStates_data() {
            return [
                { tag: "nothing recording, one eligible", count: 0, eligible: 1, canStop: false, enabled: true, glyph: 14, name: "전체 녹화 시작" },
                { tag: "nothing recording or eligible", count: 0, eligible: 0, canStop: true, enabled: false, glyph: 14, name: "전체 녹화 시작" },
                { tag: "recording, stop allowed", count: 1, eligible: 1, canStop: true, enabled: true, glyph: 12, name: "전체 녹화 종료" },
                { tag: "recording, stop pending", count: 1, eligible: 1, canStop: false, enabled: false, glyph: 12, name: "전체 녹화 종료" },
            ]
        }

        function test_recordAllStates(data) {
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "b")])
            const bulk = part(grid, "bulkRecordButton")
            const toggles = spyOn(grid, "bulkRecordToggled")
            Object.assign(camera.answers, { recordingCount: data.count, eligible: data.eligible, canStop: data.canStop })
            // The button follows the active list only.
            camera.activeCameras = [cam("a", "streaming")]
            compare(bulk.enabled, data.enabled)
            compare(part(bulk, "recordAllGlyph").width, data.glyph)
            compare(bulk.Accessible.name, data.name)
            compare(part(bulk, "recordAllBackground").opacity, data.enabled ? 1.0 : 0.55)
            mouseClick(bulk)
            compare(toggles.count, data.enabled ? 1 : 0)
        }

        function test_layoutZoomTile() {
            camera.activeCameras = [cam("a", "error", { recording: true, recordingStatus: "recording" }), cam("b", "streaming")]
            camera.answers.defer = ["a"]
            camera.frameTicks = { cam_a: 7 }
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "b")], { zoomedCameraId: "cam_a" })
            const tile = part(grid, "layoutZoomTile")
            verify(tile.visible)
            compare(cells(grid).length, 0)
            verify(!part(grid, "swapButton").visible)
            // The slots' first-connect deferral does not hold back its failure.
            compare(tile.cameraStatus, "error")
            verify(tile.fullscreenView)
            verify(tile.recording)
            compare(tile.tick, 7)
            compare([tile.x, tile.y, tile.width, tile.height], [0, 0, 1000, 600])
            const settings = spyOn(grid, "tileSettings")
            tile.settingsRequested()
            compare(argsOf(settings, 0), ["cam_a", "zoom"])
            tile.closeRequested()
            compare(layout.clearZoomCalls, 1)
            tile.viewScaleStepRequested(0.25)
            compare(grid.zoomScale, 1.25)
            compare(part(grid, "zoomResetButton").caption, "125%")
            // Its preview stops: the cells come back, and so does the zoom
            // when the preview returns.
            camera.activeCameras = [cam("b", "streaming")]
            verify(!tile.visible)
            compare(cells(grid).length, 2)
            camera.activeCameras = [cam("a", "streaming"), cam("b", "streaming")]
            verify(tile.visible)
        }

        function test_layoutZoomTileSettings_data() {
            return [
                { tag: "wireless not streaming", type: "wireless", status: "connecting", enabled: false },
                { tag: "wireless streaming", type: "wireless", status: "streaming", enabled: true },
                { tag: "wired connecting", type: "wired", status: "connecting", enabled: true },
            ]
        }

        function test_layoutZoomTileSettings(data) {
            camera.activeCameras = [cam("a", data.status, { type: data.type })]
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "")], { zoomedCameraId: "cam_a" })
            compare(part(grid, "layoutZoomTile").settingsEnabled, data.enabled)
        }

        function test_layoutZoomTileWithoutRegisteredId() {
            camera.activeCameras = [{ id: "cam_x", name: "X", type: "wired", status: "streaming" }]
            const grid = makeGrid(2, [slot("slot-1", ""), slot("slot-2", "")], { zoomedCameraId: "cam_x" })
            const tile = part(grid, "layoutZoomTile")
            verify(tile.visible)
            verify(!tile.registryOnline)
            compare(tile.registeredCameraId, "")
            compare(tile.recordingStatus, "idle")
            compare(camera.answers.linkQueries.length, 0)
        }

        function test_zoomControls_data() {
            return [
                { tag: "dual without zoom", mode: 2, slots: [slot("slot-1", "a"), slot("slot-2", "")], zoomed: "", visible: false },
                { tag: "single, empty slot", mode: 1, slots: [slot("slot-1", "")], zoomed: "", visible: false },
                { tag: "single, assigned camera offline", mode: 1, slots: [slot("slot-1", "a")], zoomed: "", visible: true },
                { tag: "dual, layout zoom", mode: 2, slots: [slot("slot-1", "a"), slot("slot-2", "")], zoomed: "cam_a", visible: true },
            ]
        }

        function test_zoomControls(data) {
            camera.activeCameras = data.zoomed ? [cam("a", "streaming")] : []
            const grid = makeGrid(data.mode, data.slots, { zoomedCameraId: data.zoomed })
            const row = part(grid, "zoomControls")
            compare(row.visible, data.visible)
            // Three buttons of one width side by side, the row just as wide.
            const buttons = ["zoomOutButton", "zoomResetButton", "zoomInButton"].map(name => part(grid, name))
            for (let i = 0; i < buttons.length; ++i) {
                compare(buttons[i].width, buttons[0].width)
                verify(buttons[i].width >= Theme.tileFabSize)
                if (i > 0)
                    compare(buttons[i].x, buttons[i - 1].x + buttons[i - 1].width + Theme.spacingXs)
            }
            compare(row.width, buttons[2].x + buttons[2].width)
        }

        function test_zoomButtons() {
            const grid = makeGrid(1, [slot("slot-1", "a")])
            const out = part(grid, "zoomOutButton")
            const reset = part(grid, "zoomResetButton")
            const zoomIn = part(grid, "zoomInButton")
            const states = () => [out.enabled, reset.enabled, zoomIn.enabled]
            compare(states(), [false, false, true])
            compare(reset.contentItem.color, Theme.disabled)
            const captions = []
            for (let i = 0; i < 4; ++i) {
                mouseClick(zoomIn)
                captions.push(reset.caption)
            }
            compare(captions, ["125%", "150%", "175%", "200%"])
            compare(states(), [true, true, false])
            verify(reset.contentItem.implicitWidth <= reset.width - 2 * Theme.spacingXs, "200% fits its button")
            const width = part(grid, "zoomControls").width
            mouseClick(out)
            compare(reset.caption, "175%")
            compare(states(), [true, true, true])
            compare(part(grid, "zoomControls").width, width)
            mouseClick(reset)
            compare(reset.caption, "100%")
        }

        function test_cellTileInputs_data() {
            return [
                { tag: "single layout", mode: 1, scale: 1.5, zoom: true, fullscreen: false, border: false },
                { tag: "dual layout", mode: 2, scale: 1.0, zoom: false, fullscreen: true, border: true },
            ]
        }

        function test_cellTileInputs(data) {
            camera.activeCameras = [cam("a", "streaming", { recording: true, recordingPending: true,
                                                            recordingStatus: "warning", recordingStartedAtMs: 1234 })]
            camera.frameTicks = { cam_a: 42 }
            const slots = data.mode === 1 ? [slot("slot-1", "a")] : [slot("slot-1", "a"), slot("slot-2", "")]
            const grid = makeGrid(data.mode, slots)
            grid.changeZoom(0.5)
            const tile = part(cells(grid)[0], "slotTile")
            compare(tile.viewScale, data.scale)
            compare(tile.digitalZoomEnabled, data.zoom)
            compare(tile.fullscreenEnabled, data.fullscreen)
            verify(!tile.fullscreenView)
            compare([tile.cameraId, tile.cameraName, tile.cameraType], ["cam_a", "Live a", "wired"])
            compare([tile.recording, tile.recordingPending, tile.recordingStatus, tile.recordingStartedAtMs],
                    [true, true, "warning", 1234])
            compare(tile.tick, 42)
            camera.frameTicks = { cam_a: 43 }
            compare(tile.tick, 43)
        }

        function test_cellTileWithoutLiveRecord() {
            camera.answers.defer = ["a"]
            const grid = makeGrid(1, [slot("slot-1", "a")])
            const tile = part(cells(grid)[0], "slotTile")
            verify(tile.visible)
            compare([tile.cameraId, tile.cameraName, tile.cameraType], ["cam_a", "Name a", "wired"])
            compare([tile.recording, tile.recordingPending, tile.recordingStatus, tile.recordingStartedAtMs, tile.tick],
                    [false, false, "idle", 0, 0])
            verify(!tile.settingsEnabled)
        }

        function test_cellTileSignals_data() {
            return [
                { tag: "click", emit: (t) => t.clicked(), signalName: "tileClicked", args: ["cam_a"] },
                { tag: "zoom", emit: (t) => t.zoomRequested(), signalName: "tileZoom", args: ["cam_a"] },
                { tag: "close", emit: (t) => t.closeRequested(), signalName: "tileClose", args: ["slot-2"] },
                { tag: "record", emit: (t) => t.recordToggled(), signalName: "tileRecord", args: ["cam_a"] },
                { tag: "settings", emit: (t) => t.settingsRequested(), signalName: "tileSettings", args: ["cam_a", "slot-2"] },
                { tag: "Wi-Fi", emit: (t) => t.wifiReconnectRequested("a"), signalName: "tileWifiReconnect", args: ["a"] },
            ]
        }

        function test_cellTileSignals(data) {
            camera.activeCameras = [cam("a", "streaming")]
            const grid = makeGrid(2, [slot("slot-1", ""), slot("slot-2", "a")])
            const spy = spyOn(grid, data.signalName)
            data.emit(part(cells(grid)[1], "slotTile"))
            compare(spy.count, 1)
            compare(argsOf(spy, 0), data.args)
        }

        function test_wheelStepsReachTheGrid() {
            camera.activeCameras = [cam("a", "streaming")]
            const grid = makeGrid(1, [slot("slot-1", "a")])
            const area = part(part(cells(grid)[0], "slotTile"), "videoArea")
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            tryCompare(grid, "zoomScale", 1.25)
            compare(part(grid, "zoomResetButton").caption, "125%")
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            tryCompare(grid, "zoomScale", 1.0)
        }

        function test_settingsDimming() {
            camera.activeCameras = [cam("a", "streaming")]
            const grid = makeGrid(2, [slot("slot-1", "a"), slot("slot-2", "")], { settingsOpen: true })
            const [tileCell, emptyCell] = cells(grid)
            verify(part(grid, "gridSettingsScrim").visible)
            verify(part(grid, "gutterSettingsScrim").visible)
            verify(part(emptyCell, "cellSettingsDim").visible)
            verify(!part(tileCell, "cellSettingsDim").visible)
            verify(part(part(tileCell, "slotTile"), "settingsTileDim").visible)
            verify(part(part(grid, "swapButton"), "gutterButtonScrim").visible)
            grid.settingsOpen = false
            verify(!part(emptyCell, "cellSettingsDim").visible)
            verify(!part(grid, "gridSettingsScrim").visible)
        }
    }
}
