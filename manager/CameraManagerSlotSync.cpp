// Keeps the active previews in step with the layout's slot assignments,
// starting the assigned cameras one at a time.
#include "CameraManager.h"

#include "ActiveCameras.h"

#include "CameraManagerLog.h"
#include "PreviewPlayerPool.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "SlotLayoutController.h"
#include "SlotPreviewSync.h"
#include "WifiConnectService.h"

namespace pavo::app {

namespace {

// Compares the previews that the layout's slots call for with the active list, deactivates those
// that lost their slot and hands the rest to the slot sync's queue. One pass runs at a time: while
// m_slotSync->running() holds, further requests only ask for a rerun. Within a pass the order
// matters, since assignments are collected first, removals follow, and the queue is filled and
// started last. Work that could cut into a live play worker is posted to the event loop instead of
// being done in place.
void info(const QString &line)
{
    qCInfo(lcCameraManager).noquote() << line;
}

} // namespace

bool CameraManager::anyPlayWorkerLive() const
{
    return m_players->anyPlayWorkerLive();
}

// Outside a pass the sync is queued, so it starts only after the caller has returned to the event
// loop. During a pass a rerun request is enough.
void CameraManager::postSlotSync()
{
    if (m_slotSync->running())
        m_slotSync->requestRerun();
    else
        QMetaObject::invokeMethod(this, &CameraManager::syncSlotPreviews, Qt::QueuedConnection);
}

void CameraManager::syncSlotPreviews()
{
    if (!m_layout)
        return;

    // A pass under way is not restarted. The exception handled here is a pass waiting for a
    // preview whose registration no longer sits in a slot: that preview is taken down, through the
    // event loop.
    if (m_slotSync->running()) {
        m_slotSync->requestRerun();
        const QString expected = m_slotSync->expectedPreviewId();
        if (m_slotSync->waiting() && !expected.isEmpty()) {
            const QString regId = registeredCameraIdOf(expected);
            const QSet<QString> assignedIds = registeredIdsInLayoutSlots();
            if (regId.isEmpty() || !assignedIds.contains(regId)) {
                info(QStringLiteral("slot-preview-sync-queued-deactivate reason=unassigned previewId=%1 regId=%2 "
                                    "playPending=%3 nested=true")
                         .arg(expected, regId, boolLogText(wiredPlayTransitionPending())));
                // Assigned wired cameras with no player get the first-connect grace, so a later
                // pass can still give them a connecting tile when their device has no handle yet.
                // Reconnect candidates are left out because they need a confirmed pairing.
                if (m_registry) {
                    for (const QString &id : assignedIds) {
                        if (m_registry->cameraById(id).value(QStringLiteral("type")).toString() != QLatin1String("wired"))
                            continue;
                        const QString deviceId = previewIdForRegisteredCamera(id);
                        // The player may be filed under the device's preview id or under the
                        // registry's own preview id, so both are checked.
                        const bool hasPlayer = (!deviceId.isEmpty() && m_players->contains(deviceId))
                                               || m_players->contains(m_registry->previewCameraId(id));
                        if (!hasPlayer && !isWiredReconnectEligible(id))
                            armFirstConnectGrace(id);
                    }
                }
                QMetaObject::invokeMethod(
                    this, [this, expected]() { deactivateCamera(expected); }, Qt::QueuedConnection);
            }
        }
        return;
    }

    // Must precede the deactivations below: a call that re-enters during the pass then takes the
    // branch above instead of starting a second pass.
    m_slotSync->begin();

    // previewId -> registered id, in slot order.
    QList<QPair<QString, QString>> assigned;
    // Filled while the slots are read, so the queueing loop takes type and rtspUrl from the same
    // data that decided the assignment.
    QHash<QString, QVariantMap> registrations;
    // The first slot to claim a preview id keeps it. With (A, r1) followed by (A, r2), only (A,
    // r1) stays in the list.
    const auto assign = [&](const QString &previewId, const QString &regId) {
        for (const auto &entry : std::as_const(assigned)) {
            if (entry.first == previewId)
                return;
        }
        assigned.append({previewId, regId});
    };
    const auto isAssigned = [&](const QString &previewId) {
        for (const auto &entry : std::as_const(assigned)) {
            if (entry.first == previewId)
                return true;
        }
        return false;
    };

    for (const QVariant &entry : m_layout->layoutSlots()) {
        const QString regId = entry.toMap().value(QStringLiteral("registeredCameraId")).toString();
        if (regId.isEmpty() || !m_registry)
            continue;
        const QVariantMap registration = m_registry->cameraById(regId);
        if (registration.isEmpty())
            continue;
        registrations.insert(regId, registration);
        if (registration.value(QStringLiteral("type")).toString() == QLatin1String("wireless")) {
            assign(m_registry->previewCameraId(regId), regId);
            continue;
        }
        // A reconnect candidate gets no assignment, so any preview it still has is removed by the
        // loop over the active cameras.
        if (isWiredReconnectEligible(regId))
            continue;
        const QString deviceId = previewIdForRegisteredCamera(regId);
        if (!deviceId.isEmpty() && deviceHandle(deviceId)) {
            // Suppression holds only while no wired play transition is pending. Suppressed with
            // none pending skips the slot; suppressed with one pending clears the suppression and
            // assigns the device.
            if (wiredAutoActivateSuppressed(regId) && !wiredPlayTransitionPending())
                continue;
            if (wiredAutoActivateSuppressed(regId))
                clearWiredAutoActivateSuppression(regId);
            assign(deviceId, regId);
        } else if (isInFirstConnectGrace(regId)) {
            // No usable device handle yet, but the grace is running: the registry's preview id
            // stands in, which protects that tile from the removal loop. It is queued later only
            // if a handle exists for it.
            markWiredTileConnecting(regId);
            const QString pendingId = m_registry->previewCameraId(regId);
            if (!pendingId.isEmpty())
                assign(pendingId, regId);
        }
    }

    bool endedRecording = false;
    for (const QString &id : activeCameraIds()) {
        if (isAssigned(id))
            continue;
        const QString regId = registeredCameraIdOf(id);
        // When a registration changes preview id, the new record is added before the old one goes.
        // If r1 is active as A and now assigned as B, B appears as connecting, then A is
        // deactivated. A full active list skips this step.
        if (!regId.isEmpty() && !m_active->isFull()) {
            for (const auto &entry : std::as_const(assigned)) {
                if (entry.second == regId && entry.first != id && indexOfActiveCamera(entry.first) < 0) {
                    makeActiveCameraRecord(entry.first, m_registry ? m_registry->displayNameForUiOf(regId) : QString(),
                                           QStringLiteral("wired"), QStringLiteral("connecting"), regId);
                    emit activeCamerasChanged();
                    break;
                }
            }
        }
        // Read before the deactivation, while the recording state still belongs to a live preview.
        if (isRecording(id))
            endedRecording = true;
        PlayerPtr player = m_players->player(id);
        // With a transition pending or a worker active, deactivation is posted and a rerun
        // requested, so another pass looks at the list again. The lambda copies id because the
        // loop variable is gone by then.
        if (player && (player->isPlayTransitionPending() || player->isPlayWorkerActive())) {
            m_slotSync->requestRerun();
            info(QStringLiteral("slot-preview-sync-queued-deactivate reason=play-worker-live previewId=%1 "
                                "playPending=%2 nested=%3")
                     .arg(id, boolLogText(wiredPlayTransitionPending()), boolLogText(m_slotSync->running())));
            QMetaObject::invokeMethod(this, [this, id]() { deactivateCamera(id); }, Qt::QueuedConnection);
        } else {
            deactivateCamera(id);
        }
    }
    if (endedRecording)
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "슬롯 이동: 진행 중이던 녹화를 종료했습니다"));

    for (const auto &[previewId, regId] : std::as_const(assigned)) {
        const QVariantMap registration = registrations.value(regId);
        const bool wireless = registration.value(QStringLiteral("type")).toString() == QLatin1String("wireless");
        const int index = indexOfActiveCamera(previewId);
        bool queue = false;
        if (index >= 0) {
            if (!regId.isEmpty() && !registration.isEmpty() && m_registry) {
                const QString name = m_registry->displayNameForUiOf(regId);
                if (!name.isEmpty())
                    setActiveCameraName(previewId, name);
            }
            const ActiveCameraRecord *record = activeRecord(previewId);
            // An active preview is queued again only if it is wired, still connecting, has no
            // player and its device has a handle. The record added for B above fits this; one that
            // already has a player does not.
            queue = !wireless && record && record->status == QLatin1String("connecting")
                    && !m_players->contains(previewId) && deviceHandle(previewId);
        } else {
            queue = wireless || deviceHandle(previewId);
        }
        if (!queue)
            continue;
        m_slotSync->enqueue({previewId, regId, m_registry ? m_registry->displayNameForUiOf(regId) : QString(),
                             registration.value(QStringLiteral("rtspUrl")).toString(), wireless});
    }
    m_slotSync->logQueue();

    // A selection that is still active is left alone. Otherwise the camera in the selected slot is
    // taken, or the first assigned one if that slot has no assigned camera.
    if ((m_active->selectedId().isEmpty() || indexOfActiveCamera(m_active->selectedId()) < 0) && !assigned.isEmpty()) {
        const QString selectedReg = m_layout->registeredCameraIdInSlot(m_layout->selectedSlotId());
        QString selected;
        for (const auto &entry : std::as_const(assigned)) {
            if (!selectedReg.isEmpty() && entry.second == selectedReg)
                selected = entry.first;
        }
        if (selected.isEmpty())
            selected = assigned.first().first;
        m_active->select(selected);
        emit selectedChanged();
    }

    m_slotSync->proceed();
}

void CameraManager::onCameraRegistered(const QString &registeredCameraId)
{
    // A new wireless camera without a network name of its own is named
    // after the camera network the PC is on: the one it was just joined on.
    if (m_wifi && wirelessNameNeedsNetworkQuery(registeredCameraId))
        applyWirelessIdentityFromSsid(registeredCameraId, m_wifi->connectedSsid());
    // Follows the naming step because the sync copies display names from the registry into active
    // records and queue entries.
    syncSlotPreviews();
    refreshWirelessNames();
}

} // namespace pavo::app
