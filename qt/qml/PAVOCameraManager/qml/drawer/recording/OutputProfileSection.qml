import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The recording tab's output profile: the combo of the profiles the
// drawer's camera can record, re-selected from the store by syncProfile on
// every event that may change the stored profile; a legacy stored profile
// is replaced by the one that fits the camera. Its texts keep the tab's
// translation context.
Column {
    id: section
    objectName: "outputProfileSection"

    // The drawer whose recording state and choices the section shows.
    required property var drawer

    width: parent.width
    spacing: Theme.settingsSectionTitleToDesc

    DrawerSectionTitle {
        width: parent.width
        text: qsTranslate("RecordingSettingsTab", "녹화 출력 프로파일")
    }

    DrawerSectionDivider { }

    DrawerSectionNote {
        text: qsTranslate("RecordingSettingsTab", "녹화 MP4의 최종 해상도·FPS입니다.")
    }

    Item {
        objectName: "outputProfileHolder"
        width: parent.width
        height: outputProfileCombo.implicitHeight + Theme.settingsSectionDescToControl

        ToolTip.visible: outputProfileHover.hovered
        ToolTip.text: section.drawer.outputProfileDisabledTooltip
        ToolTip.delay: 500

        HoverHandler {
            id: outputProfileHover
            objectName: "outputProfileHover"
            enabled: section.drawer.isWireless && !camera.recordingReencodeAvailable()
                && section.drawer.drawerRecordingOutputProfile !== "original"
        }

        SettingsComboBox {
            id: outputProfileCombo
            objectName: "outputProfileCombo"

            property bool syncing: false

            // Every row follows one rule: a wireless camera is
            // re-encoded to any profile, which needs a decoder and
            // an encoder.
            function profileEnabled(key) {
                return !section.drawer.isWireless || camera.recordingReencodeAvailable()
            }

            function profileInModel(key) {
                return section.drawer.outputProfileModel.some(row => row.key === key)
            }

            function indexOfKey(key) {
                return section.drawer.outputProfileModel.findIndex(row => row.key === key)
            }

            // A write here makes the store signal at once, which runs
            // this again inside: that run finds a listed key and
            // writes nothing.
            function syncProfile() {
                syncing = true
                let current = section.drawer.drawerRecordingOutputProfile
                const legacy = current === "auto" || current === "original" || current === "source"
                    || current === "native"
                if (legacy || !profileInModel(current)) {
                    const preferred = section.drawer.preferredOutputProfileKey()
                    if (preferred !== "") {
                        current = preferred
                        if (section.drawer.drawerRecordingOutputProfile !== preferred)
                            section.drawer.setDrawerRecordingOutputProfile(preferred)
                    }
                }
                currentIndex = 0
                const index = indexOfKey(current)
                if (index >= 0)
                    currentIndex = index
                syncing = false
            }

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            textRole: "label"
            model: section.drawer.outputProfileModel
            enabled: section.drawer.panelControlsEnabled && !section.drawer.cameraRecording
                && !section.drawer.recordingPending

            // A row of an unavailable profile, reached with the
            // keyboard, writes nothing and the stored one returns.
            onActivated: (index) => {
                const row = modelItemAt(index)
                if (!syncing && row && profileEnabled(row.key))
                    section.drawer.setDrawerRecordingOutputProfile(row.key)
                else
                    syncProfile()
            }

            Component.onCompleted: syncProfile()

            delegate: ItemDelegate {
                id: outputProfileDelegate
                objectName: "outputProfileRow_" + index

                required property var model
                required property int index

                readonly property var item: {
                    outputProfileDelegate.model  // re-read when the row's data changes
                    return outputProfileCombo.modelItemAt(index)
                }
                readonly property string key: item ? String(item.key) : ""
                readonly property string resolvedPlain: String(Theme.comboItemPlainText(item,
                                                               outputProfileCombo.textAt(index)))
                readonly property var textSplit: Theme.splitPrefixBefore(resolvedPlain,
                    item && item.emphasizePrefixBefore ? String(item.emphasizePrefixBefore) : "")
                readonly property bool rowHighlighted: outputProfileCombo.highlightedIndex === index
                readonly property color labelColor: !enabled ? Theme.disabled
                    : rowHighlighted ? Theme.textOnPrimary : Theme.textPrimary

                width: ListView.view ? ListView.view.width : outputProfileCombo.width
                height: outputProfileCombo.rowHeight
                padding: 0
                enabled: outputProfileCombo.profileEnabled(key)
                hoverEnabled: true
                highlighted: rowHighlighted

                Accessible.role: Accessible.StaticText
                Accessible.name: resolvedPlain

                onClicked: {
                    if (!outputProfileDelegate.enabled)
                        return
                    outputProfileCombo.commitActivatedSelection(outputProfileDelegate.index,
                                                                outputProfileDelegate.item)
                }

                HoverHandler {
                    cursorShape: outputProfileDelegate.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                }

                background: Rectangle {
                    radius: Theme.radiusSm
                    color: outputProfileDelegate.rowHighlighted ? Theme.primary
                         : outputProfileDelegate.hovered ? Theme.controlHover
                         : "transparent"
                }

                contentItem: ComboItemLabel {
                    partName: "outputProfileRow"
                    plainText: outputProfileDelegate.resolvedPlain
                    split: outputProfileDelegate.textSplit
                    prefixBold: outputProfileDelegate.textSplit.emphasize
                    textColor: outputProfileDelegate.labelColor
                    suffixColor: outputProfileDelegate.labelColor
                    fontFamily: outputProfileCombo.font.family
                }
            }

            Connections {
                target: settingsStore
                ignoreUnknownSignals: true
                function onRecordingOutputProfileChanged() { outputProfileCombo.syncProfile() }
                function onRecordingSlotPrefsChanged() { outputProfileCombo.syncProfile() }
                function onSelectionChanged() { outputProfileCombo.syncProfile() }
            }

            // These change inside the drawer's binding updates: the
            // sync, which may write the store, waits for them to end.
            Connections {
                target: section.drawer
                function onSelectedCameraIdChanged() { Qt.callLater(outputProfileCombo.syncProfile) }
                function onRecordingPrefsSlotIndexChanged() { Qt.callLater(outputProfileCombo.syncProfile) }
                function onFormatsRevChanged() { Qt.callLater(outputProfileCombo.syncProfile) }
            }
        }
    }

    DrawerSectionNote {
        text: qsTranslate("RecordingSettingsTab", "녹화 중에는 변경되지 않으며 다음 녹화부터 적용됩니다.")
    }
}
