// The toggling and selection of cameras, the maintenance pass over
// connecting tiles, and the slot registration of a device.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "AssociationReconnect.h"
#include "CameraActivation.h"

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

// Goes through the layout slots in order and pairs each registration id with its registry record,
// so a registration placed in two slots appears twice. An id the registry does not know gives an
// empty record and is skipped. A record without a type counts as wired, because the test only
// rejects the type "wireless". Without a layout or registry the list is empty.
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

// A camera counts as on when it has either a player or an active record. A tile that is still
// connecting and has no player yet is therefore switched off by a toggle, not started a second
// time.
void CameraManager::toggleCamera(const QString &cameraId)
{
    if (m_players->contains(cameraId) || indexOfActiveCamera(cameraId) >= 0)
        deactivateCamera(cameraId);
    else
        m_activation->activateWired(cameraId, QString(), QString());
}

void CameraManager::selectCamera(const QString &cameraId)
{
    if (m_active->select(cameraId))
        emit selectedChanged();
}

void CameraManager::deactivateCamera(const QString &cameraId)
{
    m_activation->deactivate(cameraId);
}

// Draining the slot sync waits until no play worker is live. The deferred device refresh is
// flushed in either case, after the drain if there was one.
void CameraManager::onRetiredPlayersReaped()
{
    if (!anyPlayWorkerLive())
        m_slotSync->drain();
    flushDeferredDeviceRefresh();
}

// Takes down wired tiles stuck in "connecting". A tile is spared while its first-connect grace
// runs, while another wired play is in transition, while its own play is young, or while a start
// retry is pending.
void CameraManager::pruneConnectingCameras()
{
    bool changed = m_connection->expireFirstConnectGraces();
    const qint64 now = nowMs();

    // Deactivating a camera can shrink the list during the loop. Going from the end keeps the
    // lower indexes usable, and the bounds test below covers more than one record leaving at once:
    // if i becomes 3 when two records are left, the loop skips down to 1.
    for (int i = m_active->count() - 1; i >= 0; --i) {
        if (i >= m_active->count())
            continue;
        // The record is copied, so its ids can still be used after the list changes below.
        const ActiveCameraRecord record = m_active->records().at(i);
        if (record.status != QLatin1String("connecting") || record.isWireless())
            continue;
        const QString previewId = record.id;
        const QString regId = record.registeredCameraId;
        if (isInFirstConnectGrace(regId))
            continue;
        // A pending wired play transition holds back the prune, except for a registration eligible
        // for wired reconnect, which goes on to the age test.
        if (!isWiredReconnectEligible(regId) && wiredPlayTransitionPending()) {
            qCInfo(lcCameraManager).noquote() << "wired-connecting-prune skipped reason=play-pending"
                                              << "previewId=" << previewId << "regId=" << regId << "playPending=true"
                                              << "suppress=" << boolLogText(wiredAutoActivateSuppressed(regId));
            continue;
        }
        // The age test needs both a player and a device handle. With a limit of 5000 ms, a play
        // started 3000 ms ago is kept and one started 5000 ms ago is not, unless its retry is
        // pending. A start time of 0 never counts as young.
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
        // Auto-activation is held back only if the registration still resolves to a present device
        // with no start retry waiting. When the device is gone there is nothing to hold back.
        if (!deviceId.isEmpty() && !regId.isEmpty() && !m_active->startRetryPending(deviceId)) {
            m_connection->suppressWiredAutoActivate(regId);
            qCInfo(lcCameraManager).noquote() << "wired-auto-activate-suppress regId=" << regId
                                              << "deviceId=" << deviceId;
        }
        changed = true;
    }
    // One bump serves the whole pass, and it also happens when a grace ran out but no tile was
    // removed.
    if (changed)
        bumpFirstConnectDeferEpoch();
}

// Returns the registration id and display name of the first slot whose wired registration belongs
// to this device, or a pair of empty strings. The stored device id is preferred, and discovery is
// asked for the stable key only when that id is empty.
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

} // namespace pavo::app
