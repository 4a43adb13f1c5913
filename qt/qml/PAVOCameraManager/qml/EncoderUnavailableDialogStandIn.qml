import QtQml
import PAVOCameraManager

// Stands in for the missing-encoder notice until that screen exists.
DialogStandIn {
    objectName: "encoderUnavailableDialog"
}
