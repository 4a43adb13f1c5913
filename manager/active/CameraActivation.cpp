/*
 * Starts, restarts and ends the preview player of a wired camera, and tears down players of either
 * kind. An activation passes a chain of checks, puts a new player in the pool, fills the camera's
 * record and only then starts the pipeline. A failed start takes the player out of the pool again
 * and ends in a retry, the first-connect grace or an error message. No camera state is kept here:
 * each step goes through `m_links`, so the order of those calls is what keeps pool, records and
 * formats in agreement.
 */
#include "CameraActivation.h"

#include "CameraManagerLog.h"
#include "CameraPreviewPlayer.h"

#include <QTimer>

namespace pavo::app {

namespace {

void info(const QString &line)
{
    qCInfo(lcCameraManager).noquote() << line;
}

void warning(const QString &line)
{
    qCWarning(lcCameraManager).noquote() << line;
}

} // namespace

// Both the code and the debug detail must match for the retried reason. A SETTINGS error whose
// debug says "buffer pool activation failed" gives "v4l2-buffer-pool-failed", while SETTINGS with
// any other detail falls through to "unknown" and is not retried.
QString classifyWiredPreviewError(const video::PreviewErrorCode &code)
{
    // The V4L2 source reports a buffer pool it cannot activate and a mode
    // the device refuses with the same code; only its debug detail, which
    // is never translated, tells them apart. A refused mode fails again on
    // every retry.
    if (code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_SETTINGS)
        && code.debug.contains(QLatin1String("Buffer pool activation failed"), Qt::CaseInsensitive))
        return QStringLiteral("v4l2-buffer-pool-failed");
    if (code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ_WRITE))
        return QStringLiteral("rtsp-open-failed");
    return QStringLiteral("unknown");
}

CameraActivation::CameraActivation(video::VideoImageProvider *provider, QObject *playerParent, Links links,
                                   QObject *parent)
    : QObject(parent), m_provider(provider), m_playerParent(playerParent), m_links(std::move(links))
{
}

QString CameraActivation::dropFailedPlayer(const QString &cameraId, Player *player)
{
    // Read before the player is handed to `retireOrDelete`, after which the pointer must not be
    // used.
    const QString errorText = player->lastError();
    // Out of the pool before the stop, so that anything run during the stop no longer finds this
    // player under the camera's id.
    m_links.takePlayer(cameraId);
    m_links.forgetStartedMode(cameraId);
    player->stop();
    m_links.retireOrDelete(player);
    return errorText;
}

// Only makes the player; the caller starts it. Timings and report connections are in place before
// that, so no report of the start is missed.
CameraActivation::Player *CameraActivation::createPlayer(const QString &cameraId)
{
    auto *player = new video::CameraPreviewPlayer(m_provider, cameraId, m_playerParent);
    video::PreviewPlayerTimings timings;
    timings.playWaitMs = m_links.playWaitMs();
    player->setTimings(timings);
    m_links.connectReports(player);
    m_links.insertPlayer(cameraId, player);
    return player;
}

