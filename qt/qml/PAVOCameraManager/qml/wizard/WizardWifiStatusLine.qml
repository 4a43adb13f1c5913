import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The status line of the registration dialog's Wi-Fi session: the Wi-Fi
// connect service's message, or the name look-up of a registration under
// way, coloured by its outcome. A new status below the visible part of the
// form is brought into view once the column has laid it out.
Label {
    id: wifiStatusLabel
    objectName: "wifiStatusLabel"

    required property var dialog

    Layout.fillWidth: true
    visible: registry.wirelessRegisterPending
        || (!!wifiStatusLabel.dialog.wifi && wifiStatusLabel.dialog.textOf(
                wifiStatusLabel.dialog.wifi.statusMessage) !== "")
    text: wifiStatusLabel.dialog.wifiStatusDisplayText()
    textFormat: Text.PlainText
    color: wifiStatusLabel.dialog.wifiStatusMessageColor()
    font.pixelSize: Theme.fontSizeCaption
    wrapMode: Text.WordWrap
    onTextChanged: revealTimer.restart()
    onVisibleChanged: revealTimer.restart()
    onHeightChanged: revealTimer.restart()

    Timer {
        id: revealTimer
        interval: 0
        onTriggered: {
            if (wifiStatusLabel.visible && wifiStatusLabel.dialog.opened)
                wifiStatusLabel.dialog.wizardScroll.revealBottomOf(wifiStatusLabel)
        }
    }
}
