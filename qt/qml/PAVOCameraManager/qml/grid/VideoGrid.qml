import QtQuick
import PAVOCameraManager

// The one- or two-slot video wall. The host binds the inputs below and turns
// every operator signal into one service call; the grid itself only queries
// the services, apart from swapping slots and leaving the layout zoom.
//
// The services are the context properties camera, layout, registry,
// settingsStore and wifiConnect. The camera manager's invokable queries carry
// no change notification, so every function here that calls one also reads
// the notifying properties it depends on; a binding that calls the function
// is then evaluated again when they change.
Item {
    id: grid
    objectName: "videoGrid"
    anchors.fill: parent

    // Inputs bound by the video area.
    property var activeCameras: []
    property int layoutMode: 1
    property string zoomedCameraId: ""
    property bool settingsOpen: false
    property var frameTicks: ({})

    // View state. slotModel is replaced only as a whole, by refreshSlots().
    property var slotModel: []
    property real zoomScale: Theme.cameraViewZoomMin
    property int i18nRev: 0

    readonly property var zoomCam: zoomedCameraId !== "" ? camById(zoomedCameraId) : null
    readonly property bool zoomActive: zoomCam !== null
    readonly property string singleSlotCameraKey: (layoutMode >= 2 || slotModel.length === 0)
        ? "" : textOf(slotModel[0], "registeredCameraId")
    readonly property bool singleSlotZoomReady: layoutMode <= 1 && !zoomActive && singleSlotCameraKey !== ""
    readonly property real slotOuterMarginH: Theme.bottomControlInset
    readonly property real slotOuterMarginV: Theme.bottomControlInset
    readonly property real cellSpacing: (!zoomActive && layoutMode >= 2) ? 8 : 0
    readonly property int cols: (zoomActive || layoutMode <= 1) ? 1 : 2
    readonly property int rows: 1
    readonly property int dualAssignedCount: (layoutMode < 2 || zoomActive)
        ? 0 : slotModel.filter(s => textOf(s, "registeredCameraId") !== "").length
    readonly property bool dualSwapVisible: layoutMode >= 2 && !zoomActive && dualAssignedCount >= 1
    readonly property bool dualBulkRecordVisible: layoutMode >= 2 && !zoomActive && slotModel.length >= 2
        && dualAssignedCount >= slotModel.length
    // Wide enough for "200%", so the zoom row keeps its width at every factor.
    readonly property int zoomControlWidth: Math.max(Theme.tileFabSize,
        Math.ceil(zoomLabelMetrics.advanceWidth("200%")) + 2 * Theme.spacingSm)

    // Absent services read as null; the rules treat them as empty.
    readonly property var registryService: typeof registry !== "undefined" ? registry : null
    readonly property var wifiService: typeof wifiConnect !== "undefined" ? wifiConnect : null

    signal tileClicked(string cameraId)
    signal tileZoom(string cameraId)
    signal tileClose(string slotId)
    signal tileRecord(string cameraId)
    signal tileSettings(string cameraId, string slotId)
    signal tileWifiReconnect(string registeredCameraId)
    signal assignRequested(string slotId, string registeredCameraId)
    signal clearSlotRequested(string slotId)
    signal bulkRecordToggled()

    function textOf(map, key) {
        if (!map)
            return ""
        const value = map[key]
        return (value === undefined || value === null) ? "" : String(value)
    }

    function changeZoom(delta) {
        zoomScale = Math.max(Theme.cameraViewZoomMin, Math.min(Theme.cameraViewZoomMax, zoomScale + delta))
    }

    function resetZoom() {
        zoomScale = Theme.cameraViewZoomMin
    }

    function zoomScaleLabel(scale) {
        return Math.floor(scale * 100 + 0.5) + "%"
    }

    function camById(id) {
        const cams = activeCameras || []
        for (let i = 0; i < cams.length; ++i) {
            if (cams[i] && cams[i].id === id)
                return cams[i]
        }
        return null
    }

    function camByRegisteredId(regId) {
        if (!regId)
            return null
        const cams = activeCameras || []
        for (let i = 0; i < cams.length; ++i) {
            if (cams[i] && cams[i].registeredCameraId === regId)
                return cams[i]
        }
        return null
    }

    // The registered id goes first: the registry's preview id can lag behind
    // the live record's (a pending id before the device is known) and would
    // show a false failure for a moment.
    function liveCamForSlot(slot) {
        const regId = textOf(slot, "registeredCameraId")
        if (regId === "")
            return null
        const byRegistered = camByRegisteredId(regId)
        if (byRegistered)
            return byRegistered
        const previewId = textOf(slot, "previewCameraId")
        return previewId !== "" ? camById(previewId) : null
    }

    function refreshSlots() {
        slotModel = layout.enrichedSlots()
    }

    function cameraLabel(record) {
        if (!record)
            return ""
        if (textOf(record, "displayNameForUi") !== "")
            return textOf(record, "displayNameForUi")
        const regId = textOf(record, "registeredCameraId")
        if (regId !== "" && registryService)
            return String(registryService.displayNameForUiOf(regId))
        return textOf(record, "displayName")
    }

    function slotConnectionType(slot) {
        if (!slot)
            return "wired"
        const regId = textOf(slot, "registeredCameraId")
        if (regId !== "" && registryService) {
            const type = textOf(registryService.cameraById(regId), "type")
            if (type === "wireless" || type === "wired")
                return type
        }
        if (textOf(slot, "type") === "wireless" || textOf(slot, "connectionType") === "wireless")
            return "wireless"
        return "wired"
    }

    function readWifiTriggers(first, second) {
        if (wifiService) {
            void wifiService[first]
            void wifiService[second]
        }
    }

    function slotConnectionStatus(slot) {
        const regId = textOf(slot, "registeredCameraId")
        if (regId === "")
            return "error"
        void camera.firstConnectDeferEpoch
        const wireless = slotConnectionType(slot) === "wireless"
        let status = textOf(liveCamForSlot(slot), "status")
        if (status === "error" && (camera.shouldDeferFirstConnectError(regId)
                                   || (wireless && camera.wirelessWifiConnectPending(regId))))
            status = "connecting"
        readWifiTriggers("connectedSsid", "cameraReachable")
        const link = camera.registeredCameraLinkOk(regId)
        if (status === "") {
            if (camera.shouldDeferFirstConnectError(regId))
                status = "connecting"
            else if (wireless && link)
                status = "connecting"
            else
                status = "error"
        }
        readWifiTriggers("connecting", "verifyingCamera")
        if (wireless && status !== "streaming" && camera.wirelessWifiConnectPending(regId))
            status = "connecting"
        return status
    }

    function slotEffectiveConnectionStatus(slot) {
        return slotConnectionStatus(slot)
    }

    // Link presence of a registered camera for a tile's status dot.
    function registeredLinkOnline(regId) {
        if (!regId)
            return false
        if (registryService)
            void registryService.cameras
        void camera.devices
        void camera.firstConnectDeferEpoch
        readWifiTriggers("connectedSsid", "cameraReachable")
        return camera.registeredCameraLinkOk(regId)
    }

    // The slot's own camera stays in its list, so the picker can show the
    // current assignment; a camera held by the other visible slot is left out.
    function pickerModel(slotId) {
        const taken = slotModel.filter(s => textOf(s, "slotId") !== slotId)
                               .map(s => textOf(s, "registeredCameraId"))
                               .filter(id => id !== "")
        const rows = [{ registeredCameraId: "", displayName: qsTr("(비어 있음)") }]
        const cameras = registryService ? (registryService.cameras || []) : []
        for (let i = 0; i < cameras.length; ++i) {
            const record = cameras[i]
            if (!record || taken.indexOf(textOf(record, "registeredCameraId")) >= 0)
                continue
            const row = Object.assign({}, record)
            let label = cameraLabel(record)
            if (record.nameDuplicated === true) {
                const kind = textOf(record, "type") === "wireless" ? qsTr("무선") : qsTr("유선")
                label += " \u00B7 " + kind + " \u00B7 " + textOf(record, "shortId")
            }
            row.displayName = label
            rows.push(row)
        }
        return rows
    }

    onZoomedCameraIdChanged: resetZoom()
    onLayoutModeChanged: resetZoom()
    onSingleSlotCameraKeyChanged: resetZoom()
    Component.onCompleted: refreshSlots()

    FontMetrics {
        id: zoomLabelMetrics
        font.family: zoomControls.labelFont.family
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
    }

    // layoutChanged and assignmentsChanged follow each other for every commit,
    // so a commit rebuilds the list twice; the list is small.
    Connections {
        target: typeof layout !== "undefined" ? layout : null
        function onLayoutChanged() { grid.refreshSlots() }
        function onAssignmentsChanged() { grid.refreshSlots() }
    }

    Connections {
        target: grid.registryService
        function onCamerasChanged() { grid.refreshSlots() }
    }

    // The engine has re-translated before languageChanged arrives, so the
    // rebuilt picker rows come out in the new language.
    Connections {
        target: typeof settingsStore !== "undefined" ? settingsStore : null
        function onLanguageChanged() {
            grid.i18nRev += 1
            grid.refreshSlots()
        }
    }

    Rectangle {
        id: gridSettingsScrim
        objectName: "gridSettingsScrim"
        anchors.fill: parent
        z: -1
        visible: grid.settingsOpen
        color: Theme.overlayScrim
    }

    Item {
        id: gridWrap
        objectName: "gridWrap"
        anchors.fill: parent
        anchors.leftMargin: grid.slotOuterMarginH
        anchors.rightMargin: grid.slotOuterMarginH
        anchors.topMargin: grid.slotOuterMarginV
        anchors.bottomMargin: grid.slotOuterMarginV

        readonly property real areaW: width
        readonly property real areaH: height
        readonly property real gutter: grid.cellSpacing
        readonly property real cellW: grid.cols > 0 ? Math.max(0, (areaW - (grid.cols - 1) * gutter) / grid.cols) : 0
        readonly property real cellH: Math.max(0, areaH)
        readonly property real gutterButtonSize: 32
        readonly property real gutterButtonGap: Theme.spacingSm

        Rectangle {
            id: gutterSettingsScrim
            objectName: "gutterSettingsScrim"
            anchors.fill: parent
            z: -1
            visible: grid.settingsOpen
            color: Theme.overlayScrim
        }

        SwapSlotsButton {
            id: swapButton
            objectName: "swapButton"
            x: gridWrap.cellW + gridWrap.gutter / 2 - width / 2
            y: gridWrap.areaH / 2 - height / 2
            z: 4
            size: gridWrap.gutterButtonSize
            visible: grid.dualSwapVisible
            dimmed: grid.settingsOpen
        }

        RecordAllButton {
            id: bulkRecordButton
            objectName: "bulkRecordButton"
            x: gridWrap.cellW + gridWrap.gutter / 2 - width / 2
            y: gridWrap.areaH / 2 - height / 2 - height - gridWrap.gutterButtonGap
            z: 4
            size: gridWrap.gutterButtonSize
            visible: grid.dualBulkRecordVisible
            dimmed: grid.settingsOpen
            onClicked: grid.bulkRecordToggled()
        }

        GridCameraTile {
            id: layoutZoomTile
            objectName: "layoutZoomTile"
            anchors.fill: parent
            z: 0
            visible: grid.zoomActive
            videoGrid: grid
            liveCam: grid.zoomCam
            settingsSlotId: "zoom"
            settingsEnabledWithoutLive: true
            cameraId: grid.textOf(grid.zoomCam, "id")
            cameraName: grid.textOf(grid.zoomCam, "name")
            cameraType: grid.zoomCam ? grid.textOf(grid.zoomCam, "type") : "wired"
            // The camera's own status: the slots' first-connect deferral
            // does not hold back a failure of the enlarged camera.
            cameraStatus: grid.zoomCam ? grid.textOf(grid.zoomCam, "status") : "connecting"
            registeredCameraId: grid.textOf(grid.zoomCam, "registeredCameraId")
            fullscreenView: true
            fullscreenEnabled: true
            digitalZoomEnabled: true
            viewScale: grid.zoomScale
            onCloseRequested: layout.clearZoom()
        }

        DigitalZoomControls {
            id: zoomControls
            objectName: "zoomControls"
            anchors.top: parent.top
            anchors.topMargin: Theme.spacingSm
            anchors.horizontalCenter: parent.horizontalCenter
            z: 8
            visible: grid.zoomActive || grid.singleSlotZoomReady
            videoGrid: grid
        }

        Rectangle {
            id: zoomControlsScrim
            objectName: "zoomControlsScrim"
            anchors.fill: zoomControls
            z: 9
            visible: grid.settingsOpen && zoomControls.visible
            color: Theme.overlayScrim
            radius: Theme.radiusMd
        }

        Grid {
            id: cellGrid
            objectName: "cellGrid"
            anchors.fill: parent
            z: 0
            visible: !grid.zoomActive
            // One row is all the slots ever need; the row count is left
            // free because the layout mode can switch to one column a moment
            // before the slot list shrinks, which a fixed count reports as
            // an overflow.
            columns: grid.cols
            spacing: gridWrap.gutter

            Repeater {
                id: cellRepeater
                model: grid.zoomActive ? [] : grid.slotModel
                delegate: SlotCell {
                    videoGrid: grid
                    width: gridWrap.cellW
                    height: gridWrap.cellH
                }
            }
        }
    }
}
