import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// A settings section's bold title.
Label {
    color: Theme.textPrimary
    font.pixelSize: Theme.settingsSectionTitleSize
    font.bold: true
}
