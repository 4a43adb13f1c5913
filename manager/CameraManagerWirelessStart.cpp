// Wireless previews: the gate before a start (the association's settle, the
// Wi-Fi service's work, the RTSP readiness wait), the start itself, what a
// failure leads to, and the restart of the slots' previews after the PC
// associated with a camera network.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "AssociationReconnect.h"
#include "CameraActivation.h"
#include "PlayerReports.h"
#include "CameraManagerLog.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "CaptureFormatControl.h"
#include "ConnectionControl.h"
#include "LocalSettingsStore.h"
#include "LogValue.h"
#include "PreviewPlayerPool.h"
#include "RecordKeys.h"
#include "RtspReadinessWait.h"
#include "SlotLayoutController.h"
#include "SlotPreviewSync.h"
#include "WifiConnectService.h"
#include "WirelessCameraAddress.h"
#include "WirelessIdentityQuery.h"

namespace pavo::app {

using namespace keys;

// ---- the gate -------------------------------------------------------------------

qint64 CameraManager::associationSettleElapsedMs() const
{
    // -1 means there is no association time to measure from. Callers read it as "nothing to
    // settle", not as a short time.
    if (!m_wifi || m_wifi->connectedSsidSinceMs() <= 0)
        return -1;
    // Held at zero or above. If nowMs() lies behind the association's time, say 9000 against
    // 10000, the plain difference of -1000 would read as nothing to settle; as 0 it gives the full
    // settle time.
    return qMax<qint64>(0, nowMs() - m_wifi->connectedSsidSinceMs());
}

int CameraManager::associationSettleLeftMs() const
{
    // With a settle time of 3000 ms, 1200 ms elapsed leave 1800, while 3000 elapsed or -1 leave 0.
    // The result is therefore never negative and can go straight to armSettle.
    const qint64 elapsed = associationSettleElapsedMs();
    return elapsed >= 0 && elapsed < m_timings.associationSettleMs ? int(m_timings.associationSettleMs - elapsed) : 0;
}

QString CameraManager::wirelessStartBlocker() const
{
    // Names the first reason that keeps a wireless start back, or returns an empty string. The
    // order matters to callers: "settle-left" is tested last, so it means that time is the only
    // thing missing, and only then do they arm the settle timer.
    const QString held = m_connection->heldJoin();
    if (m_wifi) {
        if (m_wifi->connecting())
            return QStringLiteral("connecting");
        if (m_wifi->statusRefreshInFlight())
            return QStringLiteral("refresh-pending");
        // A held join or a running check of the camera blocks only until the camera is reachable.
        // After that the start may go ahead even if the join has not been released yet.
        if ((!held.isEmpty() || m_wifi->verifyingCamera()) && !m_wifi->cameraReachable())
            return QStringLiteral("http-hold");
    } else if (!held.isEmpty()) {
        // Without the service there is no reachability to consult, so the held join alone decides.
        return QStringLiteral("http-hold");
    }
    if (m_association->teardownInProgress())
        return QStringLiteral("teardown");
    if (associationSettleLeftMs() > 0)
        return QStringLiteral("settle-left");
    return QString();
}

bool CameraManager::hasRtspReadinessWait(const QString &previewId) const
{
    return !previewId.isEmpty() && m_readiness->has(previewId);
}

void CameraManager::scheduleRtspReadyProbe(const QString &previewId, const QString &registeredCameraId,
                                           const QString &url, bool resetWindow)
{
    if (previewId.isEmpty())
        return;
    // Probing a camera whose network the PC has left would only use up the window, so the
    // link-down path takes over. An empty registered id has no expected network and skips this
    // test.
    if (!registeredCameraId.isEmpty() && !wirelessSystemLinkOk(registeredCameraId)) {
        qCInfo(lcCameraManager).noquote() << "wireless-rtsp-probe-skip reason=link-down"
                                          << cameraItems(previewId, registeredCameraId);
        // The wait is looked up while the arguments are built, before handleWirelessLinkDown
        // cancels it.
        handleWirelessLinkDown(registeredCameraId, previewId, hasRtspReadinessWait(previewId));
        return;
    }
    const QString chosen = wirelessPreviewUrl(previewId, registeredCameraId, url);
    if (!registeredCameraId.isEmpty())
        markWirelessTileConnecting(registeredCameraId);
    // The caller decides about the window: the operator's actions pass true for a fresh one, while
    // a retry within a running window passes false to keep its time limit.
    m_readiness->open(previewId, registeredCameraId, chosen, resetWindow);
}

void CameraManager::cancelRtspReadyProbe(const QString &cameraId)
{
    m_readiness->cancel(cameraId);
}

bool CameraManager::isWirelessPreviewRestartEligible(const QString &previewId) const
{
    // A restart is refused while a wait or a player exists, since either already leads to a
    // picture. A tile in "error" with neither of them may be restarted.
    return !previewId.isEmpty() && m_layout && m_registry && !hasRtspReadinessWait(previewId)
           && !m_players->contains(previewId);
}

// ---- the start ------------------------------------------------------------------

void CameraManager::startWirelessPreview(const QString &registeredCameraId, const QString &name,
                                         const QString &rtspUrl)
{
    // The start passes its tests in a fixed order: link, running wait, blocker, existing player or
    // record, free place, ready mark. A player is created only with the ready mark. Without it the
    // call opens the readiness wait and returns, and a later call does the actual start.
    if (!mayStartPlayers())
        return;
    const QString &regId = registeredCameraId;
    // A camera without a registration uses one fixed preview id, so repeated starts meet the same
    // tile and wait. An empty id from the registry ends the call.
    const QString previewId =
        m_registry && !regId.isEmpty() ? m_registry->previewCameraId(regId) : QStringLiteral("cam_wireless");
    if (previewId.isEmpty())
        return;
    const QString items = cameraItems(previewId, regId);
    const auto log = [&](const char *event) { qCInfo(lcCameraManager).noquote() << event << items; };

    if (!regId.isEmpty() && !wirelessSystemLinkOk(regId)) {
        handleWirelessLinkDown(regId, previewId, hasRtspReadinessWait(previewId) || m_readiness->isReady(previewId));
        return;
    }
    // A wait already runs for this camera and will bring it to readiness, so this call only makes
    // sure that the tile shows "connecting".
    if (hasRtspReadinessWait(previewId) && !m_readiness->isReady(previewId)) {
        if (!regId.isEmpty())
            markWirelessTileConnecting(regId);
        log("wireless-preview-skip reason=rtsp-not-ready");
        return;
    }
    QString blocker = wirelessStartBlocker();
    // runAssociationReconnect has noted its own previews as restarts, and these need not sit out
    // the settle time again.
    if (blocker == QLatin1String("settle-left") && m_association->isRestartPreview(previewId))
        blocker.clear();
    // A camera that has proved ready has shown more than the remaining tests could, so its mark
    // lifts them. Only "teardown" stays: with 500 ms of settle left a ready camera starts, but not
    // in the middle of a teardown.
    if (!blocker.isEmpty() && blocker != QLatin1String("teardown") && m_readiness->isReady(previewId))
        blocker.clear();
    if (!blocker.isEmpty()) {
        const int settleLeft = associationSettleLeftMs();
        qCInfo(lcCameraManager).noquote() << "wireless-preview-skip reason=" << blocker << items
                                          << "settleLeftMs=" << settleLeft
                                          << "elapsedMs=" << associationSettleElapsedMs()
                                          << "hadPlayer=" << boolLogText(m_players->contains(previewId));
        // The latch keeps the request alive: flushAssociationReconnect runs the restart once
        // nothing blocks it. A timer is armed only for the settle time, whose length is known; the
        // other reasons end by events and are looked at again on later association calls.
        m_association->setLatched(true);
        if (blocker == QLatin1String("settle-left"))
            m_association->armSettle(settleLeft);
        if (!regId.isEmpty())
            markWirelessTileConnecting(regId);
        return;
    }

    // The start has passed the gate, so the grace has done its work. From here on a lost link is
    // allowed to put the tile into "error".
    clearFirstConnectGrace(regId);

    const bool hasPlayer = m_players->contains(previewId);
    if (hasPlayer || indexOfActiveCamera(previewId) >= 0) {
        const ActiveCameraRecord *record = activeRecord(previewId);
        const bool errorRestart = record && record->status == QLatin1String("error");
        // A player that has not failed is left to go on. Replacing it would interrupt a stream
        // that is playing or about to.
        if (!errorRestart && hasPlayer) {
            log("wireless-preview-skip reason=player-in-flight");
            return;
        }
        qCInfo(lcCameraManager).noquote() << "wireless-preview-teardown"
                                          << (errorRestart ? "reason=restart-after-error" : "reason=replace-placeholder")
                                          << items << "hadPlayer=" << boolLogText(hasPlayer);
        if (errorRestart && hasPlayer) {
            log("wireless-preview-skip reason=teardown");
            // While the flag is up, wirelessStartBlocker answers "teardown", which even the ready
            // mark does not lift. A start triggered from within deactivateCamera is thus held back
            // instead of running into the player being removed.
            m_association->setTeardownInProgress(true);
            deactivateCamera(previewId);
            m_association->setTeardownInProgress(false);
            // No new player is made in this call. The restart is left to the settle, armed with no
            // delay, and the tile shows "connecting" meanwhile.
            m_association->armSettle(0);
            if (!regId.isEmpty())
                markWirelessTileConnecting(regId);
            return;
        }
        // Only a record: it is replaced, and the camera's wait and ready
        // mark outlive the replacement. A window whose time ran out
        // meanwhile ends as it is put back, and its camera has failed.
        const RtspReadinessWait::Saved saved = m_readiness->save(previewId);
        deactivateCamera(previewId);
        m_readiness->restore(previewId, saved);
        if (saved.waiting && !hasRtspReadinessWait(previewId))
            return;
    }

    m_identity->setDone(false);
    // A reconnect the operator asked for has put its own status text up, which must stay until
    // that reconnect ends.
    if (!isConnectStatusPending(previewId))
        clearTransientConnectStatus();
    // Tested after the old record has been removed, so a camera being replaced does not count
    // against itself. The number in the text is written out below and has to be kept in step with
    // kMaxActive.
    if (m_active->count() >= ActiveCameras::kMaxActive) {
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "최대 %1대까지 표시할 수 있습니다"),
                            {QStringLiteral("2")});
        return;
    }
    QString url = rtspUrl.trimmed();
    if (url.isEmpty())
        url = QStringLiteral("rtsp://%1/live").arg(QLatin1String(kWirelessCameraAddress));
    // First pass of a normal start: the server has not proved ready, so the wait opens and the
    // tile is marked there. Passing false leaves the time limit of a window that already runs.
    if (!m_readiness->isReady(previewId)) {
        scheduleRtspReadyProbe(previewId, regId, url, false);
        return;
    }
    // Taken only past the last test that can turn the start away, so a refused start leaves the
    // mark for the next call.
    m_readiness->takeReady(previewId);
    const bool nameUserEdited = m_registry && !regId.isEmpty()
                                && m_registry->cameraById(regId).value(QStringLiteral("nameUserEdited")).toBool();
    const QString recordName = wirelessRecordName(name, nameUserEdited);

    PlayerPtr player = m_activation->createPlayer(previewId);
    // The record has to exist before the play time is noted and the selection made, since both
    // refer to it by preview id.
    makeActiveCameraRecord(previewId, recordName, QStringLiteral("wireless"), QStringLiteral("connecting"), regId);
    m_active->notePlayStarted(previewId, nowMs());
    if (m_active->selectIfNone(previewId))
        emit selectedChanged();
    // True means only that the player began to connect. The record therefore stays at "connecting"
    // here.
    if (player->startRtspPreview(url, m_timings.rtspTimeoutMs)) {
        log("wireless-preview-start reason=activate-wireless");
        m_formats->applyPreviewOutputToPlayer(previewId);
        if (isConnectStatusPending(previewId))
            setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 재연결 중…"));
        emit activeCamerasChanged();
        return;
    }
    qCWarning(lcCameraManager).noquote() << "wireless-preview-skip reason=startRtsp-false" << items;
    // The pending mark has to go with the failed start, or reconnectWirelessCamera would turn away
    // the operator's next attempt for this camera.
    if (isConnectStatusPending(previewId)) {
        clearConnectStatusPending(previewId);
        clearTransientConnectStatus();
    }
    // The player leaves as every player does: stopped, and kept until its
    // play worker has let go of it.
    m_activation->dropFailedPlayer(previewId, player);
    // A refused start is not final: the camera goes back to the readiness wait, without a fresh
    // window, so repeated refusals do not ask for more time.
    scheduleRtspReadyProbe(previewId, regId, url, false);
    emit activeCamerasChanged();
    updateWirelessReconnectTimer();
}

