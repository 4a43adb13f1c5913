/*
 * Turns GStreamer video devices into list records, then completes and compares whole lists.
 * buildDiscoveredDevice reads a device's properties, turns away duplicates, PipeWire nodes without
 * a video node and names that do not qualify, then works out USB ids, model and cable serial, with
 * one sysfs lookup shared between the id and serial steps. Ids already built are kept in the
 * context, so one context belongs to one probe result. shareCableSerialsByUsbIds needs the
 * finished list, because it fills a missing serial from other records.
 */
#include "DeviceRecordBuilder.h"

#include "CameraManagerLog.h"
#include "CameraRegistry.h"
#include "DeviceIdentity.h"
#include "DeviceNameClassification.h"
#include "DeviceProperties.h"
#include "LogValue.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace pavo::app {

namespace {

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// PipeWire also lists nodes whose V4L2 device has gone; only a node file
// that exists is a camera.
bool isPipewireGhost(const DeviceProperties &properties, const QString &fileSystemRoot)
{
    // Devices from other APIs pass without a file check, whatever their path looks like.
    if (properties.deviceApi.compare(QLatin1String("pipewire"), Qt::CaseInsensitive) != 0)
        return false;
    const QString node = normalizeVideoDevicePath(properties.devicePath);
    return node.isEmpty() || !QFileInfo::exists(pathUnderRoot(fileSystemRoot, node));
}

// The device tree is read at most once per device, and only when needed.
class LazySysfsIdentity
{
public:
    LazySysfsIdentity(const QString &devicePath, const QString &root) : m_devicePath(devicePath), m_root(root) {}
    // The reference points into this object and must not outlive it. The first call does the read;
    // later calls return the same result, even an empty one, because the optional is set either
    // way.
    const SysfsUsbIdentity &get()
    {
        if (!m_identity)
            m_identity = readSysfsUsbIdentity(m_devicePath, m_root);
        return *m_identity;
    }

private:
    QString m_devicePath;
    QString m_root;
    std::optional<SysfsUsbIdentity> m_identity;
};

// The device path is tried first and sysfs fills just the half that is still empty, so vendor and
// product id can come from different sources.
void readUsbIds(const QString &devicePath, LazySysfsIdentity &sysfs, QString *usbVid, QString *usbPid)
{
    parseUsbVidPid(devicePath, usbVid, usbPid);
    if (usbVid->isEmpty() || usbPid->isEmpty()) {
        const SysfsUsbIdentity &identity = sysfs.get();
        if (usbVid->isEmpty())
            *usbVid = identity.usbVid;
        if (usbPid->isEmpty())
            *usbPid = identity.usbPid;
    }
    // A value that hasUsbId does not accept becomes an empty string, so later code can test
    // isEmpty() for an unknown id.
    if (!hasUsbId(*usbVid))
        usbVid->clear();
    if (!hasUsbId(*usbPid))
        usbPid->clear();
}

// Prefers the serial in the by-id link name and falls back on the one in sysfs. The tree is
// consulted even when the link gives a serial, because it can overrule it; if readUsbIds has
// loaded it already, no second read happens.
QString readCableSerial(const QString &devicePath, LazySysfsIdentity &sysfs, const QString &root)
{
    const QString fromLink = cableSerialFromByIdLink(
        v4l2LinkNameUnderRoot(devicePath, QStringLiteral("/dev/v4l/by-id"), root).trimmed());
    const SysfsUsbIdentity &identity = sysfs.get();
    // udev names a device that has no serial number after its maker and
    // model alone, and the tail of such a name is a model word that every
    // camera of that model shares. Where the device tree is readable and
    // shows no serial, the name's tail is not taken for one.
    const bool treeShowsNoSerial = hasUsbId(identity.usbVid) && identity.serial.trimmed().isEmpty();
    if (!fromLink.isEmpty() && !treeShowsNoSerial)
        return fromLink;
    const QString fromTree = identity.serial;
    return isWindowsInstanceSerial(fromTree) ? QString() : normalizeCableSerial(fromTree);
}

// Ids 1209 and 5301 give "1209:5301". One missing id gives an empty key, which keeps devices with
// half-known ids from being grouped together.
QString usbIdsKey(const DiscoveredDevice &record)
{
    const QString vid = record.usbVid.trimmed().toUpper();
    const QString pid = record.usbPid.trimmed().toUpper();
    return vid.isEmpty() || pid.isEmpty() ? QString() : vid + QLatin1Char(':') + pid;
}

QString recordCableSerial(const DiscoveredDevice &record)
{
    return normalizeCableSerial(record.wiredCableSerial);
}

// The one serial all non-empty entries agree on; empty when two differ.
QString agreedSerial(const QStringList &serials)
{
    // Entries "", "ab12" and "ab12" agree on ab12; a further "cd34" makes the result empty, as the
    // first difference ends the search.
    QString agreed;
    for (const QString &entry : serials) {
        const QString serial = normalizeCableSerial(entry);
        if (serial.isEmpty())
            continue;
        if (!agreed.isEmpty() && agreed != serial)
            return {};
        agreed = serial;
    }
    return agreed;
}

} // namespace

