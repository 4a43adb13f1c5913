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

    readonly property alias serialNumberField: serialNumberField
    readonly property alias registerNameField: registerNameField
    readonly property alias deviceCombo: deviceCombo
    readonly property alias wifiNetworkCombo: wifiNetworkCombo
    readonly property alias wifiPasswordField: wifiPasswordField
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

    footerButtons: [
        DialogButton {
            id: wizardCancelButton
            objectName: "wizardCancelButton"
            kind: "secondary"
            text: qsTranslate("Main", "취소")
            onClicked: registerWizardDialog.reject()
        },
        DialogButton {
            id: wizardSubmitButton
            objectName: "wizardSubmitButton"
            kind: "primary"
            enabled: registerWizardDialog.canSubmit
            text: registerWizardDialog.isWireless && registry.wirelessRegisterPending ? qsTranslate("Main", "조회 중…")
                : registerWizardDialog.isWiredClaim ? qsTranslate("Main", "다시 연결")
                : qsTranslate("Main", "등록")
            onClicked: registerWizardDialog.submit()
        }
    ]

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

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                Label {
                    objectName: "wizardHint"
                    Layout.fillWidth: true
                    text: qsTranslate("Main", "연결 방식과 모델을 선택한 뒤 등록하세요.")
                    textFormat: Text.PlainText
                    color: Theme.textMutedOverlay
                    font.pixelSize: Theme.fontSizeCaption
                    wrapMode: Text.WordWrap
                }
            }

            WizardSectionLabel { text: qsTranslate("Main", "연결 방식") }

            SegmentedControl {
                id: connectionTypeControl
                objectName: "connectionTypeControl"
                Layout.fillWidth: true
                options: registerWizardDialog.connectionOptions
                currentId: registerWizardDialog.connectionType
                onOptionSelected: (id) => registerWizardDialog.selectConnectionType(id)
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.borderFrosted
            }

            WizardSectionLabel { text: qsTranslate("Main", "모델") }

            SegmentedControl {
                id: modelControl
                objectName: "modelControl"
                Layout.fillWidth: true
                enabled: !(registerWizardDialog.isWired && registerWizardDialog.isWiredClaim)
                options: registerWizardDialog.modelOptions
                currentId: {
                    const dialog = registerWizardDialog
                    const claimModel = dialog.isWiredClaim ? dialog.textOf(dialog.wiredClaimTarget.cameraModel) : ""
                    if (claimModel !== "")
                        return claimModel
                    if (dialog.selectedModelIndex >= 0 && dialog.selectedModelIndex < dialog.modelOptions.length)
                        return dialog.modelOptions[dialog.selectedModelIndex].id
                    return dialog.isWireless ? "KRT510" : "KRT310"
                }
                onOptionSelected: (id) => {
                    const index = registerWizardDialog.indexOfModel(id)
                    if (index !== -1)
                        registerWizardDialog.selectedModelIndex = index
                }
            }

            WizardHint {
                objectName: "claimHint"
                visible: registerWizardDialog.isWired && registerWizardDialog.isWiredClaim
                text: qsTranslate("Main", "등록된 카메라 %1 (%2)에 다시 연결합니다.")
                    .arg(registerWizardDialog.textOf(registerWizardDialog.wiredClaimTarget.displayName))
                    .arg(registerWizardDialog.textOf(registerWizardDialog.wiredClaimTarget.cameraModel))
            }

            WizardHint {
                objectName: "wiredHint"
                visible: registerWizardDialog.isWired
                text: qsTranslate("Main", "유선 설정은 KRT310만 사용할 수 있습니다.")
            }

            WizardSectionLabel {
                visible: !registerWizardDialog.isWiredClaim
                text: qsTranslate("Main", "카메라 이름")
            }

            WizardTextField {
                id: registerNameField
                objectName: "registerNameField"
                visible: !registerWizardDialog.isWiredClaim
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
                    registerWizardDialog.registrationError = ""
                    const cleaned = text.replace(/[^0-9]/g, "")
                    if (cleaned !== text)
                        text = cleaned
                }
            }

            // ---------------------------------------------------- wired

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

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                visible: registerWizardDialog.isWired
                color: Theme.borderFrosted
            }

            RowLayout {
                Layout.fillWidth: true
                visible: registerWizardDialog.isWired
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

            CompactComboBox {
                id: deviceCombo
                objectName: "deviceCombo"

                // Raised while the dialog itself writes currentIndex.
                property bool restoringIndex: false

                Layout.fillWidth: true
                Layout.preferredHeight: Theme.controlRowHeight
                Layout.minimumHeight: Theme.controlRowHeight
                Layout.maximumHeight: Theme.controlRowHeight
                visible: registerWizardDialog.isWired
                enabled: registerWizardDialog.availableDevices.length > 0
                model: registerWizardDialog.wiredDevicePickerModel
                textRole: "displayLabel"
                currentIndex: -1
                placeholderText: qsTranslate("Main", "장치를 선택하세요.")

                onActivated: (activatedIndex) => {
                    if (restoringIndex)
                        return
                    const row = modelItemAt(activatedIndex)
                    if (!row) {
                        registerWizardDialog.applyWiredDeviceSelection(-1)
                        return
                    }
                    registerWizardDialog.selectedDeviceStableKey = registerWizardDialog.textOf(row.stableKey)
                    registerWizardDialog.selectedDeviceIndex = activatedIndex
                    currentIndex = activatedIndex
                }
                onModelChanged: registerWizardDialog.syncWiredDeviceSelection()
                onCountChanged: registerWizardDialog.syncWiredDeviceSelection()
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

            ColumnLayout {
                id: wirelessSection
                objectName: "wirelessSection"
                Layout.fillWidth: true
                visible: registerWizardDialog.isWireless && registerWizardDialog.registeredWirelessCount === 0
                spacing: Theme.spacingSm

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingSm

                    WizardSectionLabel {
                        Layout.fillWidth: true
                        text: qsTranslate("Main", "카메라 Wi-Fi")
                    }

                    WizardSmallButton {
                        id: wifiScanButton
                        objectName: "wifiScanButton"
                        readonly property var service: registerWizardDialog.wifi
                        enabled: !!service && service.available && !service.scanning && !service.connecting
                        text: service && service.scanning ? qsTranslate("Main", "검색 중…")
                                                          : qsTranslate("Main", "검색")
                        onClicked: service.scanNetworks()
                    }
                }

                WizardHint {
                    objectName: "wifiUnavailableNotice"
                    visible: !(registerWizardDialog.wifi && registerWizardDialog.wifi.available)
                    text: qsTranslate("Main", "이 PC에서는 Wi-Fi 검색을 사용할 수 없습니다.")
                    color: Theme.warningText
                }

                CompactComboBox {
                    id: wifiNetworkCombo
                    objectName: "wifiNetworkCombo"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.controlRowHeight
                    Layout.minimumHeight: Theme.controlRowHeight
                    Layout.maximumHeight: Theme.controlRowHeight
                    enabled: registerWizardDialog.wifiPickerEnabled
                    model: registerWizardDialog.wifiNetworkPickerModel
                    textRole: "displayLabel"
                    currentIndex: -1
                    placeholderText: qsTranslate("Main", "장치를 선택하세요.")

                    onActivated: (activatedIndex) => {
                        const dialog = registerWizardDialog
                        const row = modelItemAt(activatedIndex)
                        if (!row) {
                            dialog.selectedWifiSsid = ""
                            currentIndex = -1
                            return
                        }
                        const ssid = dialog.textOf(row.ssid !== undefined && row.ssid !== "" ? row.ssid
                                                                                            : row.displayLabel)
                        if (ssid === dialog.selectedWifiSsid)
                            return
                        dialog.selectedWifiSsid = ssid
                        currentIndex = activatedIndex
                        wifiPasswordField.clear()
                        if (dialog.wifi && dialog.wifi.connectCompletedThisSession)
                            dialog.wifi.clearSessionConnect()
                    }
                    // Unlike the device picker, a network missing from the
                    // current list is dropped at once.
                    onCountChanged: {
                        const dialog = registerWizardDialog
                        if (dialog.selectedWifiSsid === "") {
                            currentIndex = -1
                            return
                        }
                        const index = dialog.indexOfWifiRow(dialog.selectedWifiSsid)
                        if (index < 0)
                            dialog.selectedWifiSsid = ""
                        currentIndex = index
                    }

                    Connections {
                        target: registerWizardDialog.wifi
                        ignoreUnknownSignals: true
                        function onTarkNetworksChanged() {
                            registerWizardDialog.syncWifiNetworkSelection()
                        }
                        function onConnectedSsidChanged() {
                            registerWizardDialog.syncWifiNetworkSelection()
                            registerWizardDialog.adoptExistingTarkAssociation()
                        }
                        function onCameraReachableChanged() {
                            registerWizardDialog.syncWifiNetworkSelection()
                        }
                    }
                }

                Item {
                    id: wifiPasswordRow
                    objectName: "wifiPasswordRow"

                    readonly property int passwordVisibilityIconSize: 26
                    readonly property int passwordVisibilityIconSourceSize: 52
                    readonly property int passwordTextRightInset: passwordVisibilityIconSize + 2 * Theme.spacingSm

                    Layout.fillWidth: true
                    implicitHeight: 36

                    TextField {
                        id: wifiPasswordField
                        objectName: "wifiPasswordField"

                        // The field draws its own text while it has the
                        // focus or shows the password in clear; otherwise
                        // the overlay draws the bullets, cut short before
                        // the eye button.
                        readonly property bool overlayDrawn: !activeFocus && text !== ""
                            && !registerWizardDialog.wifiPasswordVisible

                        z: 2
                        anchors.fill: parent
                        enabled: registerWizardDialog.wifiPasswordFieldEnabled
                        echoMode: registerWizardDialog.wifiPasswordVisible ? TextInput.Normal : TextInput.Password
                        passwordCharacter: "\u2022"
                        placeholderText: qsTranslate("Main", "Wi-Fi 비밀번호")
                        placeholderTextColor: enabled ? Theme.textMutedOverlay : Theme.controlDisabledText
                        selectByMouse: true
                        font.pixelSize: Theme.controlFontSize
                        leftPadding: Theme.spacingSm
                        rightPadding: wifiPasswordRow.passwordTextRightInset
                        topPadding: 0
                        bottomPadding: 0
                        verticalAlignment: TextInput.AlignVCenter
                        color: !enabled ? Theme.controlDisabledText
                             : overlayDrawn ? "transparent"
                             : Theme.textPrimary
                        selectionColor: Theme.primary
                        selectedTextColor: Theme.textOnPrimary

                        background: Rectangle {
                            implicitHeight: 36
                            radius: Theme.radiusMd
                            color: wifiPasswordField.enabled ? Theme.surfaceRaised : Theme.controlDisabledBackground
                            border.width: 1
                            border.color: !wifiPasswordField.enabled ? Theme.controlDisabledBorder
                                        : wifiPasswordField.activeFocus ? Theme.primary
                                        : Theme.borderSubtle
                        }

                        Keys.onReturnPressed: (event) => {
                            event.accepted = true
                            registerWizardDialog.submitWifiConnect()
                        }
                        Keys.onEnterPressed: (event) => {
                            event.accepted = true
                            registerWizardDialog.submitWifiConnect()
                        }
                    }

                    Item {
                        id: wifiPasswordDisplayOverlay
                        objectName: "wifiPasswordDisplayOverlay"
                        z: 3
                        enabled: false
                        anchors.left: parent.left
                        anchors.right: wifiPasswordVisibilityButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        height: wifiPasswordField.height
                        visible: !wifiPasswordField.activeFocus && wifiPasswordField.length > 0
                            && !registerWizardDialog.wifiPasswordVisible
                        clip: true

                        Text {
                            objectName: "wifiPasswordOverlayText"
                            anchors.fill: parent
                            leftPadding: Theme.spacingSm
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            font.family: wifiPasswordField.font.family
                            font.pixelSize: Theme.controlFontSize
                            color: wifiPasswordField.enabled ? Theme.textPrimary : Theme.controlDisabledText
                            // Bullets only: the password itself stays in
                            // the field.
                            text: parent.visible ? "\u2022".repeat(wifiPasswordField.length) : ""
                        }
                    }

                    Item {
                        id: wifiPasswordVisibilityButton
                        objectName: "wifiPasswordVisibilityButton"

                        readonly property bool buttonEnabled: registerWizardDialog.wifiPasswordFieldEnabled
                        readonly property string accessibleName: registerWizardDialog.wifiPasswordVisible
                            ? qsTranslate("Main", "비밀번호 숨기기") : qsTranslate("Main", "비밀번호 표시")

                        z: 4
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: wifiPasswordRow.passwordTextRightInset
                        height: wifiPasswordRow.height
                        enabled: buttonEnabled

                        Accessible.role: Accessible.Button
                        Accessible.name: accessibleName

                        ToolTip.visible: wifiPasswordVisibilityHover.hovered && buttonEnabled
                        ToolTip.text: accessibleName
                        ToolTip.delay: 400

                        HoverHandler {
                            id: wifiPasswordVisibilityHover
                            objectName: "wifiPasswordVisibilityHover"
                            enabled: wifiPasswordVisibilityButton.buttonEnabled
                            cursorShape: Qt.PointingHandCursor
                        }

                        MouseArea {
                            objectName: "wifiPasswordVisibilityArea"
                            anchors.fill: parent
                            enabled: wifiPasswordVisibilityButton.buttonEnabled
                            onClicked: registerWizardDialog.wifiPasswordVisible = !registerWizardDialog.wifiPasswordVisible
                        }

                        Image {
                            objectName: "wifiPasswordVisibilityIcon"
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.spacingSm
                            anchors.verticalCenter: parent.verticalCenter
                            width: wifiPasswordRow.passwordVisibilityIconSize
                            height: wifiPasswordRow.passwordVisibilityIconSize
                            sourceSize.width: wifiPasswordRow.passwordVisibilityIconSourceSize
                            sourceSize.height: wifiPasswordRow.passwordVisibilityIconSourceSize
                            fillMode: Image.PreserveAspectFit
                            source: registerWizardDialog.wifiPasswordVisible ? "qrc:/icons/eye-off.png"
                                                                             : "qrc:/icons/eye.png"
                            opacity: wifiPasswordVisibilityButton.buttonEnabled ? 1.0 : 0.7
                        }
                    }
                }

                DialogButton {
                    id: wifiConnectButton
                    objectName: "wifiConnectButton"
                    Layout.fillWidth: true
                    kind: "primary"
                    enabled: registerWizardDialog.wifiConnectActionEnabled
                    text: qsTranslate("Main", "연결")
                    onClicked: registerWizardDialog.submitWifiConnect()
                }

                Label {
                    id: wifiStatusLabel
                    objectName: "wifiStatusLabel"
                    Layout.fillWidth: true
                    visible: registry.wirelessRegisterPending
                        || (!!registerWizardDialog.wifi && registerWizardDialog.textOf(
                                registerWizardDialog.wifi.statusMessage) !== "")
                    text: registerWizardDialog.wifiStatusDisplayText()
                    textFormat: Text.PlainText
                    color: registerWizardDialog.wifiStatusMessageColor()
                    font.pixelSize: Theme.fontSizeCaption
                    wrapMode: Text.WordWrap
                    // A new status below the visible part of the form is
                    // brought into view once the column has laid it out.
                    onTextChanged: revealTimer.restart()
                    onVisibleChanged: revealTimer.restart()
                    onHeightChanged: revealTimer.restart()

                    Timer {
                        id: revealTimer
                        interval: 0
                        onTriggered: {
                            if (wifiStatusLabel.visible && registerWizardDialog.opened)
                                wizardScroll.revealBottomOf(wifiStatusLabel)
                        }
                    }
                }
            }

            // Keeps the last visible control clear of the footer.
            Item {
                objectName: "wizardBottomSpacer"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.spacingMd
            }
        }
    }

    component WizardSectionLabel: Label {
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
    }

    component WizardHint: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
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

    component WizardSmallButton: Button {
        id: smallButton
        hoverEnabled: true
        padding: Theme.spacingXs
        leftPadding: Theme.spacingSm
        rightPadding: Theme.spacingSm

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        contentItem: Text {
            text: smallButton.text
            textFormat: Text.PlainText
            font.family: smallButton.font.family
            font.pixelSize: Theme.fontSizeCaption
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            implicitWidth: 72
            implicitHeight: 28
            radius: Theme.radiusSm
            border.width: 1
            border.color: Theme.borderSubtle
            color: smallButton.pressed ? Theme.controlPressed
                 : smallButton.hovered ? Theme.controlHover
                 : Theme.surfaceRaised
        }
    }
}
