#pragma once

#include "DiscoveredDevice.h"
#include "GstOwnership.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace pavo::app {

class CameraRegistry;
struct GstDeviceList;

// The one online wired registration bound to the device's id whose key is
// the device's key or names the same video node another way ("v4l2:" or
// not); empty when none or more than one qualify.
QVariantMap uniqueLiveWiredRegistration(const QVariantList &registrations, const QVariantMap &device);

// Discovery of the video devices: the device monitor and its hot-plug
// notices, the probe on the thread pool (one at a time, the latest one
// wins), the debounce and the periodic refresh, the "refreshing" hold of a
// refresh the operator asked for, and the device list built from each probe
// with one device reference per entry. What the rest of the manager does
// with a new list is reached through `Links`. GUI thread only; the monitor's
// bus handler runs on a streaming thread and only posts a queued call.
class DeviceDiscovery : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        std::function<qint64()> nowMs;
        // A wired preview is still on its way to PLAYING: a probe then waits.
        std::function<bool()> playTransitionPending;
        // A hot-plug refresh waits for that transition.
        std::function<void()> hotplugDeferred;
        // The phases of applying a probe's list, in this order: the list is
        // rebuilt (numbering and registry binding follow), then matched
        // against the registry, then the manager follows the new list.
        std::function<void()> listRebuilt;
        std::function<void()> listMatched;
        std::function<void()> listApplied;
    };

    // The long waits of discovery; tests shorten them.
    struct Timings
    {
        int debounceMs = 400;
        int periodMs = 3000;
        int monitorRestartMs = 30000;
        int refreshingMinimumMs = 500;
    };

    explicit DeviceDiscovery(Links links, QObject *parent = nullptr);
    // Stops the monitor and drops the device references.
    ~DeviceDiscovery() override;

    void setTimings(const Timings &timings);
    void setFileSystemRoot(const QString &root) { m_fileSystemRoot = root; }
    void setRegistry(CameraRegistry *registry);
    // No probe result is taken and no refresh starts after this; waits for
    // a probe still running.
    void shutdown();

    bool refreshing() const { return m_refreshing; }
    void refreshNow(bool userInitiated, bool hotplug);
    void scheduleRefresh();
    void scheduleHotplugRefresh();
    // Runs a hot-plug refresh that waited for a play transition.
    void flushDeferredHotplug();

    const DiscoveredDeviceList &devices() const { return m_devices; }
    // The list as the rows QML and the registry read.
    QVariantList deviceRows() const { return toVariantList(m_devices); }
    bool isEmpty() const { return m_devices.isEmpty(); }
    bool isApplying() const { return m_applying; }
    bool hasDevice(const QString &deviceId) const { return m_deviceHandles.contains(deviceId); }
    GstDevice *deviceHandle(const QString &deviceId) const;
    // The entry with that id; null when none.
    const DiscoveredDevice *device(const QString &deviceId) const;
    QString deviceIdForStableKey(const QString &stableKey) const;
    QString stableKeyForDevice(const QString &deviceId) const { return m_stableKeyById.value(deviceId); }

    // Writes each device's registration (if any) into its entry.
    void bindToRegistry();
    void assignOrdinals();
    // The default numbers again (another language, other registrations).
    void refreshNumbering();
    // Whether the list just applied equals the one the slots were last
    // synced with, and marks it synced.
    bool appliedListUnchanged() const;
    void markAppliedListSynced() { m_syncedSignature = m_appliedSignature; }

signals:
    void devicesChanged();
    void refreshingChanged();

private:
    static GstBusSyncReply onMonitorMessage(GstBus *bus, GstMessage *message, gpointer self);
    void onDebounce();
    void ensurePeriodicRefresh();
    void startProbeWorker(bool userInitiated, bool startMonitor, bool monitorAlreadyStarted);
    void onProbeFinished(quint64 generation, bool userInitiated, bool startedNow,
                         const std::shared_ptr<GstDeviceList> &devices);
    void apply(const QList<GstDevice *> &devices, bool startedNow, bool userInitiated);
    void beginRefreshing();
    void endRefreshing();
    void clearRefreshing();

    Links m_links;
    Timings m_timings;
    QPointer<CameraRegistry> m_registry;
    QString m_fileSystemRoot;
    bool m_shuttingDown = false;

    video::GstPtr<GstDeviceMonitor> m_monitor;
    bool m_monitorStarted = false;
    QElapsedTimer m_monitorStartClock;
    std::atomic<quint64> m_probeGeneration{0};
    std::atomic<bool> m_acceptingProbeResults{true};
    // Whether the monitor runs once the probe is done.
    QFuture<bool> m_probeFuture;
    bool m_probeInFlight = false;
    bool m_rerunPending = false;
    bool m_pendingUserInitiated = false;
    bool m_pendingHotplug = false;
    bool m_hotplugDeferred = false;
    QTimer *m_debounceTimer = nullptr;
    QTimer *m_periodicTimer = nullptr;
    QTimer *m_refreshingHoldTimer = nullptr;
    bool m_refreshing = false;
    qint64 m_refreshingSinceMs = 0;

    DiscoveredDeviceList m_devices;
    // One reference per entry, shared only with copies of this table.
    QHash<QString, std::shared_ptr<GstDevice>> m_deviceHandles;
    QHash<QString, QString> m_stableKeyById;
    QHash<QString, int> m_discoveryOrdinals;
    QString m_appliedSignature;
    // Null until the slots were first synced with a list.
    QString m_syncedSignature;
    bool m_applying = false;
};

} // namespace pavo::app
