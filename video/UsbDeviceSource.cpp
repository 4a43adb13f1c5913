/*
 * Reads a device's API name and V4L2 node path from its GStreamer properties. Missing properties
 * or an unrecognised path leave the fields empty, which callers must check.
 */
#include "UsbDeviceSource.h"

#include "GstOwnership.h"
#include "GstText.h"

namespace pavo::video {

UsbDeviceSource usbDeviceSourceFromProperties(const GstStructure *properties)
{
    UsbDeviceSource source;
    if (!properties)
        return source;
    const auto text = [properties](const char *key) {
        return gstTextToQString(gst_structure_get_string(properties, key));
    };
    source.api = text("device.api");
    const QString v4l2Path = text("api.v4l2.path");
    // Only a /dev/ path is accepted here; otherwise the two general keys are tried in order.
    if (v4l2Path.startsWith(QLatin1String("/dev/"))) {
        source.path = v4l2Path;
        return source;
    }
    for (const char *key : {"device.path", "object.path"}) {
        const QString value = text(key);
        if (value.startsWith(QLatin1String("v4l2:"))) {
            // Drops the five-character prefix: v4l2:/dev/video0 becomes /dev/video0.
            source.path = value.mid(5);
            return source;
        }
        if (value.startsWith(QLatin1String("/dev/"))) {
            source.path = value;
            return source;
        }
    }
    return source;
}

UsbDeviceSource usbDeviceSource(GstDevice *device)
{
    // gst_device_get_properties hands over a structure the caller must free, so the smart pointer
    // holds it during the read.
    const GstStructurePtr properties(device ? gst_device_get_properties(device) : nullptr);
    return usbDeviceSourceFromProperties(properties.get());
}

} // namespace pavo::video