void CameraManager::connectWirelessCamera()
{
    // Starts only the first wireless registration found, then returns. Without one, the empty
    // arguments below lead to the fixed preview id and the fallback URL.
    if (m_registry && m_registry->wirelessCount() > 0) {
        for (const QVariant &entry : m_registry->cameras()) {
            const QVariantMap registration = entry.toMap();
            if (!isWirelessRecord(registration))
                continue;
            startWirelessPreview(registration.value(kRegisteredCameraId).toString(),
                                 registration.value(QStringLiteral("displayName")).toString(),
                                 registration.value(QStringLiteral("rtspUrl")).toString());
            return;
        }
    }
    startWirelessPreview(QString(), QString(), QString());
}

void CameraManager::reconnectWirelessCamera(const QString &cameraId)
{
    // A second request while the first is pending is dropped, as it would tear down the preview
    // the first one is bringing up.
    if (cameraTypeOf(cameraId) != QLatin1String("wireless") || isConnectStatusPending(cameraId))
        return;
    // Looked up before deactivateCamera, since the link from preview id to registration may go
    // with the tile's record.
    const QString regId = registeredCameraIdOf(cameraId);
    // Set before the start, which clears the status text of cameras that are not marked as
    // pending.
    m_connection->setConnectStatusPending(cameraId);
    setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 재연결 중…"));
    deactivateCamera(cameraId);
    if (m_registry && !regId.isEmpty())
        startWirelessPreview(regId, m_registry->displayNameForUiOf(regId),
                             m_registry->cameraById(regId).value(QStringLiteral("rtspUrl")).toString());
    else
        startWirelessPreview(QString(), QString(), QString());
    updateWirelessReconnectTimer();
}