void CameraActivation::activateWired(const QString &cameraId, const QString &registeredCameraId,
                                     const QString &displayName)
{
    const QString ids = QStringLiteral("cameraId=%1 regId=%2").arg(cameraId, registeredCameraId);
    info(QStringLiteral("wired-activate-begin ") + ids);
    // Only logged: an activation nested in a teardown still goes on to the checks below.
    if (m_links.teardownActive())
        info(QStringLiteral("wired-activate-begin %1 reason=nested-after-stop").arg(ids));
    if (!m_links.mayStartPlayers()) {
        info(QStringLiteral("wired-activate-skip %1 reason=shutting-down").arg(ids));
        return;
    }
    // The waiting mark must be cleared before the activation that follows a back-off, or that
    // activation would be skipped here too.
    if (m_links.startRetryPending(cameraId)) {
        info(QStringLiteral("wired-activate-skip %1 reason=retry-pending").arg(ids));
        return;
    }
    if (m_links.hasPlayer(cameraId)) {
        info(QStringLiteral("wired-activate-skip %1 reason=already-has-player").arg(ids));
        return;
    }
    GstDevice *device = m_links.deviceHandle(cameraId);
    // Without a device nothing has been created yet, so there is nothing to undo. A registration
    // still in its first-connect grace shows a connecting tile; otherwise the status message
    // reports the missing device.
    if (!device) {
        if (!registeredCameraId.isEmpty() && m_links.deferFirstConnectError(registeredCameraId)) {
            info(QStringLiteral("wired-activate-skip %1 reason=device-missing-grace").arg(ids));
            m_links.markWiredTileConnecting(registeredCameraId);
        } else {
            info(QStringLiteral("wired-activate-skip %1 reason=device-missing").arg(ids));
            m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "장치를 찾을 수 없습니다"), {});
        }
        return;
    }

    const std::optional<DiscoveredDevice> device_ = m_links.discoveredDevice(cameraId);
    // The registration's display name wins over the device's name, and the camera id is the last
    // resort. With "Front" registered for a device called "USB Cam", the record gets "Front".
    QString name = device_ ? device_->name : cameraId;
    if (!displayName.isEmpty())
        name = displayName;

    // A camera that already has a record passes even when two are active, so activating it again
    // is not refused by its own place in the list.
    if (!m_links.admits(cameraId)) {
        info(QStringLiteral("wired-activate-skip %1 reason=max-active").arg(ids));
        m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "최대 %1대까지 표시할 수 있습니다"),
                          {QStringLiteral("2")});
        return;
    }

    Player *player = createPlayer(cameraId);
    m_links.notePlayStarted(cameraId, m_links.nowMs());
    // Runs once, whether or not the start below succeeds. With `this` as context the timer's call
    // is dropped if this object is destroyed first.
    QTimer::singleShot(m_links.connectingPruneMs(), this, [prune = m_links.pruneConnecting]() { prune(); });

    m_links.fillWiredActivation(cameraId, name, registeredCameraId, device_);
    if (m_links.selectIfNone(cameraId))
        emit selectedChanged();

    const QString caps = m_links.storedSourceCaps(cameraId, registeredCameraId);
    // The stored caps may be empty; then the camera is not noted as started in a stored mode.
    if (player->startUsbPreview(device, caps)) {
        if (!caps.isEmpty())
            m_links.noteStartedInStoredMode(cameraId, registeredCameraId);
        m_links.applyPreviewOutput(cameraId);
        m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1 연결 중"), {name});
        emit activeCamerasChanged();
        emit formatsChanged();
        emit outputStatusChanged(cameraId);
        info(QStringLiteral("wired-activate-result ok=true ") + ids);
        return;
    }

    // A start refused before the pipeline ran has no GStreamer error.
    const video::PreviewErrorCode code;
    const QString errorText = dropFailedPlayer(cameraId, player);
    if (scheduleStartRetry(cameraId, code, errorText)) {
        warning(QStringLiteral("wired-activate-result ok=false %1 reason=start-failed-retry").arg(ids));
        showRetryWaiting(cameraId, registeredCameraId);
        return;
    }
    // This removal reports nothing itself, hence the signal right after it. It comes before the
    // grace check, so the connecting tile is then marked for the registration and not for a
    // record.
    m_links.dropRecord(cameraId);
    emit activeCamerasChanged();
    if (!registeredCameraId.isEmpty() && m_links.deferFirstConnectError(registeredCameraId)) {
        warning(QStringLiteral("wired-activate-result ok=false %1 reason=start-failed-grace").arg(ids));
        m_links.markWiredTileConnecting(registeredCameraId);
        return;
    }
    m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "미리보기 시작 실패: %1"), {errorText});
    warning(QStringLiteral("wired-activate-result ok=false %1 reason=start-failed").arg(ids));
    qCWarning(lcCameraManager).noquote() << "preview-start-failed cameraId=" << cameraId
                                         << "reason=" << classifyWiredPreviewError(code)
                                         << "message=" << errorText;
}

// The type is read while the record still exists, and the record goes before the selection is
// settled, so that the departing camera cannot be chosen again. With A and B active and A
// selected, B becomes the selected one.
void CameraActivation::deactivate(const QString &cameraId)
{
    m_links.cancelReadiness(cameraId);
    m_links.forgetAssociationRestart(cameraId);
    if (m_links.cameraType(cameraId) == QLatin1String("wireless"))
        m_links.cancelIdentityQuery();
    destroyPlayer(cameraId);
    m_links.releaseSlotSyncWait(cameraId);
    m_links.forgetStart(cameraId);
    // Looked up again: the player's stop may have run a nested event loop.
    m_links.removeRecord(cameraId);
    m_links.updateReconnectTimer();
    m_links.forgetFrames(cameraId);
    if (m_links.selectFirstIfGone(cameraId))
        emit selectedChanged();
}

