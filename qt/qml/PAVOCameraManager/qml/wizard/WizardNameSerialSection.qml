import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The registration dialog's typed texts: the camera's name (not asked when
// the serial number re-claims a registered camera, whose name stays) and
// its serial number, digits only. The texts live in the fields; the dialog
// reads them through its aliases. Its texts keep the main page's
// translation context.
ColumnLayout {
    id: section

    required property var dialog
    readonly property alias registerNameField: registerNameField
    readonly property alias serialNumberField: serialNumberField

    Layout.fillWidth: true
    spacing: Theme.spacingMd

    WizardSectionLabel {
        visible: !section.dialog.isWiredClaim
        text: qsTranslate("Main", "카메라 이름")
    }

    WizardTextField {
        id: registerNameField
        objectName: "registerNameField"
        visible: !section.dialog.isWiredClaim
        maximumLength: registry.maxDisplayNameLength
        // Nothing that cannot stand in a folder name; "." and ".."
        // are the registry's to refuse, so a name may start with a dot.
        validator: RegularExpressionValidator {
            regularExpression: /[^\\\/:*?<>|"\x00-\x1f]*/
        }
    }

    WizardSectionLabel { text: qsTranslate("Main", "시리얼 번호") }

    WizardTextField {
        id: serialNumberField
        objectName: "serialNumberField"
        maximumLength: registry.maxSerialNumberLength
        placeholderText: qsTranslate("Main", "시리얼 번호 입력")
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]*/
        }
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhLatinOnly | Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
        Component.onCompleted: {
            if (typeof digitOnlyIme !== "undefined" && digitOnlyIme)
                digitOnlyIme.install(serialNumberField)
        }
        onTextChanged: {
            section.dialog.registrationError = ""
            const cleaned = text.replace(/[^0-9]/g, "")
            if (cleaned !== text)
                text = cleaned
        }
    }

    component WizardTextField: TextField {
        id: field
        Layout.fillWidth: true
        Layout.preferredHeight: Theme.controlRowHeight
        Layout.minimumHeight: Theme.controlRowHeight
        Layout.maximumHeight: Theme.controlRowHeight
        topPadding: 0
        bottomPadding: 0
        leftPadding: Theme.spacingSm
        rightPadding: Theme.spacingSm
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.textPrimary
        font.pixelSize: Theme.controlFontSize
        placeholderTextColor: Theme.textMutedOverlay
        selectionColor: Theme.primary
        selectedTextColor: Theme.textOnPrimary
        selectByMouse: true

        background: Rectangle {
            radius: Theme.radiusMd
            color: Theme.surfaceRaised
            border.width: 1
            border.color: field.activeFocus ? Theme.primary : Theme.borderSubtle
        }
    }
}
