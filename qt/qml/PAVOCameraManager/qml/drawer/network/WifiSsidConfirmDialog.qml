import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Asks before a wireless camera takes another network name, which makes it
// restart and ends its registration, as the text says. The name is read
// from the drafts when the operator confirms, under the drafts' rule as it
// holds then; only the name goes to the service, after the dialog has
// closed.
ThemedDialog {
    id: wifiSsidConfirmDialog
    objectName: "wifiSsidConfirmDialog"

    required property var drafts
    readonly property real confirmHeaderHeight: headerHeight
    readonly property real confirmBodyHeight: wifiSsidConfirmBodyLabel.implicitHeight + 2 * Theme.spacingMd
    readonly property real confirmFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("SettingsDrawer", "SSID 변경")
    bodyHeight: confirmBodyHeight
    closeButtonName: "wifiSsidConfirmCloseButton"
    footerRowName: "wifiSsidConfirmFooterRow"

    function acceptSsidChange() {
        close()
        if (drafts.ssidApplyEnabled)
            cameraSettings.applyWifiSsid(drafts.draftWifiSsid)
    }

    footerButtons: [
        DialogButton {
            objectName: "wifiSsidConfirmCancelButton"
            kind: "secondary"
            minimumWidth: Theme.dialogPrimaryButtonMinWidth
            text: qsTranslate("SettingsDrawer", "취소")
            onClicked: wifiSsidConfirmDialog.close()
        },
        DialogButton {
            objectName: "wifiSsidConfirmAcceptButton"
            kind: "primary"
            text: qsTranslate("SettingsDrawer", "확인")
            onClicked: wifiSsidConfirmDialog.acceptSsidChange()
        }
    ]

    Label {
        id: wifiSsidConfirmBodyLabel
        objectName: "wifiSsidConfirmBodyLabel"
        anchors.centerIn: parent
        width: wifiSsidConfirmDialog.width - 2 * Theme.spacingLg
        text: qsTranslate("SettingsDrawer", "SSID 변경 시 카메라가 자동으로 재시작됩니다.") + "\n"
              + qsTranslate("SettingsDrawer", "재시작 후 장치가 네트워크 목록에 나타나기까지 약 20–30초 걸릴 수 있습니다.") + "\n"
              + qsTranslate("SettingsDrawer", "변경 후 카메라 등록이 해제되며, 새 이름으로 다시 등록해야 합니다.")
        textFormat: Text.PlainText
        color: Theme.dangerText
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.WordWrap
    }
}
