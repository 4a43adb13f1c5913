import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// A column title of the channel congestion table.
Label {
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    color: Theme.textPrimary
    font.pixelSize: Theme.fontSizeCaption
}
