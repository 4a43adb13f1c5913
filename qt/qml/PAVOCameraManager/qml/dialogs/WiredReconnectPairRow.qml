import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// One registered camera of the wired reconnect dialog and the USB device
// picked for it. The pairing stays with the dialog: the row shows the
// devices and the pick it is given and asks for a new pick through
// pickRequested(); a refused pick is put back with showPick().
ColumnLayout {
    id: pairRow

    property string title: ""
    // Entries { displayLabel, deviceId, comboEnabled }; the first is "no device".
    property var devices: []
    property int liveDeviceCount: 0
    property int pickedIndex: 0

    signal pickRequested(string deviceId)

    function showPick() {
        wiredReconnectUsbCombo.syncCurrentIndex()
    }

    spacing: Theme.spacingSm

    Label {
        objectName: "pairRowTitle"
        Layout.fillWidth: true
        text: pairRow.title
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
    }

    CompactComboBox {
        id: wiredReconnectUsbCombo
        objectName: "wiredReconnectUsbCombo"
        property bool restoringIndex: false

        Layout.fillWidth: true
        Layout.preferredHeight: Theme.controlRowHeight
        Layout.minimumHeight: Theme.controlRowHeight
        Layout.maximumHeight: Theme.controlRowHeight
        model: pairRow.devices
        textRole: "displayLabel"
        currentIndex: 0
        enabled: pairRow.liveDeviceCount > 0

        function syncCurrentIndex() {
            restoringIndex = true
            currentIndex = pairRow.pickedIndex
            restoringIndex = false
        }

        // A replaced model puts the control back on its first
        // entry; the choice is restored on the next turn, once
        // the control has taken the new model.
        Timer {
            id: syncIndexTimer
            interval: 0
            repeat: false
            onTriggered: wiredReconnectUsbCombo.syncCurrentIndex()
        }

        onModelChanged: syncIndexTimer.restart()
        onCountChanged: syncIndexTimer.restart()
        Connections {
            target: pairRow
            function onPickedIndexChanged() { syncIndexTimer.restart() }
        }
        Component.onCompleted: syncCurrentIndex()

        onActivated: (index) => {
            if (restoringIndex)
                return
            const entry = modelItemAt(index)
            if (!entry || entry.comboEnabled === false) {
                syncCurrentIndex()
                return
            }
            pairRow.pickRequested(entry.deviceId === undefined ? "" : entry.deviceId)
        }
    }

    Label {
        objectName: "pairRowNoDeviceHint"
        Layout.fillWidth: true
        visible: pairRow.liveDeviceCount === 0
        text: qsTranslate("Main", "선택한 카메라에 연결할 USB 장치가 없습니다.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.textMutedOverlay
        font.pixelSize: Theme.fontSizeCaption
    }
}
