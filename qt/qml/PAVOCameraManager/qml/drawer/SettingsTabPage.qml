import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// One page of the settings drawer's tab stack: a vertical scroll area whose
// content column is the drawer's content width, with the scroll bar in the
// gutter on its right. Pressing and dragging does not scroll, so a drag that
// starts on a control never moves the page; the wheel, the touchpad and the
// scroll bar do. The page takes no input while the drawer's controls are
// unavailable.
Flickable {
    id: page

    // The drawer whose state the page's sections show.
    required property var drawer

    // Pixels per wheel notch.
    property real wheelStep: 48

    function scrollBy(delta) {
        const bottom = Math.max(0, contentHeight - height)
        contentY = Math.max(0, Math.min(bottom, contentY + delta))
    }

    enabled: page.drawer.panelControlsEnabled
    opacity: enabled ? 1.0 : 0.55
    clip: true
    interactive: false
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width - page.drawer.scrollGutter

    ScrollBar.vertical: ThemedScrollBar { }

    // Takes no buttons, only the wheel; a non-interactive view ignores it.
    MouseArea {
        parent: page
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const pixels = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                                                     : wheel.angleDelta.y / 120 * page.wheelStep
            page.scrollBy(-pixels)
        }
    }
}
