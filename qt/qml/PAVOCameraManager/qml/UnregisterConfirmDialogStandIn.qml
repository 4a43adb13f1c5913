import QtQml
import PAVOCameraManager

// Stands in for the unregister confirmation until that screen exists.
DialogStandIn {
    objectName: "unregisterConfirmDialog"

    property string targetId: ""
}
