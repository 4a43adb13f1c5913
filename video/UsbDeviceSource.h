#pragma once

#include <gst/gst.h>

#include <QString>

namespace pavo::video {

// Where a device monitor's video device is reached: its API and, for V4L2, the
// device node read from "api.v4l2.path", "device.path" or "object.path".
struct UsbDeviceSource
{
    QString api;
    QString path;
};

UsbDeviceSource usbDeviceSource(GstDevice *device);
UsbDeviceSource usbDeviceSourceFromProperties(const GstStructure *properties);

} // namespace pavo::video
