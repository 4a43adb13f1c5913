// Cost of keeping the device list current with 10 wired cameras of the test
// plug-in: (a) one periodic refresh (scheduleDeviceRefresh, the probe on the
// thread pool, the apply on the GUI thread, until devicesChanged) and (b) one
// hot-plug refresh (a device added until devicesChanged lists it), each
// against the device probe alone: a started GstDeviceMonitor with the same
// filter listing the same devices. The 400 ms debounce is a designed wait,
// not work, so the timed runs set it to 0 ms.
#include "BenchSupport.h"
#include "CameraManager.h"
#include "TestCameras.h"
#include "VideoImageProvider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

using namespace pavo;

namespace {

constexpr int kDevices = 10;
constexpr int kRounds = 21;
constexpr int kWaitMs = 10000;
const char *kCaps = "video/x-raw,format=YUY2,width=1920,height=1080,framerate=30/1";

QString devicePath(int i)
{
    return QStringLiteral("/dev/video%1").arg(1000 + i);
}

bool lists(const QVariantList &devices, const QString &path)
{
    for (const QVariant &entry : devices) {
        if (entry.toMap().value(QStringLiteral("devicePath")).toString() == path)
            return true;
    }
    return false;
}

// Runs start, then the event loop until devicesChanged leaves a list that
// satisfies done; microseconds, or a negative value on a time-out.
double timeUntilDevices(app::CameraManager &manager, const std::function<void()> &start,
                        const std::function<bool(const QVariantList &)> &done)
{
    QEventLoop loop;
    bool reached = false;
    const QMetaObject::Connection connection =
        QObject::connect(&manager, &app::CameraManager::devicesChanged, &loop, [&] {
            if (done(manager.devices())) {
                reached = true;
                loop.quit();
            }
        });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    start();
    if (!reached)
        loop.exec();
    const double us = double(timer.nsecsElapsed()) / 1000.0;
    QObject::disconnect(connection);
    return reached ? us : -1.0;
}

// Lets late queued calls and timers of the previous round run out.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

double baselineProbe(GstDeviceMonitor *monitor)
{
    QElapsedTimer timer;
    timer.start();
    GList *devices = gst_device_monitor_get_devices(monitor);
    const guint count = g_list_length(devices);
    g_list_free_full(devices, gst_object_unref);
    const double us = double(timer.nsecsElapsed()) / 1000.0;
    return count >= kDevices ? us : -1.0;
}

int fail(const char *why)
{
    std::printf("manager-device-refresh: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    bench::isolateSettings(dir);
    gst_init(&argc, &argv);
    QCoreApplication application(argc, argv);
    bench::setUpApplication();
    if (const QString why = test::TestCameras::load(); !why.isEmpty())
        return fail(qPrintable(QStringLiteral("test camera plug-in unavailable: ") + why));

    // The provider is one object per process: the manager's monitor and the
    // baseline's list the devices added here.
    test::TestCameras cameras;
    for (int i = 0; i < kDevices; ++i)
        cameras.add(devicePath(i), QLatin1String(kCaps));

    // Created before the manager's: providers are shared, and the device
    // notifications of a provider go to the monitor that added it last.
    const video::GstPtr<GstDeviceMonitor> monitor = video::adopt(gst_device_monitor_new());
    const video::GstPtr<GstCaps> caps = video::adopt(gst_caps_from_string("video/x-raw; image/jpeg"));
    gst_device_monitor_add_filter(monitor.get(), "Video/Source", caps.get());
    if (!gst_device_monitor_start(monitor.get()))
        return fail("the baseline monitor did not start");

    video::VideoImageProvider provider;
    app::CameraManager manager(&provider);
    manager.setDeviceRefreshIntervals(0, 3000);
    const auto allListed = [](const QVariantList &devices) { return devices.size() >= kDevices; };
    // Untimed: the first refresh starts the manager's monitor.
    if (timeUntilDevices(manager, [&] { manager.refreshDevices(); }, allListed) < 0)
        return fail("the manager did not list the test devices");

    const QString plugged = devicePath(kDevices);
    std::vector<double> tick;
    std::vector<double> hotplug;
    std::vector<double> baseline;
    for (int round = 0; round < kRounds; ++round) {
        settle();
        tick.push_back(timeUntilDevices(manager, [&] { manager.scheduleDeviceRefresh(); }, allListed));
        settle();
        hotplug.push_back(timeUntilDevices(
            manager, [&] { cameras.add(plugged, QLatin1String(kCaps)); },
            [&](const QVariantList &devices) { return lists(devices, plugged); }));
        // Untimed: unplugged again for the next round.
        timeUntilDevices(manager, [&] { cameras.remove(plugged); },
                         [&](const QVariantList &devices) { return !lists(devices, plugged); });
        baseline.push_back(baselineProbe(monitor.get()));
        if (tick.back() < 0 || hotplug.back() < 0 || baseline.back() < 0)
            return fail("a refresh did not complete");
    }
    gst_device_monitor_stop(monitor.get());

    const double t = bench::median(tick);
    const double h = bench::median(hotplug);
    const double b = bench::median(baseline);
    std::printf("%d test devices, %d rounds, debounce 0 ms; hot-plug refresh %.0f us (ratio %.1f)\n", kDevices,
                kRounds, h, h / b);
    std::printf("manager-device-refresh: ratio %.1f (project %.0f us, baseline %.0f us)\n", t / b, t, b);
    return 0;
}
