import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// Pairs returning USB devices with offline registered wired cameras: one
// row per camera that some candidate may belong to, each with a choice of
// those devices. A device can be chosen for one camera only. "연결" hands
// the pairs to the camera manager in row order; a refusal stops there and
// stays in the dialog. The camera manager decides when the dialog is
// offered; the page's handler resets the pairs and opens it. Nothing of the
// pairing outlives an opening.
ThemedDialog {
    id: wiredReconnectDialog
    objectName: "wiredReconnectDialog"

    readonly property var candidates: {
        const list = camera.wiredReconnectCandidates
        return list ? list : []
    }
    readonly property var eligibleCameraModel: {
        const rows = []
        const seen = {}
        const list = candidates
        for (let i = 0; i < list.length; ++i) {
            const ids = eligibleIdsOf(list[i])
            for (let j = 0; j < ids.length; ++j) {
                const regId = String(ids[j])
                if (seen[regId])
                    continue
                seen[regId] = true
                const record = registry.cameraById(regId) || ({})
                rows.push({ regId: regId, displayLabel: cameraPickerLabel(regId, record),
                            serialNumber: textOf(record.serialNumber) })
            }
        }
        return rows
    }
    // Registered camera id -> device id. Never changed in place: every
    // change assigns a new map and bumps pairRev, which every reader reads.
    property var pairByRegId: ({})
    property int pairRev: 0
    readonly property int filledPairCount: {
        void pairRev
        let count = 0
        const rows = eligibleCameraModel
        for (let i = 0; i < rows.length; ++i) {
            if (pairDeviceId(rows[i].regId) !== "")
                ++count
        }
        return count
    }
    property string claimError: ""
    property bool claimInProgress: false

    readonly property real reconnectHeaderHeight: headerHeight
    // Room for two caption lines as the language's font sets them (its
    // line spacing is more than the pixel size, and more in Japanese than
    // in Korean), below a small gap from the note.
    readonly property real reconnectErrorSlotHeight: claimError !== ""
        ? Theme.spacingXs + 2 * Math.ceil(captionMetrics.lineSpacing) : Theme.spacingMd
    readonly property real reconnectBodyHeight: wiredReconnectBodyColumn.implicitHeight + Theme.spacingMd
                                                + reconnectErrorSlotHeight
    readonly property real reconnectFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "카메라 재연결")
    bodyHeight: reconnectBodyHeight
    closeRejects: true
    closeButtonName: "wiredReconnectCloseButton"
    footerRowName: "wiredReconnectFooterRow"

    // ------------------------------------------------------------ helpers

    function textOf(value) {
        return (value === undefined || value === null) ? "" : String(value)
    }

    function eligibleIdsOf(candidate) {
        const ids = candidate ? candidate.eligibleRegisteredIds : undefined
        return ids ? ids : []
    }

    function isEligible(candidate, regId) {
        const ids = eligibleIdsOf(candidate)
        for (let i = 0; i < ids.length; ++i) {
            if (String(ids[i]) === regId)
                return true
        }
        return false
    }

    function cameraPickerLabel(regId, record) {
        return qsTranslate("Main", "%1 · %2 · S/N %3")
            .arg(textOf(registry.displayNameForUiOf(regId)))
            .arg(record ? textOf(record.cameraModel) : "")
            .arg(record ? textOf(record.serialNumber) : "")
    }

    function deviceDisplayLabel(candidate, comboOrdinal) {
        if (!candidate || candidate.deviceId === undefined)
            return ""
        const ordinal = comboOrdinal > 0 ? comboOrdinal : 1
        const name = textOf(candidate.deviceLabel).trim()
        if (name === "")
            return qsTranslate("Main", "장치 [%1]").arg(ordinal)
        return name + " [" + ordinal + "]"
    }

    function candidateByDeviceId(deviceId) {
        const id = textOf(deviceId)
        if (id === "")
            return ({})
        const list = candidates
        for (let i = 0; i < list.length; ++i) {
            if (list[i] && textOf(list[i].deviceId) === id)
                return list[i]
        }
        return ({})
    }

    function liveUsbCountForCamera(regId) {
        let count = 0
        const list = candidates
        for (let i = 0; i < list.length; ++i) {
            if (isEligible(list[i], regId))
                ++count
        }
        return count
    }

    // ------------------------------------------------------------ pairs

    function pairDeviceId(regId) {
        void pairRev
        return textOf(pairByRegId[regId])
    }

    function takenByOther(regId, deviceId) {
        void pairRev
        const id = textOf(deviceId)
        if (id === "")
            return false
        for (const key in pairByRegId) {
            if (key !== regId && pairByRegId[key] === id)
                return true
        }
        return false
    }

    function assignPairs(map) {
        pairByRegId = map
        pairRev += 1
    }

    function setPair(regId, deviceId) {
        const id = textOf(deviceId)
        if (id !== "" && takenByOther(regId, id))
            return false
        const next = Object.assign({}, pairByRegId)
        if (id === "")
            delete next[regId]
        else
            next[regId] = id
        assignPairs(next)
        return true
    }

    function resetPairSelections() {
        assignPairs({})
    }

    // Keeps the pairs whose device is still offered to their camera.
    function prunePairSelections() {
        const next = {}
        const rows = eligibleCameraModel
        for (let i = 0; i < rows.length; ++i) {
            const regId = rows[i].regId
            const deviceId = pairDeviceId(regId)
            if (deviceId === "")
                continue
            const candidate = candidateByDeviceId(deviceId)
            if (candidate.deviceId === undefined || !isEligible(candidate, regId))
                continue
            next[regId] = deviceId
        }
        assignPairs(next)
    }

    function devicesForCamera(regId) {
        void pairRev
        const entries = [{ displayLabel: qsTranslate("Main", "선택 안 함"), deviceId: "", candidateIndex: -1,
                           comboEnabled: true, registeredCameraId: "" }]
        let ordinal = 0
        const list = candidates
        for (let i = 0; i < list.length; ++i) {
            const candidate = list[i]
            if (!isEligible(candidate, regId))
                continue
            ++ordinal
            const deviceId = textOf(candidate.deviceId)
            const taken = takenByOther(regId, deviceId)
            const base = deviceDisplayLabel(candidate, ordinal)
            entries.push({ displayLabel: taken ? qsTranslate("Main", "%1 — 사용 중").arg(base) : base,
                           deviceId: deviceId, candidateIndex: i, comboEnabled: !taken })
        }
        return entries
    }

    function comboIndexForCamera(regId) {
        const deviceId = pairDeviceId(regId)
        if (deviceId === "")
            return 0
        const entries = devicesForCamera(regId)
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].deviceId === deviceId)
                return i
        }
        return 0
    }

    // ------------------------------------------------------------ actions

    function rejectDialog() {
        reject()
    }

    function openRegisterWizardInstead() {
        camera.suspendWiredReconnectAutoPrompt()
        rejectDialog()
        Qt.callLater(() => registerWizardDialog.open())
    }

    // A refusal before the registry was asked (the device is still being
    // identified) leaves the registry's text as it was: empty, or the
    // success of a pair confirmed just before. Neither may stand as the
    // reason.
    function refusalText(message) {
        const text = textOf(message)
        if (text === "" || text === "카메라가 다시 연결되었습니다."
                || text === qsTranslate("QObject", "카메라가 다시 연결되었습니다."))
            return qsTranslate("QObject", "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.")
        return text
    }

    function acceptClaim() {
        claimError = ""
        const pairs = []
        const usedDevices = {}
        const rows = eligibleCameraModel
        for (let i = 0; i < rows.length; ++i) {
            const row = rows[i]
            const deviceId = pairDeviceId(row.regId)
            if (deviceId === "")
                continue
            if (usedDevices[deviceId]) {
                claimError = qsTranslate("Main", "같은 USB 장치는 한 카메라만 연결할 수 있습니다.")
                return
            }
            usedDevices[deviceId] = true
            const candidate = candidateByDeviceId(deviceId)
            const serial = textOf(row.serialNumber).trim()
            if (serial === "" || candidate.deviceId === undefined) {
                claimError = qsTranslate("Main", "USB 장치를 선택하세요.")
                return
            }
            pairs.push({ regId: row.regId, serial: serial, stableKey: textOf(candidate.stableKey),
                         deviceId: textOf(candidate.deviceId), wiredCableSerial: textOf(candidate.wiredCableSerial) })
        }
        if (pairs.length === 0)
            return
        claimInProgress = true
        for (let i = 0; i < pairs.length; ++i) {
            const pair = pairs[i]
            const last = i === pairs.length - 1
            if (!camera.confirmWiredReconnectCandidate(pair.regId, pair.serial, pair.stableKey, pair.deviceId,
                                                       pair.wiredCableSerial, last)) {
                claimError = refusalText(registry.statusMessage)
                claimInProgress = false
                // The pairs confirmed before went without synchronisation.
                camera.syncAfterWiredReconnectClaim()
                prunePairSelections()
                return
            }
        }
        claimInProgress = false
        close()
    }

    onCandidatesChanged: {
        if (visible && !claimInProgress)
            prunePairSelections()
    }

    onOpened: {
        claimError = ""
        claimInProgress = false
        resetPairSelections()
    }

    onRejected: camera.cancelWiredReconnectOccurrence("")

    onClosed: {
        camera.acknowledgeWiredReconnectDialog()
        resetPairSelections()
        claimError = ""
        claimInProgress = false
    }

    footerLeading: [
        DialogButton {
            id: wiredReconnectRegisterInsteadButton
            objectName: "wiredReconnectRegisterInsteadButton"
            kind: "flat"
            text: qsTranslate("Main", "신규 카메라로 등록")
            readonly property bool wiredReconnectRegisterInsteadHover: hovered
            // What the footer leaves beside the two buttons and the row's
            // gaps. A longer translation wraps rather than push the buttons
            // out of the dialog.
            readonly property real roomBesideButtons: wiredReconnectDialog.width - 2 * Theme.spacingLg
                - 3 * Theme.spacingSm - wiredReconnectCancelButton.width - wiredReconnectOkButton.width
            width: Math.min(Math.ceil(implicitWidth), Math.floor(roomBesideButtons))
            Accessible.role: Accessible.Button
            Accessible.name: text

            contentItem: Text {
                text: wiredReconnectRegisterInsteadButton.text
                textFormat: Text.PlainText
                font.family: wiredReconnectRegisterInsteadButton.font.family
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                color: (wiredReconnectRegisterInsteadButton.pressed || wiredReconnectRegisterInsteadButton.hovered)
                       ? Theme.primaryHover : Theme.primary
            }

            onClicked: wiredReconnectDialog.openRegisterWizardInstead()
        }
    ]

    footerButtons: [
        DialogButton {
            id: wiredReconnectCancelButton
            objectName: "wiredReconnectCancelButton"
            kind: "secondary"
            text: qsTranslate("Main", "취소")
            onClicked: wiredReconnectDialog.rejectDialog()
        },
        DialogButton {
            id: wiredReconnectOkButton
            objectName: "wiredReconnectOkButton"
            kind: "primary"
            minimumWidth: 110
            enabled: wiredReconnectDialog.filledPairCount > 0
            text: wiredReconnectDialog.filledPairCount > 0
                  ? qsTranslate("Main", "연결 (%1)").arg(wiredReconnectDialog.filledPairCount)
                  : qsTranslate("Main", "연결")
            onClicked: wiredReconnectDialog.acceptClaim()
        }
    ]

    ColumnLayout {
        id: wiredReconnectBodyColumn
        objectName: "wiredReconnectBodyColumn"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: Theme.spacingLg
        anchors.rightMargin: Theme.spacingLg
        anchors.topMargin: Theme.spacingMd
        spacing: Theme.spacingMd

        Label {
            objectName: "wiredReconnectIntroLabel"
            Layout.fillWidth: true
            text: qsTranslate("Main", "카메라마다 USB 장치를 고르세요. 같은 장치는 한 카메라만 연결됩니다.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
            font.pixelSize: Theme.fontSizeCaption
        }

        Label {
            objectName: "wiredReconnectEmptyLabel"
            Layout.fillWidth: true
            visible: wiredReconnectDialog.eligibleCameraModel.length === 0
            text: qsTranslate("Main", "재연결할 등록 카메라가 없습니다.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.textMutedOverlay
            font.pixelSize: Theme.fontSizeCaption
        }

        Repeater {
            id: wiredReconnectPairRepeater
            objectName: "wiredReconnectPairRepeater"
            model: wiredReconnectDialog.eligibleCameraModel

            delegate: WiredReconnectPairRow {
                id: pairRow
                required property var modelData
                required property int index
                readonly property string cameraRegId: modelData && modelData.regId !== undefined
                                                      ? String(modelData.regId) : ""

                objectName: "pairRow_" + cameraRegId
                Layout.fillWidth: true
                Layout.topMargin: index > 0 ? Theme.spacingSm : 0
                title: modelData ? wiredReconnectDialog.textOf(modelData.displayLabel) : ""
                devices: wiredReconnectDialog.devicesForCamera(cameraRegId)
                liveDeviceCount: wiredReconnectDialog.liveUsbCountForCamera(cameraRegId)
                pickedIndex: wiredReconnectDialog.comboIndexForCamera(cameraRegId)

                onPickRequested: (deviceId) => {
                    if (!wiredReconnectDialog.setPair(cameraRegId, deviceId))
                        showPick()
                }
            }
        }

        Label {
            objectName: "wiredReconnectNoteLabel"
            Layout.fillWidth: true
            text: qsTranslate("Main", "선택하지 않거나 취소하면 자동으로 연결되지 않으며, 장치는 신규 등록 목록에 표시됩니다.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.textMutedOverlay
            font.pixelSize: Theme.fontSizeCaption
        }
    }

    FontMetrics {
        id: captionMetrics
        font.family: wiredReconnectDialog.font.family
        font.pixelSize: Theme.fontSizeCaption
    }

    Item {
        id: wiredReconnectErrorSlot
        objectName: "wiredReconnectErrorSlot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: wiredReconnectBodyColumn.bottom
        anchors.leftMargin: Theme.spacingLg
        anchors.rightMargin: Theme.spacingLg
        height: wiredReconnectDialog.reconnectErrorSlotHeight

        Label {
            objectName: "wiredReconnectErrorLabel"
            anchors.fill: parent
            anchors.topMargin: Theme.spacingXs
            visible: wiredReconnectDialog.claimError !== ""
            text: wiredReconnectDialog.claimError
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
