import QtQml
import PAVOCameraManager

// Stands in for the single-view confirmation until that screen exists. Only
// its confirm action switches the layout.
DialogStandIn {
    objectName: "layoutModeConfirmDialog"

    function accept() {
        close()
        layout.setLayoutMode("single")
    }
}
