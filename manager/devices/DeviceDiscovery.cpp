// Discovery and refresh scheduling, and the device list built from each
// probe result.
#include "DeviceDiscovery.h"

#include "CameraManagerLog.h"
#include "CameraRegistry.h"
#include "DeviceIdentity.h"
#include "DeviceProbe.h"
#include "DeviceProperties.h"
#include "DeviceRecordBuilder.h"
#include "DiscoveryOrdinals.h"
#include "RecordKeys.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace pavo::app {

using namespace keys;

namespace {

// Sorted keys present in one list and not in the other.
QStringList missingFrom(const QStringList &from, const QStringList &in)
{
    // std::set_difference needs both lists sorted in the same order. With old keys a, b and new
    // keys b, c, the call for added keys gives c and the call for removed keys gives a.
    QStringList out;
    std::set_difference(from.cbegin(), from.cend(), in.cbegin(), in.cend(), std::back_inserter(out));
    return out;
}

// The dash keeps the field in the churn log line from being blank when no key was added or
// removed.
QString joinedOrDash(const QStringList &keys)
{
    return keys.isEmpty() ? QStringLiteral("-") : keys.join(QLatin1Char('|'));
}

// The timer belongs to the parent and is returned stopped; the caller connects it and decides when
// it starts.
QTimer *makeTimer(QObject *parent, const char *objectName, int intervalMs, bool singleShot)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(objectName));
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace

// Without a monitor the timers are still created, so the other methods can use them unchecked;
// refreshNow then gives up before it starts a probe. The bus handler is in place before any probe
// can start the monitor, so early device notices are not missed.
DeviceDiscovery::DeviceDiscovery(Links links, QObject *parent) : QObject(parent), m_links(std::move(links))
{
    m_monitor = video::adopt(gst_device_monitor_new());
    if (m_monitor) {
        // The two caps structures are alternatives: a source passes the filter when it offers raw
        // video or JPEG frames.
        const video::GstPtr<GstCaps> caps = video::adopt(gst_caps_from_string("video/x-raw; image/jpeg"));
        gst_device_monitor_add_filter(m_monitor.get(), "Video/Source", caps.get());
        const video::GstPtr<GstBus> bus = video::adopt(gst_device_monitor_get_bus(m_monitor.get()));
        gst_bus_set_sync_handler(bus.get(), &DeviceDiscovery::onMonitorMessage, this, nullptr);
    }
    m_debounceTimer = makeTimer(this, "deviceRefreshDebounceTimer", m_timings.debounceMs, true);
    connect(m_debounceTimer, &QTimer::timeout, this, &DeviceDiscovery::onDebounce);
    m_periodicTimer = makeTimer(this, "deviceRefreshTimer", m_timings.periodMs, false);
    connect(m_periodicTimer, &QTimer::timeout, this, &DeviceDiscovery::scheduleRefresh);
}

// The order matters: shutdown waits for the worker and settles whether the monitor runs, then the
// device references go, then a running monitor is stopped, and its own reference is dropped last.
DeviceDiscovery::~DeviceDiscovery()
{
    shutdown();
    m_deviceHandles.clear();
    if (m_monitor && m_monitorStarted)
        gst_device_monitor_stop(m_monitor.get());
    m_monitorStarted = false;
    m_monitor.reset();
}

// Can be called more than once; the destructor calls it again. The flag and the generation change
// first, so a result already queued for the GUI thread is dropped in onProbeFinished. The bus
// handler is removed before the wait, so hot-plug notices stop calling into this object.
void DeviceDiscovery::shutdown()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    m_acceptingProbeResults = false;
    ++m_probeGeneration;
    m_periodicTimer->stop();
    m_debounceTimer->stop();
    if (m_monitor) {
        const video::GstPtr<GstBus> bus = video::adopt(gst_device_monitor_get_bus(m_monitor.get()));
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    }
    // Waiting here on the GUI thread cannot deadlock on the worker's hand-over, because the worker
    // posts its result as a queued call and does not wait for it to run.
    m_probeFuture.waitForFinished();
    // A probe whose result is dropped may have started the monitor, which
    // must be stopped before it goes.
    if (m_probeFuture.resultCount() > 0 && m_probeFuture.result())
        m_monitorStarted = true;
}

