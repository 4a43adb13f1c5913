#pragma once

#include "GstOwnership.h"

#include <QList>

#include <memory>

namespace pavo::app {

// The devices one probe found, each holding one reference. Whatever is
// still in the list when it is destroyed is released with it.
struct GstDeviceList
{
    GstDeviceList() = default;
    GstDeviceList(const GstDeviceList &) = delete;
    GstDeviceList &operator=(const GstDeviceList &) = delete;
    ~GstDeviceList()
    {
        for (GstDevice *device : std::as_const(devices))
            gst_object_unref(device);
    }
    // Hands the references over to the caller.
    QList<GstDevice *> take() { return std::exchange(devices, {}); }

    QList<GstDevice *> devices;
};

struct DeviceProbeResult
{
    std::shared_ptr<GstDeviceList> devices = std::make_shared<GstDeviceList>();
    bool startedNow = false;
};

// Runs on a worker thread: starts the monitor when asked and lists its
// devices. Both may block for a long time.
DeviceProbeResult probeDevices(GstDeviceMonitor *monitor, bool startMonitor, bool monitorAlreadyStarted);

} // namespace pavo::app
