import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// The device tab's network sections of a wireless camera, below the image
// settings: a separator, the congestion entry, the Wi-Fi channel section and
// the network-name section. Every rule and draft is the drafts object's;
// these controls show them and hand the operator's picks and edits back.
ColumnLayout {
    id: sections
    objectName: "wifiNetworkSections"

    required property var drafts
    property var congestionDialog: null
    readonly property alias ssidField: ssidField
    readonly property alias wifiChannelCombo: wifiChannelCombo

    spacing: Theme.spacingMd
    visible: drafts.isWireless

    // The drafts write the suffix field from code.
    Component.onCompleted: drafts.ssidField = ssidField
    Component.onDestruction: {
        if (drafts.ssidField === ssidField)
            drafts.ssidField = null
    }

    Rectangle {
        objectName: "wifiNetworkSeparator"
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingSm
        implicitHeight: 1
        color: Theme.border
        visible: sections.drafts.isWireless
    }

    RowLayout {
        id: wifiCongestionEntry
        objectName: "wifiCongestionEntry"
        Layout.fillWidth: true
        spacing: Theme.spacingSm
        visible: sections.drafts.wifiChannelUiVisible

        Label {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: qsTranslate("SettingsDrawer", "Wi-Fi 채널 조회")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.settingsSectionTitleSize
            font.bold: true
            elide: Text.ElideRight
        }

        OutlineActionButton {
            id: wifiCongestionOpenButton
            objectName: "wifiCongestionOpenButton"
            Layout.alignment: Qt.AlignVCenter
            sidePadding: Theme.spacingMd
            text: qsTranslate("SettingsDrawer", "열기")
            enabled: sections.drafts.panelControlsEnabled
            onClicked: {
                if (sections.congestionDialog)
                    sections.congestionDialog.open()
            }
        }
    }

    ColumnLayout {
        id: wifiChannelSection
        objectName: "wifiChannelSection"
        Layout.fillWidth: true
        spacing: Theme.settingsSectionTitleToDesc
        visible: sections.drafts.wifiChannelUiVisible

        Label {
            Layout.fillWidth: true
            text: qsTranslate("SettingsDrawer", "카메라 Wi-Fi 채널")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.settingsSectionTitleSize
            font.bold: true
        }

        Label {
            objectName: "wifiChannelFirmwareHint"
            Layout.fillWidth: true
            visible: sections.drafts.wifiChannelQueryFailed
            // A camera that did not answer at all needs no other firmware.
            text: sections.drafts.cameraReadFailed
                  ? qsTranslate("SettingsDrawer", "카메라가 응답하지 않아 채널 정보를 가져오지 못했습니다.")
                  : qsTranslate("SettingsDrawer", "채널 정보를 가져오지 못했습니다. 카메라 펌웨어를 업데이트하세요.")
            textFormat: Text.PlainText
            color: Theme.dangerText
            font.pixelSize: Theme.settingsSectionDescSize
            wrapMode: Text.WordWrap
        }

        SettingsComboBox {
            id: wifiChannelCombo
            objectName: "wifiChannelCombo"

            // Set while code moves the selection to the draft.
            property bool syncing: false

            function syncIndex() {
                syncing = true
                const wanted = Number(sections.drafts.draftWifiChannel)
                let index = 0
                const rows = model || []
                for (let i = 0; i < rows.length; ++i) {
                    if (Number(rows[i].value) === wanted) {
                        index = i
                        break
                    }
                }
                currentIndex = index
                syncing = false
            }

            Layout.fillWidth: true
            Layout.topMargin: Theme.settingsSectionDescToControl
            model: sections.drafts.wifiChannelModel
            textRole: "label"
            enabled: sections.drafts.panelControlsEnabled && sections.drafts.wifiChannelKnown
                     && !sections.drafts.cameraRecording && !sections.drafts.recordingPending
            hoverEnabled: enabled

            onModelChanged: syncIndex()
            onActivated: index => {
                if (syncing || index < 0 || index >= count)
                    return
                sections.drafts.draftWifiChannel = Number(model[index].value)
                if (cameraSettings.wifiChannelApplyState !== "")
                    cameraSettings.clearWifiChannelApplyState()
            }
            Component.onCompleted: {
                sections.drafts.syncDraftWifiChannel()
                syncIndex()
            }

            Connections {
                target: sections.drafts
                function onDraftWifiChannelChanged() { wifiChannelCombo.syncIndex() }
                function onWifiChannelKnownChanged() {
                    sections.drafts.syncDraftWifiChannel()
                    wifiChannelCombo.syncIndex()
                }
            }
        }

        NetworkApplyButton {
            id: applyWifiChannelButton
            objectName: "applyWifiChannelButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            Layout.topMargin: Theme.spacingMd
            text: cameraSettings.wifiChannelApplying ? qsTranslate("SettingsDrawer", "적용 중…")
                                                     : qsTranslate("SettingsDrawer", "채널 적용")
            enabled: sections.drafts.wifiChannelApplyEnabled
            onClicked: sections.drafts.requestWifiChannelApply()
        }

        Label {
            objectName: "wifiChannelResultLabel"
            Layout.fillWidth: true
            readonly property string applyState: cameraSettings.wifiChannelApplyState
            visible: applyState === "success" || applyState === "failed"
            text: cameraSettings.wifiChannelApplyMessage
            textFormat: Text.PlainText
            color: applyState === "failed" ? Theme.dangerText : Theme.success
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
        }

        Label {
            objectName: "wifiChannelRecordingNotice"
            Layout.fillWidth: true
            visible: sections.drafts.channelChangeBlockedByRecording
            text: qsTranslate("SettingsDrawer", "녹화 중에는 채널을 변경할 수 없습니다.")
            textFormat: Text.PlainText
            color: Theme.warningText
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
        }
    }

    ColumnLayout {
        objectName: "wifiSsidHeader"
        Layout.fillWidth: true
        spacing: Theme.settingsSectionTitleToDesc
        visible: sections.drafts.isWireless

        Label {
            Layout.fillWidth: true
            text: qsTranslate("SettingsDrawer", "무선 네트워크 이름 (SSID)")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.settingsSectionTitleSize
            font.bold: true
        }

        Label {
            id: currentSsidLabel
            objectName: "currentSsidLabel"
            Layout.fillWidth: true
            Layout.minimumHeight: Theme.fontSizeCaption + 4
            // The camera's own network name: shown as it came, never as markup.
            text: sections.drafts.ssidCurrentDisplayText
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Label {
        objectName: "wifiSsidHelpLabel"
        Layout.fillWidth: true
        visible: sections.drafts.isWireless
        text: qsTranslate("SettingsDrawer", "앞의 TARK_는 고정입니다. 뒤의 이름만 입력하세요. 영문·숫자·하이픈·밑줄, 8~20자.")
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    RowLayout {
        objectName: "wifiSsidEditorRow"
        Layout.fillWidth: true
        spacing: Theme.spacingSm
        visible: sections.drafts.isWireless

        Label {
            Layout.alignment: Qt.AlignVCenter
            text: sections.drafts.wifiSsidPrefix
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeBody
            font.bold: true
            Accessible.ignored: true
        }

        TextField {
            id: ssidField
            objectName: "ssidField"
            Layout.fillWidth: true
            enabled: sections.drafts.panelControlsEnabled
            color: Theme.textPrimary
            maximumLength: registry.maxWifiSsidLength
            inputMethodHints: Qt.ImhLatinOnly | Qt.ImhNoPredictiveText
            selectByMouse: true

            background: Rectangle {
                implicitHeight: 34
                radius: Theme.radiusMd
                color: Theme.surfaceRaised
                border.width: 1
                border.color: Theme.borderSubtle
            }

            // The placeholder, as plain text like every text of the tab.
            Label {
                objectName: "ssidFieldPlaceholder"
                x: ssidField.leftPadding
                width: ssidField.width - ssidField.leftPadding - ssidField.rightPadding
                anchors.verticalCenter: parent.verticalCenter
                visible: ssidField.text === "" && ssidField.preeditText === ""
                text: qsTranslate("SettingsDrawer", "이름")
                textFormat: Text.PlainText
                color: Theme.disabled
                font: ssidField.font
                elide: Text.ElideRight
            }

            onTextChanged: sections.drafts.ssidFieldEdited(ssidField)
            Component.onCompleted: {
                // Takes the draft once; the drafts write it from code later.
                sections.drafts.writingSsidField = true
                text = sections.drafts.draftSsid
                sections.drafts.writingSsidField = false
                digitOnlyIme.installWifiSsid(ssidField)
            }
        }
    }

    NetworkApplyButton {
        id: applySsidButton
        objectName: "applySsidButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 34
        visible: sections.drafts.isWireless
        text: cameraSettings.wifiSsidApplying ? qsTranslate("SettingsDrawer", "적용 중…")
                                              : qsTranslate("SettingsDrawer", "SSID 적용")
        enabled: sections.drafts.ssidApplyEnabled
        onClicked: sections.drafts.requestWifiSsidApply()
    }

    Label {
        objectName: "wifiSsidResultLabel"
        Layout.fillWidth: true
        readonly property string applyState: cameraSettings.wifiSsidApplyState
        visible: sections.drafts.isWireless && (applyState === "success" || applyState === "failed")
        text: cameraSettings.wifiSsidApplyMessage
        textFormat: Text.PlainText
        color: applyState === "failed" ? Theme.dangerText : Theme.success
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Label {
        objectName: "wifiSsidRecordingNotice"
        Layout.fillWidth: true
        visible: sections.drafts.isWireless && sections.drafts.ssidChangeBlockedByRecording
        text: qsTranslate("SettingsDrawer", "녹화 중에는 SSID를 변경할 수 없습니다.")
        textFormat: Text.PlainText
        color: Theme.warningText
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }
}
