import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// A settings section's hint or note: at most two lines of the section
// description size, elided at the right.
Label {
    width: parent ? parent.width : implicitWidth
    color: Theme.textSecondary
    font.pixelSize: Theme.settingsSectionDescSize
    lineHeight: Theme.settingsSectionDescLineHeight
    lineHeightMode: Text.FixedHeight
    wrapMode: Text.WordWrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
