import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import PAVOCameraManager

// The tile on a visible stage, so pointer handlers get hover, taps, drags
// and wheel events.
Item {
    id: stage
    width: 1400
    height: 900

    Component {
        id: tileComponent
        CameraTile {
            width: 1280
            height: 800
        }
    }

    Component {
        id: spyComponent
        SignalSpy { }
    }

    // The width of a text drawn character by character, markup included.
    TextMetrics { id: chipMetrics }

    TestCase {
        id: testCase
        name: "CameraTile"
        when: windowShown

        function makeTile(properties) {
            const tile = createTemporaryObject(tileComponent, stage, properties || {})
            verify(tile)
            return tile
        }

        function cleanup() {
            qmlTest.setLanguage("ko")
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function part(tile, name) {
            const item = findChild(tile, name)
            verify(item, name)
            return item
        }

        // Test mouse events are spaced past the double-click interval on
        // purpose; touch events carry real time, so two quick taps are a
        // double tap.
        function doubleTap(item, x, y) {
            for (let i = 0; i < 2; ++i) {
                touchEvent(item).press(0, item, x, y).commit()
                touchEvent(item).release(0, item, x, y).commit()
            }
        }

        function test_videoGeometry_data() {
            return [
                { tag: "wide enough for the full height", w: 1280, h: 800, x: 25, y: 52, vw: 1230.22, vh: 692 },
                { tag: "narrow: centred vertically, half rounds up", w: 400, h: 800, x: 0, y: 286, vw: 400, vh: 225 },
                { tag: "low: centred horizontally", w: 1000, h: 400, x: 240, y: 52, vw: 519.11, vh: 292 },
                { tag: "lower than both bands", w: 300, h: 100, x: 150, y: 52, vw: 0, vh: 0 },
            ]
        }

        function test_videoGeometry(data) {
            const tile = makeTile({ width: data.w, height: data.h })
            const area = part(tile, "videoArea")
            compare(area.x, data.x)
            compare(area.y, data.y)
            fuzzyCompare(area.width, data.vw, 0.01)
            fuzzyCompare(area.height, data.vh, 0.01)
        }

        function test_effectiveStatus_data() {
            return [
                { tag: "wired connecting, link up", type: "wired", status: "connecting", online: true, expected: "online" },
                { tag: "wired connecting, link down", type: "wired", status: "connecting", online: false, expected: "error" },
                { tag: "wired streaming, link down", type: "wired", status: "streaming", online: false, expected: "streaming" },
                { tag: "wired error, link up", type: "wired", status: "error", online: true, expected: "error" },
                { tag: "wired unknown status as connecting", type: "wired", status: "idle", online: true, expected: "online" },
                { tag: "wireless streaming, association lost", type: "wireless", status: "streaming", online: false, expected: "error" },
                { tag: "wireless error, associated", type: "wireless", status: "error", online: true, expected: "online" },
            ]
        }

        function test_effectiveStatus(data) {
            const tile = makeTile({ cameraType: data.type, cameraStatus: data.status, registryOnline: data.online })
            compare(tile.effectiveStatus, data.expected)
            compare(part(tile, "onlineStatusDot").color, Theme.cameraStatusIndicatorColor(data.expected))
        }

        function test_formatElapsed_data() {
            return [
                { tag: "59 s", seconds: 59, text: "00:59" },
                { tag: "307 s", seconds: 307, text: "05:07" },
                { tag: "600 s", seconds: 600, text: "10:00" },
                { tag: "one hour", seconds: 3600, text: "1:00:00" },
                { tag: "3725 s", seconds: 3725, text: "1:02:05" },
                { tag: "100 hours", seconds: 360000, text: "100:00:00" },
                { tag: "negative", seconds: -5, text: "00:00" },
            ]
        }

        function test_formatElapsed(data) {
            const tile = makeTile()
            compare(tile.formatElapsed(data.seconds), data.text)
        }

        function test_recordingBadge_data() {
            return [
                { tag: "idle", recording: false, status: "idle", startedAgo: 0, visible: false, label: "REC 00:00", timer: false },
                { tag: "recording, start unknown", recording: true, status: "recording", startedAgo: 0, visible: true, label: "REC 00:00", timer: false },
                { tag: "start in the future", recording: true, status: "recording", startedAgo: -60000, visible: true, label: "REC 00:00", timer: true },
                { tag: "warning without recording", recording: false, status: "warning", startedAgo: 0, visible: true, label: "REC 경고", timer: false },
                { tag: "warning while recording", recording: true, status: "warning", startedAgo: 5000, visible: true, label: "REC 경고", timer: true },
            ]
        }

        function test_recordingBadge(data) {
            const tile = makeTile({
                recording: data.recording,
                recordingStatus: data.status,
                recordingStartedAtMs: data.startedAgo === 0 ? 0 : Date.now() - data.startedAgo
            })
            compare(part(tile, "recordingBadge").visible, data.visible)
            compare(part(tile, "recordingLabel").text, data.label)
            compare(part(tile, "recordingElapsedTimer").running, data.timer)
        }

        function test_recordingElapsedAdvances() {
            const tile = makeTile({ recording: true, recordingStatus: "recording",
                                    recordingStartedAtMs: Date.now() - 65000 })
            verify(/^REC 01:0[5-9]$/.test(part(tile, "recordingLabel").text), part(tile, "recordingLabel").text)
            const before = tile.recordingElapsedTick
            tryVerify(() => tile.recordingElapsedTick > before, 5000)
            tile.recording = false
            compare(tile.recordingElapsedText, "00:00")
            verify(!part(tile, "recordingElapsedTimer").running)
        }

        // Which actions a tile offers in each state. A running recording
        // stays stoppable after its camera lost the stream.
        function test_actionStates_data() {
            return [
                { tag: "streaming idle", status: "streaming", rec: false, pending: false, fsView: false, fsEnabled: true, settings: true,
                  record: true, settingsOn: true, fullscreen: true, unassign: true },
                { tag: "connecting", status: "connecting", rec: false, pending: false, fsView: false, fsEnabled: true, settings: true,
                  record: false, settingsOn: false, fullscreen: false, unassign: true },
                { tag: "pending start", status: "streaming", rec: false, pending: true, fsView: false, fsEnabled: true, settings: true,
                  record: false, settingsOn: true, fullscreen: true, unassign: false },
                { tag: "pending stop", status: "streaming", rec: true, pending: true, fsView: false, fsEnabled: true, settings: true,
                  record: false, settingsOn: true, fullscreen: true, unassign: false },
                { tag: "recording, stream lost", status: "connecting", rec: true, pending: false, fsView: false, fsEnabled: true, settings: true,
                  record: true, settingsOn: false, fullscreen: false, unassign: false },
                { tag: "recording, camera failed", status: "error", rec: true, pending: false, fsView: false, fsEnabled: true, settings: true,
                  record: true, settingsOn: false, fullscreen: false, unassign: false },
                { tag: "single layout", status: "streaming", rec: false, pending: false, fsView: false, fsEnabled: false, settings: true,
                  record: true, settingsOn: true, fullscreen: false, unassign: true },
                { tag: "zoom overlay in error", status: "error", rec: false, pending: false, fsView: true, fsEnabled: true, settings: true,
                  record: false, settingsOn: false, fullscreen: true, unassign: true },
                { tag: "settings refused by host", status: "streaming", rec: false, pending: false, fsView: false, fsEnabled: true, settings: false,
                  record: true, settingsOn: false, fullscreen: true, unassign: true },
            ]
        }

        function test_actionStates(data) {
            const tile = makeTile({ cameraId: "cam_1", cameraStatus: data.status, recording: data.rec,
                                    recordingPending: data.pending, fullscreenView: data.fsView,
                                    fullscreenEnabled: data.fsEnabled, settingsEnabled: data.settings })
            compare(tile.recordEnabled, data.record)
            compare(tile.settingsActionEnabled, data.settingsOn)
            compare(tile.fullscreenActionEnabled, data.fullscreen)
            compare(tile.unassignEnabled, data.unassign)
            compare(part(tile, "recordButton").opacity, data.record ? 1.0 : 0.45)
            compare(part(tile, "settingsButton").opacity, data.settingsOn ? 1.0 : 0.45)
            compare(part(tile, "fullscreenButton").opacity, data.fullscreen ? 1.0 : 0.45)
            compare(part(tile, "closeButton").opacity, data.unassign ? 1.0 : 0.45)
        }

        // A tap on each button emits its signal only while it is enabled; the
        // accessibility press follows the same rule.
        function test_buttonActions_data() {
            return [
                { tag: "record", button: "recordButton", signalName: "recordToggled", enabledProps: { cameraStatus: "streaming" }, disabledProps: { cameraStatus: "streaming", recordingPending: true } },
                { tag: "stop after the stream was lost", button: "recordButton", signalName: "recordToggled", enabledProps: { cameraStatus: "error", recording: true }, disabledProps: { cameraStatus: "error", recording: true, recordingPending: true } },
                { tag: "settings", button: "settingsButton", signalName: "settingsRequested", enabledProps: { cameraStatus: "streaming" }, disabledProps: { cameraStatus: "streaming", settingsEnabled: false } },
                { tag: "fullscreen", button: "fullscreenButton", signalName: "zoomRequested", enabledProps: { cameraStatus: "streaming" }, disabledProps: { cameraStatus: "streaming", fullscreenEnabled: false } },
                { tag: "unassign", button: "closeButton", signalName: "closeRequested", enabledProps: { cameraStatus: "connecting" }, disabledProps: { cameraStatus: "streaming", recording: true } },
            ]
        }

        function test_buttonActions(data) {
            const enabledProps = Object.assign({ cameraId: "cam_1" }, data.enabledProps)
            const tile = makeTile(enabledProps)
            const button = part(tile, data.button)
            const spy = spyOn(tile, data.signalName)
            mouseClick(button, button.width / 2, button.height / 2)
            tryCompare(spy, "count", 1)
            for (const key in data.disabledProps)
                tile[key] = data.disabledProps[key]
            mouseClick(button, button.width / 2, button.height / 2)
            button.Accessible.pressAction()
            wait(50)
            compare(spy.count, 1)
        }

        function test_buttonRow() {
            const tile = makeTile({ width: 400, height: 300, cameraId: "cam_1", cameraStatus: "streaming" })
            const row = part(tile, "tileFabRow")
            const band = part(tile, "bottomBand")
            compare(row.width, 136)
            const fullscreen = part(tile, "fullscreenButton").mapToItem(band, 0, 0)
            const settings = part(tile, "settingsButton").mapToItem(band, 0, 0)
            const record = part(tile, "recordButton").mapToItem(band, 0, 0)
            compare([fullscreen.x, settings.x, record.x], [256, 304, 352])
            compare(part(tile, "recordButton").mapToItem(tile, 0, 0).y, 252)
            compare(part(tile, "onlineStatusChip").availableWidth, 248)
            tile.cameraId = ""
            verify(!row.visible)
            compare(part(tile, "onlineStatusChip").availableWidth, 400 - 8)
        }

        function test_recordButtonLook() {
            const tile = makeTile({ cameraId: "cam_1", cameraStatus: "streaming" })
            const button = part(tile, "recordButton")
            const glyph = part(tile, "recordGlyph")
            compare(button.color, Theme.overlayVideo)
            compare(button.border.color, Theme.danger)
            compare(glyph.width, 14)
            compare(button.Accessible.name, "녹화 시작")
            tile.recording = true
            compare(button.color, Theme.danger)
            compare(glyph.width, 12)
            compare(glyph.radius, 2)
            compare(button.Accessible.name, "녹화 중지")
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "color", Qt.color("#C93A3F"))
            mousePress(button, button.width / 2, button.height / 2)
            tryCompare(button, "color", Theme.dangerText)
            mouseRelease(button, button.width / 2, button.height / 2)
            tile.recordingPending = true
            // Disabled: no hover colour although the pointer rests on it.
            tryCompare(button, "color", Theme.danger)
        }

        function test_fullscreenButtonTexts_data() {
            return [
                { tag: "dual slot", fsView: false, fsEnabled: true, status: "connecting", tip: "전체화면", name: "전체화면", icon: "fullscreen.svg" },
                { tag: "single slot", fsView: false, fsEnabled: false, status: "streaming", tip: "2분할에서만 전체화면을 사용할 수 있습니다", name: "전체화면", icon: "fullscreen.svg" },
                { tag: "zoom overlay", fsView: true, fsEnabled: true, status: "error", tip: "전체화면 해제", name: "전체화면 해제", icon: "fullscreen-exit.svg" },
            ]
        }

        function test_fullscreenButtonTexts(data) {
            const tile = makeTile({ cameraId: "cam_1", fullscreenView: data.fsView,
                                    fullscreenEnabled: data.fsEnabled, cameraStatus: data.status })
            const button = part(tile, "fullscreenButton")
            compare(button.ToolTip.text, data.tip)
            compare(button.Accessible.name, data.name)
            verify(String(part(tile, "fullscreenGlyph").source).endsWith(data.icon))
            // The disabled fullscreen button keeps its hover and tooltip.
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "hovered", true)
            compare(button.color, Theme.surfaceRaised)
        }

        function test_liveImageSource() {
            const tile = makeTile({ cameraId: "cam_5e0d9a7c4b13", cameraStatus: "streaming", tick: 42 })
            const image = part(tile, "videoImage")
            compare(String(image.source), "image://preview/cam_5e0d9a7c4b13?42")
            verify(!image.cache)
            tile.tick = 43
            compare(String(image.source), "image://preview/cam_5e0d9a7c4b13?43")
            tile.cameraStatus = "connecting"
            compare(String(image.source), "")
            verify(part(tile, "connectionStatusSpinner").visible)
            compare(part(tile, "connectionStatusLabel").text, "연결 중…")
            tile.cameraStatus = "streaming"
            tile.cameraId = ""
            compare(String(image.source), "")
            verify(!part(tile, "connectionStatusColumn").visible)
        }

        function test_connectionFailure_data() {
            return [
                { tag: "wireless with a registered id", type: "wireless", regId: "reg_1", cta: true },
                { tag: "wireless without an id", type: "wireless", regId: "", cta: false },
                { tag: "wired", type: "wired", regId: "reg_1", cta: false },
            ]
        }

        function test_connectionFailure(data) {
            const tile = makeTile({ cameraId: "cam_1", cameraType: data.type, cameraStatus: "error",
                                    registeredCameraId: data.regId })
            const label = part(tile, "connectionStatusLabel")
            compare(label.text, "연결 실패")
            compare(label.color, Theme.dangerText)
            verify(!part(tile, "connectionStatusSpinner").visible)
            compare(part(tile, "wirelessWifiHintLabel").visible, data.cta)
            const button = part(tile, "wirelessWifiReconnectButton")
            compare(button.visible, data.cta)
            const clicks = spyOn(tile, "clicked")
            const reconnects = spyOn(tile, "wifiReconnectRequested")
            const area = part(tile, "videoArea")
            mouseClick(area, 20, 20)
            if (data.cta) {
                mouseClick(button, button.width / 2, button.height / 2)
                tryCompare(reconnects, "count", 1)
                compare(reconnects.signalArguments[0][0], "reg_1")
                compare(clicks.count, 0)
            } else {
                tryCompare(clicks, "count", 1)
            }
        }

        function test_wheel_data() {
            return [
                { tag: "away from the user", props: {}, dy: 120, dx: 0, expected: [0.25] },
                { tag: "touchpad towards the user", props: {}, dy: -15, dx: 0, expected: [-0.25] },
                { tag: "horizontal only", props: {}, dy: 0, dx: 120, expected: [] },
                { tag: "digital zoom off", props: { digitalZoomEnabled: false }, dy: 120, dx: 0, expected: [] },
                { tag: "not streaming", props: { cameraStatus: "connecting" }, dy: 120, dx: 0, expected: [] },
            ]
        }

        function test_wheel(data) {
            const tile = makeTile(Object.assign({ cameraId: "cam_1", cameraStatus: "streaming",
                                                  digitalZoomEnabled: true }, data.props))
            const spy = spyOn(tile, "viewScaleStepRequested")
            const area = part(tile, "videoArea")
            mouseWheel(area, area.width / 2, area.height / 2, data.dx, data.dy)
            wait(50)
            compare(spy.signalArguments.map(a => a[0]), data.expected)
            compare(tile.viewScale, 1.0)
        }

        function test_panClamp() {
            const tile = makeTile({ cameraId: "cam_1", cameraStatus: "streaming", digitalZoomEnabled: true, viewScale: 2.0 })
            verify(tile.panEnabled)
            tile.panX = 10000
            tile.panY = -10000
            tile.clampPan()
            fuzzyCompare(tile.panX, 615.11, 0.01)
            fuzzyCompare(tile.panY, -346, 0.01)
            tile.viewScale = 1.5
            fuzzyCompare(tile.panX, 307.56, 0.01)
            fuzzyCompare(tile.panY, -173, 0.01)
            // The surface shrinks: the pan is clamped again.
            tile.height = 400
            fuzzyCompare(tile.panY, -73, 0.01)
            tile.viewScale = 0.5
            compare(tile.effectiveViewScale, 1.0)
            compare([tile.panX, tile.panY], [0, 0])
            tile.viewScale = 3.0
            compare(tile.effectiveViewScale, 2.0)
            tile.panX = 50
            tile.fullscreenView = true
            compare(tile.panX, 0)
        }

        function test_dragPan() {
            const tile = makeTile({ cameraId: "cam_1", cameraStatus: "streaming", digitalZoomEnabled: true, viewScale: 2.0 })
            const area = part(tile, "videoArea")
            const clicks = spyOn(tile, "clicked")
            const y = area.height / 2
            mousePress(area, 10, y)
            for (let x = 10; x <= 710; x += 50)
                mouseMove(area, x, y)
            tryVerify(() => Math.abs(tile.panX - 615.11) < 0.01)
            mouseMove(area, 660, y)
            fuzzyCompare(tile.panX, 615.11, 0.01)
            mouseMove(area, 610, y)
            compare(tile.panX, 600)
            mouseRelease(area, 610, y)
            wait(50)
            compare(clicks.count, 0)
        }

        function test_noPanAtScaleOne() {
            const tile = makeTile({ cameraId: "cam_1", cameraStatus: "streaming", digitalZoomEnabled: true })
            verify(!tile.panEnabled)
            const area = part(tile, "videoArea")
            mouseDrag(area, 100, 100, 200, 100)
            compare([tile.panX, tile.panY], [0, 0])
        }

        function test_taps_data() {
            return [
                { tag: "dual slot tile", props: { fullscreenEnabled: true }, clicks: 2, zooms: 1 },
                { tag: "single slot tile", props: { fullscreenEnabled: false }, clicks: 2, zooms: 0 },
                { tag: "zoom overlay while connecting", props: { fullscreenView: true, cameraStatus: "connecting" }, clicks: 2, zooms: 1 },
                { tag: "compact connecting", props: { compactConnecting: true, cameraStatus: "connecting" }, clicks: 0, zooms: 0 },
            ]
        }

        function test_taps(data) {
            const tile = makeTile(Object.assign({ cameraId: "cam_1", cameraStatus: "streaming" }, data.props))
            const clicks = spyOn(tile, "clicked")
            const zooms = spyOn(tile, "zoomRequested")
            const area = part(tile, "videoArea")
            doubleTap(area, 40, 40)
            if (data.clicks > 0)
                tryCompare(clicks, "count", data.clicks)
            wait(50)
            compare(clicks.count, data.clicks)
            compare(zooms.count, data.zooms)
        }

        function test_nameChip_data() {
            return [
                { tag: "empty name", name: "", truncated: false },
                { tag: "short name", name: "Cam", truncated: false },
                { tag: "longer than the cap", name: "가가가가가가가가가가가가가가", truncated: true },
                // Outside text: drawn with its markup, as plain text.
                { tag: "markup", name: "<b>A</b>", truncated: false, plain: true },
            ]
        }

        function test_nameChip(data) {
            const tile = makeTile({ cameraId: "cam_1", cameraName: data.name })
            const chip = part(tile, "onlineStatusChip")
            const label = part(tile, "onlineNameLabel")
            compare(chip.chromeWidth, 58)
            // The row lays itself out at the next polish; the layout rounds
            // the name's width up to a whole pixel.
            const expected = data.truncated ? chip.maxChipWidth : 58 + Math.ceil(label.implicitWidth)
            tryVerify(() => Math.abs(chip.width - expected) < 0.5, 5000, "chip " + chip.width + " != " + expected)
            compare(label.truncated, data.truncated)
            compare(label.text, data.name)
            compare(label.textFormat, Text.PlainText)
            if (data.plain) {
                chipMetrics.font = label.font
                chipMetrics.text = data.name
                fuzzyCompare(label.implicitWidth, chipMetrics.advanceWidth, 1, "drawn with its markup")
            }
            // A band too narrow for the button row leaves no width for the name.
            tile.width = 150
            compare(chip.availableWidth, 0)
            compare(label.Layout.maximumWidth, 0)
            tryCompare(chip, "width", 0)
        }

        function test_chipAccessibleName() {
            const tile = makeTile({ cameraType: "wireless" })
            compare(part(tile, "onlineStatusChip").Accessible.name, "무선")
            tile.cameraType = ""
            compare(part(tile, "onlineStatusChip").Accessible.name, "유선")
        }

        function test_closeButtonHiddenInZoomOverlay() {
            const tile = makeTile({ fullscreenView: true })
            verify(!part(tile, "closeButton").visible)
        }

        // Each part of the tile keeps its texts' translations.
        function test_partTextsAreTranslated_data() {
            return [
                { tag: "en", language: "en",
                  expected: ["Connection failed", "This PC is not connected to the camera Wi-Fi", "Connect to camera Wi-Fi",
                             "REC warning", "Remove from slot", "Wireless", "Start recording", "Open camera settings",
                             "Full screen is available in dual view only"] },
                { tag: "ja", language: "ja",
                  expected: ["接続失敗", "このPCはカメラのWi-Fiに接続されていません", "カメラのWi-Fiに接続", "REC 警告",
                             "スロットから削除", "無線", "録画開始", "カメラ設定を開く", "全画面は2分割表示でのみ使用できます"] }
            ]
        }

        function test_partTextsAreTranslated(data) {
            const tile = makeTile({ cameraId: "cam_1", cameraType: "wireless", cameraStatus: "error",
                                    registeredCameraId: "reg_1", recordingStatus: "warning", fullscreenEnabled: false })
            verify(qmlTest.setLanguage(data.language))
            compare([part(tile, "connectionStatusLabel").text, part(tile, "wirelessWifiHintLabel").text,
                     part(tile, "wirelessWifiReconnectButton").text, part(tile, "recordingLabel").text,
                     part(tile, "closeButton").Accessible.name, part(tile, "onlineStatusChip").Accessible.name,
                     part(tile, "recordButton").Accessible.name, part(tile, "settingsButton").Accessible.name,
                     part(tile, "fullscreenButton").ToolTip.text], data.expected)
        }

        function test_settingsDim_data() {
            return [
                { tag: "streaming stays bright", status: "streaming", z: 51 },
                { tag: "connecting is dimmed", status: "connecting", z: 0 },
                { tag: "failure is dimmed", status: "error", z: 0 },
            ]
        }

        function test_settingsDim(data) {
            const tile = makeTile({ cameraId: "cam_1", cameraStatus: data.status, settingsOpen: true })
            const dim = part(tile, "settingsTileDim")
            verify(dim.visible)
            compare(dim.z, 50)
            compare(part(tile, "videoArea").z, data.z)
            tile.settingsOpen = false
            verify(!dim.visible)
            compare(part(tile, "videoArea").z, 0)
        }
    }
}
