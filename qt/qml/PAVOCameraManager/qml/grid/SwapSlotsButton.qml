import QtQuick
import PAVOCameraManager

// Exchanges the cameras of the two dual-view slots; the grid follows through
// the layout's change signals.
GutterButton {
    id: control

    actionName: qsTranslate("VideoGrid", "슬롯 위치 바꾸기")

    onClicked: layout.swapSlots()

    contentItem: Item {
        Image {
            objectName: "swapIcon"
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/swap.svg"
            opacity: (control.down || control.pointerHovered) ? 1.0 : 0.85
        }
    }

    background: Rectangle {
        objectName: "swapBackground"
        implicitWidth: 32
        implicitHeight: 32
        radius: Theme.radiusMd
        color: control.down ? Theme.controlPressed
             : control.pointerHovered ? Theme.surfaceRaised
             : Theme.surface
        border.width: 1
        border.color: control.pointerHovered ? Theme.border : Theme.borderSubtle
    }
}