// ---- failure --------------------------------------------------------------------

bool CameraManager::handleRtspProbeFailure(const QString &cameraId, const QString &registeredCameraId,
                                           const video::PreviewErrorCode &code, const QString &message)
{
    // Decides whether a player's failure sends the camera back to the readiness wait. True means
    // that it did and the tile stays alive. False leaves the failure to the caller, with no wait
    // left running if the link is down or the window has ended.
    if (cameraId.isEmpty())
        return false;
    const QString errorClass = classifyRtspError(code);
    // While the window is open the player failed before its first frame, and
    // a server that refused one request (rtspsrc reports a refused SETUP as
    // a write error, with the status only in its debug text) answers the
    // next one: the camera goes back to the wait whatever the error was.
    const qint64 deadline = m_readiness->deadlineMs(cameraId);
    const bool windowOpen = deadline > 0;
    // Outside a window only the errors that suggest a server not yet ready open a new wait. The
    // others are real failures.
    if (!windowOpen && !rtspErrorOpensReadinessWait(code))
        return false;
    // With the PC off the camera's network, waiting for the server is pointless, so the wait ends
    // too.
    if (!registeredCameraId.isEmpty() && !wirelessSystemLinkOk(registeredCameraId)) {
        cancelRtspReadyProbe(cameraId);
        return false;
    }
    const QString items = cameraItems(cameraId, registeredCameraId);
    // With a deadline at 60000, a failure at 45000 goes back to the wait, and one at 60000 or
    // later ends it. This keeps a server that always fails from holding the tile at "connecting"
    // for good.
    if (windowOpen && nowMs() >= deadline) {
        qCInfo(lcCameraManager).noquote() << "wireless-rtsp-probe-fail" << items << "reason=cap-after-403"
                                          << "class=" << errorClass;
        cancelRtspReadyProbe(cameraId);
        return false;
    }
    const QString url = wirelessPreviewUrl(cameraId, registeredCameraId, QString());
    qCInfo(lcCameraManager).noquote() << "wireless-rtsp-probe-return" << items << "url=" << app::urlForLog(url)
                                      << "class=" << errorClass << "message=" << sanitizeLogValue(message);
    // A new window is asked for only when none was open. Inside a running one the original
    // deadline goes on counting.
    scheduleRtspReadyProbe(cameraId, registeredCameraId, url, !windowOpen);
    return true;
}

