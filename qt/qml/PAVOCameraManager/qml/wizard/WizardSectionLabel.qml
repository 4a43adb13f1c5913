import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// A caption above a group of the registration dialog's controls.
Label {
    textFormat: Text.PlainText
    color: Theme.textPrimary
    font.pixelSize: Theme.fontSizeCaption
    font.bold: true
}
