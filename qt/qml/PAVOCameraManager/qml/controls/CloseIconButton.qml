import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// The one close (X) control of dialog and panel headers. Hover comes from a
// hover handler rather than the button's own hovered, which the Basic style
// ties to hoverEnabled and the application's hover setting.
ToolButton {
    id: control
    objectName: "closeIconButton"

    property string accessibleName: qsTr("닫기")
    readonly property bool lit: hover.hovered || control.pressed

    implicitWidth: Theme.closeIconButtonSize
    implicitHeight: Theme.closeIconButtonSize
    padding: 0
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        objectName: "closeIconDisc"
        implicitWidth: Theme.closeIconButtonSize
        implicitHeight: Theme.closeIconButtonSize
        radius: Theme.radiusPill
        color: control.lit ? Theme.controlHover : "transparent"
        border.width: 1
        border.color: control.lit ? Theme.borderSubtle : "transparent"
    }

    contentItem: Item {
        Image {
            objectName: "closeIconGlyph"
            anchors.centerIn: parent
            width: Theme.closeIconGlyphSize
            height: Theme.closeIconGlyphSize
            sourceSize.width: Theme.closeIconGlyphSize * 2
            sourceSize.height: Theme.closeIconGlyphSize * 2
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/close.svg"
            opacity: control.lit ? 1.0 : 0.65
        }
    }
}
