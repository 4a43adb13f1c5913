import QtQuick
import PAVOCameraManager

// Stands in for the rename dialog until that screen exists. Its field holds
// at most the registry's longest name, as the dialog's will, so a longer
// prefill is cut where the operator would see it cut.
DialogStandIn {
    objectName: "renameDialog"

    property string targetId: ""
    property bool wirelessTarget: false
    property string originalName: ""
    readonly property TextInput renameField: TextInput {
        objectName: "renameField"
        maximumLength: registry.maxDisplayNameLength
    }
}
