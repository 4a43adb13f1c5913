import QtQuick
import PAVOCameraManager

// A circular action button of the camera tile's bottom band. The owner picks
// fill and border from pressed and hovered. A disabled button stays visible
// at 0.45, ignores taps and accessibility presses and shows the arrow
// cursor; an inactive handler counts as neither pressed nor hovered.
Rectangle {
    id: button

    property real size: Theme.tileFabSize
    property bool actionEnabled: true
    // The fullscreen button keeps its hover (colours and tooltip) while
    // disabled, so the operator can learn why it is off.
    property bool hoverWhileDisabled: false
    property string accessibleName: ""
    readonly property bool pressed: tap.pressed
    readonly property bool hovered: hover.hovered

    signal activated()

    width: size
    height: size
    radius: size / 2
    border.width: 1
    opacity: actionEnabled ? 1.0 : 0.45

    Accessible.role: Accessible.Button
    Accessible.name: button.accessibleName
    Accessible.onPressAction: {
        if (button.actionEnabled)
            button.activated()
    }

    HoverHandler {
        id: hover
        enabled: button.actionEnabled || button.hoverWhileDisabled
        cursorShape: button.actionEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    TapHandler {
        id: tap
        enabled: button.actionEnabled
        onTapped: button.activated()
    }
}
