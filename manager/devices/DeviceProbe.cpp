/*
 * Does the blocking part of a device refresh: it starts the GStreamer monitor if asked and copies
 * out the devices it lists. The outcome goes back by value, with one reference per device held by
 * the shared list. A failed start is logged with the state of the video nodes, and devices are
 * listed all the same.
 */
#include "DeviceProbe.h"

#include "CameraManagerLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pavo::app {

namespace {

// "/dev/videoN:r=1:w=0" for every video node, for the start-failure line.
QString describeVideoNodes()
{
    const QDir dev(QStringLiteral("/dev"));
    // Device nodes are not regular files, so QDir::System is needed to list them.
    const QFileInfoList nodes = dev.entryInfoList({QStringLiteral("video*")},
                                                  QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList described;
    for (const QFileInfo &node : nodes) {
        described << QStringLiteral("%1:r=%2:w=%3")
                         .arg(node.absoluteFilePath())
                         .arg(node.isReadable() ? 1 : 0)
                         .arg(node.isWritable() ? 1 : 0);
    }
    return described.isEmpty() ? QStringLiteral("none") : described.join(QLatin1Char(','));
}

} // namespace

DeviceProbeResult probeDevices(GstDeviceMonitor *monitor, bool startMonitor, bool monitorAlreadyStarted)
{
    DeviceProbeResult result;
    // Despite its name, startedNow is also true when the monitor was running before this probe.
    result.startedNow = monitorAlreadyStarted;
    if (startMonitor && !monitorAlreadyStarted) {
        if (gst_device_monitor_start(monitor)) {
            qCInfo(lcCameraManager).noquote() << "GstDeviceMonitor started (hotplug refresh enabled)"
                                              << "pid=" << QCoreApplication::applicationPid();
            result.startedNow = true;
        } else {
            qCWarning(lcCameraManager).noquote() << "device-monitor-start-failed"
                                                 << "pid=" << QCoreApplication::applicationPid() << "retryMs=30000"
                                                 << "videoNodes=" << describeVideoNodes();
            result.startedNow = false;
        }
    }
    GList *listed = gst_device_monitor_get_devices(monitor);
    // Each device gets a reference for the result, because freeing the GList below releases the
    // list's own.
    for (GList *item = listed; item; item = item->next)
        result.devices->devices.append(GST_DEVICE(gst_object_ref(item->data)));
    g_list_free_full(listed, gst_object_unref);
    return result;
}

} // namespace pavo::app