void CameraManager::expireRtspReadyWait(const QString &previewId)
{
    // Read before the cancel below, since the wait is the only source of the registered id here.
    const QString regId = m_readiness->registeredCameraId(previewId);
    qCWarning(lcCameraManager).noquote() << "wireless-rtsp-probe-fail previewId=" << previewId << "regId=" << regId
                                         << "ssid=" << expectedWirelessSsid(regId) << "reason=cap"
                                         << "capMs=" << m_timings.rtspReadyCapMs;
    // failWirelessPreview keeps the tile at "connecting" while a wait exists, so the wait has to
    // go first.
    cancelRtspReadyProbe(previewId);
    // Without the latch flushAssociationReconnect does nothing, so the expired camera is not
    // started again straight away by a restart left over from before.
    m_association->setLatched(false);
    if (!regId.isEmpty())
        failWirelessPreview(regId);
}

void CameraManager::failWirelessPreview(const QString &registeredCameraId)
{
    // Puts the tile into "error", unless something still works on the connection: a held join or a
    // running wait turns the call into "connecting". Callers that mean a final failure must
    // therefore release the join and cancel the wait beforehand.
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    if (registeredCameraId == m_connection->heldJoin()) {
        markWirelessTileConnecting(registeredCameraId);
        return;
    }
    // The grace ends here, so the next link-down report does not turn the error back into
    // "connecting".
    clearFirstConnectGrace(registeredCameraId);
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (previewId.isEmpty())
        return;
    if (hasRtspReadinessWait(previewId)) {
        markWirelessTileConnecting(registeredCameraId);
        return;
    }
    // The player goes before the state changes, so that a tile in "error" has no stream behind it
    // and may be restarted by the association path.
    if (m_players->contains(previewId))
        m_activation->destroyPlayer(previewId);
    const QString name = m_registry->displayNameForUiOf(registeredCameraId);
    if (activeRecord(previewId)) {
        if (m_active->setWirelessState(previewId, QStringLiteral("error"), name,
                                       expectedWirelessSsid(registeredCameraId),
                                       wirelessSystemLinkOk(registeredCameraId)))
            emit activeCamerasChanged();
        updateWirelessReconnectTimer();
        return;
    }
    // A camera without a record gets an error tile only if a place is free; otherwise its failure
    // shows nowhere.
    if (m_active->count() >= ActiveCameras::kMaxActive)
        return;
    makeActiveCameraRecord(previewId, name, QStringLiteral("wireless"), QStringLiteral("error"), registeredCameraId);
    emit activeCamerasChanged();
    updateWirelessReconnectTimer();
}

