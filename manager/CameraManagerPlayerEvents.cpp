// How the players' reports are wired, and what a wireless camera's first
// frame tells of its name.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "AssociationReconnect.h"

#include "PlayerReports.h"
#include "CameraManagerLog.h"
#include "PreviewPlayerPool.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "ConnectionControl.h"
#include "FrameCounters.h"
#include "RecordingControl.h"
#include "SlotPreviewSync.h"
#include "CaptureFormatControl.h"
#include "WifiConnectService.h"
#include "WirelessIdentityQuery.h"

namespace pavo::app {

using video::CameraPreviewPlayer;

// Connects a player's signals to the frame counters, the manager, the player reports and the
// recording control, and settles a wireless camera's name once it streams. The name comes from the
// connected network where possible, otherwise from a query to the camera.
void CameraManager::connectPlayerSignals(PlayerPtr player)
{
    connect(player, &CameraPreviewPlayer::frameReady, m_frames, &FrameCounters::onFrameReady);
    connect(player, &CameraPreviewPlayer::sourceFrameReceived, this, &CameraManager::onSourceFrameReceived);
    m_reports->connectReports(player);
    m_recording->connectReports(player);
}

void CameraManager::connectEndReports(PlayerPtr player)
{
    // Qt runs the slots of one signal in connection order, so where both helpers listen to the
    // same signal, recording hears of it first.
    m_recording->connectEndReports(player);
    m_reports->connectEndReports(player);
}

bool CameraManager::isConnectStatusPending(const QString &cameraId) const
{
    return m_connection->isConnectStatusPending(cameraId);
}

void CameraManager::clearConnectStatusPending(const QString &cameraId)
{
    m_connection->clearConnectStatusPending(cameraId);
}

void CameraManager::onWirelessStreaming(const QString &regId)
{
    // The network the PC is on names a camera that has no name of its own
    // yet.
    if (m_wifi && expectedWirelessSsid(regId).isEmpty()) {
        const QString connected = m_wifi->connectedSsid().trimmed();
        if (WifiConnectService::isTarkSsid(connected))
            applyWirelessIdentityFromSsid(regId, connected);
    }
    // Asked after the step above, since a name just taken from the SSID may make the query
    // needless. An earlier query is cancelled before the new one starts, and the identity counts
    // as not done until then.
    if (wirelessNameNeedsNetworkQuery(regId)) {
        cancelWirelessWifiQuery();
        m_identity->setDone(false);
        requestWirelessWifiInfo(regId);
    } else if (m_registry && !regId.isEmpty()) {
        refreshActiveNameFromRegistry(regId);
        m_identity->setDone(true);
    } else {
        refreshWirelessNames();
    }
}

} // namespace pavo::app
