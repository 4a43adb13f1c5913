// What the manager does with each device list that discovery applies, and
// the device-list calls of the interface.
#include "CameraManager.h"

#include "CameraManagerLog.h"
#include "PreviewPlayerPool.h"
#include "CameraRegistry.h"
#include "DeviceDiscovery.h"
#include "SlotPreviewSync.h"
#include "SlotLayoutController.h"

namespace pavo::app {

// Passes device queries and refresh requests to m_discovery and brings the rest of the manager
// into line with a device list. The rebuilt and matched handlers tie wired cameras to the
// registry. The applied handler then tells the interface, deactivates cameras whose device is gone
// and lets m_slotSync match the slot previews. A hotplug refresh can be deferred while a preview
// is changing, and ending a slot wait is one point where it is tried again.
void CameraManager::refreshDevices(bool userInitiated)
{
    m_discovery->refreshNow(userInitiated, false);
}

void CameraManager::scheduleDeviceRefresh()
{
    m_discovery->scheduleRefresh();
}

void CameraManager::scheduleHotplugDeviceRefresh()
{
    m_discovery->scheduleHotplugRefresh();
}

QVariantList CameraManager::devices() const
{
    return m_discovery->deviceRows();
}

bool CameraManager::refreshing() const
{
    return m_discovery->refreshing();
}

QString CameraManager::stableKeyForDevice(const QString &deviceId) const
{
    return m_discovery->stableKeyForDevice(deviceId);
}

GstDevice *CameraManager::deviceHandle(const QString &cameraId) const
{
    return m_discovery->deviceHandle(cameraId);
}

bool CameraManager::wiredPlayTransitionPending() const
{
    return m_slotSync->waiting() || anyPlayWorkerLive();
}

// Returns without effect while a slot waits, a play worker is live or the sync queue holds
// entries, so it has to be called again once those are done.
void CameraManager::flushDeferredDeviceRefresh()
{
    if (wiredPlayTransitionPending() || !m_slotSync->queueEmpty())
        return;
    m_discovery->flushDeferredHotplug();
}

void CameraManager::releaseSlotSyncWait(const QString &cameraId)
{
    m_slotSync->releaseWait(cameraId);
    flushDeferredDeviceRefresh();
}

void CameraManager::onDeviceListRebuilt()
{
    // Ordinals are assigned before the wired bindings are renewed and again afterwards, so the
    // final ones reflect what rebinding changed.
    m_discovery->assignOrdinals();
    rebindWiredBeforeDevicesEmit();
    bindActiveWiredToRegistry();
    m_discovery->assignOrdinals();
}

void CameraManager::onDeviceListMatched()
{
    matchWiredRegistry();
    rebuildWiredReconnectCandidates();
    bindActiveWiredToRegistry();
}

void CameraManager::onDeviceListApplied()
{
    emit devicesChanged();
    emit formatsChanged();

    // Queued, so the prompt runs from the event loop, after the deactivations and the slot sync
    // below.
    QMetaObject::invokeMethod(this, &CameraManager::maybeAutoPromptWiredReconnect, Qt::QueuedConnection);
    abortRetriesForGoneDevices();

    for (const QString &id : activeCameraIds()) {
        // Wireless cameras are kept whatever the device list says.
        if (cameraTypeOf(id) == QLatin1String("wireless") || m_discovery->hasDevice(id))
            continue;
        deactivateCamera(id);
    }

    const bool unchanged = m_discovery->appliedListUnchanged();
    // An unchanged list still leads to a sync when an assigned wired camera has no preview.
    const bool needForce = hasAssignedWiredWithoutPreview();
    if (!unchanged || needForce) {
        if (unchanged) {
            qCInfo(lcCameraManager).noquote() << "wired-reconnect force-sync reason=assigned-device-without-preview";
            if (m_layout && m_registry) {
                for (const auto &entry : wiredRegistrationsInSlots()) {
                    const QString &regId = entry.first;
                    const QString deviceId = previewIdForRegisteredCamera(regId);
                    const ActiveCameraRecord *record = activeRecord(deviceId);
                    const QString status = record ? record->status : QStringLiteral("none");
                    const bool hasPlayer = m_players->contains(deviceId)
                                           || m_players->contains(m_registry->previewCameraId(regId));
                    if (!record || (status != QLatin1String("streaming") && !hasPlayer)) {
                        qCInfo(lcCameraManager).noquote()
                            << QStringLiteral("wired-reconnect force-sync-slot regId=%1 status=%2 hasPlayer=%3 deviceId=%4")
                                   .arg(regId, status, boolLogText(hasPlayer), deviceId);
                    }
                }
            }
        }
        if (m_layout) {
            m_discovery->markAppliedListSynced();
            // A sync in progress is asked to run once more instead of being entered a second time.
            if (m_slotSync->running())
                m_slotSync->requestRerun();
            else
                syncSlotPreviews();
        }
    }

    refreshWirelessNames();
}

} // namespace pavo::app
