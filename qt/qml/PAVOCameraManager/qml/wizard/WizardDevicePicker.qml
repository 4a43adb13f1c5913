import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The registration dialog's wired device picker: the discovered devices no
// registration holds yet. The operator's pick is the dialog's choice, kept
// by the device's stable key; every rebuild of the rows asks the dialog to
// find that device again, and the dialog sets the row while restoringIndex
// is up. Its texts keep the main page's translation context.
CompactComboBox {
    id: deviceCombo
    objectName: "deviceCombo"

    required property var dialog
    // Raised while the dialog itself writes currentIndex.
    property bool restoringIndex: false

    Layout.fillWidth: true
    Layout.preferredHeight: Theme.controlRowHeight
    Layout.minimumHeight: Theme.controlRowHeight
    Layout.maximumHeight: Theme.controlRowHeight
    enabled: deviceCombo.dialog.availableDevices.length > 0
    model: deviceCombo.dialog.wiredDevicePickerModel
    textRole: "displayLabel"
    currentIndex: -1
    placeholderText: qsTranslate("Main", "장치를 선택하세요.")

    onActivated: (activatedIndex) => {
        if (restoringIndex)
            return
        const row = modelItemAt(activatedIndex)
        if (!row) {
            deviceCombo.dialog.applyWiredDeviceSelection(-1)
            return
        }
        deviceCombo.dialog.selectedDeviceStableKey = deviceCombo.dialog.textOf(row.stableKey)
        deviceCombo.dialog.selectedDeviceIndex = activatedIndex
        currentIndex = activatedIndex
    }
    onModelChanged: deviceCombo.dialog.syncWiredDeviceSelection()
    onCountChanged: deviceCombo.dialog.syncWiredDeviceSelection()
}
