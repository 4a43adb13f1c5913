import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A small secondary button of the network sections and the congestion
// dialog ("열기", "새로고침"): its label keeps the primary text colour and
// its face keeps its fill when disabled; the pointer becomes a hand only
// while it is enabled.
Button {
    id: control

    property int sidePadding: Theme.spacingMd

    hoverEnabled: true
    padding: 0
    leftPadding: sidePadding
    rightPadding: sidePadding

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.family: control.font.family
        font.pixelSize: Theme.fontSizeCaption
        color: Theme.textPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 30
        radius: Theme.radiusMd
        border.width: 1
        border.color: Theme.borderSubtle
        color: control.hovered ? Theme.surfaceRaised : Theme.surface
    }
}
