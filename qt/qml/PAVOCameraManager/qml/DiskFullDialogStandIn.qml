import QtQml
import PAVOCameraManager

// Stands in for the disk-full notice until that screen exists; closing it
// acknowledges the notice to the camera manager, as the notice will.
DialogStandIn {
    objectName: "diskFullDialog"

    property bool anySalvaged: false
    property string folderPath: ""
    property var rows: []

    onClosed: {
        if (typeof camera.acknowledgeDiskFullDialog === "function")
            camera.acknowledgeDiskFullDialog()
    }
}
