import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// A camera tile's recording chip: a blinking dot and the elapsed time while
// it records, or the warning of a recording in trouble. Its texts keep the
// tile's translation context.
TileChip {
    id: recordingBadge
    objectName: "recordingBadge"

    required property bool recording
    required property bool warning
    required property string elapsedText

    visible: recording || warning
    width: recordingRow.implicitWidth + 2 * Theme.spacingSm

    RowLayout {
        id: recordingRow
        anchors.centerIn: parent
        spacing: Theme.spacingXs

        Rectangle {
            id: recordingDot
            objectName: "recordingDot"
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            Layout.alignment: Qt.AlignVCenter
            radius: 5
            color: Theme.danger

            // Stops where it is when the recording ends; each start
            // begins again at full opacity.
            SequentialAnimation on opacity {
                running: recordingBadge.recording
                loops: Animation.Infinite
                NumberAnimation { from: 1.0; to: 0.25; duration: 500 }
                NumberAnimation { from: 0.25; to: 1.0; duration: 500 }
            }
        }

        Label {
            id: recordingLabel
            objectName: "recordingLabel"
            Layout.alignment: Qt.AlignVCenter
            text: recordingBadge.warning ? qsTranslate("CameraTile", "REC 경고")
                                         : qsTranslate("CameraTile", "REC %1").arg(recordingBadge.elapsedText)
            color: recordingBadge.warning ? Theme.warningText : Theme.dangerMuted
            font.pixelSize: Theme.fontSizeCaption
            font.bold: true
            font.family: "Consolas, Cascadia Mono, monospace"
        }
    }
}
