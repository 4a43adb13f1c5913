// Activation and deactivation of cameras, the players' teardown, the
// maintenance pass over connecting tiles, and the start retries.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "AssociationReconnect.h"

#include "CameraManagerLog.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "ConnectionControl.h"
#include "DeviceDiscovery.h"
#include "FrameCounters.h"
#include "PreviewPlayerPool.h"
#include "SlotPreviewSync.h"
#include "RecordingControl.h"
#include "CaptureFormatControl.h"
#include "RecordKeys.h"
#include "SlotLayoutController.h"

#include <QTimer>

namespace pavo::app {

using namespace keys;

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

QString classifyWiredPreviewError(const QString &text)
{
    if (text.contains(QLatin1String("Failed to allocate required memory"), Qt::CaseInsensitive))
        return QStringLiteral("v4l2-buffer-pool-failed");
    if (text.contains(QLatin1String("Could not open resource for reading and writing"), Qt::CaseInsensitive))
        return QStringLiteral("rtsp-open-failed");
    return QStringLiteral("unknown");
}

QList<QPair<QString, QVariantMap>> CameraManager::wiredRegistrationsInSlots() const
{
    QList<QPair<QString, QVariantMap>> found;
    if (!m_layout || !m_registry)
        return found;
    for (const QVariant &entry : m_layout->layoutSlots()) {
        const QString regId = entry.toMap().value(QStringLiteral("registeredCameraId")).toString();
        if (regId.isEmpty())
            continue;
        const QVariantMap registration = m_registry->cameraById(regId);
        if (!registration.isEmpty()
            && registration.value(QStringLiteral("type")).toString() != QLatin1String("wireless"))
            found.append({regId, registration});
    }
    return found;
}

// Takes a player whose start failed out of the table and tears it down;
// returns why it failed.
QString CameraManager::dropFailedPlayer(const QString &cameraId, PlayerPtr player)
{
    const QString errorText = player->lastError();
    m_players->take(cameraId);
    m_formats->forgetStarted(cameraId);
    player->stop();
    m_players->retireOrDelete(player);
    return errorText;
}

CameraManager::PlayerPtr CameraManager::createPlayer(const QString &cameraId)
{
    auto *player = new video::CameraPreviewPlayer(m_provider, cameraId, this);
    video::PreviewPlayerTimings timings;
    timings.playWaitMs = m_timings.playerPlayWaitMs;
    player->setTimings(timings);
    connectPlayerSignals(player);
    m_players->insert(cameraId, player);
    return player;
}

void CameraManager::activateWiredCamera(const QString &cameraId, const QString &registeredCameraId,
                                        const QString &displayName)
{
    const QString ids = QStringLiteral("cameraId=%1 regId=%2").arg(cameraId, registeredCameraId);
    info(QStringLiteral("wired-activate-begin ") + ids);
    if (m_players->teardownActive())
        info(QStringLiteral("wired-activate-begin %1 reason=nested-after-stop").arg(ids));
    if (!mayStartPlayers()) {
        info(QStringLiteral("wired-activate-skip %1 reason=shutting-down").arg(ids));
        return;
    }
    if (m_active->startRetryPending(cameraId)) {
        info(QStringLiteral("wired-activate-skip %1 reason=retry-pending").arg(ids));
        return;
    }
    if (m_players->contains(cameraId)) {
        info(QStringLiteral("wired-activate-skip %1 reason=already-has-player").arg(ids));
        return;
    }
    GstDevice *device = deviceHandle(cameraId);
    if (!device) {
        if (!registeredCameraId.isEmpty() && shouldDeferFirstConnectError(registeredCameraId)) {
            info(QStringLiteral("wired-activate-skip %1 reason=device-missing-grace").arg(ids));
            markWiredTileConnecting(registeredCameraId);
        } else {
            info(QStringLiteral("wired-activate-skip %1 reason=device-missing").arg(ids));
            setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "장치를 찾을 수 없습니다"));
        }
        return;
    }

    const QVariantMap device_ = deviceRecord(cameraId);
    QString name = device_.isEmpty() ? cameraId : device_.value(QStringLiteral("name")).toString();
    if (!displayName.isEmpty())
        name = displayName;

    if (!m_active->admits(cameraId)) {
        info(QStringLiteral("wired-activate-skip %1 reason=max-active").arg(ids));
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "최대 %1대까지 표시할 수 있습니다"),
                            {QStringLiteral("2")});
        return;
    }

    PlayerPtr player = createPlayer(cameraId);
    m_active->notePlayStarted(cameraId, nowMs());
    QTimer::singleShot(m_timings.connectingPruneMs, this, &CameraManager::pruneConnectingCameras);

    m_active->fillWiredActivation(cameraId, name, registeredCameraId, device_);
    if (m_active->selectIfNone(cameraId))
        emit selectedChanged();

    const QString caps = m_formats->storedFormatSourceCaps(cameraId, registeredCameraId);
    if (player->startUsbPreview(device, caps)) {
        if (!caps.isEmpty())
            m_formats->noteStartedInStoredMode(cameraId, registeredCameraId);
        m_formats->applyPreviewOutputToPlayer(cameraId);
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1 연결 중"), {name});
        emit activeCamerasChanged();
        emit formatsChanged();
        emit outputStatusChanged(cameraId);
        info(QStringLiteral("wired-activate-result ok=true ") + ids);
        return;
    }

    const QString errorText = dropFailedPlayer(cameraId, player);
    if (schedulePreviewStartRetry(cameraId, errorText)) {
        warning(QStringLiteral("wired-activate-result ok=false %1 reason=start-failed-retry").arg(ids));
        if (indexOfActiveCamera(cameraId) >= 0)
            setActiveCameraStatus(cameraId, QStringLiteral("connecting"));
        else if (!registeredCameraId.isEmpty())
            markWiredTileConnecting(registeredCameraId);
        emit activeCamerasChanged();
        return;
    }
    const int failed = indexOfActiveCamera(cameraId);
    if (failed >= 0)
        m_active->removeAt(failed);
    emit activeCamerasChanged();
    if (!registeredCameraId.isEmpty() && shouldDeferFirstConnectError(registeredCameraId)) {
        warning(QStringLiteral("wired-activate-result ok=false %1 reason=start-failed-grace").arg(ids));
        markWiredTileConnecting(registeredCameraId);
        return;
    }
    setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "미리보기 시작 실패: %1"), {errorText});
    warning(QStringLiteral("wired-activate-result ok=false %1 reason=start-failed").arg(ids));
    qCWarning(lcCameraManager).noquote() << "preview-start-failed cameraId=" << cameraId
                                         << "reason=" << classifyWiredPreviewError(errorText)
                                         << "message=" << errorText;
}

