import QtQuick
import PAVOCameraManager

// The registration dialog's footer buttons: cancel, and the submission,
// whose text says what it does (look the wireless camera's name up, re-claim
// a registered wired camera, or register). Its texts keep the main page's
// translation context.
Row {
    id: footerButtons

    required property var dialog

    spacing: Theme.spacingSm

    DialogButton {
        id: wizardCancelButton
        objectName: "wizardCancelButton"
        kind: "secondary"
        text: qsTranslate("Main", "취소")
        onClicked: footerButtons.dialog.reject()
    }

    DialogButton {
        id: wizardSubmitButton
        objectName: "wizardSubmitButton"
        kind: "primary"
        enabled: footerButtons.dialog.canSubmit
        text: footerButtons.dialog.isWireless && registry.wirelessRegisterPending ? qsTranslate("Main", "조회 중…")
            : footerButtons.dialog.isWiredClaim ? qsTranslate("Main", "다시 연결")
            : qsTranslate("Main", "등록")
        onClicked: footerButtons.dialog.submit()
    }
}
