import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// One option of the header's view switch, drawn as a glyph of its panes.
// Not checkable: it shows the layout's mode and asks the page to change it,
// so a confirmation the operator cancels leaves the other button checked.
Button {
    id: control
    objectName: "splitModeButton_" + modelData.mode

    // The option record: mode, panes and accessible name.
    required property var modelData
    readonly property color ink: checked ? Theme.textOnPrimary : Theme.textPrimary

    checkable: false
    checked: layout.layoutMode === modelData.mode
    hoverEnabled: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    Layout.preferredWidth: 36
    Layout.preferredHeight: window.headerControlHeight
    Layout.alignment: Qt.AlignVCenter

    Accessible.role: Accessible.Button
    Accessible.name: modelData.accessibleName
    ToolTip.visible: hovered
    ToolTip.text: modelData.accessibleName
    ToolTip.delay: 600

    onClicked: window.requestLayoutMode(modelData.mode)

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        implicitWidth: 36
        implicitHeight: window.headerControlHeight
        radius: Theme.radiusMd
        border.width: 1
        border.color: control.checked ? Theme.primary : Theme.border
        color: control.checked ? Theme.primary
             : control.hovered ? Theme.surfaceRaised
             : Theme.surface
    }

    contentItem: Item {
        Row {
            id: splitGlyph
            objectName: "splitGlyph"
            anchors.centerIn: parent
            spacing: 2

            Repeater {
                model: control.modelData.panes
                delegate: Rectangle {
                    // One pane fills the 14 x 12 glyph; two share it.
                    width: control.modelData.panes > 1 ? 6 : 14
                    height: 12
                    radius: control.modelData.panes > 1 ? 1 : 2
                    color: "transparent"
                    border.width: 1.5
                    border.color: control.ink
                }
            }
        }
    }
}
