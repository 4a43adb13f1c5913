// Discovery and refresh scheduling, and the device list built from each
// probe result.
#include "CameraManager.h"

#include "CameraManagerLog.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "DeviceProbe.h"
#include "DeviceProperties.h"
#include "DeviceRecordBuilder.h"
#include "DiscoveryOrdinals.h"
#include "SlotLayoutController.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace pavo::app {

namespace {

// Sorted keys present in one list and not in the other.
QStringList missingFrom(const QStringList &from, const QStringList &in)
{
    QStringList out;
    std::set_difference(from.cbegin(), from.cend(), in.cbegin(), in.cend(), std::back_inserter(out));
    return out;
}

QString joinedOrDash(const QStringList &keys)
{
    return keys.isEmpty() ? QStringLiteral("-") : keys.join(QLatin1Char('|'));
}

} // namespace

GstBusSyncReply CameraManager::onDeviceMonitorChange(GstBus *, GstMessage *message, gpointer self)
{
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (self && (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED)) {
        QMetaObject::invokeMethod(static_cast<CameraManager *>(self), &CameraManager::scheduleHotplugDeviceRefresh,
                                  Qt::QueuedConnection);
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void CameraManager::refreshDevices(bool userInitiated)
{
    refreshDevicesNow(userInitiated, false);
}

void CameraManager::scheduleDeviceRefresh()
{
    m_deviceRefreshDebounceTimer->start();
}

void CameraManager::scheduleHotplugDeviceRefresh()
{
    m_pendingHotplug = true;
    m_deviceRefreshDebounceTimer->start();
}

void CameraManager::onDeviceRefreshDebounce()
{
    const bool hotplug = std::exchange(m_pendingHotplug, false);
    refreshDevicesNow(false, hotplug);
}

void CameraManager::ensurePeriodicDeviceRefresh()
{
    if (m_deviceRefreshTimer->isActive() || m_destroying)
        return;
    m_deviceRefreshTimer->start();
    qCInfo(lcCameraManager).noquote() << "Device list periodic refresh enabled (interval"
                                      << m_deviceRefreshTimer->interval() << "ms)";
}

void CameraManager::refreshDevicesNow(bool userInitiated, bool hotplug)
{
    ensurePeriodicDeviceRefresh();
    if (userInitiated) {
        beginRefreshing();
    } else if (wiredPlayTransitionPending()) {
        if (hotplug) {
            m_hotplugRefreshDeferred = true;
            bumpFirstConnectDeferEpoch();
            qCInfo(lcCameraManager).noquote() << "device-refresh-deferred reason=play-transition-pending";
        } else {
            qCInfo(lcCameraManager).noquote() << "device-refresh-skipped reason=streamon-pending";
        }
        return;
    }
    if (m_probeInFlight) {
        m_pendingUserInitiated = m_pendingUserInitiated || userInitiated;
        m_pendingHotplug = m_pendingHotplug || hotplug;
        m_refreshRerunPending = true;
        return;
    }
    if (!m_deviceMonitor) {
        if (userInitiated)
            endRefreshing();
        return;
    }
    const bool startMonitor =
        !m_monitorStarted
        && (!m_monitorStartClock.isValid() || m_monitorStartClock.elapsed() >= m_timings.monitorRestartMs
            || userInitiated);
    if (startMonitor)
        m_monitorStartClock.start();
    startDeviceProbeWorker(userInitiated, startMonitor, m_monitorStarted);
}

void CameraManager::startDeviceProbeWorker(bool userInitiated, bool startMonitor, bool monitorAlreadyStarted)
{
    if (!m_deviceMonitor || !m_acceptingProbeResults) {
        if (userInitiated)
            endRefreshing();
        return;
    }
    m_probeInFlight = true;
    const quint64 generation = ++m_probeGeneration;
    QPointer<CameraManager> guard(this);
    m_probeFuture = QtConcurrent::run([guard, monitor = video::ref(m_deviceMonitor.get()), generation, userInitiated,
                                       startMonitor, monitorAlreadyStarted]() mutable {
        DeviceProbeResult result = probeDevices(monitor.get(), startMonitor, monitorAlreadyStarted);
        monitor.reset();
        // The result travels to the GUI thread; when the manager is gone by
        // then, the list is destroyed with the call and drops its devices.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, generation, userInitiated, result]() {
                if (guard)
                    guard->onDeviceProbeFinished(generation, userInitiated, result.startedNow, result.devices);
            },
            Qt::QueuedConnection);
        return result.startedNow;
    });
}

