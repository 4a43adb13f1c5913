import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The drawer's recording tab over the real settings store: the output
// profile and video quality combos, their syncs and the replacement of a
// legacy stored profile, and the camera format and output status elements
// that are built but never shown.
Item {
    id: root
    width: 1280
    height: 800

    DrawerFixture { id: fixture }

    TestCase {
        id: testCase
        name: "RecordingTab"
        when: windowShown

        readonly property var camera: fixture.camera
        readonly property var cameraSettings: fixture.cameraSettings
        property var drawer: null
        property var profileCombo: null
        property var qualityCombo: null

        // Every element of the camera format and the output status.
        readonly property var hiddenElements: [
            "readonlyFormatSection", "readonlyFormatRow", "readonlyResolutionCombo", "readonlyFpsCombo",
            "wiredInputModeSection", "inputModeApplyLine", "inputModePerformanceLine", "inputModeErrorLine",
            "inputModeLoadingLine", "resolutionCombo", "fpsCombo", "inputModeRecordingNote",
            "recordingQualityLine", "recordingFallbackNotice", "recordingFileTitle", "recordingFileLine"
        ]

        SignalSpy {
            id: prefsSpy
            target: settingsStore
            signalName: "recordingSlotPrefsChanged"
        }

        function init() {
            // A destroyed drawer goes on the next turn; until then it would
            // still follow the services.
            fixture.destroyDrawer()
            wait(0)
            fixture.reset()
            drawer = fixture.create()
            verify(drawer)
            profileCombo = part("outputProfileCombo")
            qualityCombo = part("encodingQualityCombo")
            prefsSpy.target = settingsStore
            prefsSpy.clear()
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

        function openOnRecordingTab(cameraId, slotId) {
            drawer.tabIndex = 1
            fixture.openFor(cameraId, slotId || "slot-1")
            tryVerify(() => part("recCol").width > 0)
            settle()
        }

        // The syncs that follow the drawer's own state run once its
        // bindings have settled.
        function settle() {
            wait(0)
        }

        function shownKey(combo) {
            const row = combo.modelItemAt(combo.currentIndex)
            return row ? row.key : undefined
        }

        // As the control does for a choice: index first, then activated.
        function choose(combo, index) {
            combo.currentIndex = index
            combo.activated(index)
        }

        // ---------------------------------------------------------------- never shown

        function test_nothingOfTheInputFormatIsEverShown_data() {
            const formats = { current: { width: 1280, height: 720, fps: 30 },
                              resolutions: [{ width: 1920, height: 1080, label: "1920×1080" },
                                            { width: 1280, height: 720, label: "1280×720" }],
                              fps: { "1280x720": [{ fps: 30, label: "30 fps", pixelFormat: "YUY2" }] } }
            return [
                { tag: "wired with selectable formats", cam: fixture.wired("cam_a"), formats: formats,
                  info: { hasSelectableFormats: true } },
                { tag: "wired without formats", cam: fixture.wired("cam_a"), info: { hasSelectableFormats: true } },
                { tag: "ZQ4+ wired", cam: fixture.wired("cam_a", { cameraModel: "ZQ4+" }), formats: formats,
                  info: { hasSelectableFormats: false, resolution: "1920×1080", fps: "30" } },
                { tag: "wireless", cam: fixture.wireless("cam_a"), info: { resolution: "1920×1080", fps: "30" } },
                { tag: "recording with a fallback encoder", cam: fixture.wired("cam_a", { recording: true }),
                  formats: formats, info: { hasSelectableFormats: true, fallback: true, filePath: "/v/a.mp4",
                                            requestedPreset: "auto", preset: "lossless" } },
                { tag: "a failed mode change", cam: fixture.wired("cam_a"), formats: formats,
                  info: { hasSelectableFormats: true },
                  status: { applyState: "failed", errorCode: "SOURCE_START_FAILED", health: "error",
                            negotiatedLabel: "1280×720 @ 30fps (YUY2)" } },
                { tag: "a running mode change", cam: fixture.wired("cam_a"), formats: formats,
                  info: { hasSelectableFormats: true }, status: { applyState: "applying", health: "degraded" } },
                { tag: "no camera", cam: null }
            ]
        }

        function test_nothingOfTheInputFormatIsEverShown(data) {
            camera.activeCameras = data.cam ? [data.cam] : []
            camera.formatTable = data.formats ? { cam_a: data.formats } : {}
            camera.recordingInfos = { cam_a: data.info || {} }
            camera.outputStatuses = data.status ? { cam_a: data.status } : {}
            openOnRecordingTab(data.cam ? "cam_a" : "", "slot-1")
            for (const name of hiddenElements)
                compare(part(name).visible, false, name)
            if (!data.cam)
                return
            const recCol = part("recCol")
            const shown = Array.from(recCol.children).filter(child => child.visible)
            compare(shown[shown.length - 1].objectName, "encodingQualitySection")
            // The column ends at the quality section.
            const last = part("encodingQualitySection")
            compare(recCol.height, last.y + last.height)
        }

        // ---------------------------------------------------------------- the capture-mode combos

        function test_inputModeCombosFollowTheCurrentFormat_data() {
            const resolutions = [{ width: 1920, height: 1080, label: "1920×1080" },
                                 { width: 1280, height: 720, label: "1280×720" }]
            return [
                { tag: "720p at 30", current: { width: 1280, height: 720, fps: 30 }, resolutions: resolutions,
                  fps: [{ fps: 15, label: "15 fps" }, { fps: 30, label: "30 fps" }], resolution: 1, rate: 1 },
                { tag: "rate not offered", current: { width: 1280, height: 720, fps: 30 }, resolutions: resolutions,
                  fps: [{ fps: 15, label: "15 fps" }, { fps: 25, label: "25 fps" }], resolution: 1, rate: 0 },
                { tag: "a retained size", current: { width: 800, height: 600, fps: 20 },
                  resolutions: [{ width: 800, height: 600, label: "800×600", retained: true }].concat(resolutions),
                  fps: [{ fps: 20, label: "20 fps", retained: true }], resolution: 0, rate: 0 },
                { tag: "no current format", current: {}, resolutions: resolutions, fps: [], resolution: 0, rate: 0 }
            ]
        }

        function test_inputModeCombosFollowTheCurrentFormat(data) {
            const fpsTable = {}
            fpsTable[(data.current.width || 1920) + "x" + (data.current.height || 1080)] = data.fps
            camera.formatTable = { cam_a: { current: data.current, resolutions: data.resolutions, fps: fpsTable } }
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.recordingInfos = { cam_a: { hasSelectableFormats: true } }
            camera.selectCamera("cam_a")
            const resolutionCombo = part("resolutionCombo")
            const fpsCombo = part("fpsCombo")
            compare(resolutionCombo.currentIndex, data.resolution)
            compare(fpsCombo.currentIndex, data.rate)
            compare(drawer.formatSelectable, true)
            compare(camera.callsTo("applyFormat").length, 0)
        }

        // Re-selections on the manager's signals never ask for a mode; only
        // a choice does.
        function test_resyncsNeverApplyAFormat() {
            const resolutions = [{ width: 1920, height: 1080, label: "1920×1080" },
                                 { width: 1280, height: 720, label: "1280×720" }]
            const fps = { "1920x1080": [{ fps: 30, label: "30 fps", pixelFormat: "MJPG" }],
                          "1280x720": [{ fps: 15, label: "15 fps" }, { fps: 30, label: "30 fps", pixelFormat: "YUY2" }] }
            camera.formatTable = { cam_a: { current: { width: 1280, height: 720, fps: 30 }, resolutions: resolutions,
                                            fps: fps } }
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.recordingInfos = { cam_a: { hasSelectableFormats: true } }
            openOnRecordingTab("cam_a")
            const resolutionCombo = part("resolutionCombo")
            const fpsCombo = part("fpsCombo")

            camera.formatTable = { cam_a: { current: { width: 1920, height: 1080, fps: 30 }, resolutions: resolutions,
                                            fps: fps } }
            camera.formatsChanged()
            compare(resolutionCombo.currentIndex, 0)
            camera.formatTable = { cam_a: { current: { width: 1280, height: 720, fps: 15 }, resolutions: resolutions,
                                            fps: fps } }
            camera.activeCameras = [fixture.wired("cam_a", { status: "streaming" })]
            compare(resolutionCombo.currentIndex, 1)
            compare(fpsCombo.currentIndex, 0)
            camera.selectedChanged()
            drawer.formatsRev += 1
            compare(camera.callsTo("applyFormat").length, 0)

            // A choice applies, with the rate kept where the new size has it.
            choose(fpsCombo, 1)
            compare(JSON.stringify(camera.callsTo("applyFormat")[0].args),
                    JSON.stringify(["cam_a", 1280, 720, 30, "YUY2"]))
            choose(resolutionCombo, 0)
            compare(JSON.stringify(camera.callsTo("applyFormat")[1].args),
                    JSON.stringify(["cam_a", 1920, 1080, 30, "MJPG"]))
        }

        function test_readonlyFormatLabels_data() {
            return [
                { tag: "wireless", cam: fixture.wireless("cam_a"), info: { resolution: "1920×1080", fps: "30" },
                  labels: ["1920×1080", "30 fps"] },
                { tag: "nothing known", cam: fixture.wired("cam_a"), info: {}, labels: ["—", "—"] },
                { tag: "empty texts", cam: fixture.wired("cam_a"), info: { resolution: "", fps: "" },
                  labels: ["—", "—"] }
            ]
        }

        function test_readonlyFormatLabels(data) {
            camera.activeCameras = [data.cam]
            camera.recordingInfos = { cam_a: data.info }
            camera.selectCamera("cam_a")
            compare(drawer.formatReadOnly, true)
            const resolution = part("readonlyResolutionCombo")
            const fps = part("readonlyFpsCombo")
            compare([resolution.displayText, fps.displayText], data.labels)
            verify(!resolution.enabled && !fps.enabled)
            compare(part("resolutionCombo").enabled, false, "no rows for a wireless camera")
        }

        function test_outputStatusLines_data() {
            return [
                { tag: "auto resolved", info: { requestedPreset: "auto", preset: "lossless" },
                  quality: "요청: 표준 → 적용: 고품질 (고용량)" },
                { tag: "auto applied as auto", info: { requestedPreset: "auto", preset: "auto" },
                  quality: "적용 품질: 표준" },
                { tag: "nothing applied", info: { requestedPreset: "lossless" }, quality: "적용 품질: —" },
                { tag: "economy", info: { preset: "high_performance" }, quality: "적용 품질: 절약" },
                { tag: "unknown id", info: { preset: "turbo" }, quality: "적용 품질: turbo" }
            ]
        }

        function test_outputStatusLines(data) {
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.recordingInfos = { cam_a: data.info }
            camera.outputStatuses = { cam_a: { applyState: "failed", errorCode: "SOURCE_START_FAILED" } }
            camera.selectCamera("cam_a")
            compare(part("recordingQualityLine").text, data.quality)
            compare(part("inputModeErrorLine").text, "오류: SOURCE_START_FAILED")
            compare(part("inputModeApplyLine").text, "적용에 실패하여 이전 정상 모드로 복구했습니다.")
            compare(part("recordingFileLine").text, "(녹화 중이 아님)")
        }

        function test_fileNameOnly_data() {
            return [
                { tag: "slashes", path: "/home/user/Videos/cam/a.mp4", name: "a.mp4" },
                { tag: "backslashes", path: "D:\\rec\\b.mp4", name: "b.mp4" },
                { tag: "bare", path: "c.mp4", name: "c.mp4" },
                { tag: "empty", path: "", name: "" },
                { tag: "missing", path: undefined, name: "" }
            ]
        }

        function test_fileNameOnly(data) {
            compare(drawer.fileNameOnly(data.path), data.name)
        }

        // ---------------------------------------------------------------- output profile

        // A legacy stored profile gives way to the one that fits the camera,
        // stored at the camera's level, once its size and rate are known.
        function test_legacyProfileIsReplaced_data() {
            return [
                { tag: "wired camera, known format", cam: fixture.wired("cam_a"), camera: "original",
                  format: { width: 1280, height: 720, fps: 30 }, shown: "720p30", stored: "720p30" },
                { tag: "wired camera, unknown format", cam: fixture.wired("cam_a"), camera: "original",
                  shown: "1080p30", stored: "original", later: { width: 1280, height: 720, fps: 30 },
                  storedLater: "720p30" },
                { tag: "wireless camera", cam: fixture.wireless("cam_a"), camera: "original",
                  shown: "1080p30", stored: "1080p30" },
                { tag: "slot holds the legacy value", cam: fixture.wired("cam_a"), slot: "original",
                  format: { width: 640, height: 360, fps: 30 }, shown: "360p30", stored: "360p30",
                  slotAfter: "original" }
            ]
        }

        function test_legacyProfileIsReplaced(data) {
            if (data.camera)
                settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", data.camera)
            if (data.slot)
                settingsStore.setRecordingOutputProfileForSlot(1, data.slot)
            camera.activeCameras = [data.cam]
            camera.recordingInfos = { cam_a: { slotIndex: 1 } }
            if (data.format)
                camera.formatTable = { cam_a: { current: data.format } }
            // Selecting the camera anywhere makes it the drawer's camera,
            // open or not.
            camera.selectCamera("cam_a")
            settle()
            compare(shownKey(profileCombo), data.shown)
            compare(settingsStore.recordingOutputProfileForCamera("reg_cam_a"), data.stored)
            if (data.slotAfter)
                compare(settingsStore.recordingOutputProfileForSlot(1), data.slotAfter)
            verify(!profileCombo.syncing)
            if (data.later) {
                camera.formatTable = { cam_a: { current: data.later } }
                camera.formatsChanged()
                settle()
                compare(settingsStore.recordingOutputProfileForCamera("reg_cam_a"), data.storedLater)
                compare(shownKey(profileCombo), data.storedLater)
            }
        }

        function test_profileAndQualityShowTheirLevel_data() {
            return [
                { tag: "registered camera with its own values", cam: fixture.wired("cam_a"),
                  own: ["540p30", "high_performance"], slot2: ["480p30", "lossless"], slotIndex: 2,
                  shown: ["540p30", "high_performance"] },
                // Its slot's profile, but not its slot's quality.
                { tag: "registered camera without values", cam: fixture.wired("cam_a"),
                  slot2: ["480p30", "lossless"], slotIndex: 2, shown: ["480p30", "standard"] },
                { tag: "unregistered camera in slot 2", cam: fixture.wired("cam_a", { registeredCameraId: "" }),
                  slot2: ["240p30", "lossless"], slotIndex: 2, shown: ["240p30", "lossless"] }
            ]
        }

        function test_profileAndQualityShowTheirLevel(data) {
            if (data.own) {
                settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", data.own[0])
                settingsStore.setRecordingEncodingQualityForCamera("reg_cam_a", data.own[1])
            }
            settingsStore.setRecordingOutputProfileForSlot(2, data.slot2[0])
            settingsStore.setRecordingEncodingQualityForSlot(2, data.slot2[1])
            camera.activeCameras = [data.cam]
            camera.recordingInfos = { cam_a: { slotIndex: data.slotIndex } }
            camera.formatTable = { cam_a: { current: { width: 1920, height: 1080, fps: 30 } } }
            openOnRecordingTab("cam_a", "slot-2")
            compare([shownKey(profileCombo), shownKey(qualityCombo)], data.shown)
            compare(qualityCombo.displayText, { standard: "표준", lossless: "고품질 (고용량)",
                                                high_performance: "절약" }[data.shown[1]])
        }

        function test_choosingStoresAtTheCamerasLevel() {
            settingsStore.setRecordingOutputProfileForSlot(1, "720p30")
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.recordingInfos = { cam_a: { slotIndex: 1 } }
            camera.formatTable = { cam_a: { current: { width: 1280, height: 720, fps: 30 } } }
            openOnRecordingTab("cam_a")
            compare(shownKey(profileCombo), "720p30", "the slot's profile")
            prefsSpy.clear()

            // The row already shown came from the slot: stored as the camera's own.
            choose(profileCombo, 2)
            compare(settingsStore.hasRecordingOutputProfileForCamera("reg_cam_a"), true)
            compare(settingsStore.recordingOutputProfileForCamera("reg_cam_a"), "720p30")
            compare(prefsSpy.count, 1)
            const saved = JSON.stringify(drawerTest.savedMirror())
            // Now stored at that level: the same row changes and saves nothing.
            choose(profileCombo, 2)
            compare(prefsSpy.count, 1)
            compare(JSON.stringify(drawerTest.savedMirror()), saved)

            // For a camera without a quality of its own, "standard" is stored.
            compare(settingsStore.hasRecordingEncodingQualityForCamera("reg_cam_a"), false)
            choose(qualityCombo, 0)
            compare(settingsStore.hasRecordingEncodingQualityForCamera("reg_cam_a"), true)
            compare(settingsStore.recordingEncodingQualityForCamera("reg_cam_a"), "standard")
            compare(settingsStore.recordingOutputProfileForSlot(1), "720p30", "the slot is left alone")
        }

        // Through the list as the operator opens it, with the combo's own rows.
        function test_choosingARowWithThePointer() {
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.formatTable = { cam_a: { current: { width: 1920, height: 1080, fps: 30 } } }
            openOnRecordingTab("cam_a")
            mouseClick(profileCombo)
            tryCompare(profileCombo.popup, "opened", true)
            let row = null
            tryVerify(() => (row = findChild(profileCombo.popup.contentItem, "outputProfileRow_5")) !== null)
            verify(row.enabled)
            mouseMove(row)
            tryCompare(row, "highlighted", true)
            compare(row.background.color, Theme.primary)
            mouseClick(row)
            tryCompare(profileCombo.popup, "visible", false)
            compare(settingsStore.recordingOutputProfileForCamera("reg_cam_a"), "480p30")
            compare(profileCombo.displayText, "480p 30fps")
        }

        function test_wirelessWithoutReencoding() {
            camera.reencodeAvailable = false
            camera.activeCameras = [fixture.wireless("cam_a")]
            camera.recordingInfos = { cam_a: { recordingReencodeAvailable: false } }
            settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", "720p30")
            openOnRecordingTab("cam_a")
            compare(shownKey(profileCombo), "720p30")
            verify(profileCombo.enabled, "the control opens; its rows are unavailable")
            compare(drawer.outputProfileDisabledTooltip, "무선 재인코딩에 필요한 디코더/인코더가 없습니다.")
            verify(part("outputProfileHover").enabled)
            compare(qualityCombo.enabled, false)
            verify(part("encodingQualityHover").enabled)
            compare(drawer.encodingQualityDisabledTooltip, "무선 재인코딩에 필요한 디코더/인코더가 없습니다.")

            mouseClick(profileCombo)
            tryCompare(profileCombo.popup, "opened", true)
            let row = null
            // A row the list shows: it opens scrolled to the current one.
            tryVerify(() => (row = findChild(profileCombo.popup.contentItem, "outputProfileRow_3")) !== null)
            verify(!row.enabled)
            compare(row.contentItem.textColor, Theme.disabled)
            compare(row.opacity, 1.0, "not made translucent")
            mouseClick(row)
            wait(50)
            verify(profileCombo.popup.visible, "a disabled row takes no click")
            keyClick(Qt.Key_Escape)
            tryCompare(profileCombo.popup, "visible", false)

            // A keyboard step onto another row is undone and stores nothing.
            prefsSpy.clear()
            profileCombo.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(shownKey(profileCombo), "720p30")
            compare(settingsStore.recordingOutputProfileForCamera("reg_cam_a"), "720p30")
            compare(prefsSpy.count, 0)
        }

        function test_streamCopyLeavesNoQuality() {
            camera.activeCameras = [fixture.wireless("cam_a")]
            openOnRecordingTab("cam_a")
            // Stored by hand: the drawer itself never writes the legacy value.
            settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", "original")
            compare(drawer.usesStreamCopyRecording, false, "replaced at once by the camera's profile")
            compare(settingsStore.recordingOutputProfileForCamera("reg_cam_a"), "1080p30")
            verify(qualityCombo.enabled)
            compare(drawer.encodingQualityDisabledTooltip, "")
        }

        function test_recordingLocksBothCombos_data() {
            return [
                { tag: "recording", fields: { recording: true } },
                { tag: "start or stop pending", fields: { recordingPending: true } }
            ]
        }

        function test_recordingLocksBothCombos(data) {
            settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", "540p30")
            camera.activeCameras = [fixture.wired("cam_a", data.fields)]
            openOnRecordingTab("cam_a")
            compare(profileCombo.enabled, false)
            compare(qualityCombo.enabled, false)
            camera.activeCameras = [fixture.wired("cam_a")]
            verify(profileCombo.enabled)
            verify(qualityCombo.enabled)
            compare(shownKey(profileCombo), "540p30")
        }

        function test_queueDropNote_data() {
            return [
                { tag: "missing", info: {}, shown: false },
                { tag: "none", info: { recordingQueueDrops: 0 }, shown: false },
                { tag: "twelve", info: { recordingQueueDrops: 12 }, shown: true }
            ]
        }

        function test_queueDropNote(data) {
            camera.activeCameras = [fixture.wired("cam_a")]
            camera.recordingInfos = { cam_a: data.info }
            openOnRecordingTab("cam_a")
            const note = part("queueDropNote")
            compare(note.visible, data.shown)
            if (data.shown) {
                compare(note.text, "녹화 큐 드롭: 12 — 영상 품질을 표준/절약으로 선택하세요.")
                compare(note.color, Theme.warningText)
            }
        }

        // Created with the drawer, before any camera: the stored values of
        // the selected slot; then each store change re-selects.
        function test_combosFollowTheStore() {
            settingsStore.recordingOutputProfile = "540p30"
            settingsStore.recordingQualityPreset = "high_performance"
            fixture.destroyDrawer()
            wait(0)
            drawer = fixture.create()
            profileCombo = part("outputProfileCombo")
            qualityCombo = part("encodingQualityCombo")
            compare([shownKey(profileCombo), shownKey(qualityCombo)], ["540p30", "high_performance"])

            camera.activeCameras = [fixture.wired("cam_a")]
            openOnRecordingTab("cam_a")
            settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", "240p30")
            compare(shownKey(profileCombo), "240p30")
            settingsStore.setRecordingEncodingQualityForCamera("reg_cam_a", "lossless")
            compare(shownKey(qualityCombo), "lossless")
            compare(qualityCombo.displayText, "고품질 (고용량)")
        }

        function test_selectedSlotChangeResyncs() {
            settingsStore.setRecordingOutputProfileForSlot(2, "480p30")
            settingsStore.setRecordingEncodingQualityForSlot(2, "lossless")
            compare([shownKey(profileCombo), shownKey(qualityCombo)], ["1080p30", "standard"])
            settingsStore.selectedSlotId = "slot-2"
            compare([shownKey(profileCombo), shownKey(qualityCombo)], ["480p30", "lossless"])
        }

        function test_languageChangeKeepsTheStoredValues() {
            settingsStore.setRecordingOutputProfileForCamera("reg_cam_a", "360p30")
            settingsStore.setRecordingEncodingQualityForCamera("reg_cam_a", "lossless")
            camera.activeCameras = [fixture.wired("cam_a")]
            openOnRecordingTab("cam_a")
            verify(drawerTest.setLanguage("en"))
            compare([shownKey(profileCombo), shownKey(qualityCombo)], ["360p30", "lossless"])
            compare(qualityCombo.displayText, "High quality (large size)")
            compare(profileCombo.displayText, "360p 30fps")
            verify(drawerTest.setLanguage("ja"))
            compare(qualityCombo.displayText, "高画質 (大容量)")
        }

        function texts(item, found) {
            if (item.text !== undefined && typeof item.text === "string")
                found.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                texts(item.children[i], found)
            return found
        }

        // Every section keeps its texts' translations, also those never shown.
        function test_sectionTextsAreTranslated_data() {
            return [
                { tag: "en", language: "en", expected: ["Recording output profile", "Video quality",
                                                        "Camera resolution / FPS",
                                                        "Cannot change camera input mode while recording."] },
                { tag: "ja", language: "ja", expected: ["録画出力プロファイル", "映像品質", "カメラ解像度 / FPS",
                                                        "録画中はカメラの入力モードを変更できません。"] }
            ]
        }

        function test_sectionTextsAreTranslated(data) {
            camera.activeCameras = [fixture.wired("cam_a")]
            openOnRecordingTab("cam_a")
            verify(drawerTest.setLanguage(data.language))
            const shown = texts(part("recCol"), [])
            for (const text of data.expected)
                verify(shown.indexOf(text) >= 0, text)
        }

        function test_theWheelScrollsAndADragDoesNot() {
            camera.activeCameras = [fixture.wired("cam_a")]
            root.height = 320
            openOnRecordingTab("cam_a")
            const page = part("recordingSettingsTab")
            tryVerify(() => page.contentHeight > page.height)
            mouseDrag(page, page.width / 2, page.height - 10, 0, -120)
            compare(page.contentY, 0)
            mouseWheel(page, page.width / 2, page.height / 2, 0, -120)
            verify(page.contentY > 0)
            mouseWheel(page, page.width / 2, page.height / 2, 0, -12000)
            compare(page.contentY, page.contentHeight - page.height, "stops at its end")
            root.height = 800
        }
    }
}
