import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// The thin scroll bar of every scrolled list and page. The view keeps
// Theme.scrollbarGutter free on its right so content never lies under it.
ScrollBar {
    id: control
    objectName: "themedScrollBar"

    policy: ScrollBar.AsNeeded
    implicitWidth: Theme.scrollbarWidth
    implicitHeight: Theme.scrollbarWidth
    padding: 0
    hoverEnabled: true
    minimumSize: orientation === Qt.Horizontal ? height / Math.max(1, width) : width / Math.max(1, height)
    // As needed: shown only while the content does not fit the view (an empty
    // view reports size 0).
    visible: policy === ScrollBar.AlwaysOn || (policy === ScrollBar.AsNeeded && size > 0.0 && size < 1.0)

    contentItem: Rectangle {
        objectName: "scrollBarThumb"
        implicitWidth: Theme.scrollbarWidth
        implicitHeight: Theme.scrollbarWidth
        radius: Theme.scrollbarWidth / 2
        color: control.pressed ? Theme.primary
             : control.hovered ? Theme.scrollbarThumbHover
             : Theme.scrollbarThumb
    }

    background: Rectangle {
        objectName: "scrollBarTrack"
        implicitWidth: Theme.scrollbarWidth
        implicitHeight: Theme.scrollbarWidth
        radius: Theme.scrollbarWidth / 2
        color: Theme.surfaceSunken
        opacity: control.size < 1.0 ? 1.0 : 0.35
    }
}
