import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The settings drawer's tab strip: a device tab and a recording tab of
// equal width; the current one is filled with the primary colour, and a tap
// makes a tab the drawer's current one.
Row {
    id: tabStrip
    objectName: "drawerTabStrip"

    // The drawer whose tab labels and current tab it shows.
    required property var drawer

    visible: !!tabStrip.drawer.selectedCam
    spacing: Theme.spacingXs

    Repeater {
        model: [tabStrip.drawer.imageTabLabel, tabStrip.drawer.recordingTabLabel]

        delegate: Rectangle {
            id: tab
            required property int index
            required property string modelData
            readonly property bool current: tabStrip.drawer.tabIndex === index

            objectName: "drawerTab_" + index
            width: (tabStrip.width - tabStrip.spacing) / 2
            height: 32
            radius: Theme.radiusMd
            border.width: 1
            border.color: current ? Theme.primary : Theme.borderSubtle
            color: current ? Theme.primary : tabHover.hovered ? Theme.controlHover : Theme.surfaceRaised

            Label {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingXs
                anchors.rightMargin: Theme.spacingXs
                text: tab.modelData
                color: tab.current ? Theme.textOnPrimary : Theme.textSecondary
                font.pixelSize: Theme.fontSizeCaption
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }

            HoverHandler {
                id: tabHover
                cursorShape: Qt.PointingHandCursor
            }

            TapHandler {
                onTapped: tabStrip.drawer.tabIndex = tab.index
            }
        }
    }
}