bool CameraManager::wiredPlayTransitionPending() const
{
    return m_slotSyncWaiting || anyPlayWorkerLive();
}

void CameraManager::flushDeferredDeviceRefresh()
{
    if (!m_hotplugRefreshDeferred || wiredPlayTransitionPending() || !m_slotSyncQueue.isEmpty())
        return;
    m_hotplugRefreshDeferred = false;
    qCInfo(lcCameraManager).noquote() << "device-refresh-deferred-flush reason=play-transition-finished";
    refreshDevicesNow(false, true);
}

void CameraManager::releaseSlotSyncWait(const QString &cameraId)
{
    if (m_slotSyncWaiting && m_expectedPreviewId == cameraId) {
        m_slotSyncWaiting = false;
        m_expectedPreviewId.clear();
        QMetaObject::invokeMethod(this, &CameraManager::drainSlotPreviewSync, Qt::QueuedConnection);
    }
    flushDeferredDeviceRefresh();
}

void CameraManager::beginRefreshing()
{
    m_refreshingSinceMs = nowMs();
    if (!m_refreshing) {
        m_refreshing = true;
        emit refreshingChanged();
    }
    if (m_refreshingHoldTimer)
        m_refreshingHoldTimer->stop();
}

void CameraManager::endRefreshing()
{
    const qint64 elapsed = nowMs() - m_refreshingSinceMs;
    if (elapsed >= m_timings.refreshingMinimumMs) {
        clearRefreshing();
        return;
    }
    if (!m_refreshingHoldTimer) {
        m_refreshingHoldTimer = makeTimer("refreshingHoldTimer", 0, true);
        connect(m_refreshingHoldTimer, &QTimer::timeout, this, &CameraManager::clearRefreshing);
    }
    m_refreshingHoldTimer->start(int(m_timings.refreshingMinimumMs - elapsed));
}

void CameraManager::clearRefreshing()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    emit refreshingChanged();
}

void CameraManager::onDeviceProbeFinished(quint64 generation, bool userInitiated, bool startedNow,
                                          const std::shared_ptr<GstDeviceList> &result)
{
    m_probeInFlight = false;
    if (!m_acceptingProbeResults || generation != m_probeGeneration)
        return; // the list releases its devices with the last copy of the result
    if (startedNow)
        m_monitorStarted = true;
    const QList<GstDevice *> devices = result->take();
    applyDiscoveredDevices(devices, startedNow, userInitiated);
    for (GstDevice *device : devices)
        gst_object_unref(device);
    if (m_refreshRerunPending && m_acceptingProbeResults) {
        m_refreshRerunPending = false;
        const bool user = std::exchange(m_pendingUserInitiated, false);
        const bool hotplug = std::exchange(m_pendingHotplug, false);
        refreshDevicesNow(user, hotplug);
    }
}

