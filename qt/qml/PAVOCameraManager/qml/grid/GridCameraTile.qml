import QtQuick
import PAVOCameraManager

// A camera tile as the grid places it, in a slot cell or as the layout zoom
// tile: its recording inputs, frame tick and link dot come from the camera's
// active-camera record, and its signals become the grid's. The owner binds
// the camera's identity and status and handles closeRequested itself.
CameraTile {
    id: tile

    property Item videoGrid: null
    // The camera's active-camera record, or null while it has none.
    property var liveCam: null
    // Sent with a settings request: the cell's slot id, or "zoom".
    property string settingsSlotId: ""
    property bool settingsEnabledWithoutLive: false

    registryOnline: tile.videoGrid.registeredLinkOnline(tile.registeredCameraId)
    recording: !!(tile.liveCam && tile.liveCam.recording)
    recordingPending: !!(tile.liveCam && tile.liveCam.recordingPending)
    recordingStatus: tile.videoGrid.textOf(tile.liveCam, "recordingStatus") || "idle"
    recordingStartedAtMs: (tile.liveCam && Number(tile.liveCam.recordingStartedAtMs)) || 0
    settingsOpen: tile.videoGrid.settingsOpen
    settingsEnabled: tile.liveCam
        ? (tile.liveCam.type !== "wireless" || tile.liveCam.status === "streaming")
        : tile.settingsEnabledWithoutLive
    tick: (tile.liveCam && tile.videoGrid.frameTicks) ? (Number(tile.videoGrid.frameTicks[tile.liveCam.id]) || 0) : 0

    onClicked: tile.videoGrid.tileClicked(tile.cameraId)
    onZoomRequested: tile.videoGrid.tileZoom(tile.cameraId)
    onRecordToggled: tile.videoGrid.tileRecord(tile.cameraId)
    onSettingsRequested: tile.videoGrid.tileSettings(tile.cameraId, tile.settingsSlotId)
    onWifiReconnectRequested: (registeredCameraId) => tile.videoGrid.tileWifiReconnect(registeredCameraId)
    onViewScaleStepRequested: (delta) => tile.videoGrid.changeZoom(delta)
}
