import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// A line of guidance in the registration dialog's form, wrapped to the
// form's width.
Label {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    color: Theme.textSecondary
    font.pixelSize: Theme.fontSizeCaption
    wrapMode: Text.WordWrap
}
