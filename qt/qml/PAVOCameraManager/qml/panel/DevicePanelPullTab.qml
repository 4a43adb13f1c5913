import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The small tab on the side panel's right edge that collapses and expands
// the panel. It rides the edge with the panel's own timing and is the only
// control that writes the operator's collapse choice.
Button {
    id: devicePanelPullTab
    objectName: "devicePanelPullTab"

    readonly property bool panelExpanded: !settingsStore.leftPanelCollapsed
    readonly property string collapseActionName: qsTranslate("Main", "장치 패널 접기")
    readonly property string expandActionName: qsTranslate("Main", "장치 패널 펼치기")
    readonly property string actionName: panelExpanded ? collapseActionName : expandActionName
    readonly property color fill: down ? Theme.controlPressed
                                : hovered ? Theme.controlHover
                                : Theme.surfaceRaised

    x: window.devicePanelLayoutWidth
    y: (parent ? parent.height - height : 0) / 2
    z: 10
    width: 24
    height: 56
    padding: 0
    visible: !settingsDrawer.open
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Behavior on x {
        NumberAnimation {
            duration: 220
            easing.type: Easing.OutCubic
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: actionName
    ToolTip.visible: hovered
    ToolTip.text: actionName
    ToolTip.delay: 500

    onClicked: settingsStore.leftPanelCollapsed = !settingsStore.leftPanelCollapsed

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    // Square on the left, round on the right: the rounded frame reaches past
    // the tab's left edge and is cut there, which also leaves out its left
    // border, so the tab joins the panel's edge line without a doubled line.
    background: Item {
        implicitWidth: 24
        implicitHeight: 56
        clip: true

        Rectangle {
            objectName: "pullTabFrame"
            x: -Theme.radiusMd
            width: parent.width + Theme.radiusMd
            height: parent.height
            radius: Theme.radiusMd
            color: devicePanelPullTab.fill
            border.color: Theme.borderSubtle
            border.width: 1
        }
    }

    contentItem: Item {
        Image {
            objectName: "pullTabChevron"
            anchors.centerIn: parent
            width: 20
            height: 20
            fillMode: Image.PreserveAspectFit
            sourceSize.width: 40
            sourceSize.height: 40
            source: devicePanelPullTab.panelExpanded ? "qrc:/icons/chevron-left.svg"
                                                     : "qrc:/icons/chevron-right.svg"
        }
    }
}