void CameraManager::toggleCamera(const QString &cameraId)
{
    if (m_players->contains(cameraId) || indexOfActiveCamera(cameraId) >= 0)
        deactivateCamera(cameraId);
    else
        activateWiredCamera(cameraId, QString(), QString());
}

void CameraManager::selectCamera(const QString &cameraId)
{
    if (m_active->select(cameraId))
        emit selectedChanged();
}

void CameraManager::deactivateCamera(const QString &cameraId)
{
    cancelRtspReadyProbe(cameraId);
    m_association->forgetRestartPreview(cameraId);
    if (cameraTypeOf(cameraId) == QLatin1String("wireless"))
        cancelWirelessWifiQuery();
    destroyPreviewPlayer(cameraId);
    releaseSlotSyncWait(cameraId);
    m_active->forgetStart(cameraId);
    // Looked up again: the player's stop may have run a nested event loop.
    removeActiveRecord(cameraId);
    updateWirelessReconnectTimer();
    m_frames->forget(cameraId);
    if (m_active->selectFirstIfGone(cameraId))
        emit selectedChanged();
}

void CameraManager::destroyPreviewPlayer(const QString &cameraId)
{
    m_formats->dropPendingChange(cameraId);
    m_players->tearDownPlayerOf(cameraId);
    m_formats->dropModes(cameraId);
}

void CameraManager::discardPreviewPlayer(PlayerPtr player)
{
    if (!player)
        return;
    // Only how it ends is still wanted: the end of its recording, which stop
    // finalises after the player has left the table, so that the record's
    // recording keys are cleared and the operator hears what became of the
    // file; and the end of its play transition, so that a retired player is
    // reaped and the slot sync goes on.
    m_players->disconnectPlayer(player);
    connectEndReports(player);
    player->stop();
    // What it still releases of its recording branch no longer holds the
    // camera's recording controls.
    if (!m_players->contains(player->cameraId()))
        setActiveCameraRecordingPending(player->cameraId(), false);
    m_players->retireOrDelete(player);
}

void CameraManager::onRetiredPlayersReaped()
{
    if (!anyPlayWorkerLive())
        m_slotSync->drain();
    flushDeferredDeviceRefresh();
}

