import QtQuick
import QtQuick.Layouts
import PAVOCameraManager

// The registration dialog's first rows: the form's hint, the connection
// type and the model, and the hints under the model (the registered camera
// a serial number re-claims, the wired-only model). The choice is the
// dialog's; its texts keep the main page's translation context.
ColumnLayout {
    id: section

    required property var dialog

    Layout.fillWidth: true
    spacing: Theme.spacingMd

    WizardHint {
        objectName: "wizardHint"
        text: qsTranslate("Main", "연결 방식과 모델을 선택한 뒤 등록하세요.")
        color: Theme.textMutedOverlay
    }

    WizardSectionLabel { text: qsTranslate("Main", "연결 방식") }

    SegmentedControl {
        id: connectionTypeControl
        objectName: "connectionTypeControl"
        Layout.fillWidth: true
        options: section.dialog.connectionOptions
        currentId: section.dialog.connectionType
        onOptionSelected: (id) => section.dialog.selectConnectionType(id)
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.borderFrosted
    }

    WizardSectionLabel { text: qsTranslate("Main", "모델") }

    SegmentedControl {
        id: modelControl
        objectName: "modelControl"
        Layout.fillWidth: true
        enabled: !(section.dialog.isWired && section.dialog.isWiredClaim)
        options: section.dialog.modelOptions
        currentId: {
            const dialog = section.dialog
            const claimModel = dialog.isWiredClaim ? dialog.textOf(dialog.wiredClaimTarget.cameraModel) : ""
            if (claimModel !== "")
                return claimModel
            if (dialog.selectedModelIndex >= 0 && dialog.selectedModelIndex < dialog.modelOptions.length)
                return dialog.modelOptions[dialog.selectedModelIndex].id
            return dialog.isWireless ? "KRT510" : "KRT310"
        }
        onOptionSelected: (id) => {
            const index = section.dialog.indexOfModel(id)
            if (index !== -1)
                section.dialog.selectedModelIndex = index
        }
    }

    WizardHint {
        objectName: "claimHint"
        visible: section.dialog.isWired && section.dialog.isWiredClaim
        text: qsTranslate("Main", "등록된 카메라 %1 (%2)에 다시 연결합니다.")
            .arg(section.dialog.textOf(section.dialog.wiredClaimTarget.displayName))
            .arg(section.dialog.textOf(section.dialog.wiredClaimTarget.cameraModel))
    }

    WizardHint {
        objectName: "wiredHint"
        visible: section.dialog.isWired
        text: qsTranslate("Main", "유선 설정은 KRT310만 사용할 수 있습니다.")
    }
}
