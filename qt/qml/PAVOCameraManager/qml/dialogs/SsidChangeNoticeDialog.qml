import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Told after a camera accepted a new network name: it restarts on that
// network, and its registration, which names the old one, is removed, so
// it has to be registered again under the new name. The drawer that asked
// for the change has closed by then with the camera's slot, so the page
// tells it. When the registry refused to let the camera go, the notice
// says so with the registry's reason, and what the operator does instead;
// a camera that was not registered has only its new name to learn.
ThemedDialog {
    id: ssidChangeNoticeDialog
    objectName: "ssidChangeNoticeDialog"

    property string newSsid: ""
    property bool registered: true
    property bool unregistered: true
    property string refusal: ""

    readonly property real noticeBodyHeight: ssidChangeNoticeBodyColumn.implicitHeight + 2 * Theme.spacingMd

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "카메라 네트워크 이름 변경")
    bodyHeight: noticeBodyHeight
    plainFooterRow: true
    closeButtonName: "ssidChangeNoticeCloseButton"
    footerRowName: "ssidChangeNoticeFooterRow"

    // The camera settings service's report of the unregistration that
    // followed the change; a report that does not say is of a registered
    // camera.
    function showOutcome(ssid, wasUnregistered, reason, wasRegistered) {
        newSsid = ssid === undefined || ssid === null ? "" : String(ssid)
        registered = wasRegistered !== false
        unregistered = !!wasUnregistered
        refusal = reason === undefined || reason === null ? "" : String(reason)
        open()
    }

    footerButtons: [
        DialogButton {
            objectName: "ssidChangeNoticeOkButton"
            kind: "primary"
            text: qsTranslate("Main", "확인")
            onClicked: ssidChangeNoticeDialog.close()
        }
    ]

    NoticeLines {
        id: ssidChangeNoticeBodyColumn
        objectName: "ssidChangeNoticeBodyColumn"
        anchors.centerIn: parent
        width: ssidChangeNoticeDialog.width - 2 * Theme.spacingLg
        leadName: "ssidChangeNoticeNameLabel"
        messageName: "ssidChangeNoticeBodyLabel"
        reasonName: "ssidChangeNoticeRefusalLabel"
        leadText: qsTranslate("Main", "새 네트워크 이름: %1").arg(ssidChangeNoticeDialog.newSsid)
        messageText: !ssidChangeNoticeDialog.registered ? ""
            : ssidChangeNoticeDialog.unregistered
              ? qsTranslate("Main", "카메라 등록이 해제되었습니다. 카메라가 재시작되면 새 이름으로 다시 등록하세요.")
              : qsTranslate("Main", "카메라 등록을 해제하지 못했습니다. 카메라 목록에서 등록을 해제한 뒤 새 이름으로 다시 등록하세요.")
        reasonText: ssidChangeNoticeDialog.registered && !ssidChangeNoticeDialog.unregistered
            ? ssidChangeNoticeDialog.refusal : ""
    }
}
