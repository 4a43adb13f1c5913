import QtQuick
import PAVOCameraManager

// One slot of the videoGrid. It shows the camera tile while the slot's camera is
// live, connecting, or a wireless camera that failed to join; otherwise (an
// empty slot, an offline wired camera) the placeholder with its picker.
Item {
    id: cell
    objectName: "slotCell"

    required property var modelData
    property Item videoGrid: null

    readonly property string slotId: videoGrid.textOf(modelData, "slotId")
    readonly property string regId: videoGrid.textOf(modelData, "registeredCameraId")
    readonly property string previewId: videoGrid.textOf(modelData, "previewCameraId")
    readonly property var liveCam: videoGrid.liveCamForSlot(modelData)
    readonly property bool isEmpty: regId === ""
    readonly property string effectiveStatus: isEmpty ? "" : videoGrid.slotEffectiveConnectionStatus(modelData)
    readonly property bool isWirelessConnecting: !isEmpty && effectiveStatus === "connecting"
    readonly property bool isWirelessWifiFailure: !isEmpty && effectiveStatus === "error"
        && videoGrid.slotConnectionType(modelData) === "wireless"
    readonly property bool tileVisible: !isEmpty && (liveCam !== null || isWirelessConnecting || isWirelessWifiFailure)

    Rectangle {
        objectName: "cellBackground"
        anchors.fill: parent
        radius: 0
        color: (cell.isEmpty && cell.liveCam === null) ? Theme.surface : "transparent"
    }

    // Centred with an explicit width: a nested layout's implicit width could
    // collapse to nothing here.
    Item {
        id: offlineGroup
        objectName: "offlineGroup"
        anchors.centerIn: parent
        z: 0

        readonly property real availableWidth: Math.max(0, cell.width - 2 * cell.videoGrid.slotOuterMarginH)
        // 170 is the picker's width; the group grows only so that the
        // offline hint or the empty slot's prompt fits on one line.
        readonly property real contentImplicitWidth: offlinePlaceholderLoader.item
            ? Math.max(170, offlinePlaceholderLoader.item.connectionHintNeededWidth,
                       offlinePlaceholderLoader.item.emptyPromptNeededWidth)
            : 170

        width: Math.min(availableWidth, contentImplicitWidth)
        height: offlinePlaceholderLoader.height
        visible: !cell.tileVisible

        Loader {
            id: offlinePlaceholderLoader
            objectName: "offlinePlaceholderLoader"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: item ? item.implicitHeight : 0
            active: !cell.tileVisible
            sourceComponent: offlinePlaceholderComponent
        }
    }

    Component {
        id: offlinePlaceholderComponent
        SlotPlaceholder {
            slotCell: cell
            placeholderGroup: offlineGroup
            videoGrid: cell.videoGrid
        }
    }

    GridCameraTile {
        id: slotTile
        objectName: "slotTile"
        anchors.fill: parent
        z: 0
        visible: cell.tileVisible
        videoGrid: cell.videoGrid
        liveCam: cell.liveCam
        settingsSlotId: cell.slotId
        compactConnecting: cell.isWirelessConnecting
        cameraId: cell.liveCam ? cell.videoGrid.textOf(cell.liveCam, "id") : cell.previewId
        cameraName: cell.videoGrid.textOf(cell.liveCam, "name") || cell.videoGrid.textOf(cell.modelData, "displayName")
        cameraType: cell.videoGrid.textOf(cell.liveCam, "type") || cell.videoGrid.slotConnectionType(cell.modelData)
        // Never the live record's own status: a wired camera's can read
        // "error" for a moment while its pipeline comes up.
        cameraStatus: cell.isEmpty ? "error" : cell.effectiveStatus
        registeredCameraId: cell.regId
        fullscreenEnabled: cell.videoGrid.layoutMode >= 2
        digitalZoomEnabled: cell.videoGrid.layoutMode <= 1
        viewScale: cell.videoGrid.layoutMode <= 1 ? cell.videoGrid.zoomScale : Theme.cameraViewZoomMin
        onCloseRequested: cell.videoGrid.tileClose(cell.slotId)
    }

    Rectangle {
        objectName: "cellSettingsDim"
        anchors.fill: parent
        z: 25
        visible: cell.videoGrid.settingsOpen && !cell.tileVisible
        color: Theme.overlayScrim
    }

    Rectangle {
        id: cellBorder
        objectName: "cellBorder"
        anchors.fill: parent
        z: 20
        visible: cell.videoGrid.layoutMode >= 2
        color: "transparent"
        border.color: Theme.slotBorder
        border.width: 2
    }
}
