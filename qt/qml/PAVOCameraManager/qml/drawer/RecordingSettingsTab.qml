import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The settings drawer's recording tab: the output profile and the video
// quality of the drawer's camera, stored at the most specific level it has
// (Drawer.setDrawerRecording*). The combos do not bind their selection to
// the stored values; each re-selects them in its sync function on the
// events that may change them, and the profile sync replaces a legacy
// stored profile by the one that fits the camera.
//
// Below them, built but never shown, the camera's capture format (locked,
// or chosen for a wired camera) and the output status of its recording:
// the output profile alone decides what is recorded, so the operator is
// not offered the capture mode. Their bindings run all the same, and the
// capture-mode combos keep following the camera's current format.
SettingsTabPage {
    id: recordingTab
    objectName: "recordingSettingsTab"

    readonly property alias resolutionCombo: resolutionCombo
    readonly property alias fpsCombo: fpsCombo

    contentHeight: recCol.implicitHeight

    Column {
        id: recCol
        objectName: "recCol"
        width: drawer.contentColumnWidth
        spacing: Theme.spacingMd

        // ---------------------------------------------------------------- output profile

        Column {
            objectName: "outputProfileSection"
            width: parent.width
            spacing: Theme.settingsSectionTitleToDesc

            DrawerSectionTitle {
                width: parent.width
                text: qsTr("녹화 출력 프로파일")
            }

            DrawerSectionDivider { }

            DrawerSectionNote {
                text: qsTr("녹화 MP4의 최종 해상도·FPS입니다.")
            }

            Item {
                objectName: "outputProfileHolder"
                width: parent.width
                height: outputProfileCombo.implicitHeight + Theme.settingsSectionDescToControl

                ToolTip.visible: outputProfileHover.hovered
                ToolTip.text: drawer.outputProfileDisabledTooltip
                ToolTip.delay: 500

                HoverHandler {
                    id: outputProfileHover
                    objectName: "outputProfileHover"
                    enabled: drawer.isWireless && !camera.recordingReencodeAvailable()
                        && drawer.drawerRecordingOutputProfile !== "original"
                }

                SettingsComboBox {
                    id: outputProfileCombo
                    objectName: "outputProfileCombo"

                    property bool syncing: false

                    // Every row follows one rule: a wireless camera is
                    // re-encoded to any profile, which needs a decoder and
                    // an encoder.
                    function profileEnabled(key) {
                        return !drawer.isWireless || camera.recordingReencodeAvailable()
                    }

                    function profileInModel(key) {
                        return drawer.outputProfileModel.some(row => row.key === key)
                    }

                    function indexOfKey(key) {
                        return drawer.outputProfileModel.findIndex(row => row.key === key)
                    }

                    // A write here makes the store signal at once, which runs
                    // this again inside: that run finds a listed key and
                    // writes nothing.
                    function syncProfile() {
                        syncing = true
                        let current = drawer.drawerRecordingOutputProfile
                        const legacy = current === "auto" || current === "original" || current === "source"
                            || current === "native"
                        if (legacy || !profileInModel(current)) {
                            const preferred = drawer.preferredOutputProfileKey()
                            if (preferred !== "") {
                                current = preferred
                                if (drawer.drawerRecordingOutputProfile !== preferred)
                                    drawer.setDrawerRecordingOutputProfile(preferred)
                            }
                        }
                        currentIndex = 0
                        const index = indexOfKey(current)
                        if (index >= 0)
                            currentIndex = index
                        syncing = false
                    }

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    textRole: "label"
                    model: drawer.outputProfileModel
                    enabled: drawer.panelControlsEnabled && !drawer.cameraRecording && !drawer.recordingPending

                    // A row of an unavailable profile, reached with the
                    // keyboard, writes nothing and the stored one returns.
                    onActivated: (index) => {
                        const row = modelItemAt(index)
                        if (!syncing && row && profileEnabled(row.key))
                            drawer.setDrawerRecordingOutputProfile(row.key)
                        else
                            syncProfile()
                    }

                    Component.onCompleted: syncProfile()

                    delegate: ItemDelegate {
                        id: outputProfileDelegate
                        objectName: "outputProfileRow_" + index

                        required property var model
                        required property int index

                        readonly property var item: {
                            outputProfileDelegate.model  // re-read when the row's data changes
                            return outputProfileCombo.modelItemAt(index)
                        }
                        readonly property string key: item ? String(item.key) : ""
                        readonly property string resolvedPlain: String(Theme.comboItemPlainText(item,
                                                                       outputProfileCombo.textAt(index)))
                        readonly property var textSplit: Theme.splitPrefixBefore(resolvedPlain,
                            item && item.emphasizePrefixBefore ? String(item.emphasizePrefixBefore) : "")
                        readonly property bool rowHighlighted: outputProfileCombo.highlightedIndex === index
                        readonly property color labelColor: !enabled ? Theme.disabled
                            : rowHighlighted ? Theme.textOnPrimary : Theme.textPrimary

                        width: ListView.view ? ListView.view.width : outputProfileCombo.width
                        height: outputProfileCombo.rowHeight
                        padding: 0
                        enabled: outputProfileCombo.profileEnabled(key)
                        hoverEnabled: true
                        highlighted: rowHighlighted

                        Accessible.role: Accessible.StaticText
                        Accessible.name: resolvedPlain

                        onClicked: {
                            if (!outputProfileDelegate.enabled)
                                return
                            outputProfileCombo.commitActivatedSelection(outputProfileDelegate.index,
                                                                        outputProfileDelegate.item)
                        }

                        HoverHandler {
                            cursorShape: outputProfileDelegate.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }

                        background: Rectangle {
                            radius: Theme.radiusSm
                            color: outputProfileDelegate.rowHighlighted ? Theme.primary
                                 : outputProfileDelegate.hovered ? Theme.controlHover
                                 : "transparent"
                        }

                        contentItem: ComboItemLabel {
                            partName: "outputProfileRow"
                            plainText: outputProfileDelegate.resolvedPlain
                            split: outputProfileDelegate.textSplit
                            prefixBold: outputProfileDelegate.textSplit.emphasize
                            textColor: outputProfileDelegate.labelColor
                            suffixColor: outputProfileDelegate.labelColor
                            fontFamily: outputProfileCombo.font.family
                        }
                    }

                    Connections {
                        target: settingsStore
                        ignoreUnknownSignals: true
                        function onRecordingOutputProfileChanged() { outputProfileCombo.syncProfile() }
                        function onRecordingSlotPrefsChanged() { outputProfileCombo.syncProfile() }
                        function onSelectionChanged() { outputProfileCombo.syncProfile() }
                    }

                    // These change inside the drawer's binding updates: the
                    // sync, which may write the store, waits for them to end.
                    Connections {
                        target: drawer
                        function onSelectedCameraIdChanged() { Qt.callLater(outputProfileCombo.syncProfile) }
                        function onRecordingPrefsSlotIndexChanged() { Qt.callLater(outputProfileCombo.syncProfile) }
                        function onFormatsRevChanged() { Qt.callLater(outputProfileCombo.syncProfile) }
                    }
                }
            }

            DrawerSectionNote {
                text: qsTr("녹화 중에는 변경되지 않으며 다음 녹화부터 적용됩니다.")
            }
        }

        // ---------------------------------------------------------------- video quality

        Column {
            objectName: "encodingQualitySection"
            width: parent.width
            spacing: Theme.settingsSectionTitleToDesc

            DrawerSectionTitle {
                width: parent.width
                text: qsTr("영상 품질")
            }

            DrawerSectionDivider { }

            DrawerSectionNote {
                text: qsTr("영상 압축 품질을 선택합니다.")
            }

            Item {
                objectName: "encodingQualityHolder"
                width: parent.width
                height: encodingQualityCombo.implicitHeight + Theme.settingsSectionDescToControl

                ToolTip.visible: encodingQualityHover.hovered && !drawer.encodingQualitySelectable
                ToolTip.text: drawer.encodingQualityDisabledTooltip
                ToolTip.delay: 500

                HoverHandler {
                    id: encodingQualityHover
                    objectName: "encodingQualityHover"
                    enabled: !drawer.encodingQualitySelectable && drawer.panelControlsEnabled
                }

                SettingsComboBox {
                    id: encodingQualityCombo
                    objectName: "encodingQualityCombo"

                    property bool syncing: false

                    function syncPreset() {
                        syncing = true
                        let current = drawer.drawerRecordingQualityPreset
                        if (current === "auto" || current === "")
                            current = "standard"
                        currentIndex = 0
                        const index = drawer.encodingQualityModel.findIndex(row => row.key === current)
                        if (index >= 0)
                            currentIndex = index
                        syncing = false
                    }

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    textRole: "label"
                    model: drawer.encodingQualityModel
                    enabled: drawer.panelControlsEnabled && !drawer.cameraRecording && !drawer.recordingPending
                        && drawer.encodingQualitySelectable

                    onActivated: (index) => {
                        const row = modelItemAt(index)
                        if (!syncing && row)
                            drawer.setDrawerRecordingQualityPreset(row.key)
                    }
                    onModelChanged: syncPreset()

                    Component.onCompleted: syncPreset()

                    Connections {
                        target: settingsStore
                        ignoreUnknownSignals: true
                        function onRecordingQualityPresetChanged() { encodingQualityCombo.syncPreset() }
                        function onRecordingSlotPrefsChanged() { encodingQualityCombo.syncPreset() }
                        function onSelectionChanged() { encodingQualityCombo.syncPreset() }
                    }

                    Connections {
                        target: drawer
                        function onSelectedCameraIdChanged() { Qt.callLater(encodingQualityCombo.syncPreset) }
                        function onRecordingPrefsSlotIndexChanged() { Qt.callLater(encodingQualityCombo.syncPreset) }
                    }
                }
            }

            DrawerSectionNote {
                objectName: "queueDropNote"
                readonly property int drops: Number(drawer.recInfo.recordingQueueDrops) || 0
                visible: drops > 0
                color: Theme.warningText
                text: qsTr("녹화 큐 드롭: %1 — 영상 품질을 표준/절약으로 선택하세요.").arg(drops)
            }
        }

        // ---------------------------------------------------------------- camera format (never shown)

        Column {
            objectName: "readonlyFormatSection"
            width: parent.width
            spacing: Theme.spacingSm
            visible: false && drawer.formatReadOnly

            DrawerSectionTitle {
                text: qsTr("카메라 해상도 / FPS")
            }

            DrawerSectionDivider { }

            Item {
                objectName: "readonlyFormatHolder"
                width: parent.width
                height: readonlyFormatRow.implicitHeight

                ToolTip.visible: formatReadonlyHover.hovered
                ToolTip.text: drawer.formatReadOnlyTooltip
                ToolTip.delay: 500

                Row {
                    id: readonlyFormatRow
                    objectName: "readonlyFormatRow"
                    anchors.fill: parent
                    spacing: Theme.spacingSm

                    Item {
                        width: (readonlyFormatRow.width - readonlyFormatRow.spacing) / 2
                        height: readonlyResolutionCombo.implicitHeight

                        SettingsComboBox {
                            id: readonlyResolutionCombo
                            objectName: "readonlyResolutionCombo"
                            anchors.fill: parent
                            enabled: false
                            textRole: "label"
                            currentIndex: 0
                            model: {
                                const resolution = drawer.recInfo.resolution
                                const label = (typeof resolution === "string" && resolution !== "") ? resolution : "—"
                                return [{ label: label }]
                            }
                        }
                    }

                    Item {
                        width: (readonlyFormatRow.width - readonlyFormatRow.spacing) / 2
                        height: readonlyFpsCombo.implicitHeight

                        SettingsComboBox {
                            id: readonlyFpsCombo
                            objectName: "readonlyFpsCombo"
                            anchors.fill: parent
                            enabled: false
                            textRole: "label"
                            currentIndex: 0
                            model: [{ label: drawer.recInfo.fps ? String(drawer.recInfo.fps) + " fps" : "—" }]
                        }
                    }
                }

                HoverHandler {
                    id: formatReadonlyHover
                    objectName: "formatReadonlyHover"
                    enabled: drawer.formatReadOnly
                }
            }
        }

        Column {
            objectName: "wiredInputModeSection"
            width: parent.width
            spacing: Theme.spacingSm
            visible: false && drawer.formatSelectable

            DrawerSectionTitle {
                text: qsTr("카메라 해상도 / FPS")
            }

            DrawerSectionDivider { }

            Label {
                objectName: "inputModeApplyLine"
                readonly property string applyState: String(drawer.outputStatus.applyState || "")
                width: parent.width
                visible: applyState === "applying" || applyState === "failed"
                text: applyState === "applying" ? qsTr("선택한 모드를 카메라에 적용하고 검증하는 중입니다…")
                                                : qsTr("적용에 실패하여 이전 정상 모드로 복구했습니다.")
                color: applyState === "failed" ? Theme.dangerText : Theme.textSecondary
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WordWrap
            }

            Label {
                objectName: "inputModePerformanceLine"
                width: parent.width
                visible: drawer.outputStatus.health === "degraded" || drawer.outputStatus.health === "error"
                text: qsTr("성능 저하가 지속되고 있습니다. 영상 품질을 표준/절약으로 선택하세요.")
                color: Theme.warningText
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WordWrap
            }

            Label {
                objectName: "inputModeErrorLine"
                readonly property string code: String(drawer.outputStatus.errorCode || "")
                width: parent.width
                visible: code !== ""
                text: qsTr("오류: %1").arg(code)
                textFormat: Text.PlainText
                color: Theme.dangerText
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WrapAnywhere
            }

            Label {
                objectName: "inputModeLoadingLine"
                readonly property string negotiated: String(drawer.outputStatus.negotiatedLabel || "")
                width: parent.width
                visible: drawer.isWired && drawer.resolutionOptions.length === 0
                text: negotiated !== "" ? qsTr("지원 모드를 불러오는 중이거나 장치가 오프라인입니다. 협상: %1").arg(negotiated)
                                        : qsTr("지원 모드를 불러오는 중이거나 장치가 오프라인입니다.")
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WordWrap
            }

            CompactComboBox {
                id: resolutionCombo
                objectName: "resolutionCombo"

                property bool syncing: false
                readonly property var currentResolution: {
                    const rows = drawer.resolutionOptions
                    return currentIndex >= 0 && currentIndex < rows.length ? rows[currentIndex] : null
                }

                function syncIndex() {
                    syncing = true
                    const format = camera.currentFormat(drawer.selectedCameraId)
                    let index = 0
                    if (format && format.width) {
                        const found = drawer.resolutionOptions.findIndex(
                            row => row.width === format.width && row.height === format.height)
                        if (found >= 0)
                            index = found
                    }
                    currentIndex = index
                    syncing = false
                    fpsCombo.syncIndex()
                }

                width: parent.width
                textRole: "label"
                model: drawer.resolutionOptions
                enabled: drawer.panelControlsEnabled && !drawer.cameraRecording && drawer.resolutionOptions.length > 0
                hoverEnabled: enabled

                onActivated: {
                    if (syncing)
                        return
                    fpsCombo.syncIndex()
                    fpsCombo.applyCurrentSelection()
                }
                onModelChanged: syncIndex()
                Component.onCompleted: syncIndex()

                Connections {
                    target: camera
                    ignoreUnknownSignals: true
                    function onFormatsChanged() { resolutionCombo.syncIndex() }
                    function onActiveCamerasChanged() { resolutionCombo.syncIndex() }
                    function onSelectedChanged() { resolutionCombo.syncIndex() }
                }
            }

            CompactComboBox {
                id: fpsCombo
                objectName: "fpsCombo"

                property bool syncing: false

                function syncIndex() {
                    syncing = true
                    const format = camera.currentFormat(drawer.selectedCameraId)
                    let index = 0
                    if (format && format.fps) {
                        const found = drawer.fpsOptions.findIndex(row => row.fps === format.fps)
                        if (found >= 0)
                            index = found
                    }
                    currentIndex = index
                    syncing = false
                }

                function applyCurrentSelection() {
                    const resolution = resolutionCombo.currentResolution
                    if (syncing || !resolution)
                        return
                    const row = modelItemAt(currentIndex)
                    if (!row)
                        return
                    camera.applyFormat(drawer.selectedCameraId, resolution.width, resolution.height, row.fps,
                                       row.pixelFormat ? String(row.pixelFormat) : "")
                }

                width: parent.width
                textRole: "label"
                model: drawer.fpsOptions
                enabled: drawer.panelControlsEnabled && !drawer.cameraRecording && drawer.fpsOptions.length > 0
                hoverEnabled: enabled

                onActivated: {
                    if (!syncing)
                        applyCurrentSelection()
                }
                onModelChanged: syncIndex()
                Component.onCompleted: syncIndex()

                Connections {
                    target: camera
                    ignoreUnknownSignals: true
                    function onFormatsChanged() { fpsCombo.syncIndex() }
                    function onActiveCamerasChanged() { fpsCombo.syncIndex() }
                    function onSelectedChanged() { fpsCombo.syncIndex() }
                }
            }

            Label {
                objectName: "inputModeRecordingNote"
                width: parent.width
                visible: drawer.cameraRecording
                text: qsTr("녹화 중에는 카메라 입력 모드를 변경할 수 없습니다.")
                color: Theme.warningText
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WordWrap
            }
        }

        // ---------------------------------------------------------------- output status (never shown)

        Label {
            id: qualityLine
            objectName: "recordingQualityLine"

            readonly property string requested: (typeof drawer.recInfo.requestedPreset === "string"
                                                 && drawer.recInfo.requestedPreset !== "")
                ? drawer.recInfo.requestedPreset : drawer.drawerRecordingQualityPreset
            readonly property string applied: (typeof drawer.recInfo.preset === "string" && drawer.recInfo.preset !== "")
                ? drawer.recInfo.preset : "—"
            readonly property bool autoResolved: requested === "auto" && applied !== "auto"

            // The quality rows' own labels; "auto" is the legacy id of the
            // standard quality.
            function presetLabel(value) {
                const key = value === "auto" ? "standard" : value
                const row = drawer.encodingQualityModel.find(entry => entry.key === key)
                return row ? row.label : value
            }

            width: parent.width
            visible: false
            text: autoResolved ? qsTr("요청: 표준 → 적용: %1").arg(presetLabel(applied))
                               : qsTr("적용 품질: %1").arg(presetLabel(applied))
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: Theme.fontSizeCaption
        }

        Label {
            objectName: "recordingFallbackNotice"
            width: parent.width
            visible: false && !!drawer.recInfo.fallback
            text: qsTr("대체 인코더가 사용되었습니다.")
            color: Theme.warningText
            font.pixelSize: Theme.settingsSectionDescSize
        }

        DrawerSectionTitle {
            objectName: "recordingFileTitle"
            visible: false
            text: qsTr("현재 파일")
        }

        Label {
            objectName: "recordingFileLine"
            width: parent.width
            visible: false
            text: (typeof drawer.recInfo.filePath === "string" && drawer.recInfo.filePath !== "")
                ? drawer.fileNameOnly(drawer.recInfo.filePath) : qsTr("(녹화 중이 아님)")
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: Theme.settingsSectionDescSize
            wrapMode: Text.WrapAnywhere
        }
    }
}
