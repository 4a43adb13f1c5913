import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The operator's registered cameras, one card each, in the registry's
// order. The wheel, a touchpad and the scroll bar scroll it; a mouse drag
// does not, so a press on a card never moves the list under the pointer.
ListView {
    id: regList
    objectName: "regList"

    // Rows scrolled per wheel notch; a touchpad's pixel deltas are taken
    // as they come.
    readonly property real wheelStep: 48

    function scrollBy(pixels) {
        const bottom = Math.max(originY, originY + contentHeight - height)
        contentY = Math.max(originY, Math.min(bottom, contentY - pixels))
    }

    Layout.fillWidth: true
    Layout.fillHeight: true
    clip: true
    spacing: Theme.spacingSm
    rightMargin: Theme.scrollbarGutter
    // The flick itself would take the mouse drag; wheel scrolling comes
    // from the handler below instead.
    interactive: false
    boundsBehavior: Flickable.StopAtBounds
    model: registry.cameras
    delegate: RegisteredCameraCard { }

    ScrollBar.vertical: ThemedScrollBar { }

    WheelHandler {
        objectName: "regListWheel"
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => {
            const pixels = event.pixelDelta.y !== 0 ? event.pixelDelta.y
                                                     : event.angleDelta.y / 120 * regList.wheelStep
            regList.scrollBy(pixels)
        }
    }
}
