import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Asks before a wireless camera moves to another Wi-Fi channel, which makes
// it restart. The drawer's request sets pendingChannel and opens it; only
// its accept calls the service, after it has closed, so every outcome shows
// in the channel section and never here. The accept asks the drafts' rule
// again: what the camera, the panel or a recording did while the question
// stood decides, not what held when it opened.
ThemedDialog {
    id: wifiChannelConfirmDialog
    objectName: "wifiChannelConfirmDialog"

    required property var drafts
    property int pendingChannel: 0
    readonly property real confirmHeaderHeight: headerHeight
    readonly property real confirmBodyHeight: wifiChannelConfirmBodyLabel.implicitHeight + 2 * Theme.spacingMd
    readonly property real confirmFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("SettingsDrawer", "채널 변경")
    bodyHeight: confirmBodyHeight
    closeButtonName: "wifiChannelConfirmCloseButton"
    footerRowName: "wifiChannelConfirmFooterRow"

    function acceptChannelChange() {
        close()
        if (drafts.channelChangeAllowed(pendingChannel))
            cameraSettings.applyWifiChannel(pendingChannel)
    }

    footerButtons: [
        DialogButton {
            objectName: "wifiChannelConfirmCancelButton"
            kind: "secondary"
            minimumWidth: Theme.dialogPrimaryButtonMinWidth
            text: qsTranslate("SettingsDrawer", "취소")
            onClicked: wifiChannelConfirmDialog.close()
        },
        DialogButton {
            objectName: "wifiChannelConfirmAcceptButton"
            kind: "primary"
            text: qsTranslate("SettingsDrawer", "확인")
            onClicked: wifiChannelConfirmDialog.acceptChannelChange()
        }
    ]

    Label {
        id: wifiChannelConfirmBodyLabel
        objectName: "wifiChannelConfirmBodyLabel"
        anchors.centerIn: parent
        width: wifiChannelConfirmDialog.width - 2 * Theme.spacingLg
        text: qsTranslate("SettingsDrawer", "채널 변경 시 카메라가 자동으로 재시작됩니다. 등록은 유지됩니다.")
        textFormat: Text.PlainText
        color: Theme.dangerText
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.WordWrap
    }
}
