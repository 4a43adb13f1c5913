import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Asks before single view hides slot 2 and so ends its recording. The page
// opens it only while that recording runs or is starting or stopping; only
// its accept switches, after it has closed, and the layout then stops the
// hidden camera's preview and its recording before the call returns.
ThemedDialog {
    id: layoutModeConfirmDialog
    objectName: "layoutModeConfirmDialog"

    readonly property real confirmHeaderHeight: headerHeight
    readonly property real confirmBodyHeight: layoutModeConfirmBodyLabel.implicitHeight + 2 * Theme.spacingMd
    readonly property real confirmFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "1분할로 전환")
    bodyHeight: confirmBodyHeight
    closeButtonName: "layoutModeConfirmCloseButton"
    footerRowName: "layoutModeConfirmFooterRow"

    function acceptSingleLayout() {
        close()
        layout.setLayoutMode("single")
    }

    footerButtons: [
        DialogButton {
            objectName: "layoutModeConfirmCancelButton"
            kind: "secondary"
            minimumWidth: Theme.dialogPrimaryButtonMinWidth
            text: qsTranslate("Main", "취소")
            onClicked: layoutModeConfirmDialog.close()
        },
        DialogButton {
            objectName: "layoutModeConfirmAcceptButton"
            kind: "primary"
            text: qsTranslate("Main", "전환")
            onClicked: layoutModeConfirmDialog.acceptSingleLayout()
        }
    ]

    Label {
        id: layoutModeConfirmBodyLabel
        objectName: "layoutModeConfirmBodyLabel"
        anchors.centerIn: parent
        width: layoutModeConfirmDialog.width - 2 * Theme.spacingLg
        text: qsTranslate("Main", "슬롯 2 녹화가 종료됩니다. 1분할로 바꿀까요?")
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.WordWrap
    }
}
