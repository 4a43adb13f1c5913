/*
 * Carries out what a player's report means for its camera, with each effect going through `Links`.
 * An error logs the failure and discards the player, then splits by camera type: a wired camera
 * gets a start retry or is deactivated, a wireless one goes back to its readiness wait or is
 * deactivated. The first frame clears what the earlier attempts left behind. The end of a play
 * transition is passed on for discarded players too, since they stay connected to that one signal.
 */
#include "PlayerReports.h"

#include "CameraActivation.h"
#include "CameraManagerLog.h"
#include "CameraPreviewPlayer.h"
#include "LogValue.h"

namespace pavo::app {

using video::CameraPreviewPlayer;

// The order of the tests decides the class: the 403 check comes first, so a refusal keeps its own
// name whichever resource code carries it. A read error with status 404 gives "rtsp-unhandled",
// while the same code with status 0 gives "mid-stream-read".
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

bool rtspErrorOpensReadinessWait(const video::PreviewErrorCode &code)
{
    const QString errorClass = classifyRtspError(code);
    // The 5xx range is tested on the status itself because the class does not show it: a read
    // error with 503 is classed "rtsp-unhandled", as one with 404 is, yet only the 503 opens a
    // wait.
    return errorClass == QLatin1String("forbidden-403") || errorClass == QLatin1String("rtsp-open-failed")
           || errorClass == QLatin1String("pipeline-playing-failed")
           || (code.rtspStatus >= 500 && code.rtspStatus <= 599);
}

PlayerReports::PlayerReports(Links links, QObject *parent) : QObject(parent), m_links(std::move(links)) {}

void PlayerReports::connectReports(Player *player)
{
    connect(player, &CameraPreviewPlayer::streaming, this, &PlayerReports::onPlayerStreaming);
    // Queued because the slot discards the player that sent the report; the player's emitting code
    // has to return first.
    connect(player, &CameraPreviewPlayer::errorOccurred, this, &PlayerReports::onPlayerError, Qt::QueuedConnection);
    connectEndReports(player);
}

void PlayerReports::connectEndReports(Player *player)
{
    connect(player, &CameraPreviewPlayer::playTransitionFinished, this, &PlayerReports::onPlayTransitionFinished);
}

void PlayerReports::onPlayerError(const QString &cameraId, const QString &message,
                                  const video::PreviewErrorCode &code)
{
    // A queued report of a player that was replaced or stopped meanwhile
    // belongs to no running preview any more.
    const auto *sender_ = qobject_cast<CameraPreviewPlayer *>(sender());
    // A direct call has no sender, so this test is skipped and the report is taken as current.
    if (sender_ && m_links.player(cameraId) != sender_)
        return;

    // Read ahead of the teardown, as both branches still use the registration after `deactivate`.
    const QString regId = m_links.registeredCameraId(cameraId);
    const qint64 started = m_links.playStartedAtMs(cameraId);
    // -1 stands for an unknown start. A start at 5000 and a clock of 6200 give 1200.
    const qint64 elapsedMs = started > 0 ? m_links.nowMs() - started : -1;
    const bool wireless = m_links.cameraType(cameraId) == QLatin1String("wireless");
    qCWarning(lcCameraManager).noquote() << "player-error-teardown-begin cameraId=" << cameraId << "regId=" << regId
                                         << "elapsedMs=" << elapsedMs
                                         << "reason=" << classifyWiredPreviewError(code)
                                         << "class=" << (wireless ? classifyRtspError(code)
                                                                  : classifyWiredPreviewError(code))
                                         << "message=" << sanitizeLogValue(message);
    // The failed player goes before the branches below, so a retry or a new wait begins without
    // it.
    m_links.discardPlayer(m_links.takePlayer(cameraId));
    m_links.releaseSlotSyncWait(cameraId);
    qCWarning(lcCameraManager).noquote() << "player-error-teardown-end cameraId=" << cameraId;

    if (!wireless) {
        // With a retry scheduled the camera stays active and no error is shown; the status and
        // deactivation below are for when no retry is left to come.
        if (m_links.scheduleStartRetry(cameraId, code, message)) {
            m_links.showRetryWaiting(cameraId, regId);
            return;
        }
        m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1: %2"),
                          {m_links.fallbackName(cameraId), message});
        m_links.deactivate(cameraId);
        // An unregistered camera has no tile to mark, hence the test for an empty id.
        if (!regId.isEmpty() && m_links.inFirstConnectGrace(regId))
            m_links.markWiredTileConnecting(regId);
        return;
    }

    // The failure handler runs first, and the second question is asked only when it returns false:
    // a wait that is open anyway keeps the camera from being deactivated.
    if (m_links.handleRtspProbeFailure(cameraId, regId, code, message) || m_links.hasReadinessWait(cameraId)) {
        if (m_links.isActive(cameraId))
            m_links.setCameraStatus(cameraId, QStringLiteral("connecting"));
        else if (!regId.isEmpty())
            m_links.markWirelessTileConnecting(regId);
        emit activeCamerasChanged();
        return;
    }
    // Without this, a later first frame of the same camera would still report the connection that
    // failed here.
    m_links.clearConnectStatusPending(cameraId);
    m_links.clearTransientConnectStatus();
    m_links.deactivate(cameraId);
    if (regId.isEmpty())
        return;
    // While the grace runs the tile keeps showing a connection attempt; the failure is shown only
    // once it is over.
    if (m_links.inFirstConnectGrace(regId))
        m_links.markWirelessTileConnecting(regId);
    else
        m_links.failWirelessPreview(regId);
}

void PlayerReports::onPlayerStreaming(const QString &cameraId)
{
    const QString regId = m_links.registeredCameraId(cameraId);
    const bool wireless = m_links.cameraType(cameraId) == QLatin1String("wireless");
    if (!wireless) {
        // Has to be read before `forgetPlayStart` below.
        const qint64 started = m_links.playStartedAtMs(cameraId);
        const qint64 elapsedMs = started > 0 ? m_links.nowMs() - started : -1;
        qCInfo(lcCameraManager).noquote()
            << QStringLiteral("wired-preview-streaming cameraId=%1 regId=%2 elapsedMs=%3").arg(cameraId, regId).arg(elapsedMs);
    }
    m_links.setCameraStatus(cameraId, QStringLiteral("streaming"));
    m_links.forgetPlayStart(cameraId);
    m_links.flushDeferredDeviceRefresh();

    if (m_links.forgetStartRetries(cameraId))
        qCInfo(lcCameraManager).noquote() << "preview-start-recovered cameraId=" << cameraId;

    m_links.forgetAssociationRestart(cameraId);
    m_links.cancelReadiness(cameraId);
    m_links.clearFirstConnectGrace(regId);
    m_links.resetUnsupportedRecordingProfiles();

    if (wireless) {
        // The pending mark is used up here, so a reconnect announces itself once and later first
        // frames only clear the passing status.
        if (m_links.connectStatusPending(cameraId)) {
            m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "연결되었습니다"), {});
            m_links.clearConnectStatusPending(cameraId);
        } else {
            m_links.clearTransientConnectStatus();
        }
        m_links.wirelessStreaming(regId);
        return;
    }

    m_links.formatsStreaming(cameraId);
}

// There is no sender check as in `onPlayerError`: the end of a discarded player's transition
// counts too, since it may be what lets that player be reaped.
void PlayerReports::onPlayTransitionFinished(const QString &cameraId, bool ok)
{
    m_links.reapRetired();
    m_links.playTransitionFinished(cameraId, ok);
    m_links.flushDeferredDeviceRefresh();
}

} // namespace pavo::app