// Model words in the name are tried first, then the gadget ids or camera name, then the capture
// ids or names, and the first hit decides. Ids are compared as exact upper-case text, so "1d6b"
// would not match; the name may be in mixed case.
CameraModelGuess detectCameraModel(const QString &deviceName, const QString &usbVid, const QString &usbPid)
{
    const QString upper = deviceName.trimmed().toUpper();
    CameraModelGuess guess;
    static const std::pair<QLatin1String, QLatin1String> kNamedModels[] = {
        {QLatin1String("KRT310"), QLatin1String("KRT310")},
        {QLatin1String("KRT510"), QLatin1String("KRT510")},
        {QLatin1String("ZQ4+"), QLatin1String("ZQ4+")},
        {QLatin1String("ZQ4"), QLatin1String("ZQ4+")},
    };
    for (const auto &[word, model] : kNamedModels) {
        if (upper.contains(word)) {
            guess.cameraModel = model;
            guess.modelConfidence = QStringLiteral("exact");
            guess.modelSource = QStringLiteral("device.name");
            return guess;
        }
    }
    const bool gadgetIds = usbVid == QLatin1String("1D6B") && usbPid == QLatin1String("0104");
    if (gadgetIds || upper.contains(QLatin1String("TARK CAMERA"))) {
        guess.cameraModel = QStringLiteral("ZQ4+");
        guess.modelConfidence = QStringLiteral("known-device");
        guess.modelSource = usbVid == QLatin1String("1D6B") ? QStringLiteral("usb-vid-pid")
                                                            : QStringLiteral("device.name");
        return guess;
    }
    const bool captureIds = (usbVid == QLatin1String(kCameraUsbVendorId) && usbPid == QLatin1String("5301"))
        || (usbVid == QLatin1String("1F3A") && usbPid == QLatin1String("100D"));
    // A capture match marks the device as a candidate for wired settings but leaves model and
    // confidence at "unknown".
    if (captureIds || upper.contains(QLatin1String("AV.IO")) || upper.contains(QLatin1String("AVIO"))) {
        guess.modelSource = captureIds ? QStringLiteral("usb-vid-pid") : QStringLiteral("device.name");
        guess.wiredSettingsCandidate = true;
    }
    return guess;
}

// The serial is the text between the last underscore and "-video-index": the head
// "usb-Maker_Camera_AB12CD" has the tail AB12CD, which is then normalized. Whether the tail is a
// real serial cannot be told from the name; readCableSerial checks that against sysfs.
QString cableSerialFromByIdLink(const QString &linkName)
{
    const qsizetype index = linkName.indexOf(QLatin1String("-video-index"), 0, Qt::CaseInsensitive);
    // Covers a missing marker (-1) as well as one with no text before it (0).
    if (index < 1)
        return {};
    const QString head = linkName.left(index);
    const qsizetype underscore = head.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0 || underscore == head.size() - 1)
        return {};
    return normalizeCableSerial(head.mid(underscore + 1));
}

