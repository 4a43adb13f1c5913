import QtQuick
import PAVOCameraManager

// The settings drawer's device tab: the camera's image settings and, for a
// wireless camera, its network settings. The page and its column for now;
// the sections fill the column.
SettingsTabPage {
    id: deviceTab
    objectName: "deviceSettingsTab"

    contentHeight: deviceCol.implicitHeight

    Column {
        id: deviceCol
        objectName: "deviceCol"
        width: drawer.contentColumnWidth
        spacing: Theme.spacingMd

        WifiNetworkSections {
            width: parent.width
            drafts: drawer.networkDrafts
            congestionDialog: drawer.wifiCongestionDialog
        }
    }
}
