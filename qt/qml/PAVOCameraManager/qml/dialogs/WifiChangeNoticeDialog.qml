import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Told when a camera's network name or channel change ended where the
// drawer no longer shows it: the drawer was closed, or moved to another
// camera, while the camera was still answering, and the state it showed
// went with its binding. Says which camera, which change and how it
// ended: failed, with the service's reason, or, for a channel, applied (an
// accepted name has its own notice, with the unregistration).
ThemedDialog {
    id: wifiChangeNoticeDialog
    objectName: "wifiChangeNoticeDialog"

    property string cameraName: ""
    // "ssid" or "channel".
    property string change: ""
    property bool succeeded: false
    property string reason: ""

    readonly property real noticeBodyHeight: wifiChangeNoticeBodyColumn.implicitHeight + 2 * Theme.spacingMd

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "카메라 네트워크 설정")
    bodyHeight: noticeBodyHeight
    plainFooterRow: true
    closeButtonName: "wifiChangeNoticeCloseButton"
    footerRowName: "wifiChangeNoticeFooterRow"

    function showOutcome(name, changeKind, wasSucceeded, failure) {
        cameraName = name === undefined || name === null ? "" : String(name)
        change = changeKind === "ssid" ? "ssid" : "channel"
        succeeded = !!wasSucceeded
        reason = failure === undefined || failure === null ? "" : String(failure)
        open()
    }

    footerButtons: [
        DialogButton {
            objectName: "wifiChangeNoticeOkButton"
            kind: "primary"
            text: qsTranslate("Main", "확인")
            onClicked: wifiChangeNoticeDialog.close()
        }
    ]

    NoticeLines {
        id: wifiChangeNoticeBodyColumn
        objectName: "wifiChangeNoticeBodyColumn"
        anchors.centerIn: parent
        width: wifiChangeNoticeDialog.width - 2 * Theme.spacingLg
        leadName: "wifiChangeNoticeCameraLabel"
        messageName: "wifiChangeNoticeMessageLabel"
        reasonName: "wifiChangeNoticeReasonLabel"
        leadText: qsTranslate("Main", "카메라: %1").arg(wifiChangeNoticeDialog.cameraName)
        messageText: wifiChangeNoticeDialog.change === "ssid"
            ? qsTranslate("Main", "네트워크 이름(SSID)을 변경하지 못했습니다.")
            : wifiChangeNoticeDialog.succeeded
              ? qsTranslate("Main", "Wi-Fi 채널이 적용되었습니다. 카메라가 재시작됩니다.")
              : qsTranslate("Main", "Wi-Fi 채널을 변경하지 못했습니다.")
        reasonText: wifiChangeNoticeDialog.succeeded ? "" : wifiChangeNoticeDialog.reason
    }
}
