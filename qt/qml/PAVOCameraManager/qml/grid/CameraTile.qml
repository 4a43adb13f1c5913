import QtQuick
import PAVOCameraManager

// One camera in a slot: a 16:9 video surface contain-fitted between a top
// band (recording badge, unassign button) and a bottom band (name chip,
// action buttons), which the video never overlaps. The tile calls no
// service: its host binds the inputs and acts on the signals. It writes
// only its pan and its elapsed-time refresh counter.
//
// Its parts are components of their own in this folder (CameraTile*): the
// action row is given the tile and follows its state; the surface, the chips
// and the unassign button get only the values they show, and the surface
// and the button ask through signals of their own.
Item {
    id: tile
    objectName: "cameraTile"

    property string cameraId: ""
    property string cameraName: ""
    property string cameraType: "wired"
    property string cameraStatus: "connecting"
    // Link presence: a wireless camera's Wi-Fi association, a wired one's
    // USB device.
    property bool registryOnline: false
    property string registeredCameraId: ""
    property bool fullscreenView: false
    property bool fullscreenEnabled: true
    property bool compactConnecting: false
    property bool digitalZoomEnabled: fullscreenView
    property real viewScale: 1.0
    property real panX: 0
    property real panY: 0
    property bool recording: false
    property bool recordingPending: false
    property string recordingStatus: "idle"
    property real recordingStartedAtMs: 0
    property int tick: 0
    property int recordingElapsedTick: 0
    property bool selected: false
    property bool settingsHighlighted: false
    property bool settingsEnabled: true
    property bool settingsOpen: false

    signal clicked()
    signal zoomRequested()
    signal closeRequested()
    signal recordToggled()
    signal settingsRequested()
    signal wifiReconnectRequested(string registeredCameraId)
    signal viewScaleStepRequested(real delta)

    readonly property bool isStreaming: cameraStatus === "streaming"
    readonly property bool isError: cameraStatus === "error"
    readonly property bool showConnectionFailure: isError
    readonly property bool showWirelessWifiCta: showConnectionFailure && cameraType === "wireless"
        && registeredCameraId !== ""
    readonly property bool wifiReconnectActionEnabled: registeredCameraId !== ""
    // A wireless dot shows the PC's association with the camera's Wi-Fi, not
    // the preview, so a streaming camera whose association is lost is red.
    readonly property string effectiveStatus: cameraType === "wireless" ? (registryOnline ? "online" : "error")
        : isStreaming ? "streaming"
        : isError ? "error"
        : (registryOnline ? "online" : "error")
    readonly property bool recWarning: recordingStatus === "warning"
    readonly property string recordingElapsedText: {
        void recordingElapsedTick
        if (!recording || recordingStartedAtMs <= 0)
            return "00:00"
        return formatElapsed(Math.floor((Date.now() - recordingStartedAtMs) / 1000))
    }
    // A running recording stays stoppable when its camera has lost the
    // stream; only starting needs a streaming camera.
    readonly property bool recordEnabled: !recordingPending && (isStreaming || recording)
    readonly property bool settingsActionEnabled: settingsEnabled && isStreaming
    // Connecting and the RTSP readiness wait keep unassigning available, so a
    // connection that never delivers a frame cannot trap the slot.
    readonly property bool unassignEnabled: !recording && !recordingPending
    readonly property bool fullscreenActionEnabled: fullscreenView || (fullscreenEnabled && isStreaming)
    readonly property real cellAspect: 16 / 9
    readonly property real topBandHeight: Theme.tileBandTop
    readonly property real bottomBandHeight: Theme.bottomControlRowHeight
    readonly property real videoGap: Theme.spacingSm
    readonly property real chipHeight: Theme.tileChipHeight
    readonly property real effectiveViewScale: Math.max(Theme.cameraViewZoomMin,
                                                        Math.min(Theme.cameraViewZoomMax, viewScale))
    readonly property bool panEnabled: digitalZoomEnabled && isStreaming && effectiveViewScale > 1.0
    readonly property real bottomEdgeMargin: Theme.bottomControlInset
    readonly property real reservedTop: Theme.spacingSm + topBandHeight + videoGap
    readonly property real reservedBottom: bottomEdgeMargin + bottomBandHeight + videoGap
    readonly property real availW: width
    readonly property real availH: Math.max(0, height - reservedTop - reservedBottom)
    readonly property real videoW: Math.min(availW, availH * cellAspect)
    readonly property real videoH: videoW / cellAspect

    // Minutes and seconds as mm:ss, from one hour on h:mm:ss.
    function formatElapsed(totalSeconds) {
        const elapsed = Math.max(0, Math.floor(totalSeconds))
        const hours = Math.floor(elapsed / 3600)
        const minutes = Math.floor((elapsed % 3600) / 60)
        const seconds = elapsed % 60
        const mmss = (minutes < 10 ? "0" : "") + minutes + ":" + (seconds < 10 ? "0" : "") + seconds
        return hours > 0 ? hours + ":" + mmss : mmss
    }

    function resetPan() {
        panX = 0
        panY = 0
    }

    // The image is scaled about the surface's centre, so it overhangs each
    // edge by (scale - 1) x size / 2; within that it covers the surface.
    function clampPan() {
        if (effectiveViewScale <= 1.0) {
            resetPan()
            return
        }
        const maxX = (effectiveViewScale - 1.0) * videoArea.width / 2
        const maxY = (effectiveViewScale - 1.0) * videoArea.height / 2
        panX = Math.max(-maxX, Math.min(maxX, panX))
        panY = Math.max(-maxY, Math.min(maxY, panY))
    }

    onFullscreenViewChanged: resetPan()
    // The zoom overlay is reused, so its pan clears every time it is shown.
    onVisibleChanged: {
        if (fullscreenView || digitalZoomEnabled)
            resetPan()
    }
    onCameraIdChanged: {
        if (fullscreenView || digitalZoomEnabled)
            resetPan()
    }
    onEffectiveViewScaleChanged: clampPan()

    Timer {
        id: recordingElapsedTimer
        objectName: "recordingElapsedTimer"
        interval: 1000
        repeat: true
        running: tile.recording && tile.recordingStartedAtMs > 0
        onTriggered: tile.recordingElapsedTick += 1
    }

    // Above the settings dim while streaming, so the live image stays
    // bright; the connecting and failure chrome is dimmed with the rest.
    CameraTileSurface {
        id: videoArea
        width: tile.videoW
        height: tile.videoH
        x: Math.round((tile.width - width) / 2)
        y: Math.round(tile.reservedTop + (tile.availH - height) / 2)
        z: (tile.settingsOpen && tile.isStreaming) ? 51 : 0
        cameraId: tile.cameraId
        tick: tile.tick
        isStreaming: tile.isStreaming
        viewScale: tile.effectiveViewScale
        panX: tile.panX
        panY: tile.panY
        digitalZoomEnabled: tile.digitalZoomEnabled
        panEnabled: tile.panEnabled
        compactConnecting: tile.compactConnecting
        fullscreenActionEnabled: tile.fullscreenActionEnabled
        showConnectionFailure: tile.showConnectionFailure
        showWirelessWifiCta: tile.showWirelessWifiCta
        wifiReconnectActionEnabled: tile.wifiReconnectActionEnabled
        onWidthChanged: tile.clampPan()
        onHeightChanged: tile.clampPan()
        onClicked: tile.clicked()
        onZoomRequested: tile.zoomRequested()
        onViewScaleStepRequested: (delta) => tile.viewScaleStepRequested(delta)
        onPanRequested: (x, y) => {
            tile.panX = x
            tile.panY = y
            tile.clampPan()
        }
        onWifiReconnectRequested: tile.wifiReconnectRequested(tile.registeredCameraId)
    }

    Item {
        id: topBand
        objectName: "topBand"
        x: 0
        y: Theme.spacingSm
        width: tile.width
        height: tile.topBandHeight

        CameraTileRecordingBadge {
            x: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            height: tile.chipHeight
            recording: tile.recording
            warning: tile.recWarning
            elapsedText: tile.recordingElapsedText
        }
    }

    CameraTileUnassignButton {
        x: tile.width - Theme.spacingSm - width
        y: Theme.spacingSm
        z: 5
        size: tile.chipHeight
        visible: !tile.fullscreenView
        actionEnabled: tile.unassignEnabled
        onActivated: tile.closeRequested()
    }

    Item {
        id: bottomBand
        objectName: "bottomBand"
        x: 0
        y: tile.height - tile.bottomEdgeMargin - height
        width: tile.width
        height: tile.bottomBandHeight

        CameraTileNameChip {
            x: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            height: tile.chipHeight
            cameraName: tile.cameraName
            cameraType: tile.cameraType
            status: tile.effectiveStatus
            availableWidth: Math.max(0, bottomBand.width - Theme.spacingSm
                - (tileFabRow.shown ? tileFabRow.width + Theme.spacingSm : 0))
        }

        CameraTileActionRow {
            id: tileFabRow
            tile: tile
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // Visual only; while the drawer is open its own layer takes the presses.
    Rectangle {
        id: settingsTileDim
        objectName: "settingsTileDim"
        anchors.fill: parent
        z: 50
        visible: tile.settingsOpen
        color: Theme.overlayScrim
    }
}
