import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The heading of the registration dialog's wired device picker: a divider,
// the caption and the button that searches for devices again. Its texts
// keep the main page's translation context.
ColumnLayout {
    Layout.fillWidth: true
    spacing: Theme.spacingMd

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.borderFrosted
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSm

        WizardSectionLabel {
            Layout.fillWidth: true
            text: qsTranslate("Main", "장치")
        }

        WizardSmallButton {
            id: wizardRefreshButton
            objectName: "wizardRefreshButton"
            enabled: !camera.refreshing
            text: camera.refreshing ? qsTranslate("Main", "검색 중…") : qsTranslate("Main", "새로고침")
            onClicked: camera.refreshDevices(true)
        }
    }
}
