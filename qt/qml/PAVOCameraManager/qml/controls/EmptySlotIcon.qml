import QtQuick
import PAVOCameraManager

// A camera silhouette in the primary green. The geometry follows the item's
// actual size, not iconSize, so owners give it a square size.
Item {
    id: icon
    objectName: "emptySlotIcon"

    property int iconSize: Theme.emptySlotIconSize

    readonly property real bodyW: width * 0.62
    readonly property real bodyH: height * 0.48
    readonly property real bx: width / 2 - bodyW / 2
    readonly property real by: height / 2 - bodyH / 2 + height * 0.06
    readonly property real lensR: bodyH * 0.28
    readonly property real bumpW: bodyW * 0.22
    readonly property real bumpH: bodyH * 0.18
    readonly property real lensCy: height / 2 + height * 0.04

    implicitWidth: iconSize
    implicitHeight: iconSize

    Rectangle {
        objectName: "bodyFill"
        x: icon.bx; y: icon.by
        width: icon.bodyW; height: icon.bodyH
        radius: 6
        color: Theme.primary
        opacity: 0.18
    }

    Rectangle {
        objectName: "bodyOutline"
        x: icon.bx; y: icon.by
        width: icon.bodyW; height: icon.bodyH
        radius: 6
        color: "transparent"
        border.width: 1.5
        border.color: Theme.primary
        opacity: 0.55
    }

    Rectangle {
        objectName: "lens"
        x: icon.width / 2 - icon.lensR
        y: icon.lensCy - icon.lensR
        width: 2 * icon.lensR; height: 2 * icon.lensR
        radius: icon.lensR
        color: Theme.primary
        opacity: 0.7
    }

    Rectangle {
        objectName: "lensCentre"
        x: icon.width / 2 - 0.55 * icon.lensR
        y: icon.lensCy - 0.55 * icon.lensR
        width: 1.1 * icon.lensR; height: 1.1 * icon.lensR
        radius: 0.55 * icon.lensR
        color: Theme.surfaceSunken
        opacity: 0.35
    }

    Rectangle {
        objectName: "viewfinderBump"
        x: icon.width / 2 - icon.bumpW / 2
        y: icon.by - icon.bumpH + 2
        width: icon.bumpW; height: icon.bumpH
        radius: 3
        color: Theme.primary
        opacity: 0.45
    }
}
