import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// Registers one camera: a wired one picked from the discovered devices that
// are not registered yet (or an offline registered one re-claimed by its
// serial number), or the wireless camera whose network the PC joins from
// here. The dialog keeps only the choice and the typed texts; registrations
// live in the registry, devices in the camera manager and the Wi-Fi session
// in the Wi-Fi connect service. Pickers remember the operator's choice by
// a stable identity (device stable key, network name) and re-apply it
// after every rebuild of their rows; they never choose a row by themselves.
// The Wi-Fi password lives only in its field and the join call. The texts
// belong to the main page's catalogue.
//
// The form's sections are components of their own in this folder, each
// given the dialog: they show its state and call its functions, and the
// dialog reaches their fields through its aliases.
ThemedDialog {
    id: registerWizardDialog
    objectName: "registerWizardDialog"

    // ------------------------------------------------------------ options

    readonly property var connectionOptions: {
        void settingsStore.language
        return [
            { id: "wired", label: qsTranslate("Main", "유선"), iconSource: "qrc:/icons/wire.png" },
            { id: "wireless", label: qsTranslate("Main", "무선"), iconSource: "qrc:/icons/wifi.png" }
        ]
    }
    readonly property var wiredModelOptions: [
        { id: "KRT310", label: "KRT310" }, { id: "KRT510", label: "KRT510" }, { id: "ZQ4+", label: "ZQ4+" }
    ]
    // KRT310 is a wired-only model.
    readonly property var wirelessModelOptions: [ { id: "KRT510", label: "KRT510" }, { id: "ZQ4+", label: "ZQ4+" } ]
    readonly property var modelOptions: isWireless ? wirelessModelOptions : wiredModelOptions

    // ------------------------------------------------------------ selection

    property string connectionType: "wired"
    property int selectedModelIndex: 0
    property int selectedDeviceIndex: -1
    property string selectedDeviceStableKey: ""
    property string selectedWifiSsid: ""
    property bool wifiPasswordVisible: false
    property string registrationError: ""
    // A wireless registration begun here awaits the registry's answer.
    property bool waitingWirelessRegister: false

    // ------------------------------------------------------------ derived

    readonly property bool isWired: connectionType === "wired"
    readonly property bool isWireless: connectionType === "wireless"
    // The Wi-Fi connect service, where the page has one.
    readonly property var wifi: typeof wifiConnect !== "undefined" ? wifiConnect : null

    readonly property var availableDevices: {
        const devices = listOf(camera.devices)
        const result = []
        for (let i = 0; i < devices.length; ++i) {
            if (devices[i] && !devices[i].registered)
                result.push(devices[i])
        }
        return result
    }
    // Numbers skip those a registered camera holds as its default number
    // or in its name.
    readonly property var wiredDevicePickerModel: {
        void settingsStore.language
        void registry.cameras
        const rows = []
        let counter = 1
        for (let i = 0; i < availableDevices.length; ++i) {
            const device = availableDevices[i]
            while (counter < 10000 && registry.isWiredDefaultNumberTaken(counter))
                ++counter
            rows.push({ stableKey: textOf(device.stableKey), id: textOf(device.id), name: textOf(device.name),
                        discoveryOrdinal: counter, displayLabel: registry.formatWiredDiscoveryName(counter) })
            ++counter
        }
        return rows
    }
    readonly property var wifiNetworkPickerModel: {
        if (!wifi)
            return []
        const networks = listOf(wifi.tarkNetworks)
        const rows = []
        for (let i = 0; i < networks.length; ++i) {
            const entry = networks[i]
            if (!entry)
                continue
            rows.push({ ssid: textOf(entry.ssid), signalQuality: Number(entry.signalQuality) || 0,
                        securityEnabled: !!entry.securityEnabled, displayLabel: textOf(entry.ssid) })
        }
        const joined = textOf(wifi.connectedSsid)
        if (joined !== "" && !rows.some(row => row.ssid === joined))
            rows.unshift({ ssid: joined, signalQuality: 0, securityEnabled: false, displayLabel: joined })
        return rows
    }
    readonly property bool wifiPickerEnabled: !!wifi && wifi.available && !wifi.connecting && !wifi.scanning
    readonly property bool wifiPasswordLocked: !!wifi && wifi.connectCompletedThisSession
        && selectedWifiSsid === textOf(wifi.connectedSsid)
    readonly property bool wifiPasswordFieldEnabled: wifiPickerEnabled && !wifiPasswordLocked
        && !wifi.verifyingCamera
    readonly property bool wifiConnectActionEnabled: !!wifi && wifi.available && !wifi.scanning && !wifi.connecting
        && !wifi.verifyingCamera && selectedWifiSsid !== "" && wifiPasswordField.text !== ""
        && !wifiPasswordLocked
    readonly property var wiredClaimTarget: {
        void registry.cameras
        if (!isWired || !serialNumberField || selectedDeviceIndex < 0
                || selectedDeviceIndex >= availableDevices.length)
            return ({})
        const device = availableDevices[selectedDeviceIndex]
        const target = registry.wiredClaimTargetForSerial(serialNumberField.text, textOf(device.wiredCableSerial))
        return target ? target : ({})
    }
    readonly property bool isWiredClaim: textOf(wiredClaimTarget.registeredCameraId) !== ""
    readonly property int registeredWirelessCount: {
        void registry.cameras
        const count = registry.wirelessCount
        return Number(typeof count === "function" ? registry.wirelessCount() : count) || 0
    }
    readonly property bool canSubmit: {
        if (camera.refreshing)
            return false
        if (serialNumberField.text.trim() === "")
            return false
        if (selectedModelIndex < 0 || selectedModelIndex >= modelOptions.length)
            return false
        if (isWireless) {
            if (!wifi)
                return false
            const ssid = selectedWifiSsid !== "" ? selectedWifiSsid : textOf(wifi.connectedSsid)
            return registeredWirelessCount === 0 && !registry.wirelessRegisterPending
                && wifi.connectCompletedThisSession && registry.canonicalWirelessSsid(ssid) !== ""
        }
        return selectedDeviceIndex >= 0 && selectedDeviceIndex < availableDevices.length
    }

    // ------------------------------------------------------------ geometry

    readonly property real wizardContentDesignHeight: 620
    readonly property real wizardHeaderHeight: headerHeight
    readonly property real wizardVerticalMargin: 2 * Theme.spacingLg
    readonly property real wizardWindowHeight: window.height > 0 ? window.height : 720
    readonly property real wizardMaxDialogHeight: wizardWindowHeight - wizardVerticalMargin
    readonly property real wizardContentMaxHeight: Math.max(160,
        wizardMaxDialogHeight - wizardHeaderHeight - footerHeight)
    readonly property real contentBandHeight: Math.min(wizardContentDesignHeight, wizardContentMaxHeight)

    readonly property alias serialNumberField: nameSerialSection.serialNumberField
    readonly property alias registerNameField: nameSerialSection.registerNameField
    readonly property alias deviceCombo: deviceCombo
    readonly property alias wifiNetworkCombo: wirelessSection.wifiNetworkCombo
    readonly property alias wifiPasswordField: wirelessSection.wifiPasswordField
    readonly property alias wizardScroll: wizardScroll
    readonly property alias wizardColumn: wizardColumn
    readonly property var wizardFooter: footer

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "카메라 등록")
    bodyHeight: contentBandHeight
    closeRejects: true
    closeButtonName: "wizardCloseButton"
    footerRowName: "footerRow"

    // ------------------------------------------------------------ helpers

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function listOf(value) {
        return value ? value : []
    }

    function indexOfModel(modelId) {
        for (let i = 0; i < modelOptions.length; ++i) {
            if (modelOptions[i].id === modelId)
                return i
        }
        return -1
    }

    function syncModelSelectionForConnection() {
        const index = indexOfModel(isWireless ? "KRT510" : "KRT310")
        selectedModelIndex = index === -1 ? 0 : index
    }

    function setDeviceComboIndex(idx) {
        deviceCombo.restoringIndex = true
        deviceCombo.currentIndex = idx
        deviceCombo.restoringIndex = false
    }

    function applyWiredDeviceSelection(idx) {
        if (idx < 0 || idx >= availableDevices.length) {
            selectedDeviceIndex = -1
            selectedDeviceStableKey = ""
            setDeviceComboIndex(-1)
            return
        }
        selectedDeviceIndex = idx
        selectedDeviceStableKey = textOf(availableDevices[idx].stableKey)
        setDeviceComboIndex(idx)
    }

    // The key wins over the index: a rebuilt list finds the device again at
    // its new row. While a refresh runs, or the list is empty for a moment,
    // a missing device keeps its choice; otherwise it is dropped.
    function syncWiredDeviceSelection() {
        if (!isWired)
            return
        if (selectedDeviceStableKey === "") {
            selectedDeviceIndex = -1
            setDeviceComboIndex(-1)
            return
        }
        for (let i = 0; i < availableDevices.length; ++i) {
            if (textOf(availableDevices[i].stableKey) === selectedDeviceStableKey) {
                selectedDeviceIndex = i
                setDeviceComboIndex(i)
                return
            }
        }
        if (availableDevices.length === 0 || camera.refreshing)
            return
        applyWiredDeviceSelection(-1)
    }

    function indexOfWifiRow(ssid) {
        const rows = wifiNetworkPickerModel
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].ssid === ssid)
                return i
        }
        return -1
    }

    function syncWifiNetworkSelection() {
        const index = selectedWifiSsid === "" ? -1 : indexOfWifiRow(selectedWifiSsid)
        if (index < 0)
            selectedWifiSsid = ""
        wifiNetworkCombo.currentIndex = index
    }

    function adoptExistingTarkAssociation() {
        if (!visible || !isWireless || !wifi)
            return
        const joined = registry.canonicalWirelessSsid(textOf(wifi.connectedSsid))
        if (joined === "")
            return
        if (wifi.connecting || wifi.verifyingCamera || wifi.connectCompletedThisSession)
            return
        selectedWifiSsid = joined
        syncWifiNetworkSelection()
        wifi.startCameraReachabilityCheck()
    }

    function submitWifiConnect() {
        if (!wifiConnectActionEnabled)
            return
        wifi.connectToNetwork(registry.canonicalWirelessSsid(selectedWifiSsid), wifiPasswordField.text)
    }

    function wifiStatusDisplayText() {
        if (registry.wirelessRegisterPending)
            return qsTranslate("Main", "무선 카메라 이름을 조회하는 중…")
        return wifi ? textOf(wifi.statusMessage) : ""
    }

    function wifiStatusMessageColor() {
        if (registry.wirelessRegisterPending || !wifi)
            return Theme.textSecondary
        const code = textOf(wifi.statusTrSource)
        if (code === "wifi_camera_ready")
            return Theme.success
        if (code === "wifi_scan_error" || code === "wifi_connect_failed" || code === "wifi_camera_unreachable"
                || code === "wifi_invalid_ssid" || code === "wifi_camera_url_invalid")
            return Theme.dangerText
        if (code === "wifi_unavailable")
            return Theme.warningText
        return Theme.textSecondary
    }

    function clearPassword() {
        wifiPasswordVisible = false
        wifiPasswordField.clear()
    }

    function selectConnectionType(type) {
        connectionType = type
        syncModelSelectionForConnection()
        if (isWired) {
            applyWiredDeviceSelection(-1)
            return
        }
        selectedWifiSsid = ""
        clearPassword()
        if (!wifi)
            return
        wifi.resetWizardSession()
        syncWifiNetworkSelection()
        wifi.scanNetworks()
        adoptExistingTarkAssociation()
    }

    function resetOpenDefaults() {
        connectionType = "wired"
        selectedModelIndex = indexOfModel("KRT310")
        selectedDeviceIndex = -1
        selectedDeviceStableKey = ""
        selectedWifiSsid = ""
        clearPassword()
        deviceCombo.currentIndex = -1
        wifiNetworkCombo.currentIndex = -1
        registerNameField.clear()
        if (wifi)
            wifi.resetWizardSession()
    }

    function submit() {
        if (!canSubmit)
            return
        registrationError = ""
        const modelId = modelOptions[selectedModelIndex].id
        const serial = serialNumberField.text.trim()
        const name = registerNameField.text.trim()
        settingsStore.setLastRegisterPrefs(connectionType, modelId)
        if (isWireless) {
            let networkName = registry.canonicalWirelessSsid(selectedWifiSsid)
            if (networkName === "")
                networkName = registry.canonicalWirelessSsid(textOf(wifi.connectedSsid))
            if (!registry.beginRegisterWireless(serial, "", "", modelId, networkName, name)) {
                registrationError = textOf(registry.statusMessage)
                return
            }
            waitingWirelessRegister = true
            return
        }
        const device = availableDevices[selectedDeviceIndex]
        const stableKey = textOf(device.stableKey)
        const cableSerial = textOf(device.wiredCableSerial)
        const ordinal = Number(device.discoveryOrdinal) || 0
        const number = ordinal > 0 ? ordinal : window.wiredDeviceOrdinal(stableKey)
        let registeredId = ""
        if (isWiredClaim) {
            const target = registry.wiredClaimTargetForSerial(serial, cableSerial)
            registeredId = registry.claimWiredBySerialForCandidate(textOf(target ? target.registeredCameraId : ""),
                                                                   serial, stableKey, textOf(device.id),
                                                                   cableSerial)
        } else {
            registeredId = registry.registerWired(stableKey, textOf(device.name), textOf(device.id), modelId, serial,
                                                  "", number, cableSerial, name)
        }
        if (textOf(registeredId) === "") {
            registrationError = textOf(registry.statusMessage)
            return
        }
        camera.refreshDevices()
        close()
    }

    onOpened: {
        camera.suspendWiredReconnectAutoPrompt()
        camera.refreshDevices()
        registrationError = ""
        serialNumberField.clear()
        resetOpenDefaults()
        wizardScroll.contentY = 0
    }

    onRejected: {
        waitingWirelessRegister = false
        if (registry.wirelessRegisterPending)
            registry.cancelWirelessRegisterRequest()
    }

    onClosed: {
        waitingWirelessRegister = false
        if (registry.wirelessRegisterPending)
            registry.cancelWirelessRegisterRequest()
        camera.resumeWiredReconnectAutoPrompt()
        connectionType = "wired"
        selectedModelIndex = indexOfModel("KRT310")
        selectedDeviceIndex = -1
        selectedDeviceStableKey = ""
        selectedWifiSsid = ""
        clearPassword()
        registrationError = ""
        if (wifi)
            wifi.resetWizardSession()
    }

    Connections {
        target: registry
        function onWirelessRegisterFinished(ok, message) {
            if (!registerWizardDialog.waitingWirelessRegister)
                return
            registerWizardDialog.waitingWirelessRegister = false
            if (ok) {
                registerWizardDialog.close()
                return
            }
            registerWizardDialog.registrationError = registerWizardDialog.textOf(message)
        }
    }

    Connections {
        target: camera
        enabled: registerWizardDialog.visible
        function onDevicesChanged() {
            registerWizardDialog.syncWiredDeviceSelection()
        }
        function onRefreshingChanged() {
            if (!camera.refreshing)
                registerWizardDialog.syncWiredDeviceSelection()
        }
    }

    footerButtons: WizardFooterButtons {
        dialog: registerWizardDialog
    }

    // ------------------------------------------------------------ the form

    Flickable {
        id: wizardScroll
        objectName: "wizardScroll"

        // Rows scrolled per wheel notch; a touchpad's pixel deltas are
        // taken as they come.
        readonly property real wheelStep: 48

        function scrollBy(pixels) {
            const bottom = Math.max(0, contentHeight - height)
            contentY = Math.max(0, Math.min(bottom, contentY - pixels))
        }

        // Scrolls just far enough that the item's bottom edge shows.
        function revealBottomOf(item) {
            const itemBottom = item.mapToItem(wizardColumn, 0, item.height).y + wizardColumn.y
            if (itemBottom > contentY + height)
                scrollBy(contentY + height - itemBottom)
        }

        anchors.fill: parent
        contentWidth: width
        contentHeight: wizardColumn.y + wizardColumn.implicitHeight
        clip: true
        // A mouse drag would move the form under the pointer while the
        // operator selects text; the wheel and the scroll bar scroll it.
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        rightMargin: Theme.scrollbarGutter

        ScrollBar.vertical: ThemedScrollBar { objectName: "wizardScrollBar" }

        WheelHandler {
            target: null
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => {
                const pixels = event.pixelDelta.y !== 0 ? event.pixelDelta.y
                                                         : event.angleDelta.y / 120 * wizardScroll.wheelStep
                wizardScroll.scrollBy(pixels)
            }
        }

        ColumnLayout {
            id: wizardColumn
            objectName: "wizardColumn"
            x: Theme.spacingLg
            y: Theme.spacingMd
            width: wizardScroll.width - Theme.scrollbarGutter - 2 * Theme.spacingLg
            // Alone in a flickable, a layout without a height of its own
            // squeezes every row to its minimum.
            height: implicitHeight
            spacing: Theme.spacingMd

            WizardTypeModelSection {
                dialog: registerWizardDialog
            }

            WizardNameSerialSection {
                id: nameSerialSection
                dialog: registerWizardDialog
            }

            Label {
                objectName: "registrationErrorLabel"
                Layout.fillWidth: true
                visible: registerWizardDialog.registrationError !== ""
                text: registerWizardDialog.registrationError
                textFormat: Text.PlainText
                color: Theme.dangerText
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.WordWrap
            }

            // ---------------------------------------------------- wired

            WizardDeviceHeader {
                visible: registerWizardDialog.isWired
            }

            WizardDevicePicker {
                id: deviceCombo
                dialog: registerWizardDialog
                visible: registerWizardDialog.isWired
            }

            WizardHint {
                objectName: "noDeviceHint"
                visible: registerWizardDialog.isWired && registerWizardDialog.availableDevices.length === 0
                text: qsTranslate("Main", "등록 가능한 장치 없음")
                color: Theme.textMutedOverlay
            }

            // ---------------------------------------------------- wireless

            WizardHint {
                objectName: "wirelessRegisteredNotice"
                visible: registerWizardDialog.isWireless && registerWizardDialog.registeredWirelessCount > 0
                text: qsTranslate("Main", "무선 카메라는 이미 등록되어 있습니다.")
                color: Theme.warningText
            }

            WizardNetworkSection {
                id: wirelessSection
                dialog: registerWizardDialog
                visible: registerWizardDialog.isWireless && registerWizardDialog.registeredWirelessCount === 0
            }

            // Keeps the last visible control clear of the footer.
            Item {
                objectName: "wizardBottomSpacer"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.spacingMd
            }
        }
    }
}
