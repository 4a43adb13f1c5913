import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The settings drawer's status lines under the tab strip: the camera
// settings service's status message (red when it reports an error) and,
// for a wireless camera that is not streaming, whether it is connecting or
// disconnected. Hidden as a whole when neither line shows, so that it takes
// no room in the panel's column. Its texts keep the drawer's translation
// context.
ColumnLayout {
    id: lines

    // The drawer whose camera and status the lines follow.
    required property var drawer

    visible: lines.drawer.showStatusMessage || lines.drawer.wirelessDisconnected
    spacing: Theme.spacingMd

    Label {
        objectName: "drawerStatusLine"
        Layout.fillWidth: true
        visible: lines.drawer.showStatusMessage
        text: String(cameraSettings.statusMessage)
        textFormat: Text.PlainText
        color: String(cameraSettings.lastError) !== "" ? Theme.dangerText : Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Label {
        objectName: "drawerConnectionLine"
        Layout.fillWidth: true
        visible: lines.drawer.wirelessDisconnected
        text: lines.drawer.selectedCam && lines.drawer.selectedCam.status === "error"
            ? qsTranslate("SettingsDrawer", "연결이 끊겼습니다") : qsTranslate("SettingsDrawer", "연결 중…")
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }
}
