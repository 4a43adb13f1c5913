// Cable serials of wired registrations and the offline registrations a
// newly seen device could be.
#include "CameraRegistry.h"

#include "DeviceIdentity.h"
#include "RegisteredCameraRecord.h"
#include "RegistryLogging.h"
#include "WiredDeviceKeys.h"

namespace pavo::app {

using namespace record;

namespace {

// A record with no online value reads as false here, so it counts as offline.
bool isOfflineWired(const QVariantMap &record)
{
    return isType(record, kWired) && !record.value(kOnline).toBool();
}

// The ids of the offline wired registrations that pass the test, in list
// order.
template <typename Accept>
QStringList offlineWiredIds(const QVariantList &cameras, Accept accept)
{
    QStringList ids;
    for (const QVariant &entry : cameras) {
        const QVariantMap record = entry.toMap();
        const QString id = text(record, kRegisteredCameraId);
        if (isOfflineWired(record) && !id.isEmpty() && accept(record))
            ids << id;
    }
    return ids;
}

} // namespace

// Works only from what is already stored: the serial is read out of each wired record's stable
// key. A serial that is already there is never replaced, and a key that yields none leaves the
// record as it was. No signal is emitted from here.
void CameraRegistry::fillWiredCableSerialsFromStableKeys()
{
    bool changed = false;
    for (int i = 0; i < m_cameras.size(); ++i) {
        QVariantMap record = m_cameras.at(i).toMap();
        if (!isType(record, kWired) || !text(record, kWiredCableSerial).trimmed().isEmpty())
            continue;
        const QString serial = wired::cableSerialFromStableKey(text(record, kStableKey));
        if (serial.isEmpty())
            continue;
        record.insert(kWiredCableSerial, serial);
        record.insert(kUpdatedAt, nowUtcText());
        // toMap() returned a copy, so the edit reaches the registry only through this assignment.
        m_cameras[i] = record;
        changed = true;
    }
    // One write for the whole pass, and none when nothing was filled in.
    if (changed)
        persistCameras();
}

// Compares each discovered device with the wired records that still lack a cable serial and copies
// the device's serial into those whose key matches. Returns the number of records filled, so 0
// also means that nothing was persisted or announced.
int CameraRegistry::bootstrapWiredCableSerialFromDiscovery(const QVariantList &devices)
{
    int learned = 0;
    for (const QVariant &entry : devices) {
        const QVariantMap device = entry.toMap();
        const QString deviceKey = device.value(kStableKey).toString().trimmed();
        const QString cableSerial = normalizeCableSerial(device.value(kWiredCableSerial).toString());
        // Both a key to match by and a serial to learn are required. Caps-fallback keys and the
        // placeholder keys written by unbindOfflineWired are passed over, so no serial is learned
        // through them.
        if (deviceKey.isEmpty() || cableSerial.isEmpty() || isCapsFallbackStableKey(deviceKey)
            || deviceKey.startsWith(kUnboundWiredPrefix))
            continue;
        // A device keyed by a video device path and still carrying a provisional name is accepted
        // only when both its USB ids are present; one id alone is not enough.
        if (!normalizeVideoDevicePath(deviceKey).isEmpty()
            && wired::isProvisionalDeviceName(device.value(QStringLiteral("name")).toString())
            && !(hasUsbId(device.value(QStringLiteral("usbVid")).toString())
                 && hasUsbId(device.value(QStringLiteral("usbPid")).toString())))
            continue;
        // The scan goes on after a match, so one device can fill several records. A record filled
        // by an earlier device no longer has a blank serial and is skipped for later ones: the
        // first match wins.
        for (int i = 0; i < m_cameras.size(); ++i) {
            QVariantMap record = m_cameras.at(i).toMap();
            if (!isType(record, kWired) || !text(record, kWiredCableSerial).trimmed().isEmpty())
                continue;
            // The current key is tried before the last live key, which is where unbindOfflineWired
            // keeps the key it replaces. That second test lets an unbound registration still be
            // matched to its device. The field that matched goes into the log line.
            QString evidence;
            if (wired::isSameDeviceKey(text(record, kStableKey), deviceKey))
                evidence = kStableKey;
            else if (wired::isSameDeviceKey(text(record, kLastWiredLiveKey), deviceKey))
                evidence = kLastWiredLiveKey;
            else
                continue;
            record.insert(kWiredCableSerial, cableSerial);
            record.insert(kUpdatedAt, nowUtcText());
            m_cameras[i] = record;
            ++learned;
            const QString id = text(record, kRegisteredCameraId);
            qCInfo(lcCameraRegistry).noquote()
                << QStringLiteral("wired-cable-serial-migrate registeredCameraId=%1 liveStableKey=%2 "
                                  "wiredCableSerial=%3 evidence=%4")
                       .arg(registryLogValue(id), registryLogValue(deviceKey), registryLogValue(cableSerial),
                            evidence);
            // m_cameras already holds the new serial at this point, while persistCameras and
            // camerasChanged follow once after all devices have been compared.
            emit cameraUpdated(id);
        }
    }
    if (learned > 0) {
        persistCameras();
        emit camerasChanged();
    }
    return learned;
}

// Detaches a registration from its device by swapping the stable key for a placeholder, keeping
// the old key and serial for later matching. Returns false for an unknown id, a record that is not
// wired or one that is online. Repeating the call on an unbound record returns true and changes
// nothing.
bool CameraRegistry::unbindOfflineWired(const QString &registeredCameraId)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    QVariantMap record = m_cameras.at(index).toMap();
    if (!isOfflineWired(record))
        return false;
    const QString oldKey = text(record, kStableKey).trimmed();
    if (oldKey.startsWith(kUnboundWiredPrefix))
        return true;
    // Has to happen before kStableKey is overwritten below, or the old key would be lost.
    if (!oldKey.isEmpty())
        record.insert(kLastWiredLiveKey, oldKey);
    // Asked while the record still has its old key, because the helper gets the whole record. An
    // empty result leaves both serial fields as they were.
    const QString serial = wired::recordCableSerial(record);
    if (!serial.isEmpty()) {
        record.insert(kWiredCableSerial, serial);
        record.insert(kLastWiredCableSerial, serial);
    }
    // The registration id makes the placeholder specific to this record, so unbound registrations
    // do not share one key. The prefix is also what the early return above and the discovery pass
    // recognise.
    record.insert(kStableKey, kUnboundWiredPrefix + registeredCameraId.trimmed());
    record.insert(kDeviceId, QString());
    record.insert(kOnline, false);
    storeChangedRecord(index, record);
    emit camerasChanged();
    emit cameraUpdated(registeredCameraId);
    return true;
}

