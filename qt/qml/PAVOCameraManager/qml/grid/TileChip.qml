import QtQuick
import PAVOCameraManager

// The frame of a camera tile's chips: a frosted pill over the video, as
// tall as the tile's band gives it.
Rectangle {
    radius: height / 2
    color: Theme.overlayScrimHeavy
    border.width: 1
    border.color: Theme.borderFrosted
}
