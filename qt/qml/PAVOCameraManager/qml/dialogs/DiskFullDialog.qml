import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Tells the operator that recordings ended because their volume ran full:
// one line per affected camera with the file that was still saved, and the
// folder of those files. The page writes the three properties from the
// camera manager's payload before every opening, also over an open notice;
// every way of closing acknowledges the notice to the camera manager.
ThemedDialog {
    id: diskFullDialog
    objectName: "diskFullDialog"

    property bool anySalvaged: false
    // Kept with the notice only: the folder button opens the camera
    // manager's own remembered folder.
    property string folderPath: ""
    property var rows: []

    readonly property real diskFullHeaderHeight: headerHeight
    readonly property real diskFullBodyHeight: diskFullBodyColumn.implicitHeight + 2 * Theme.spacingMd
    readonly property real diskFullFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "저장 공간 부족")
    bodyHeight: diskFullBodyHeight
    closeButtonName: "diskFullCloseButton"
    footerRowName: "diskFullFooterRow"

    function slotLine(row) {
        const slot = row ? Number(row.slotIndex) : 0
        const name = (row && row.cameraName !== undefined && row.cameraName !== null) ? String(row.cameraName) : ""
        return qsTranslate("Main", "슬롯 %1 · %2").arg(isFinite(slot) ? Math.trunc(slot) : 0).arg(name)
    }

    function savedFileName(row) {
        if (!row || !row.salvaged || row.fileName === undefined || row.fileName === null)
            return ""
        return String(row.fileName)
    }

    onClosed: camera.acknowledgeDiskFullDialog()

    footerButtons: [
        DialogButton {
            objectName: "diskFullFolderButton"
            kind: "secondary"
            minimumWidth: 120
            visible: diskFullDialog.anySalvaged
            text: qsTranslate("Main", "폴더 열기")
            onClicked: camera.openDiskFullSalvageFolder()
        },
        DialogButton {
            objectName: "diskFullOkButton"
            kind: "primary"
            text: qsTranslate("Main", "확인")
            onClicked: diskFullDialog.close()
        }
    ]

    Column {
        id: diskFullBodyColumn
        objectName: "diskFullBodyColumn"
        anchors.centerIn: parent
        width: diskFullDialog.width - 2 * Theme.spacingLg
        spacing: Theme.spacingSm

        Label {
            objectName: "diskFullMessage"
            width: parent.width
            text: diskFullDialog.anySalvaged
                  ? qsTranslate("Main", "저장 공간이 부족해 녹화를 멈췄습니다.")
                  : qsTranslate("Main", "저장 공간이 부족해 녹화 파일을 저장하지 못했습니다.")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeBody
            wrapMode: Text.WordWrap
        }

        Repeater {
            objectName: "diskFullRows"
            model: diskFullDialog.rows ? diskFullDialog.rows : []

            Column {
                required property var modelData
                objectName: "diskFullRow"
                width: diskFullBodyColumn.width
                spacing: Theme.spacingXs

                Label {
                    objectName: "diskFullSlotLine"
                    width: parent.width
                    text: diskFullDialog.slotLine(parent.modelData)
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: Theme.fontSizeCaption
                    wrapMode: Text.WordWrap
                }

                // A file name has no spaces to break at.
                Label {
                    objectName: "diskFullFileLine"
                    width: parent.width
                    visible: text !== ""
                    text: diskFullDialog.savedFileName(parent.modelData)
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontSizeCaption
                    font.bold: true
                    wrapMode: Text.WrapAnywhere
                }
            }
        }
    }
}
