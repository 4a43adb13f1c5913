import PAVOCameraManager

// The settings drawer's picker: a CompactComboBox under its own name.
CompactComboBox {
    objectName: "settingsComboBox"
}
