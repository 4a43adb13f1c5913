// Connection management: first-connect grace and the suppression of wired
// auto-activation. The wireless link, join, identity and previews are in
// CameraManagerWireless and CameraManagerWirelessStart; the binding and
// pairing of wired devices in CameraManagerWiredPairing.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "CameraSettingsService.h"

#include "CameraManagerLog.h"
#include "PreviewPlayerPool.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "ConnectionControl.h"
#include "DeviceDiscovery.h"
#include "SlotPreviewSync.h"
#include "CaptureFormatControl.h"
#include "DeviceIdentity.h"
#include "RecordKeys.h"
#include "SlotLayoutController.h"
#include "WirelessCameraAddress.h"
#include "WirelessNetworkNames.h"

#include <QTimer>

namespace pavo::app {

using namespace keys;

namespace {

bool isWireless(const QVariantMap &record)
{
    return isWirelessRecord(record);
}

} // namespace

// An unchanged status ends here, so repeated reports cause neither a signal nor a timer update.
// The timer is updated only for wireless cameras, after the signal has been sent.
void CameraManager::setActiveCameraStatus(const QString &cameraId, const QString &status)
{
    if (!m_active->setStatus(cameraId, status))
        return;
    const bool wireless = cameraTypeOf(cameraId) == QLatin1String("wireless");
    emit activeCamerasChanged();
    if (wireless)
        updateWirelessReconnectTimer();
}

// Starts the grace for a registered camera and then shows its tile as connecting. The grace is
// armed first, so code that runs from the tile's change signal already finds it in force. An
// unknown registration gets neither.
void CameraManager::armFirstConnectGrace(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    if (registration.isEmpty())
        return;
    const bool wireless = isWireless(registration);
    m_connection->armFirstConnectGrace(registeredCameraId, wireless);
    updateWirelessReconnectTimer();
    if (wireless) {
        // With the system link already up, the wireless tile is not set to connecting.
        if (!wirelessSystemLinkOk(registeredCameraId))
            markWirelessTileConnecting(registeredCameraId);
    } else {
        markWiredTileConnecting(registeredCameraId);
    }
}

// Only wireless registrations in the slots get a grace here; wired ones are passed over. The ids
// come as a set, so a camera placed in two slots is armed once.
void CameraManager::armFirstConnectGraceForLayout()
{
    if (!m_registry || !m_layout)
        return;
    for (const QString &regId : registeredIdsInLayoutSlots()) {
        if (isWireless(m_registry->cameraById(regId)))
            armFirstConnectGrace(regId);
    }
}

bool CameraManager::isInFirstConnectGrace(const QString &registeredCameraId) const
{
    return m_connection->isInFirstConnectGrace(registeredCameraId);
}

void CameraManager::clearFirstConnectGrace(const QString &registeredCameraId)
{
    if (!registeredCameraId.isEmpty())
        m_connection->clearFirstConnectGrace(registeredCameraId);
}

// Tells whether a connection error should be held back for now. The grace is asked first; after
// it, only a wired camera with a start still in progress can defer the error.
bool CameraManager::shouldDeferFirstConnectError(const QString &registeredCameraId) const
{
    if (registeredCameraId.isEmpty() || !m_registry)
        return false;
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    if (registration.isEmpty())
        return false;
    // During the grace the answer is settled here: defer, unless the registration is eligible for
    // wired reconnect.
    if (isInFirstConnectGrace(registeredCameraId))
        return !isWiredReconnectEligible(registeredCameraId);
    // Outside the grace these cases do not defer. A suppressed camera, for example, will not start
    // on its own, so waiting would only hide its error.
    if (isWireless(registration) || isWiredReconnectEligible(registeredCameraId)
        || wiredAutoActivateSuppressed(registeredCameraId))
        return false;
    // What is left is a wired camera whose start may still succeed: it is queued in the slot sync,
    // waiting for a retry, or only just started. With a protection time of 5000 ms, an error 4999
    // ms after the start is deferred and one at 5000 ms is not.
    const QString previewId = previewIdForRegisteredCamera(registeredCameraId);
    if (m_slotSync->isQueued(registeredCameraId))
        return true;
    if (!previewId.isEmpty() && m_active->startRetryPending(previewId))
        return true;
    const qint64 started = m_active->playStartedAtMs(previewId);
    return started > 0 && nowMs() - started < m_timings.connectingProtectMs;
}

void CameraManager::bumpFirstConnectDeferEpoch()
{
    m_connection->bumpFirstConnectDeferEpoch();
}

// Ignored while discovery is applying a device list. Otherwise active wired cameras are bound to
// the registry before the ordinals are assigned, and devicesChanged is sent only if the device
// list differs from the copy taken beforehand.
void CameraManager::onRegistryCamerasChanged()
{
    if (m_discovery->isApplying())
        return;
    const DiscoveredDeviceList before = m_discovery->devices();
    bindActiveWiredToRegistry();
    m_discovery->assignOrdinals();
    if (m_discovery->devices() != before)
        emit devicesChanged();
}

bool CameraManager::wiredAutoActivateSuppressed(const QString &registeredCameraId) const
{
    return m_connection->wiredAutoActivateSuppressed(registeredCameraId);
}

void CameraManager::clearWiredAutoActivateSuppression(const QString &registeredCameraId)
{
    m_connection->clearWiredAutoActivateSuppression(registeredCameraId);
}

// Ends the start retries of devices that discovery no longer lists. The attempt count is forgotten
// even if no wait was running, so a device that comes back starts counting afresh; the log line
// appears only when a wait was really ended.
void CameraManager::abortRetriesForGoneDevices()
{
    const QSet<QString> retrying = m_active->retryingIds();
    for (const QString &id : retrying) {
        if (m_discovery->hasDevice(id))
            continue;
        m_active->forgetStartAttempts(id);
        if (m_active->endStartRetryWait(id))
            qCInfo(lcCameraManager).noquote() << "preview-start-retry-aborted cameraId=" << id << "reason=device-gone";
    }
    // A registration kept from starting on its own is let go once its device
    // has gone: when the device is back it is paired again, which decides
    // anew.
    m_connection->dropWiredAutoActivateSuppressionUnless(
        [this](const QString &regId) { return !previewIdForRegisteredCamera(regId).isEmpty(); });
}

// Looks for a wired registration in the slots whose device is present but has no working preview,
// and stops at the first one. Cameras handled elsewhere, by wired reconnect or by a start retry,
// do not count.
bool CameraManager::hasAssignedWiredWithoutPreview() const
{
    if (!m_registry)
        return false;
    // Read once, so every slot is judged by the same state. A pending transition lifts two
    // exclusions below: that of suppressed cameras and that of cameras in "error".
    const bool transition = wiredPlayTransitionPending();
    for (const QString &regId : registeredIdsInLayoutSlots()) {
        const QVariantMap registration = m_registry->cameraById(regId);
        if (registration.isEmpty() || isWireless(registration))
            continue;
        if (wiredAutoActivateSuppressed(regId) && !transition)
            continue;
        if (isWiredReconnectEligible(regId))
            continue;
        const QString deviceId = previewIdForRegisteredCamera(regId);
        // A camera waiting for its start retry is started by that retry.
        if (deviceId.isEmpty() || m_active->startRetryPending(deviceId))
            continue;
        const ActiveCameraRecord *record = activeRecord(deviceId);
        if (!record)
            return true;
        const bool hasPlayer = m_players->contains(deviceId);
        const QString &status = record->status;
        // The status alone is not enough. A record that says "streaming" but has no player passes
        // this test and is reported as lacking a preview.
        if ((status == QLatin1String("streaming") || status == QLatin1String("connecting")) && hasPlayer)
            continue;
        // A failed camera is not started again by a device list that did
        // not change; a pending play transition may still bring it up.
        if (status == QLatin1String("error") && !transition)
            continue;
        return true;
    }
    return false;
}

} // namespace pavo::app
