import QtQuick
import PAVOCameraManager

// The 1 px line under a settings section's title.
Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: Theme.borderFrosted
}
