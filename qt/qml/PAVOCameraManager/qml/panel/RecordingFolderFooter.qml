import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The side panel's last block: the global recording folder, opened in the
// file manager or changed. The outcome of either action is the camera
// manager's to report; the label changes only when a new folder was stored.
ColumnLayout {
    id: footer
    objectName: "recordingFolderFooter"

    Layout.fillWidth: true
    spacing: Theme.spacingSm

    component FooterButton: Button {
        id: control

        // Equal preferred widths, so the two share the row evenly whatever
        // their texts.
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.preferredHeight: Theme.bottomControlRowHeight
        Layout.alignment: Qt.AlignVCenter
        hoverEnabled: true

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        contentItem: Label {
            text: control.text
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeCaption
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            implicitHeight: Theme.bottomControlRowHeight
            radius: Theme.radiusMd
            color: control.pressed ? Theme.controlPressed
                 : control.hovered ? Theme.controlHover
                 : Theme.surfaceRaised
            border.color: Theme.borderSubtle
            border.width: 1
        }
    }

    Label {
        Layout.fillWidth: true
        text: qsTranslate("Main", "녹화 저장 경로")
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
    }

    // The beginning and the end of a long path stay readable.
    Label {
        objectName: "recordingPathLabel"
        Layout.fillWidth: true
        text: window.textOf(camera.recordingBasePath)
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideMiddle
    }

    // Its height and margin stand the buttons' centre line level with the
    // tiles' bottom control band.
    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: Theme.bottomControlRowHeight
        Layout.bottomMargin: Theme.bottomControlInset
        spacing: Theme.spacingSm

        FooterButton {
            objectName: "openFolderButton"
            text: qsTranslate("Main", "폴더 열기")
            onClicked: camera.openRecordingFolder()
        }

        FooterButton {
            objectName: "changePathButton"
            text: qsTranslate("Main", "폴더 변경")
            onClicked: window.openRecordingFolderPicker()
        }
    }
}
