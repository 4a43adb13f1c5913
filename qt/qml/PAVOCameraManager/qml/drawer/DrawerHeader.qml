import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The settings drawer's header: the title with the shown camera's name and
// the button that closes the drawer. Its texts keep the drawer's
// translation context.
RowLayout {
    id: header

    // The drawer whose camera it names and which it closes.
    required property var drawer

    spacing: Theme.spacingSm

    Label {
        objectName: "drawerTitle"
        Layout.fillWidth: true
        text: header.drawer.selectedCam
            ? qsTranslate("SettingsDrawer", "설정 · %1").arg(String(header.drawer.selectedCam.name || ""))
            : qsTranslate("SettingsDrawer", "설정")
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeLabel
        font.bold: true
        elide: Text.ElideRight
    }

    CloseIconButton {
        objectName: "drawerCloseButton"
        onClicked: header.drawer.open = false
    }
}