// Ends the player and its format state but makes no call to remove the record or change the
// selection; `deactivate` adds those steps.
void CameraActivation::destroyPlayer(const QString &cameraId)
{
    m_links.dropPendingChange(cameraId);
    m_links.tearDownPlayerOf(cameraId);
    m_links.dropModes(cameraId);
}

// The pool may already hold a replacement under the same id. In that case the recording-pending
// flag is left as it is, since it now concerns the new player.
void CameraActivation::discardPlayer(Player *player)
{
    if (!player)
        return;
    // Only how it ends is still wanted: the end of its recording, which stop
    // finalises after the player has left the table, so that the record's
    // recording keys are cleared and the operator hears what became of the
    // file; and the end of its play transition, so that a retired player is
    // reaped and the slot sync goes on.
    m_links.disconnectPlayer(player);
    m_links.connectEndReports(player);
    player->stop();
    // What it still releases of its recording branch no longer holds the
    // camera's recording controls.
    if (!m_links.hasPlayer(player->cameraId()))
        m_links.setRecordingPending(player->cameraId(), false);
    m_links.retireOrDelete(player);
}

// With neither a record nor a registration there is no tile to mark, and only the signal is sent.
void CameraActivation::showRetryWaiting(const QString &cameraId, const QString &registeredCameraId)
{
    if (m_links.isActive(cameraId))
        m_links.setCameraStatus(cameraId, QStringLiteral("connecting"));
    else if (!registeredCameraId.isEmpty())
        m_links.markWiredTileConnecting(registeredCameraId);
    emit activeCamerasChanged();
}

bool CameraActivation::scheduleStartRetry(const QString &cameraId, const video::PreviewErrorCode &code,
                                          const QString &errorText)
{
    // A retry needs a device to start again, so a camera that has been unplugged is left to the
    // caller's error path.
    if (!m_links.deviceHandle(cameraId))
        return false;
    const QString reason = classifyWiredPreviewError(code);
    if (reason != QLatin1String("v4l2-buffer-pool-failed"))
        return false;
    m_links.scheduleStartRetry(cameraId, reason, errorText);
    return true;
}

void CameraActivation::restartWired(const QString &cameraId, GstDevice *device, const QString &sourceCaps,
                                    const QVariantMap &format, bool confirmWithoutVerification)
{
    // Told first, while the old player is still in place.
    m_links.beginRestart(cameraId, confirmWithoutVerification);

    m_links.retirePlayerOf(cameraId);
    if (m_links.isActive(cameraId)) {
        m_links.setCameraStatus(cameraId, QStringLiteral("connecting"));
        // A recording does not carry over to the new player, so the record starts again from idle.
        m_links.setRecordingState(cameraId, false, QStringLiteral("idle"));
    }
    // During shutdown the old player is still retired, but no new one takes its place.
    if (!m_links.mayStartPlayers())
        return;
    Player *player = createPlayer(cameraId);
    if (player->startUsbPreview(device, sourceCaps)) {
        m_links.applyPreviewOutput(cameraId);
        m_links.noteRestarted(cameraId, format);
        emit activeCamerasChanged();
        emit formatsChanged();
        emit outputStatusChanged(cameraId);
        return;
    }
    const QString errorText = dropFailedPlayer(cameraId, player);
    if (scheduleStartRetry(cameraId, video::PreviewErrorCode(), errorText)) {
        m_links.setCameraStatus(cameraId, QStringLiteral("connecting"));
    } else {
        // Unlike a failed activation, a failed restart keeps the record, now with the status
        // "error".
        m_links.setCameraStatus(cameraId, QStringLiteral("error"));
        m_links.setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "미리보기 시작 실패: %1"), {errorText});
        emit activeCamerasChanged();
    }
    // Sent after a retry as well as after an error, since the failed player's formats and output
    // no longer apply.
    emit formatsChanged();
    emit outputStatusChanged(cameraId);
}

} // namespace pavo::app
