import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A camera tile's button that takes the camera out of its slot: a rounded
// square of the tile's chip height. Disabled it stays visible and its
// tooltip still explains it. Its texts keep the tile's translation context.
TileFabButton {
    id: closeButton
    objectName: "closeButton"

    radius: Theme.radiusMd
    hoverWhileDisabled: true
    accessibleName: qsTranslate("CameraTile", "슬롯에서 제거")
    color: (closeButton.actionEnabled && closeButton.hovered) ? Theme.danger : Theme.overlayScrimHeavy
    border.color: Theme.borderFrosted

    ToolTip.visible: closeButton.hovered
    ToolTip.text: qsTranslate("CameraTile", "슬롯에서 제거")
    ToolTip.delay: 500

    Image {
        objectName: "trashIcon"
        anchors.centerIn: parent
        width: 18
        height: 18
        sourceSize.width: 36
        sourceSize.height: 36
        fillMode: Image.PreserveAspectFit
        source: "qrc:/icons/trash.svg"
        opacity: closeButton.actionEnabled ? 1.0 : 0.7
    }
}
