import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// One registered camera in the side panel: link dot, connection badge,
// name, detail lines and the rename and unregister actions. The card only
// fills the page's dialogs and opens them; the dialogs hold the camera's id,
// so they stay usable when the list is re-read behind them.
DevicePanelListCard {
    id: regRow
    objectName: "regRow_" + registeredCameraId

    // A list of maps hands its delegate only the whole record, so the named
    // inputs are read from it, each with a default for a key the record
    // lacks: a missing key must not cost the card.
    required property var modelData
    readonly property string registeredCameraId: window.textOf(modelData ? modelData.registeredCameraId : "")
    readonly property string displayNameForUi: window.textOf(modelData ? modelData.displayNameForUi : "")
    readonly property string displayName: window.textOf(modelData ? modelData.displayName : "")
    readonly property bool nameUserEdited: !!(modelData && modelData.nameUserEdited)

    readonly property bool wireless: !!modelData && modelData.type === "wireless"
    readonly property alias renameBlocked: renameBtn.renameBlocked

    width: ListView.view ? ListView.view.width - Theme.scrollbarGutter : implicitWidth

    function renameClicked() {
        if (renameBtn.renameBlocked)
            return
        renameDialog.targetId = regRow.registeredCameraId
        renameDialog.wirelessTarget = regRow.wireless
        const uiName = window.registryUiName(regRow)
        // An unedited wireless name is the camera's network name: the
        // operator starts from an empty field instead.
        if (regRow.wireless && !registry.shouldPrefillWirelessRename(regRow.nameUserEdited, uiName)) {
            renameDialog.renameField.text = ""
            renameDialog.originalName = uiName
        } else {
            renameDialog.renameField.text = regRow.nameUserEdited ? regRow.displayName : uiName
            // The field has already cut an over-long name to what it holds.
            renameDialog.originalName = renameDialog.renameField.text.trim()
        }
        renameDialog.open()
    }

    function unregisterClicked() {
        if (renameBtn.renameBlocked)
            return
        unregisterConfirmDialog.targetId = regRow.registeredCameraId
        unregisterConfirmDialog.open()
    }

    // A line without text takes no height.
    component DetailLine: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        visible: text !== ""
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        spacing: Theme.spacingXs

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: Theme.spacingSm

            Rectangle {
                objectName: "statusDot"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: Theme.cameraStatusIndicatorColor(window.registryConnectionStatus(
                    regRow.registeredCameraId, !!regRow.modelData && !!regRow.modelData.online,
                    regRow.modelData ? regRow.modelData.type : ""))
            }

            ConnectionTypeBadge {
                Layout.alignment: Qt.AlignTop
                connectionType: regRow.wireless ? "wireless" : "wired"
                badgeSize: 24
                iconSize: 12
            }

            Label {
                id: registryNameLabel
                objectName: "registryNameLabel"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: window.registryUiName(regRow)
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.name: text
                ToolTip.visible: registryNameHover.hovered && truncated
                ToolTip.text: text
                ToolTip.delay: 500

                HoverHandler {
                    id: registryNameHover
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: Theme.spacingSm

            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.alignment: Qt.AlignBottom
                spacing: 0

                DetailLine {
                    objectName: "serialLine"
                    text: window.registrySerialLine(regRow.modelData)
                }

                DetailLine {
                    objectName: "modelLine"
                    text: window.registryModelLine(regRow.modelData)
                }

                DetailLine {
                    objectName: "shortIdLine"
                    text: window.registryShortIdLine(regRow.modelData)
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignBottom | Qt.AlignRight
                Layout.fillWidth: false
                spacing: Theme.spacingSm

                CardActionButton {
                    id: renameBtn
                    objectName: "renameBtn"

                    // Read first so the query is asked again on every list
                    // change: it has no signal of its own.
                    readonly property bool renameBlocked: {
                        void camera.activeCameras
                        return !!camera.isRegisteredCameraRecording(regRow.registeredCameraId)
                    }

                    text: qsTranslate("Main", "이름")
                    enabled: !renameBlocked
                    onClicked: regRow.renameClicked()
                }

                CardActionButton {
                    id: unregBtn
                    objectName: "unregBtn"
                    text: qsTranslate("Main", "해제")
                    enabled: !renameBtn.renameBlocked
                    textColor: Theme.dangerMuted
                    hoverColor: Theme.danger
                    borderColor: Theme.danger
                    onClicked: regRow.unregisterClicked()
                }
            }
        }
    }
}
