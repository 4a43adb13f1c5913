#pragma once

#include <gst/gst.h>

#include <QString>

// What the device list reads of one GStreamer video device, and the stable
// key made from it. GUI thread (the file system is read, nothing is kept).
namespace pavo::app {

// The raw values; each is empty when the device does not report it.
struct DeviceProperties
{
    QString displayName;
    QString deviceApi;
    // "api.v4l2.path", else "device.path", else "object.path".
    QString devicePath;
    QString deviceName;
    QString capsText;
};

DeviceProperties readDeviceProperties(GstDevice *device);

// "v4l2-by-path:" + the udev by-path link of the node, else "v4l2:" + the
// node, else the device path; a device without a path is known by its name
// and caps. The links and nodes are read under fileSystemRoot ("/" when
// empty); tests point it at a fixture tree.
QString v4l2StableKey(GstDevice *device, const QString &fileSystemRoot = QString());

// An absolute path as seen under the file-system root.
QString pathUnderRoot(const QString &fileSystemRoot, const QString &absolutePath);

// v4l2LinkNameFor with the device's node and the link folder (an absolute
// path such as "/dev/v4l/by-id") both taken under the file-system root.
QString v4l2LinkNameUnderRoot(const QString &devicePath, const QString &linkFolder, const QString &fileSystemRoot);

} // namespace pavo::app
