import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// A wired camera's on/off image setting: a title and an "끔"/"켬" choice
// that only changes the draft; the camera gets it with the whole image on
// "적용". An unset draft selects no segment.
ColumnLayout {
    id: row

    required property var drawer
    property string title: ""
    // -1 unset, 0 off, 1 on.
    property int draft: -1
    readonly property alias control: segments

    // The operator's pick (also of the segment already selected), after the
    // drawer's resynchronisation let it.
    signal picked(int value)

    spacing: Theme.settingsSectionDescToControl
    opacity: drawer.imageEnabled ? 1.0 : 0.72

    Label {
        Layout.fillWidth: true
        text: row.title
        textFormat: Text.PlainText
        color: row.drawer.imageEnabled ? Theme.textPrimary : Theme.disabled
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    SegmentedControl {
        id: segments

        Layout.fillWidth: true
        enabled: row.drawer.imageEnabled
        options: {
            row.drawer.i18nRev
            return [{ id: "0", label: qsTranslate("SettingsDrawer", "끔") },
                    { id: "1", label: qsTranslate("SettingsDrawer", "켬") }]
        }
        currentId: row.draft < 0 ? "" : String(row.draft)
        onOptionSelected: (id) => {
            if (row.drawer.syncingDraft)
                return
            row.picked(Number(id))
        }
    }
}