// Only the debounce and periodic intervals have to be pushed into timers. The restart wait and the
// refreshing minimum are read from m_timings each time they are needed.
void DeviceDiscovery::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_debounceTimer->setInterval(timings.debounceMs);
    m_periodicTimer->setInterval(timings.periodMs);
}

void DeviceDiscovery::setRegistry(CameraRegistry *registry)
{
    m_registry = registry;
}

// Runs on the thread that posted the message, so it touches no member and only queues a call to
// the GUI thread. A sync handler that returns GST_BUS_DROP has to release the message itself,
// hence the unref; dropping also keeps messages from piling up on a bus that is not read here.
GstBusSyncReply DeviceDiscovery::onMonitorMessage(GstBus *, GstMessage *message, gpointer self)
{
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (self && (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED)) {
        QMetaObject::invokeMethod(static_cast<DeviceDiscovery *>(self), &DeviceDiscovery::scheduleHotplugRefresh,
                                  Qt::QueuedConnection);
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Starting a running single-shot timer restarts it, so a burst of requests ends in one refresh,
// 400 ms after the last request with the default timings.
void DeviceDiscovery::scheduleRefresh()
{
    m_debounceTimer->start();
}

void DeviceDiscovery::scheduleHotplugRefresh()
{
    // The mark stays until the debounce fires, so a periodic request that arrives in between does
    // not turn the hot-plug refresh into an ordinary one.
    m_pendingHotplug = true;
    m_debounceTimer->start();
}

void DeviceDiscovery::onDebounce()
{
    const bool hotplug = std::exchange(m_pendingHotplug, false);
    refreshNow(false, hotplug);
}

// Called from refreshNow, so periodic refreshing begins with the first refresh of any kind and not
// at construction.
void DeviceDiscovery::ensurePeriodicRefresh()
{
    if (m_periodicTimer->isActive() || m_shuttingDown)
        return;
    m_periodicTimer->start();
    qCInfo(lcCameraManager).noquote() << "Device list periodic refresh enabled (interval"
                                      << m_periodicTimer->interval() << "ms)";
}

// Decides whether a probe may start now. A refresh the operator asked for goes ahead even during a
// play transition. Otherwise a hot-plug refresh is remembered for flushDeferredHotplug, while a
// periodic one is simply skipped, since the next tick asks again.
void DeviceDiscovery::refreshNow(bool userInitiated, bool hotplug)
{
    ensurePeriodicRefresh();
    if (userInitiated) {
        beginRefreshing();
    } else if (m_links.playTransitionPending()) {
        if (hotplug) {
            m_hotplugDeferred = true;
            m_links.hotplugDeferred();
            qCInfo(lcCameraManager).noquote() << "device-refresh-deferred reason=play-transition-pending";
        } else {
            qCInfo(lcCameraManager).noquote() << "device-refresh-skipped reason=streamon-pending";
        }
        return;
    }
    // One probe runs at a time. Requests that arrive meanwhile are merged into a single rerun: two
    // periodic ticks and one operator request lead to one more refresh, marked as user initiated.
    if (m_probeInFlight) {
        m_pendingUserInitiated = m_pendingUserInitiated || userInitiated;
        m_pendingHotplug = m_pendingHotplug || hotplug;
        m_rerunPending = true;
        return;
    }
    if (!m_monitor) {
        // beginRefreshing has already run for an operator's refresh, so each early way out from
        // here on has to end it, or the refreshing state would stay on.
        if (userInitiated)
            endRefreshing();
        return;
    }
    // After a failed start, the next attempt waits for monitorRestartMs. With the defaults, a
    // failure at 0 s is retried by the first refresh at or after 30 s, although refreshes come
    // about every 3 s. An operator's refresh tries at once. Probes in between still list devices
    // without starting the monitor.
    const bool startMonitor =
        !m_monitorStarted
        && (!m_monitorStartClock.isValid() || m_monitorStartClock.elapsed() >= m_timings.monitorRestartMs
            || userInitiated);
    // The clock measures from the attempt, not from its outcome, which is known only once the
    // worker is done.
    if (startMonitor)
        m_monitorStartClock.start();
    startProbeWorker(userInitiated, startMonitor, m_monitorStarted);
}

void DeviceDiscovery::flushDeferredHotplug()
{
    if (!m_hotplugDeferred)
        return;
    // Cleared before the call, because refreshNow sets it again if another play transition is
    // already pending.
    m_hotplugDeferred = false;
    qCInfo(lcCameraManager).noquote() << "device-refresh-deferred-flush reason=play-transition-finished";
    refreshNow(false, true);
}

// Runs on the GUI thread and hands the blocking work to the thread pool. The worker gets its own
// monitor reference and plain copies of the flags, so it reads no member of this object. The
// generation lets onProbeFinished tell this probe's result from an outdated one.
void DeviceDiscovery::startProbeWorker(bool userInitiated, bool startMonitor, bool monitorAlreadyStarted)
{
    if (!m_monitor || !m_acceptingProbeResults) {
        if (userInitiated)
            endRefreshing();
        return;
    }
    m_probeInFlight = true;
    const quint64 generation = ++m_probeGeneration;
    QPointer<DeviceDiscovery> guard(this);
    m_probeFuture = QtConcurrent::run([guard, monitor = video::ref(m_monitor.get()), generation, userInitiated,
                                       startMonitor, monitorAlreadyStarted]() mutable {
        DeviceProbeResult result = probeDevices(monitor.get(), startMonitor, monitorAlreadyStarted);
        monitor.reset();
        // The result travels to the GUI thread; when discovery is gone by
        // then, the list is destroyed with the call and drops its devices.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, generation, userInitiated, result]() {
                // The guard is tested on the GUI thread, where this object lives, so it cannot be
                // destroyed between the test and the call.
                if (guard)
                    guard->onProbeFinished(generation, userInitiated, result.startedNow, result.devices);
            },
            Qt::QueuedConnection);
        // Also returned through the future, so that shutdown learns of a started monitor even when
        // the queued result is no longer taken.
        return result.startedNow;
    });
}

