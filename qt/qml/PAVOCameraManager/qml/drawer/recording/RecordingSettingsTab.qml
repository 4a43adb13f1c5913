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

    readonly property alias resolutionCombo: inputModeSection.resolutionCombo

    contentHeight: recCol.implicitHeight

    Column {
        id: recCol
        objectName: "recCol"
        width: recordingTab.drawer.contentColumnWidth
        spacing: Theme.spacingMd

        OutputProfileSection { drawer: recordingTab.drawer }

        EncodingQualitySection { drawer: recordingTab.drawer }

        ReadOnlyFormatSection { drawer: recordingTab.drawer }

        WiredInputModeSection {
            id: inputModeSection
            drawer: recordingTab.drawer
        }

        // ---------------------------------------------------------------- output status (never shown)

        Label {
            id: qualityLine
            objectName: "recordingQualityLine"

            readonly property var recInfo: recordingTab.drawer.recInfo
            readonly property string requested: (typeof recInfo.requestedPreset === "string"
                                                 && recInfo.requestedPreset !== "")
                ? recInfo.requestedPreset : recordingTab.drawer.drawerRecordingQualityPreset
            readonly property string applied: (typeof recInfo.preset === "string" && recInfo.preset !== "")
                ? recInfo.preset : "—"
            readonly property bool autoResolved: requested === "auto" && applied !== "auto"

            // The quality rows' own labels; "auto" is the legacy id of the
            // standard quality.
            function presetLabel(value) {
                const key = value === "auto" ? "standard" : value
                const row = recordingTab.drawer.encodingQualityModel.find(entry => entry.key === key)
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
            visible: false && !!recordingTab.drawer.recInfo.fallback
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
            readonly property var filePath: recordingTab.drawer.recInfo.filePath
            width: parent.width
            visible: false
            text: (typeof filePath === "string" && filePath !== "")
                ? recordingTab.drawer.fileNameOnly(filePath) : qsTr("(녹화 중이 아님)")
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: Theme.settingsSectionDescSize
            wrapMode: Text.WrapAnywhere
        }
    }
}
