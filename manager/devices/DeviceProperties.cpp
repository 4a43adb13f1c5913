/*
 * Reads what GStreamer reports about a video device and turns it into a key that identifies the
 * device from one probe to the next. Properties are copied into Qt strings first, so no GStreamer
 * memory outlives the read. The key is then built from the device path and the udev links, which
 * are looked up under a replaceable root folder.
 */
#include "DeviceProperties.h"

#include "CameraManagerLog.h"
#include "DeviceIdentity.h"
#include "GstOwnership.h"
#include "GstText.h"

#include <QDir>
#include <QFileInfo>

namespace pavo::app {

using video::gstTextToQString;

namespace {

// Covers both a device without a property structure and a field that is missing or not a string.
QString structureText(const GstStructure *structure, const char *field)
{
    return structure ? gstTextToQString(gst_structure_get_string(structure, field)) : QString();
}

QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString &text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

DeviceProperties readDeviceProperties(GstDevice *device)
{
    DeviceProperties properties;
    if (!device)
        return properties;
    properties.displayName = gstTextToQString(video::GCharPtr(gst_device_get_display_name(device)).get());
    const video::GstStructurePtr structure(gst_device_get_properties(device));
    properties.deviceApi = structureText(structure.get(), "device.api");
    // The order sets the priority: the V4L2 path wins over the more general fields when several
    // are present.
    properties.devicePath = firstNonEmpty({structureText(structure.get(), "api.v4l2.path"),
                                           structureText(structure.get(), "device.path"),
                                           structureText(structure.get(), "object.path")});
    properties.deviceName = structureText(structure.get(), "device.name");
    if (const video::GstPtr<GstCaps> caps = video::adopt(gst_device_get_caps(device)))
        properties.capsText = gstTextToQString(video::GCharPtr(gst_caps_to_string(caps.get())).get());
    return properties;
}

// With root /tmp/tree, /dev/video0 becomes /tmp/tree/dev/video0; cleanPath removes the doubled
// slash left by the join.
QString pathUnderRoot(const QString &fileSystemRoot, const QString &absolutePath)
{
    if (fileSystemRoot.isEmpty() || fileSystemRoot == QLatin1String("/"))
        return absolutePath;
    return QDir::cleanPath(fileSystemRoot + QLatin1Char('/') + absolutePath);
}

QString v4l2LinkNameUnderRoot(const QString &devicePath, const QString &linkFolder, const QString &fileSystemRoot)
{
    QString node = normalizeVideoDevicePath(devicePath);
    if (node.isEmpty())
        node = devicePath.trimmed();
    // Text that is not an absolute path is passed on as it is, since it has no place under the
    // root.
    if (node.startsWith(QLatin1Char('/')))
        node = pathUnderRoot(fileSystemRoot, node);
    return v4l2LinkNameFor(node, pathUnderRoot(fileSystemRoot, linkFolder));
}

QString v4l2StableKey(GstDevice *device, const QString &fileSystemRoot)
{
    const DeviceProperties properties = readDeviceProperties(device);
    const QString &path = properties.devicePath;
    if (path.isEmpty())
        return properties.displayName + QLatin1Char('|') + properties.capsText;

    QString node = normalizeVideoDevicePath(path);
    // An absolute path that is not recognised as a video node still counts as one if it exists
    // under the root.
    if (node.isEmpty()) {
        const QString trimmed = path.trimmed();
        if (trimmed.startsWith(QLatin1Char('/')) && QFileInfo::exists(pathUnderRoot(fileSystemRoot, trimmed)))
            node = trimmed;
    }
    // The fallback, kept when there is no by-path link. That link is preferred because it follows
    // the physical port, while a videoN number can change on replugging.
    QString key = v4l2PathKey(path);
    if (!node.isEmpty()) {
        const QString link = v4l2LinkNameUnderRoot(node, QStringLiteral("/dev/v4l/by-path"), fileSystemRoot);
        if (!link.isEmpty())
            key = QStringLiteral("v4l2-by-path:") + link;
    }
    // The by-id name carries the serial number of the USB video converter,
    // not of the camera behind it, so it never goes into the key.
    const QString byId = v4l2LinkNameUnderRoot(path, QStringLiteral("/dev/v4l/by-id"), fileSystemRoot);
    // Only logged; the key is already final here.
    if (!byId.isEmpty()) {
        qCInfo(lcCameraManager()).noquote()
            << QStringLiteral("wired-stablekey-ignore-converter-serial by-id=%1 stableKey=%2").arg(byId, key);
    }
    return key;
}

} // namespace pavo::app
