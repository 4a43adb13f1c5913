import QtQml
import PAVOCameraManager

// Stands in for the camera registration dialog until that screen exists:
// the side panel's register button opens it.
DialogStandIn {
    objectName: "registerWizardDialog"
}
