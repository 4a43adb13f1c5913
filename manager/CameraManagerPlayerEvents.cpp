// How the camera manager reacts to its players' signals: errors, the first
// frame, frames and the end of a play transition.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "AssociationReconnect.h"

#include "CameraActivation.h"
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

QString classifyRtspError(const video::PreviewErrorCode &code)
{
    using video::PreviewErrorCode;
    // rtspsrc reports a refused request with the response's status in the
    // error's details; a status it has no case of its own for comes as a
    // read error.
    if (code.rtspStatus == 403)
        return QStringLiteral("forbidden-403");
    if (code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ_WRITE))
        return QStringLiteral("rtsp-open-failed");
    if (code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ))
        return code.rtspStatus != 0 ? QStringLiteral("rtsp-unhandled") : QStringLiteral("mid-stream-read");
    if (code.isPlayer(PreviewErrorCode::PlayingFailed))
        return QStringLiteral("pipeline-playing-failed");
    if (code.isPlayer(PreviewErrorCode::ConnectTimeout))
        return QStringLiteral("rtsp-timeout");
    return QStringLiteral("other");
}

void CameraManager::connectPlayerSignals(PlayerPtr player)
{
    connect(player, &CameraPreviewPlayer::frameReady, m_frames, &FrameCounters::onFrameReady);
    connect(player, &CameraPreviewPlayer::sourceFrameReceived, this, &CameraManager::onSourceFrameReceived);
    connect(player, &CameraPreviewPlayer::streaming, this, &CameraManager::onPlayerStreaming);
    connect(player, &CameraPreviewPlayer::errorOccurred, this, &CameraManager::onPlayerError, Qt::QueuedConnection);
    m_recording->connectReports(player);
    connect(player, &CameraPreviewPlayer::playTransitionFinished, this, &CameraManager::onPlayTransitionFinished);
}

void CameraManager::connectEndReports(PlayerPtr player)
{
    m_recording->connectEndReports(player);
    connect(player, &CameraPreviewPlayer::playTransitionFinished, this, &CameraManager::onPlayTransitionFinished);
}

bool CameraManager::isConnectStatusPending(const QString &cameraId) const
{
    return m_connection->isConnectStatusPending(cameraId);
}

void CameraManager::clearConnectStatusPending(const QString &cameraId)
{
    m_connection->clearConnectStatusPending(cameraId);
}

void CameraManager::onPlayerError(const QString &cameraId, const QString &message,
                                  const video::PreviewErrorCode &code)
{
    // A queued report of a player that was replaced or stopped meanwhile
    // belongs to no running preview any more.
    const auto *sender_ = qobject_cast<CameraPreviewPlayer *>(sender());
    if (sender_ && m_players->player(cameraId) != sender_)
        return;

    const QString regId = registeredCameraIdOf(cameraId);
    const qint64 started = m_active->playStartedAtMs(cameraId);
    const qint64 elapsedMs = started > 0 ? nowMs() - started : -1;
    const bool wireless = cameraTypeOf(cameraId) == QLatin1String("wireless");
    qCWarning(lcCameraManager).noquote() << "player-error-teardown-begin cameraId=" << cameraId << "regId=" << regId
                                         << "elapsedMs=" << elapsedMs
                                         << "reason=" << classifyWiredPreviewError(message)
                                         << "class=" << (wireless ? classifyRtspError(code)
                                                                  : classifyWiredPreviewError(message))
                                         << "message=" << message;
    m_activation->discardPlayer(m_players->take(cameraId));
    releaseSlotSyncWait(cameraId);
    qCWarning(lcCameraManager).noquote() << "player-error-teardown-end cameraId=" << cameraId;

    if (!wireless) {
        if (m_activation->scheduleStartRetry(cameraId, message)) {
            if (indexOfActiveCamera(cameraId) >= 0)
                setActiveCameraStatus(cameraId, QStringLiteral("connecting"));
            else if (!regId.isEmpty())
                markWiredTileConnecting(regId);
            emit activeCamerasChanged();
            return;
        }
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1: %2"),
                            {fallbackCameraName(cameraId), message});
        deactivateCamera(cameraId);
        if (!regId.isEmpty() && isInFirstConnectGrace(regId))
            markWiredTileConnecting(regId);
        return;
    }

    if (handleRtspProbeFailure(cameraId, regId, code) || hasRtspReadinessWait(cameraId)) {
        if (indexOfActiveCamera(cameraId) >= 0)
            setActiveCameraStatus(cameraId, QStringLiteral("connecting"));
        else if (!regId.isEmpty())
            markWirelessTileConnecting(regId);
        emit activeCamerasChanged();
        return;
    }
    clearConnectStatusPending(cameraId);
    clearTransientConnectStatus();
    deactivateCamera(cameraId);
    if (regId.isEmpty())
        return;
    if (isInFirstConnectGrace(regId))
        markWirelessTileConnecting(regId);
    else
        failWirelessPreview(regId);
}

void CameraManager::onPlayerStreaming(const QString &cameraId)
{
    const QString regId = registeredCameraIdOf(cameraId);
    const bool wireless = cameraTypeOf(cameraId) == QLatin1String("wireless");
    if (!wireless) {
        const qint64 started = m_active->playStartedAtMs(cameraId);
        const qint64 elapsedMs = started > 0 ? nowMs() - started : -1;
        qCInfo(lcCameraManager).noquote()
            << QStringLiteral("wired-preview-streaming cameraId=%1 regId=%2 elapsedMs=%3").arg(cameraId, regId).arg(elapsedMs);
    }
    setActiveCameraStatus(cameraId, QStringLiteral("streaming"));
    m_active->forgetPlayStart(cameraId);
    flushDeferredDeviceRefresh();

    if (m_active->forgetStartRetries(cameraId))
        qCInfo(lcCameraManager).noquote() << "preview-start-recovered cameraId=" << cameraId;

    m_association->forgetRestartPreview(cameraId);
    cancelRtspReadyProbe(cameraId);
    clearFirstConnectGrace(regId);
    m_recording->resetUnsupportedRecordingOutputProfiles();

    if (wireless) {
        if (isConnectStatusPending(cameraId)) {
            setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "연결되었습니다"));
            clearConnectStatusPending(cameraId);
        } else {
            clearTransientConnectStatus();
        }
        // The network the PC is on names a camera that has no name of its
        // own yet.
        if (m_wifi && expectedWirelessSsid(regId).isEmpty()) {
            const QString connected = m_wifi->connectedSsid().trimmed();
            if (WifiConnectService::isTarkSsid(connected))
                applyWirelessIdentityFromSsid(regId, connected);
        }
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
        return;
    }

    m_formats->onStreaming(cameraId);
}

void CameraManager::onPlayTransitionFinished(const QString &cameraId, bool ok)
{
    m_players->reapRetired();
    m_slotSync->onPlayTransitionFinished(cameraId, ok);
    flushDeferredDeviceRefresh();
}

} // namespace pavo::app
