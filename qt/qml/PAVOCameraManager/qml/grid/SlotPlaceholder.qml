import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// What an empty slot, or a slot whose wired camera is offline, shows: the
// icon, the captions of its case and the camera picker. A connecting slot or
// a wireless slot in error is the tile's, never this column's.
Column {
    id: offlineGroupContent
    objectName: "offlineGroupContent"

    property Item slotCell: null
    property Item placeholderGroup: null
    property Item videoGrid: null

    readonly property bool showFailure: !slotCell.isEmpty && !slotCell.liveCam
        && videoGrid.slotEffectiveConnectionStatus(slotCell.modelData) === "error"
    readonly property bool showHint: showFailure && videoGrid.slotConnectionType(slotCell.modelData) !== "wireless"
    // The one-line widths of the hint and of the empty slot's prompt, which
    // the cell's group makes room for where the cell is wide enough. Every
    // caption wraps within the column, so in a narrower cell a translation
    // longer than the column still keeps all its characters.
    readonly property real connectionHintNeededWidth: showHint ? offlineConnectionHintLabel.implicitWidth : 0
    readonly property real emptyPromptNeededWidth: slotCell.isEmpty ? emptySlotPromptLabel.implicitWidth : 0

    width: placeholderGroup ? placeholderGroup.width : 0
    spacing: Theme.spacingSm

    EmptySlotIcon {
        id: offlineEmptySlotIcon
        objectName: "offlineEmptySlotIcon"
        iconSize: 48
        width: iconSize
        height: iconSize
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Label {
        id: emptySlotTitleLabel
        objectName: "emptySlotTitleLabel"
        visible: offlineGroupContent.slotCell.isEmpty
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("VideoGrid", "빈 슬롯")
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeBody
        font.bold: true
        wrapMode: Text.Wrap
    }

    Label {
        id: emptySlotPromptLabel
        objectName: "emptySlotPromptLabel"
        visible: offlineGroupContent.slotCell.isEmpty
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("VideoGrid", "카메라를 배정하세요")
        color: Theme.textMutedOverlay
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.Wrap
    }

    Label {
        id: offlineFailureLabel
        objectName: "offlineFailureLabel"
        visible: offlineGroupContent.showFailure
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("VideoGrid", "연결 실패")
        color: Theme.dangerText
        font.pixelSize: Theme.fontSizeBody
        font.bold: true
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Label {
        id: offlineConnectionHintLabel
        objectName: "offlineConnectionHintLabel"
        visible: offlineGroupContent.showHint
        width: Math.min(implicitWidth, parent.width)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("VideoGrid", "카메라 연결 상태를 확인하세요")
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        // One line where the cell has room for it (the group widens for
        // that); in a narrower cell it wraps rather than lose its ends.
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    CompactComboBox {
        id: slotPicker
        objectName: "slotPicker"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(170, parent.width)
        textRole: "displayName"
        // The rows carry translated texts built in a function, which the
        // engine's re-translation does not re-run: i18nRev does.
        model: {
            void offlineGroupContent.videoGrid.i18nRev
            return offlineGroupContent.videoGrid.pickerModel(offlineGroupContent.slotCell.slotId)
        }

        property bool syncing: false

        // The current entry always follows the slot's assignment.
        function syncIndex() {
            syncing = true
            const wanted = offlineGroupContent.slotCell.regId
            const rows = model || []
            let index = 0
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].registeredCameraId === wanted) {
                    index = i
                    break
                }
            }
            currentIndex = index
            syncing = false
        }

        Component.onCompleted: syncIndex()
        onModelChanged: syncIndex()

        onActivated: (index) => {
            if (syncing)
                return
            const rows = model || []
            const entry = (index >= 0 && index < rows.length) ? rows[index] : null
            if (!entry)
                return
            const slotId = offlineGroupContent.slotCell.slotId
            if (entry.registeredCameraId === "")
                offlineGroupContent.videoGrid.clearSlotRequested(slotId)
            else
                offlineGroupContent.videoGrid.assignRequested(slotId, entry.registeredCameraId)
        }
    }
}
