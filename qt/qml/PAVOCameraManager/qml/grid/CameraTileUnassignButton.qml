import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A camera tile's button that takes the camera out of its slot. Disabled it
// stays visible and its tooltip still explains it. Its texts keep the tile's
// translation context.
Rectangle {
    id: closeButton
    objectName: "closeButton"

    required property bool unassignEnabled

    signal activated()

    radius: Theme.radiusMd
    opacity: closeButton.unassignEnabled ? 1.0 : 0.45
    color: (closeButton.unassignEnabled && closeHover.hovered) ? Theme.danger : Theme.overlayScrimHeavy
    border.width: 1
    border.color: Theme.borderFrosted

    Accessible.role: Accessible.Button
    Accessible.name: qsTranslate("CameraTile", "슬롯에서 제거")
    Accessible.onPressAction: {
        if (closeButton.unassignEnabled)
            closeButton.activated()
    }

    // The tooltip also explains a disabled button.
    ToolTip.visible: closeHover.hovered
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
        opacity: closeButton.unassignEnabled ? 1.0 : 0.7
    }

    HoverHandler {
        id: closeHover
        objectName: "closeHover"
        cursorShape: closeButton.unassignEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    TapHandler {
        objectName: "closeTap"
        enabled: closeButton.unassignEnabled
        onTapped: closeButton.activated()
    }
}