// ---- the association restart -------------------------------------------------------

bool CameraManager::isWirelessJoinHeld() const
{
    // The order of the tests decides. A connect in progress counts as held even if the camera was
    // reachable a moment ago. Otherwise a reachable camera ends the hold, even if the join is
    // still on record. Only then do the held join and the running check count.
    const bool held = !m_connection->heldJoin().isEmpty();
    if (!m_wifi)
        return held;
    if (m_wifi->connecting())
        return true;
    if (m_wifi->cameraReachable())
        return false;
    return held || m_wifi->verifyingCamera();
}

void CameraManager::onWirelessAssociationChanged(bool newlyLinked)
{
    // Nothing new is linked, but an earlier restart may still be latched. This is the regular way
    // by which it gets its turn.
    if (!newlyLinked) {
        flushAssociationReconnect();
        updateWirelessReconnectTimer();
        return;
    }
    const bool statusPending = m_wifi && m_wifi->statusRefreshInFlight();
    const bool held = isWirelessJoinHeld();
    const bool syncing = m_slotSync->running();
    const qint64 elapsed = associationSettleElapsedMs();
    QString blocker;
    int delay = 0;
    // Something is under way that the restart would collide with, so it is latched however long
    // the association has lasted.
    if (syncing || statusPending || m_association->teardownInProgress() || held) {
        m_association->setLatched(true);
        blocker = wirelessStartBlocker();
        delay = associationSettleLeftMs();
    } else if (elapsed == -1 || elapsed >= m_timings.associationSettleMs) {
        m_association->setLatched(false);
        runAssociationReconnect();
        return;
    } else {
        m_association->setLatched(true);
        blocker = wirelessStartBlocker();
        delay = int(m_timings.associationSettleMs - elapsed);
    }
    qCInfo(lcCameraManager).noquote() << "wireless-association-reconnect-latched syncing=" << boolLogText(syncing)
                                      << "statusPending=" << boolLogText(statusPending)
                                      << "held=" << boolLogText(held)
                                      << "reason=" << (blocker.isEmpty() ? QStringLiteral("slot-sync") : blocker)
                                      << "settleLeftMs=" << delay << "elapsedMs=" << elapsed
                                      << "pendingRegId=" << m_connection->heldJoin()
                                      << "ssid=" << (m_wifi ? m_wifi->connectedSsid() : QString());
    // Armed only if time alone is missing. For the other reasons the latch is enough, as a later
    // call with false tries again.
    if (blocker == QLatin1String("settle-left"))
        m_association->armSettle(delay);
    updateWirelessReconnectTimer();
}

