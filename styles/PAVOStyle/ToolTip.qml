import QtQuick
import QtQuick.Templates as T
import PAVOCameraManager

// The only control the application style defines. The attached tooltip
// machinery shares one instance and sets its parent to the hovered control
// just before opening it, so the position binds to the current parent
// every time, never to an item captured at creation.
T.ToolTip {
    id: control

    x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
    y: parent ? parent.height + Theme.toolTipOffset : 0
    z: 10000

    implicitWidth: Math.max(implicitBackgroundWidth + leftPadding + rightPadding,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topPadding + bottomPadding,
                             implicitContentHeight + topPadding + bottomPadding)

    topPadding: Theme.toolTipPaddingVertical
    bottomPadding: Theme.toolTipPaddingVertical
    leftPadding: Theme.toolTipPaddingHorizontal
    rightPadding: Theme.toolTipPaddingHorizontal
    margins: Theme.toolTipMargin

    delay: 500
    timeout: 5000

    // An attached tooltip hands the shared instance its own delay and timeout
    // at every opening, 0 and -1 unless the control set them; those stand for
    // "not set", so the style's defaults apply. No control here shows a
    // tooltip without a delay.
    onDelayChanged: {
        if (delay <= 0)
            delay = 500
    }
    onTimeoutChanged: {
        if (timeout < 0)
            timeout = 5000
    }

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: 150; easing.type: Easing.OutCubic }
    }

    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; duration: 100; easing.type: Easing.InCubic }
    }

    // Tooltip texts are often camera and device names: never rich text.
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.family: control.font.family
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.Wrap
        color: Theme.textPrimary
    }

    background: Rectangle {
        color: Theme.surfaceRaised
        border.width: 1
        border.color: Theme.border
        radius: Theme.radiusSm
    }
}
