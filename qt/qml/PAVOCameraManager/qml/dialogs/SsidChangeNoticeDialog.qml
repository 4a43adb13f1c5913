import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Told after a camera accepted a new network name: it restarts on that
// network, and its registration, which names the old one, is removed, so
// it has to be registered again under the new name. The drawer that asked
// for the change has closed by then with the camera's slot, so the page
// tells it. When the registry refused to let the camera go, the notice
// says so with the registry's reason, and what the operator does instead.
ThemedDialog {
    id: ssidChangeNoticeDialog
    objectName: "ssidChangeNoticeDialog"

    property string newSsid: ""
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
    // followed the change.
    function showOutcome(ssid, wasUnregistered, reason) {
        newSsid = ssid === undefined || ssid === null ? "" : String(ssid)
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

    Column {
        id: ssidChangeNoticeBodyColumn
        objectName: "ssidChangeNoticeBodyColumn"
        anchors.centerIn: parent
        width: ssidChangeNoticeDialog.width - 2 * Theme.spacingLg
        spacing: Theme.spacingSm

        Label {
            objectName: "ssidChangeNoticeNameLabel"
            width: parent.width
            text: qsTranslate("Main", "새 네트워크 이름: %1").arg(ssidChangeNoticeDialog.newSsid)
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeBody
            font.bold: true
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        Label {
            objectName: "ssidChangeNoticeBodyLabel"
            width: parent.width
            text: ssidChangeNoticeDialog.unregistered
                  ? qsTranslate("Main", "카메라 등록이 해제되었습니다. 카메라가 재시작되면 새 이름으로 다시 등록하세요.")
                  : qsTranslate("Main", "카메라 등록을 해제하지 못했습니다. 카메라 목록에서 등록을 해제한 뒤 새 이름으로 다시 등록하세요.")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeBody
            wrapMode: Text.WordWrap
        }

        Label {
            objectName: "ssidChangeNoticeRefusalLabel"
            width: parent.width
            visible: !ssidChangeNoticeDialog.unregistered && ssidChangeNoticeDialog.refusal !== ""
            text: ssidChangeNoticeDialog.refusal
            textFormat: Text.PlainText
            color: Theme.dangerText
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
        }
    }
}