void CameraManager::applyDiscoveredDevices(const QList<GstDevice *> &devices, bool startedNow, bool userInitiated)
{
    if (devices.isEmpty() && !startedNow && !m_devices.isEmpty()) {
        qCWarning(lcCameraManager).noquote() << "device-refresh-preserved reason=monitor-start-failed-empty-probe"
                                             << "count=" << m_devices.size();
        if (userInitiated)
            endRefreshing();
        return;
    }

    const QStringList oldKeys = deviceStableKeys(m_devices);
    // The old references are released only once the new ones are taken.
    const QHash<QString, std::shared_ptr<GstDevice>> oldHandles = std::exchange(m_deviceHandles, {});
    m_stableKeyById.clear();
    m_devices.clear();
    m_applyingDevices = true;

    DeviceRecordBuildContext context;
    context.registry = m_registry;
    context.fileSystemRoot = m_fileSystemRoot;
    QSet<QString> mediaFoundationNames;
    const auto build = [&](GstDevice *device) {
        const QString stableKey = v4l2StableKey(device, m_fileSystemRoot);
        const QVariantMap record = buildCameraDeviceRecord(context, device, stableKey);
        if (record.isEmpty())
            return;
        const QString id = record.value(QStringLiteral("id")).toString();
        m_devices.append(record);
        m_deviceHandles.insert(id, std::shared_ptr<GstDevice>(GST_DEVICE(gst_object_ref(device)), gst_object_unref));
        m_stableKeyById.insert(id, stableKey);
    };
    // Each device's properties are read once for both passes.
    QList<DeviceProperties> properties;
    properties.reserve(devices.size());
    for (GstDevice *device : devices)
        properties.append(readDeviceProperties(device));
    const auto isMediaFoundation = [&](qsizetype i) {
        return properties.at(i).deviceApi == QLatin1String("mediafoundation");
    };
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (!isMediaFoundation(i))
            continue;
        build(devices.at(i));
        if (!properties.at(i).displayName.isEmpty())
            mediaFoundationNames.insert(properties.at(i).displayName);
    }
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (!isMediaFoundation(i) && !mediaFoundationNames.contains(properties.at(i).displayName))
            build(devices.at(i));
    }
    shareCableSerialsByUsbIds(&m_devices);
    Q_UNUSED(oldHandles)

    assignOrdinals();
    rebindWiredBeforeDevicesEmit();
    bindActiveWiredToRegistry();
    assignOrdinals();

    const QString signature = deviceListSignature(m_devices);
    const QStringList newKeys = deviceStableKeys(m_devices);
    const QStringList added = missingFrom(newKeys, oldKeys);
    const QStringList removed = missingFrom(oldKeys, newKeys);
    if (!added.isEmpty() || !removed.isEmpty()) {
        qCInfo(lcCameraManager).noquote() << QStringLiteral("device-stablekey-churn added=%1 removed=%2 discoveredCount=%3")
                                                 .arg(joinedOrDash(added), joinedOrDash(removed))
                                                 .arg(m_devices.size());
    }

    matchWiredRegistry();
    rebuildWiredReconnectCandidates();
    bindActiveWiredToRegistry();

    m_applyingDevices = false;
    emit devicesChanged();
    emit formatsChanged();

    QMetaObject::invokeMethod(this, &CameraManager::maybeAutoPromptWiredReconnect, Qt::QueuedConnection);
    abortRetriesForGoneDevices();

    for (const QString &id : activeCameraIds()) {
        if (cameraTypeOf(id) == QLatin1String("wireless") || m_deviceHandles.contains(id))
            continue;
        deactivateCamera(id);
    }

    const bool unchanged = !m_lastDeviceListSignature.isNull() && m_lastDeviceListSignature == signature;
    const bool needForce = hasAssignedWiredWithoutPreview();
    if (!unchanged || needForce) {
        if (unchanged) {
            qCInfo(lcCameraManager).noquote() << "wired-reconnect force-sync reason=assigned-device-without-preview";
            if (m_layout && m_registry) {
                for (const auto &entry : wiredRegistrationsInSlots()) {
                    const QString &regId = entry.first;
                    const QString deviceId = previewIdForRegisteredCamera(regId);
                    const int index = indexOfActiveCamera(deviceId);
                    const QString status = index < 0 ? QStringLiteral("none")
                                                     : m_activeCameras.at(index).toMap().value(QStringLiteral("status")).toString();
                    const bool hasPlayer = m_previewPlayers.contains(deviceId)
                                           || m_previewPlayers.contains(m_registry->previewCameraId(regId));
                    if (index < 0 || (status != QLatin1String("streaming") && !hasPlayer)) {
                        qCInfo(lcCameraManager).noquote()
                            << QStringLiteral("wired-reconnect force-sync-slot regId=%1 status=%2 hasPlayer=%3 deviceId=%4")
                                   .arg(regId, status, boolLogText(hasPlayer), deviceId);
                    }
                }
            }
        }
        if (m_layout) {
            m_lastDeviceListSignature = signature;
            if (m_slotSyncRunning)
                m_pendingSlotSync = true;
            else
                syncSlotPreviews();
        }
    }

    refreshWirelessNames();
    if (userInitiated)
        endRefreshing();
}

void CameraManager::assignOrdinals()
{
    const QSet<int> reserved = m_registry ? m_registry->usedWiredDefaultNumbers(QString()) : QSet<int>();
    assignDiscoveryOrdinals(&m_devices, &m_discoveryOrdinals, &reserved);
}

void CameraManager::refreshDeviceNumbering()
{
    if (m_devices.isEmpty())
        return;
    assignOrdinals();
    emit devicesChanged();
}

GstDevice *CameraManager::deviceHandle(const QString &cameraId) const
{
    const auto it = m_deviceHandles.constFind(cameraId);
    return it == m_deviceHandles.constEnd() ? nullptr : it->get();
}

QVariantMap CameraManager::deviceRecord(const QString &cameraId) const
{
    for (const QVariant &entry : m_devices) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("id")).toString() == cameraId)
            return record;
    }
    return {};
}

} // namespace pavo::app