void CameraManager::flushAssociationReconnect()
{
    const bool statusPending = m_wifi && m_wifi->statusRefreshInFlight();
    const qint64 elapsed = associationSettleElapsedMs();
    // The same tests as in onWirelessAssociationChanged, with the latch added: a flush carries out
    // only a restart that was put off earlier, and never begins one by itself.
    const bool settled = elapsed == -1 || elapsed >= m_timings.associationSettleMs;
    if (!statusPending && !m_slotSync->running() && m_association->latched()
        && !m_association->teardownInProgress() && !isWirelessJoinHeld() && settled) {
        // Cleared before the run, because runAssociationReconnect may set the latch again if it
        // finds a blocker. Clearing it afterwards would lose that request.
        m_association->setLatched(false);
        qCInfo(lcCameraManager).noquote() << "wireless-association-reconnect-flush ssid="
                                          << (m_wifi ? m_wifi->connectedSsid() : QString()) << "elapsedMs=" << elapsed;
        runAssociationReconnect();
        return;
    }
    // Still latched with only time missing, so the timer is armed for what is left of the settle
    // time.
    if (m_association->latched() && wirelessStartBlocker() == QLatin1String("settle-left"))
        m_association->armSettle(associationSettleLeftMs());
}

void CameraManager::runAssociationReconnect()
{
    if (!m_layout || !m_registry)
        return;
    // Tested again here, whatever the callers found, because the blocker also covers cases they do
    // not test in the same way. A blocked run goes back to the latch and is not lost.
    const QString blocker = wirelessStartBlocker();
    if (m_slotSync->running() || !blocker.isEmpty()) {
        m_association->setLatched(true);
        const int settleLeft = associationSettleLeftMs();
        qCInfo(lcCameraManager).noquote()
            << "wireless-association-reconnect-latched reason="
            << (blocker.isEmpty() ? QStringLiteral("reconnect-during-slot-sync") : blocker)
            << "settleLeftMs=" << settleLeft << "elapsedMs=" << associationSettleElapsedMs();
        if (blocker == QLatin1String("settle-left"))
            m_association->armSettle(settleLeft);
        return;
    }
    QString rejoinTarget;
    QString rejoinCamera;
    // An empty target means that no rejoin is pending, and the test in the loop then holds no
    // camera back. A target without a camera id holds all wireless slots until the PC is on that
    // network or the camera is reachable.
    if (m_store && m_store->hasPendingWifiRejoin()) {
        const QVariantMap rejoin = m_store->pendingWifiRejoin();
        rejoinTarget = rejoin.value(QStringLiteral("targetSsid")).toString().trimmed();
        rejoinCamera = rejoin.value(QStringLiteral("registeredCameraId")).toString().trimmed();
    }
    for (const QVariant &entry : m_layout->layoutSlots()) {
        const QString regId = entry.toMap().value(kRegisteredCameraId).toString();
        if (regId.isEmpty())
            continue;
        const QVariantMap registration = m_registry->cameraById(regId);
        if (!isWirelessRecord(registration))
            continue;
        // A camera whose network name was changed waits until the PC is on
        // the new network; a rejoin of another camera does not hold it.
        if (!rejoinTarget.isEmpty() && (rejoinCamera.isEmpty() || rejoinCamera == regId)
            && !(m_wifi && (m_wifi->connectedSsid() == rejoinTarget || m_wifi->cameraReachable())))
            continue;
        const QString previewId = m_registry->previewCameraId(regId);
        const QString items = cameraItems(previewId, regId);
        // Each slot is judged by its own network. Since the PC may be on one camera's network and
        // not on another's, a slot with its link down is failed or kept waiting while the loop
        // goes on.
        if (!wirelessSystemLinkOk(regId)) {
            qCInfo(lcCameraManager).noquote() << "wireless-preview-skip reason=link-down regId=" << regId
                                              << "ssid=" << expectedWirelessSsid(regId);
            handleWirelessLinkDown(regId, previewId, hasRtspReadinessWait(previewId));
            continue;
        }
        if (!isWirelessPreviewRestartEligible(previewId)) {
            qCInfo(lcCameraManager).noquote()
                << "wireless-preview-skip"
                << (m_players->contains(previewId) ? "reason=player-in-flight" : "reason=post-associate-retry-pending")
                << items;
            continue;
        }
        qCInfo(lcCameraManager).noquote() << "wireless-preview-start reason=association-reconnect" << items
                                          << "connectedSsid=" << (m_wifi ? m_wifi->connectedSsid() : QString())
                                          << "preview=wait-rtsp-ready";
        // The preview is not started directly: the wait comes first, and the player follows once
        // the server is ready. The test above has ruled out a running wait, so the window is
        // always a fresh one here.
        scheduleRtspReadyProbe(previewId, regId, registration.value(QStringLiteral("rtspUrl")).toString(),
                               !hasRtspReadinessWait(previewId));
        // Noted so that startWirelessPreview lets this preview through if settle time is the only
        // thing left.
        m_association->addRestartPreview(previewId);
    }
    updateWirelessReconnectTimer();
}

void CameraManager::updateWirelessReconnectTimer()
{
    if (!m_layout || !m_registry)
        return;
    // The tick is needed while a first-connect grace runs or a wireless camera sits in a slot.
    // Methods that change either of these, or a tile's state, call this afterwards.
    bool wanted = m_connection->anyFirstConnectGrace();
    for (const QString &regId : registeredIdsInLayoutSlots())
        wanted = wanted || isWirelessRecord(m_registry->cameraById(regId));
    // During destruction the tick is switched off whatever the layout holds, so that it is not
    // armed again by a late tile change.
    m_connection->setReconnectTickWanted(wanted && !m_destroying);
}

void CameraManager::wirelessReconnectTick()
{
    // Connecting cameras are pruned first, then the Wi-Fi status is asked for, and the links are
    // read last. If that refresh is still in flight, a restart found necessary here is latched and
    // gets its turn on a later pass.
    pruneConnectingCameras();
    if (m_wifi)
        m_wifi->refreshConnectionStatus();
    scheduleDeviceRefresh();
    updateWirelessLinkStatus();
}

} // namespace pavo::app
