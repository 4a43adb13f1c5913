import QtQuick
import QtQuick.Layouts
import PAVOCameraManager

// Frames one row of the side panel's camera list. No hover or press
// feedback of its own; the controls inside keep theirs. The owner sets the
// width.
Rectangle {
    id: card
    objectName: "devicePanelListCard"

    default property alias content: row.data

    implicitHeight: Math.max(Theme.listCardMinHeight, row.implicitHeight + 2 * Theme.spacingSm)
    height: implicitHeight
    color: Theme.surface
    border.width: 1
    border.color: Theme.borderSubtle
    radius: Theme.radiusMd
    clip: false

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.spacingSm
        spacing: Theme.spacingSm
    }
}
