import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Stands between a camera row's unregister button and the registry's
// removal. The same question for every camera; a refusal stays in the open
// dialog under it, which grows by the line and stays centred.
ThemedDialog {
    id: unregisterConfirmDialog
    objectName: "unregisterConfirmDialog"

    property string targetId: ""
    property string unregisterError: ""

    readonly property real confirmHeaderHeight: headerHeight
    readonly property real confirmBodyHeight: unregisterConfirmBodyColumn.implicitHeight + 2 * Theme.spacingMd
    readonly property real confirmFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "등록 해제")
    bodyHeight: confirmBodyHeight
    closeButtonName: "unregisterConfirmCloseButton"
    footerRowName: "unregisterConfirmFooterRow"

    function acceptUnregister() {
        const id = targetId
        unregisterError = ""
        if (id === "")
            return
        // No catalogue has this text: it reads the same in every language,
        // as the registry's own refusal does.
        if (camera.isRegisteredCameraRecording(id)) {
            unregisterError = "녹화 중에는 카메라 등록을 해제할 수 없습니다."
            return
        }
        if (!registry.unregisterCamera(id)) {
            unregisterError = RegistryRefusal.text(registry, id)
            return
        }
        close()
    }

    onOpened: unregisterError = ""

    footerButtons: [
        DialogButton {
            objectName: "unregisterConfirmCancelButton"
            kind: "secondary"
            minimumWidth: Theme.dialogPrimaryButtonMinWidth
            text: qsTranslate("Main", "취소")
            onClicked: unregisterConfirmDialog.close()
        },
        DialogButton {
            objectName: "unregisterConfirmAcceptButton"
            kind: "destructive"
            text: qsTranslate("Main", "해제")
            onClicked: unregisterConfirmDialog.acceptUnregister()
        }
    ]

    Column {
        id: unregisterConfirmBodyColumn
        objectName: "unregisterConfirmBodyColumn"
        anchors.centerIn: parent
        width: unregisterConfirmDialog.width - 2 * Theme.spacingLg
        spacing: Theme.spacingSm

        Label {
            objectName: "unregisterConfirmBodyLabel"
            width: parent.width
            text: qsTranslate("Main", "이 카메라 등록을 해제할까요?")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeBody
            wrapMode: Text.WordWrap
        }

        Label {
            objectName: "unregisterConfirmErrorLabel"
            width: parent.width
            visible: unregisterConfirmDialog.unregisterError !== ""
            text: unregisterConfirmDialog.unregisterError
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
        }
    }
}