// A repeated request moves the start time forward and stops a pending hold, which would otherwise
// end the new refresh too early. The signal is emitted only when the state really changes.
void DeviceDiscovery::beginRefreshing()
{
    m_refreshingSinceMs = m_links.nowMs();
    if (!m_refreshing) {
        m_refreshing = true;
        emit refreshingChanged();
    }
    if (m_refreshingHoldTimer)
        m_refreshingHoldTimer->stop();
}

// Keeps the refreshing state on for a minimum time. With the default 500 ms, a refresh that ends
// after 120 ms is held for another 380 ms; one that took 500 ms or more ends at once.
void DeviceDiscovery::endRefreshing()
{
    const qint64 elapsed = m_links.nowMs() - m_refreshingSinceMs;
    if (elapsed >= m_timings.refreshingMinimumMs) {
        clearRefreshing();
        return;
    }
    if (!m_refreshingHoldTimer) {
        m_refreshingHoldTimer = makeTimer(this, "refreshingHoldTimer", 0, true);
        connect(m_refreshingHoldTimer, &QTimer::timeout, this, &DeviceDiscovery::clearRefreshing);
    }
    m_refreshingHoldTimer->start(int(m_timings.refreshingMinimumMs - elapsed));
}

void DeviceDiscovery::clearRefreshing()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    emit refreshingChanged();
}

