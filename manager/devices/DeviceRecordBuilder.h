#pragma once

#include "DiscoveredDevice.h"

#include <gst/gst.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// How one discovered GStreamer video device becomes an entry of the device
// list, and the rules that compare and complete whole lists. GUI
// thread only (the registry is read).
namespace pavo::app {

class CameraRegistry;

// The camera's USB vendor id, as model detection compares it.
inline constexpr char kCameraUsbVendorId[] = "1209";

// Shared by every record built for one probe result.
struct DeviceRecordBuildContext
{
    // Camera ids already built: the first device with a stable key wins.
    QSet<QString> builtIds;
    const CameraRegistry *registry = nullptr;
    // Root under which "dev/v4l" and "sys/class/video4linux" are read; "/"
    // when empty.
    QString fileSystemRoot;
};

// The entry of the device (no discovery ordinal yet), its id added to
// context.builtIds; none when the device is not listed: a second device with
// the same stable key, a PipeWire node without its video node, or a name
// that is not a camera of interest.
std::optional<DiscoveredDevice> buildDiscoveredDevice(DeviceRecordBuildContext &context, GstDevice *device,
                                                      const QString &stableKey);

struct CameraModelGuess
{
    QString cameraModel = QStringLiteral("unknown");
    QString modelConfidence = QStringLiteral("unknown");
    QString modelSource = QStringLiteral("unresolved");
    bool wiredSettingsCandidate = false;
};

// The camera model a device most likely is, from its "device.name" and its
// USB ids (as stored in the record, empty when unknown).
CameraModelGuess detectCameraModel(const QString &deviceName, const QString &usbVid, const QString &usbPid);

// The lower-case serial at the end of a "/dev/v4l/by-id" link name such as
// "usb-Maker_Camera_AB12CD-video-index0"; empty when the name carries none.
QString cableSerialFromByIdLink(const QString &linkName);

// Gives a record without a cable serial the one serial that all records
// with the same USB vendor and product ids agree on (none when they differ).
void shareCableSerialsByUsbIds(DiscoveredDeviceList *devices);

// Stable key, id and device path of every record, in an order-free text;
// never null, so the signature of an empty list differs from none at all.
QString deviceListSignature(const DiscoveredDeviceList &devices);

// The trimmed, non-empty stable keys, each once, sorted.
QStringList deviceStableKeys(const DiscoveredDeviceList &devices);

} // namespace pavo::app