std::optional<DiscoveredDevice> buildDiscoveredDevice(DeviceRecordBuildContext &context, GstDevice *device,
                                                      const QString &stableKey)
{
    const QString id = cameraIdForStableKey(stableKey);
    if (context.builtIds.contains(id))
        return {};
    const QString &root = context.fileSystemRoot;
    const DeviceProperties properties = readDeviceProperties(device);
    const QString name = properties.displayName.isEmpty() ? QStringLiteral("Camera") : properties.displayName;
    const QString &devicePath = properties.devicePath;
    // The name filter and model detection work on this text, so a device without a device name is
    // judged by its display name, or by "Camera" when it has neither.
    const QString deviceName = properties.deviceName.isEmpty() ? name : properties.deviceName;

    if (isPipewireGhost(properties, root)) {
        qCInfo(lcCameraManager()).noquote()
            << QStringLiteral("wired-pipewire-ghost-skip displayName=%1 devicePath=%2 stableKey=%3")
                   .arg(orDash(sanitizeLogValue(name)), orDash(devicePath), stableKey);
        return {};
    }
    // Without a registry the device counts as unregistered, and the fields read from the empty map
    // below become an empty id and number 0.
    const QVariantMap registration =
        context.registry ? context.registry->cameraByStableKeyAndDevice(stableKey, id) : QVariantMap();
    const bool registered = !registration.isEmpty();
    if (!isCameraCandidateName(deviceName, registered))
        return {};

    LazySysfsIdentity sysfs(devicePath, root);
    QString usbVid;
    QString usbPid;
    readUsbIds(devicePath, sysfs, &usbVid, &usbPid);
    const CameraModelGuess model = detectCameraModel(deviceName, usbVid, usbPid);

    DiscoveredDevice record;
    record.id = id;
    record.name = name;
    record.stableKey = stableKey;
    record.deviceApi = properties.deviceApi;
    record.devicePath = devicePath;
    record.usbVid = usbVid;
    record.usbPid = usbPid;
    record.cameraModel = model.cameraModel;
    record.modelConfidence = model.modelConfidence;
    record.modelSource = model.modelSource;
    record.wiredSettingsCandidate = model.wiredSettingsCandidate;
    const QString cableSerial = readCableSerial(devicePath, sysfs, root);
    if (!cableSerial.isEmpty()) {
        record.wiredCableSerial = cableSerial;
    } else if (!devicePath.isEmpty()) {
        qCInfo(lcCameraManager()).noquote()
            << QStringLiteral("wired-cable-serial-unavailable devicePath=%1 stableKey=%2 "
                              "reason=v4l-sysfs-serial-missing")
                   .arg(devicePath, stableKey);
    }
    const QString registeredCameraId = registration.value(QStringLiteral("registeredCameraId")).toString();
    record.registered = registered;
    record.registeredCameraId = registeredCameraId;
    record.wiredDefaultNumber = registration.value(QStringLiteral("wiredDefaultNumber")).toInt();
    // Added at the very end: a device turned away above leaves its id free, so a later device with
    // the same stable key can still be listed.
    context.builtIds.insert(id);

    // All values go into one arg() call, which replaces the markers in a single pass; a "%3"
    // inside a device name is then not taken for a marker.
    qCInfo(lcCameraManager()).noquote()
        << QStringLiteral("camera-device cameraId=%1 deviceName=%2 deviceApi=%3 devicePath=%4 stableKey=%5 "
                          "keyKind=%6 usbVid=%7 usbPid=%8 cameraModel=%9 modelConfidence=%10 modelSource=%11 "
                          "wiredSettingsCandidate=%12 wiredCableSerial=%13 registered=%14 registeredCameraId=%15")
               .arg(id, sanitizeLogValue(deviceName), properties.deviceApi, devicePath, stableKey, stableKeyKind(stableKey), usbVid,
                    usbPid, model.cameraModel, model.modelConfidence, model.modelSource,
                    boolLogText(model.wiredSettingsCandidate), orDash(cableSerial), boolLogText(registered),
                    orDash(registeredCameraId));
    return record;
}

// Works in two passes, so list order does not matter: the first collects serials per id pair, the
// second fills gaps from that collection. If three records of 1209:5301 hold ab12, nothing and
// nothing, all end with ab12; with ab12, cd34 and nothing, the third stays empty. The list must
// not be null.
void shareCableSerialsByUsbIds(DiscoveredDeviceList *devices)
{
    QHash<QString, QStringList> serialsByIds;
    for (const DiscoveredDevice &record : std::as_const(*devices)) {
        const QString key = usbIdsKey(record);
        if (!key.isEmpty())
            serialsByIds[key] << record.wiredCableSerial;
    }
    for (DiscoveredDevice &record : *devices) {
        const QString key = usbIdsKey(record);
        if (key.isEmpty() || !recordCableSerial(record).isEmpty())
            continue;
        const QString shared = agreedSerial(serialsByIds.value(key));
        if (shared.isEmpty())
            continue;
        record.wiredCableSerial = shared;
        qCInfo(lcCameraManager()).noquote()
            << QStringLiteral("wired-cable-serial-shared-vid-pid deviceId=%1 usbVid=%2 usbPid=%3 wiredCableSerial=%4")
                   .arg(record.id, record.usbVid, record.usbPid, shared);
    }
}

// Control characters part fields and records, so key "a" with id "bc" differs from key "ab" with
// id "c". Name, model, serial and registration are left out: a change in those alone does not
// change the signature.
QString deviceListSignature(const DiscoveredDeviceList &devices)
{
    const QChar unitSeparator(0x1F);
    QStringList entries;
    entries.reserve(devices.size());
    for (const DiscoveredDevice &record : devices)
        entries << record.stableKey + unitSeparator + record.id + unitSeparator + record.devicePath;
    // Sorting gives equal sets of devices the same text, whatever order they came in.
    std::sort(entries.begin(), entries.end());
    QString signature = entries.join(QChar(0x1E));
    if (signature.isNull())
        signature = QLatin1String("");
    return signature;
}

QStringList deviceStableKeys(const DiscoveredDeviceList &devices)
{
    QStringList keys;
    for (const DiscoveredDevice &entry : devices) {
        const QString key = entry.stableKey.trimmed();
        if (!key.isEmpty())
            keys << key;
    }
    // std::unique drops only neighbouring equals, so the sort has to come first.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

} // namespace pavo::app