QStringList CameraRegistry::offlineWiredRegistrations() const
{
    return offlineWiredIds(m_cameras, [](const QVariantMap &) { return true; });
}

// Narrows the offline wired registrations to those that could be the device with this cable
// serial. The list may hold several ids, so a result is a candidate and not proof of identity.
QStringList CameraRegistry::offlineWiredRegistrationsForCableSerial(const QString &wiredCableSerial) const
{
    const QString wanted = normalizeCableSerial(wiredCableSerial);
    // Without this return an empty serial would still collect the registrations that have none.
    if (wanted.isEmpty())
        return {};
    return offlineWiredIds(m_cameras, [&wanted](const QVariantMap &record) {
        // A registration with no serial at all cannot be ruled out.
        const bool noSerial = text(record, kWiredCableSerial).trimmed().isEmpty()
            && text(record, kLastWiredCableSerial).trimmed().isEmpty();
        return noSerial || wired::recordCableSerial(record) == wanted;
    });
}

// Works like the cable serial lookup but compares the USB ids contained in the stored keys. Both
// ids are needed; if either is blank the result is empty.
QStringList CameraRegistry::offlineWiredRegistrationsForUsbVidPid(const QString &usbVid, const QString &usbPid) const
{
    const QString vid = usbVid.trimmed().toUpper();
    const QString pid = usbPid.trimmed().toUpper();
    if (vid.isEmpty() || pid.isEmpty())
        return {};
    return offlineWiredIds(m_cameras, [&vid, &pid](const QVariantMap &record) {
        QString foundVid;
        QString foundPid;
        // A mismatch in the live key is final; the last key is asked only
        // when the live key names no ids.
        const bool found = wired::usbVidPidFromStableKey(text(record, kStableKey), &foundVid, &foundPid)
            || wired::usbVidPidFromStableKey(text(record, kLastWiredLiveKey), &foundVid, &foundPid);
        // A record whose keys name no ids cannot be ruled out and is kept. Once ids are found,
        // both must be non-blank and equal apart from case, so 0abc matches 0ABC.
        return !found
            || (!foundVid.trimmed().isEmpty() && !foundPid.trimmed().isEmpty()
                && foundVid.trimmed().compare(vid, Qt::CaseInsensitive) == 0
                && foundPid.trimmed().compare(pid, Qt::CaseInsensitive) == 0);
    });
}

} // namespace pavo::app