// Back on the GUI thread. The in-flight mark is cleared even for a dropped result. The references
// taken from the result are owned here and released after apply, which takes its own for the
// entries it keeps.
void DeviceDiscovery::onProbeFinished(quint64 generation, bool userInitiated, bool startedNow,
                                      const std::shared_ptr<GstDeviceList> &result)
{
    m_probeInFlight = false;
    if (!m_acceptingProbeResults || generation != m_probeGeneration)
        return; // the list releases its devices with the last copy of the result
    if (startedNow)
        m_monitorStarted = true;
    const QList<GstDevice *> devices = result->take();
    apply(devices, startedNow, userInitiated);
    for (GstDevice *device : devices)
        gst_object_unref(device);
    // The pending flags are taken out before the call, because refreshNow may set them again.
    if (m_rerunPending && m_acceptingProbeResults) {
        m_rerunPending = false;
        const bool user = std::exchange(m_pendingUserInitiated, false);
        const bool hotplug = std::exchange(m_pendingHotplug, false);
        refreshNow(user, hotplug);
    }
}

// Replaces the list, the handles and the id-to-key table together, then runs the three Links
// callbacks in order. Must be called with references the caller holds until it returns.
void DeviceDiscovery::apply(const QList<GstDevice *> &devices, bool startedNow, bool userInitiated)
{
    // An empty result is believed only when the monitor runs. If it does not, the previous list
    // stays, so a failed start does not make every camera disappear.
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
    // Stays set through listRebuilt and listMatched and is cleared before listApplied, so code
    // called from that last phase sees isApplying() as false.
    m_applying = true;

    DeviceRecordBuildContext context;
    context.registry = m_registry;
    context.fileSystemRoot = m_fileSystemRoot;
    QSet<QString> mediaFoundationNames;
    const auto build = [&](GstDevice *device) {
        const QString stableKey = v4l2StableKey(device, m_fileSystemRoot);
        const std::optional<DiscoveredDevice> record = buildDiscoveredDevice(context, device, stableKey);
        if (!record)
            return;
        const QString id = record->id;
        m_devices.append(*record);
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
    // Media Foundation devices go first and leave their display names behind. The second pass
    // skips a device of another API with the same name, so a camera reported through two APIs gets
    // one entry. Empty names are not collected, or unnamed devices would be taken for duplicates.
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
    // Works on the complete list, so it comes after both passes and before the callbacks and the
    // signature read the entries.
    shareCableSerialsByUsbIds(&m_devices);
    Q_UNUSED(oldHandles)

    m_links.listRebuilt();

    // Taken after listRebuilt, so it covers the entries as that callback left them.
    m_appliedSignature = deviceListSignature(m_devices);
    const QStringList newKeys = deviceStableKeys(m_devices);
    const QStringList added = missingFrom(newKeys, oldKeys);
    const QStringList removed = missingFrom(oldKeys, newKeys);
    if (!added.isEmpty() || !removed.isEmpty()) {
        qCInfo(lcCameraManager).noquote() << QStringLiteral("device-stablekey-churn added=%1 removed=%2 discoveredCount=%3")
                                                 .arg(joinedOrDash(added), joinedOrDash(removed))
                                                 .arg(m_devices.size());
    }

    m_links.listMatched();
    m_applying = false;
    m_links.listApplied();
    if (userInitiated)
        endRefreshing();
}

// A null signature means no list was ever synced, so the first list counts as changed.
bool DeviceDiscovery::appliedListUnchanged() const
{
    return !m_syncedSignature.isNull() && m_syncedSignature == m_appliedSignature;
}

QVariantMap uniqueLiveWiredRegistration(const QVariantList &registrations, const QVariantMap &device)
{
    const QString deviceKey = device.value(QStringLiteral("stableKey")).toString().trimmed();
    const QString deviceId = device.value(kId).toString();
    if (deviceKey.isEmpty() || deviceId.isEmpty())
        return {};
    const QString deviceNode = normalizeVideoDevicePath(deviceKey);
    QVariantMap match;
    for (const QVariant &entry : registrations) {
        const QVariantMap registration = entry.toMap();
        const QString key = registration.value(QStringLiteral("stableKey")).toString().trimmed();
        // Leaves out registrations that cannot stand for this device: other types, keys that are
        // empty, unbound or made from caps, cameras that are offline, and those bound to another
        // device id.
        if (registration.value(kType).toString() != QLatin1String("wired") || key.isEmpty()
            || key.startsWith(QLatin1String("unbound-wired:")) || isCapsFallbackStableKey(key)
            || !registration.value(QStringLiteral("online")).toBool()
            || registration.value(QStringLiteral("deviceId")).toString().trimmed() != deviceId)
            continue;
        const QString node = normalizeVideoDevicePath(key);
        const bool sameNode = !node.isEmpty() && !deviceNode.isEmpty() && v4l2PathKey(node) == v4l2PathKey(deviceNode);
        if (key != deviceKey && !sameNode)
            continue;
        // A second match makes the choice ambiguous, so none is returned rather than the first one
        // found.
        if (!match.isEmpty())
            return {};
        match = registration;
    }
    return match;
}

// The exact lookup by stable key and device id comes first; the search over live wired
// registrations is the fallback. Without a match or a registry, the entry is reset to
// unregistered, with an empty camera id and default number 0.
void DeviceDiscovery::bindToRegistry()
{
    const QVariantList registrations = m_registry ? m_registry->cameras() : QVariantList();
    for (DiscoveredDevice &device : m_devices) {
        QVariantMap registration =
            m_registry ? m_registry->cameraByStableKeyAndDevice(device.stableKey, device.id) : QVariantMap();
        if (registration.isEmpty())
            registration = uniqueLiveWiredRegistration(registrations, toVariantMap(device));
        device.registered = !registration.isEmpty();
        device.registeredCameraId = registration.value(kRegisteredCameraId).toString();
        device.wiredDefaultNumber = registration.value(QStringLiteral("wiredDefaultNumber")).toInt();
    }
}

// Default numbers already used in the registry are passed as reserved. Results are copied back by
// position, so rows and entries must keep the same order. m_discoveryOrdinals is not cleared by
// apply and so carries over from one list to the next.
void DeviceDiscovery::assignOrdinals()
{
    const QSet<int> reserved = m_registry ? m_registry->usedWiredDefaultNumbers(QString()) : QSet<int>();
    // The numbering is the registry's rule and works on the rows.
    QVariantList rows = deviceRows();
    assignDiscoveryOrdinals(&rows, &m_discoveryOrdinals, &reserved);
    for (qsizetype i = 0; i < m_devices.size() && i < rows.size(); ++i)
        m_devices[i].discoveryOrdinal = rows.at(i).toMap().value(QStringLiteral("discoveryOrdinal")).toInt();
}

void DeviceDiscovery::refreshNumbering()
{
    if (m_devices.isEmpty())
        return;
    assignOrdinals();
    emit devicesChanged();
}

// The pointer is borrowed from the table and null for an unknown id. The next applied list may
// release it, so a caller that keeps it needs its own reference.
GstDevice *DeviceDiscovery::deviceHandle(const QString &deviceId) const
{
    const auto it = m_deviceHandles.constFind(deviceId);
    return it == m_deviceHandles.constEnd() ? nullptr : it->get();
}

// Points into m_devices, so it must not be kept across a rebuild of the list.
const DiscoveredDevice *DeviceDiscovery::device(const QString &deviceId) const
{
    for (const DiscoveredDevice &entry : m_devices) {
        if (entry.id == deviceId)
            return &entry;
    }
    return nullptr;
}

// If several entries share a key, the first in list order wins; an unknown key gives an empty
// string.
QString DeviceDiscovery::deviceIdForStableKey(const QString &stableKey) const
{
    for (const DiscoveredDevice &device : m_devices) {
        if (device.stableKey == stableKey)
            return device.id;
    }
    return QString();
}

} // namespace pavo::app
