import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// A wired camera's capture mode: resolution and frame-rate combos that
// follow the camera's current format and apply a choice, with the lines of
// the apply's outcome. Built but never shown: the output profile alone
// decides what is recorded, so the operator is not offered the capture
// mode; the combos keep following the camera's format all the same. Its
// texts keep the tab's translation context.
Column {
    id: section
    objectName: "wiredInputModeSection"

    // The drawer whose recording state and choices the section shows.
    required property var drawer
    readonly property alias resolutionCombo: resolutionCombo

    width: parent.width
    spacing: Theme.spacingSm
    visible: false && section.drawer.formatSelectable

    DrawerSectionTitle {
        text: qsTranslate("RecordingSettingsTab", "카메라 해상도 / FPS")
    }

    DrawerSectionDivider { }

    Label {
        objectName: "inputModeApplyLine"
        readonly property string applyState: String(section.drawer.outputStatus.applyState || "")
        width: parent.width
        visible: applyState === "applying" || applyState === "failed"
        text: applyState === "applying" ? qsTranslate("RecordingSettingsTab", "선택한 모드를 카메라에 적용하고 검증하는 중입니다…")
                                        : qsTranslate("RecordingSettingsTab", "적용에 실패하여 이전 정상 모드로 복구했습니다.")
        color: applyState === "failed" ? Theme.dangerText : Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Label {
        objectName: "inputModePerformanceLine"
        width: parent.width
        visible: section.drawer.outputStatus.health === "degraded" || section.drawer.outputStatus.health === "error"
        text: qsTranslate("RecordingSettingsTab", "성능 저하가 지속되고 있습니다. 영상 품질을 표준/절약으로 선택하세요.")
        color: Theme.warningText
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Label {
        objectName: "inputModeErrorLine"
        readonly property string code: String(section.drawer.outputStatus.errorCode || "")
        width: parent.width
        visible: code !== ""
        text: qsTranslate("RecordingSettingsTab", "오류: %1").arg(code)
        textFormat: Text.PlainText
        color: Theme.dangerText
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WrapAnywhere
    }

    Label {
        objectName: "inputModeLoadingLine"
        readonly property string negotiated: String(section.drawer.outputStatus.negotiatedLabel || "")
        width: parent.width
        visible: section.drawer.isWired && section.drawer.resolutionOptions.length === 0
        text: negotiated !== "" ? qsTranslate("RecordingSettingsTab", "지원 모드를 불러오는 중이거나 장치가 오프라인입니다. 협상: %1").arg(negotiated)
                                : qsTranslate("RecordingSettingsTab", "지원 모드를 불러오는 중이거나 장치가 오프라인입니다.")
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
            const rows = section.drawer.resolutionOptions
            return currentIndex >= 0 && currentIndex < rows.length ? rows[currentIndex] : null
        }

        function syncIndex() {
            syncing = true
            const format = camera.currentFormat(section.drawer.selectedCameraId)
            let index = 0
            if (format && format.width) {
                const found = section.drawer.resolutionOptions.findIndex(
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
        model: section.drawer.resolutionOptions
        enabled: section.drawer.panelControlsEnabled && !section.drawer.cameraRecording
            && section.drawer.resolutionOptions.length > 0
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
            const format = camera.currentFormat(section.drawer.selectedCameraId)
            let index = 0
            if (format && format.fps) {
                const found = section.drawer.fpsOptions.findIndex(row => row.fps === format.fps)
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
            camera.applyFormat(section.drawer.selectedCameraId, resolution.width, resolution.height, row.fps,
                               row.pixelFormat ? String(row.pixelFormat) : "")
        }

        width: parent.width
        textRole: "label"
        model: section.drawer.fpsOptions
        enabled: section.drawer.panelControlsEnabled && !section.drawer.cameraRecording
            && section.drawer.fpsOptions.length > 0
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
        visible: section.drawer.cameraRecording
        text: qsTranslate("RecordingSettingsTab", "녹화 중에는 카메라 입력 모드를 변경할 수 없습니다.")
        color: Theme.warningText
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }
}