void CameraManager::pruneConnectingCameras()
{
    bool changed = m_connection->expireFirstConnectGraces();
    const qint64 now = nowMs();

    for (int i = m_active->count() - 1; i >= 0; --i) {
        if (i >= m_active->count())
            continue;
        const ActiveCameraRecord record = m_active->records().at(i);
        if (record.status != QLatin1String("connecting") || record.isWireless())
            continue;
        const QString previewId = record.id;
        const QString regId = record.registeredCameraId;
        if (isInFirstConnectGrace(regId))
            continue;
        if (!isWiredReconnectEligible(regId) && wiredPlayTransitionPending()) {
            qCInfo(lcCameraManager).noquote() << "wired-connecting-prune skipped reason=play-pending"
                                              << "previewId=" << previewId << "regId=" << regId << "playPending=true"
                                              << "suppress=" << boolLogText(wiredAutoActivateSuppressed(regId));
            continue;
        }
        if (m_players->contains(previewId) && deviceHandle(previewId)) {
            const qint64 started = m_active->playStartedAtMs(previewId);
            const bool young = started > 0 && now - started < m_timings.connectingProtectMs;
            if (young || m_active->startRetryPending(previewId))
                continue;
        }
        qCInfo(lcCameraManager).noquote() << "wired-connecting-prune previewId=" << previewId << "regId=" << regId
                                          << "playPending=" << boolLogText(wiredPlayTransitionPending())
                                          << "suppress=" << boolLogText(wiredAutoActivateSuppressed(regId));
        const QString deviceId = previewIdForRegisteredCamera(regId);
        deactivateCamera(previewId);
        if (!deviceId.isEmpty() && !regId.isEmpty() && !m_active->startRetryPending(deviceId)) {
            m_connection->suppressWiredAutoActivate(regId);
            qCInfo(lcCameraManager).noquote() << "wired-auto-activate-suppress regId=" << regId
                                              << "deviceId=" << deviceId;
        }
        changed = true;
    }
    if (changed)
        bumpFirstConnectDeferEpoch();
}

bool CameraManager::schedulePreviewStartRetry(const QString &cameraId, const QString &errorText)
{
    if (!deviceHandle(cameraId))
        return false;
    const QString reason = classifyWiredPreviewError(errorText);
    if (reason != QLatin1String("v4l2-buffer-pool-failed"))
        return false;
    m_active->scheduleStartRetry(cameraId, reason, errorText);
    return true;
}

QPair<QString, QString> CameraManager::slotRegistrationOfDevice(const QString &cameraId) const
{
    if (!m_registry)
        return {};
    for (const auto &[regId, registration] : wiredRegistrationsInSlots()) {
        QString deviceId = registration.value(QStringLiteral("deviceId")).toString();
        if (deviceId.isEmpty())
            deviceId = m_discovery->deviceIdForStableKey(registration.value(QStringLiteral("stableKey")).toString());
        if (deviceId == cameraId)
            return {regId, m_registry->displayNameForUiOf(regId)};
    }
    return {};
}

void CameraManager::restartWiredPreview(const QString &cameraId, GstDevice *device, const QString &sourceCaps,
                                        const QVariantMap &format, bool confirmWithoutVerification)
{
    m_formats->beginRestart(cameraId, confirmWithoutVerification);

    m_players->retirePlayerOf(cameraId);
    if (indexOfActiveCamera(cameraId) >= 0) {
        setActiveCameraStatus(cameraId, QStringLiteral("connecting"));
        setActiveCameraRecordingState(cameraId, false, QStringLiteral("idle"));
    }
    if (!mayStartPlayers())
        return;
    PlayerPtr player = createPlayer(cameraId);
    if (player->startUsbPreview(device, sourceCaps)) {
        m_formats->applyPreviewOutputToPlayer(cameraId);
        m_formats->noteRestarted(cameraId, format);
        emit activeCamerasChanged();
        emit formatsChanged();
        emit outputStatusChanged(cameraId);
        return;
    }
    const QString errorText = dropFailedPlayer(cameraId, player);
    if (schedulePreviewStartRetry(cameraId, errorText)) {
        setActiveCameraStatus(cameraId, QStringLiteral("connecting"));
    } else {
        setActiveCameraStatus(cameraId, QStringLiteral("error"));
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "미리보기 시작 실패: %1"), {errorText});
        emit activeCamerasChanged();
    }
    emit formatsChanged();
    emit outputStatusChanged(cameraId);
}

} // namespace pavo::app
