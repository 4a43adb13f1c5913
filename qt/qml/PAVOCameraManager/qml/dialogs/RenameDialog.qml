import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Gives one registered camera a new display name. The side panel's rename
// button fills targetId, wirelessTarget, originalName and the field, then
// opens it. The field keeps out what cannot stand in a folder name; the
// registry decides everything else and its refusal stays in the open
// dialog. The texts belong to the main page's catalogue.
ThemedDialog {
    id: renameDialog
    objectName: "renameDialog"

    property string targetId: ""
    property string originalName: ""
    property string renameError: ""
    // Read by the opener's prefill rule only.
    property bool wirelessTarget: false
    readonly property bool renameHasChange: {
        const typed = renameField.text.trim()
        return typed !== "" && typed !== originalName
    }

    readonly property real renameHeaderHeight: headerHeight
    readonly property real renameFieldHeight: 40
    readonly property real renameErrorSlotHeight: Theme.spacingSm + 2 * Theme.fontSizeCaption + 8
    readonly property real renameBodyHeight: renameFieldHeight + renameErrorSlotHeight + 2 * Theme.spacingMd
    readonly property real renameFooterHeight: footerHeight
    readonly property alias renameField: renameField

    width: Theme.dialogWidthNarrow
    heading: qsTranslate("Main", "카메라 이름 변경")
    // The error slot is always reserved: a refusal never moves the dialog.
    bodyHeight: renameBodyHeight
    closeRejects: true
    closeButtonName: "renameCloseButton"
    footerRowName: "renameFooterRow"

    function acceptRename() {
        renameError = ""
        if (targetId === "" || !renameHasChange)
            return
        if (camera.isRegisteredCameraRecording(targetId)) {
            renameError = qsTranslate("Main", "녹화 중에는 카메라 이름을 변경할 수 없습니다.")
            return
        }
        if (registry.renameCamera(targetId, renameField.text.trim())) {
            close()
            return
        }
        renameError = RegistryRefusal.text(registry, targetId)
    }

    onOpened: {
        renameError = ""
        renameField.forceActiveFocus()
        if (renameField.text !== "")
            renameField.selectAll()
    }

    footerButtons: [
        DialogButton {
            objectName: "renameCancelButton"
            kind: "secondary"
            minimumWidth: Theme.dialogButtonMinWidth
            text: qsTranslate("Main", "취소")
            onClicked: renameDialog.reject()
        },
        DialogButton {
            objectName: "renameOkButton"
            kind: "primary"
            text: qsTranslate("Main", "확인")
            enabled: renameDialog.renameHasChange
            onClicked: renameDialog.acceptRename()
        }
    ]

    TextField {
        id: renameField
        objectName: "renameField"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: Theme.spacingLg
        anchors.rightMargin: Theme.spacingLg
        anchors.topMargin: Theme.spacingMd
        height: renameDialog.renameFieldHeight
        // Assigned text is cut to the limit as well; only typing is
        // validated.
        maximumLength: registry.maxDisplayNameLength
        validator: RegularExpressionValidator {
            regularExpression: /[^\\\/:*?<>|"\x00-\x1f]*/
        }
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeBody
        placeholderText: qsTranslate("Main", "새 카메라 이름")
        placeholderTextColor: Theme.textMutedOverlay
        selectionColor: Theme.primary
        selectedTextColor: Theme.textOnPrimary
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: Theme.spacingSm + 4
        rightPadding: Theme.spacingSm + 4

        background: Rectangle {
            implicitHeight: renameDialog.renameFieldHeight
            radius: Theme.radiusMd
            color: Theme.surfaceRaised
            border.width: 1
            border.color: renameField.activeFocus ? Theme.primary : Theme.borderSubtle
        }

        onTextChanged: renameDialog.renameError = ""

        // The key ends here either way: it must not reach the dialog.
        Keys.onReturnPressed: (event) => {
            event.accepted = true
            if (renameDialog.renameHasChange)
                renameDialog.acceptRename()
        }
        Keys.onEnterPressed: (event) => {
            event.accepted = true
            if (renameDialog.renameHasChange)
                renameDialog.acceptRename()
        }
    }

    Item {
        id: renameErrorSlot
        objectName: "renameErrorSlot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: renameField.bottom
        anchors.leftMargin: Theme.spacingLg
        anchors.rightMargin: Theme.spacingLg
        anchors.topMargin: Theme.spacingSm
        height: renameDialog.renameErrorSlotHeight - Theme.spacingSm

        Label {
            objectName: "renameErrorLabel"
            anchors.fill: parent
            visible: renameDialog.renameError !== ""
            text: renameDialog.renameError
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
