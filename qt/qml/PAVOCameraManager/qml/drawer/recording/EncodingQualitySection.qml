import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The recording tab's video quality: the preset combo, re-selected from the
// store by syncPreset, and the note that appears once the recording queue
// has dropped frames. Its texts keep the tab's translation context.
Column {
    id: section
    objectName: "encodingQualitySection"

    // The drawer whose recording state and choices the section shows.
    required property var drawer

    width: parent.width
    spacing: Theme.settingsSectionTitleToDesc

    DrawerSectionTitle {
        width: parent.width
        text: qsTranslate("RecordingSettingsTab", "영상 품질")
    }

    DrawerSectionDivider { }

    DrawerSectionNote {
        text: qsTranslate("RecordingSettingsTab", "영상 압축 품질을 선택합니다.")
    }

    Item {
        objectName: "encodingQualityHolder"
        width: parent.width
        height: encodingQualityCombo.implicitHeight + Theme.settingsSectionDescToControl

        ToolTip.visible: encodingQualityHover.hovered && !section.drawer.encodingQualitySelectable
        ToolTip.text: section.drawer.encodingQualityDisabledTooltip
        ToolTip.delay: 500

        HoverHandler {
            id: encodingQualityHover
            objectName: "encodingQualityHover"
            enabled: !section.drawer.encodingQualitySelectable && section.drawer.panelControlsEnabled
        }

        SettingsComboBox {
            id: encodingQualityCombo
            objectName: "encodingQualityCombo"

            property bool syncing: false

            function syncPreset() {
                syncing = true
                let current = section.drawer.drawerRecordingQualityPreset
                if (current === "auto" || current === "")
                    current = "standard"
                currentIndex = 0
                const index = section.drawer.encodingQualityModel.findIndex(row => row.key === current)
                if (index >= 0)
                    currentIndex = index
                syncing = false
            }

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            textRole: "label"
            model: section.drawer.encodingQualityModel
            enabled: section.drawer.panelControlsEnabled && !section.drawer.cameraRecording
                && !section.drawer.recordingPending
                && section.drawer.encodingQualitySelectable

            onActivated: (index) => {
                const row = modelItemAt(index)
                if (!syncing && row)
                    section.drawer.setDrawerRecordingQualityPreset(row.key)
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
                target: section.drawer
                function onSelectedCameraIdChanged() { Qt.callLater(encodingQualityCombo.syncPreset) }
                function onRecordingPrefsSlotIndexChanged() { Qt.callLater(encodingQualityCombo.syncPreset) }
            }
        }
    }

    DrawerSectionNote {
        objectName: "queueDropNote"
        readonly property int drops: Number(section.drawer.recInfo.recordingQueueDrops) || 0
        visible: drops > 0
        color: Theme.warningText
        text: qsTranslate("RecordingSettingsTab", "녹화 큐 드롭: %1 — 영상 품질을 표준/절약으로 선택하세요.").arg(drops)
    }
}
