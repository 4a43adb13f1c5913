/*
 * Holds the registered cameras as a list of property maps, answers look-ups in it and hands
 * changes to the settings store. loadFromSettingsStore replaces the list and brings older records
 * up to date. The online flag and device id live only in memory: loading resets them and
 * persistCameras strips them. Look-ups return copies, so a change has to be written back into the
 * list; it is then persisted before the signals go out, and slots see the new state. Without a
 * store the list still works but nothing is saved.
 */
#include "CameraRegistry.h"

#include "DeviceIdentity.h"
#include "LocalSettingsStore.h"
#include "RegisteredCameraRecord.h"
#include "RegistryMessages.h"
#include "WiredDeviceKeys.h"
#include "WirelessIdentityCheck.h"
#include "WirelessNetworkNames.h"

namespace pavo::app {

using namespace record;

CameraRegistry::CameraRegistry(LocalSettingsStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_identityCheck(new WirelessIdentityCheck(this))
{
    connect(m_identityCheck, &WirelessIdentityCheck::confirmed, this, &CameraRegistry::onWirelessIdentityConfirmed);
    connect(m_identityCheck, &WirelessIdentityCheck::failed, this, &CameraRegistry::failWirelessRegister);
    if (m_store)
        connect(m_store, &LocalSettingsStore::languageChanged, this, &CameraRegistry::onLanguageChanged);
}

// Cancels a pending registration while the registry's members still exist.
CameraRegistry::~CameraRegistry()
{
    cancelWirelessRegisterRequest();
}

int CameraRegistry::wirelessCount() const
{
    int n = 0;
    for (const QVariant &entry : m_cameras) {
        if (isType(entry.toMap(), kWireless))
            ++n;
    }
    return n;
}

void CameraRegistry::setRecordingPredicate(RecordingPredicate predicate)
{
    m_recordingPredicate = std::move(predicate);
}

void CameraRegistry::setWirelessRegisterTiming(int transferTimeoutMs, int retryDelayMs)
{
    m_identityCheck->setTiming(transferTimeoutMs, retryDelayMs);
}

// Without a predicate no camera counts as recording, and unregisterCamera then refuses nothing on
// that ground.
bool CameraRegistry::isRecording(const QString &registeredCameraId) const
{
    return m_recordingPredicate && m_recordingPredicate(registeredCameraId);
}

void CameraRegistry::setStatusMessage(const QString &text)
{
    // Repeating the same text emits nothing, so a second identical refusal in a row gives
    // listeners no new signal.
    if (m_statusMessage == text)
        return;
    m_statusMessage = text;
    emit statusChanged();
}

// Takes the record by value, stamps the update time and writes it back, since the list holds
// copies. index must be valid, and the caller emits the signals.
void CameraRegistry::storeChangedRecord(int index, QVariantMap record)
{
    record.insert(kUpdatedAt, nowUtcText());
    m_cameras[index] = record;
    persistCameras();
}

void CameraRegistry::loadFromSettingsStore()
{
    m_cameras.clear();
    if (!m_store) {
        emit camerasChanged();
        return;
    }
    for (const QVariant &entry : m_store->registeredCameras()) {
        QVariantMap record = entry.toMap();
        // A record without an id could not be looked up or removed later, so it is left out; the
        // next persist hands the store a list without it.
        if (text(record, kRegisteredCameraId).isEmpty())
            continue;
        // No device has been matched to the record yet after a load, so it starts offline and
        // unbound whatever the store held.
        record.insert(kOnline, false);
        record.insert(kDeviceId, QString());
        m_cameras.append(record);
    }
    normalizeWiredDefaultNumbers();
    fillWiredCableSerialsFromStableKeys();
    rekeyLegacyWirelessRecords();
    // Emitted once, after the updates of older records, so listeners do not see half-converted
    // keys.
    emit camerasChanged();
}

// Older stores keyed a wireless camera by its network name alone; the serial
// number makes the key survive a second camera with the same name.
void CameraRegistry::rekeyLegacyWirelessRecords()
{
    bool changed = false;
    for (int i = 0; i < m_cameras.size(); ++i) {
        QVariantMap record = m_cameras.at(i).toMap();
        const QString oldKey = text(record, kStableKey);
        // The "#sn:" mark shows that the key already carries a serial number, which makes a
        // repeated run leave converted records alone.
        if (!isType(record, kWireless) || !oldKey.startsWith(QLatin1String("wireless:ssid:"))
            || oldKey.contains(QLatin1String("#sn:")))
            continue;
        const QString serial = text(record, kSerialNumber).trimmed();
        // Without a serial number there is nothing to add, so the record keeps its old key and is
        // tried again at the next load.
        if (serial.isEmpty())
            continue;
        const QString newKey = wireless::stableKey(wireless::ssidFromStableKey(oldKey), serial);
        if (newKey.isEmpty() || newKey == oldKey)
            continue;
        const int holder = indexOfCameraByStableKey(newKey);
        // Another record already holds the new key. Look-ups by key return the first match, so a
        // duplicate would hide one of the two cameras; this one keeps its old key.
        if (holder != -1 && holder != i)
            continue;
        record.insert(kStableKey, newKey);
        m_cameras[i] = record;
        changed = true;
    }
    // One write covers all converted records, and none happens when nothing changed. The update
    // time stays as it was.
    if (changed)
        persistCameras();
}

// Builds the stored list from copies, so the online flag and device id stay intact in memory.
// Dummy entries are skipped altogether and never reach the store.
void CameraRegistry::persistCameras()
{
    if (!m_store)
        return;
    QVariantList stored;
    stored.reserve(m_cameras.size());
    for (const QVariant &entry : m_cameras) {
        QVariantMap copy = entry.toMap();
        if (copy.value(kDummy).toBool())
            continue;
        copy.remove(kOnline);
        copy.remove(kDeviceId);
        copy.remove(kDummy);
        stored.append(copy);
    }
    m_store->setRegisteredCameras(stored);
}

// The index holds only until the list next changes; removing an entry shifts those behind it.
int CameraRegistry::indexOfCamera(const QString &registeredCameraId) const
{
    for (int i = 0; i < m_cameras.size(); ++i) {
        if (text(m_cameras.at(i).toMap(), kRegisteredCameraId) == registeredCameraId)
            return i;
    }
    return -1;
}

int CameraRegistry::indexOfCameraByStableKey(const QString &stableKey) const
{
    for (int i = 0; i < m_cameras.size(); ++i) {
        if (text(m_cameras.at(i).toMap(), kStableKey) == stableKey)
            return i;
    }
    return -1;
}

QVariantMap CameraRegistry::cameraById(const QString &registeredCameraId) const
{
    const int index = indexOfCamera(registeredCameraId);
    return index < 0 ? QVariantMap() : m_cameras.at(index).toMap();
}

QVariantMap CameraRegistry::cameraByStableKey(const QString &stableKey) const
{
    const int index = indexOfCameraByStableKey(stableKey);
    return index < 0 ? QVariantMap() : m_cameras.at(index).toMap();
}

// Finds the record by key, then checks a wired one against the device as well. A wireless record
// is returned without that check. A wired one must have a bound key that is no fallback key, be
// online and be tied to this very device: a record bound to device A gives an empty map when asked
// for device B.
QVariantMap CameraRegistry::cameraByStableKeyAndDevice(const QString &stableKey, const QString &deviceId) const
{
    const QVariantMap found = cameraByStableKey(stableKey);
    if (found.isEmpty() || !isType(found, kWired))
        return found;
    const QString key = text(found, kStableKey);
    const QString boundDevice = text(found, kDeviceId).trimmed();
    if (wired::isUnboundStableKey(key) || isCapsFallbackStableKey(key) || !found.value(kOnline).toBool()
        || boundDevice.isEmpty() || boundDevice != deviceId.trimmed())
        return {};
    return found;
}

QString CameraRegistry::deviceIdForRegistered(const QString &registeredCameraId) const
{
    return text(cameraById(registeredCameraId), kDeviceId);
}

bool CameraRegistry::isOnline(const QString &registeredCameraId) const
{
    return cameraById(registeredCameraId).value(kOnline).toBool();
}

QString CameraRegistry::previewCameraId(const QString &registeredCameraId) const
{
    const QVariantMap found = cameraById(registeredCameraId);
    return found.isEmpty() ? QString() : previewCameraIdOf(found);
}

// Tries the cheapest proof first: equal ids, then equal unit ids, then equal stable keys. Equal
// ids count even if no such camera is registered. Different unit ids do not settle the matter, as
// the stable keys are still compared, and empty values never match each other.
bool CameraRegistry::samePhysicalUnit(const QString &registeredCameraIdA, const QString &registeredCameraIdB) const
{
    const QString a = registeredCameraIdA.trimmed();
    const QString b = registeredCameraIdB.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const QVariantMap recordA = cameraById(a);
    const QVariantMap recordB = cameraById(b);
    if (recordA.isEmpty() || recordB.isEmpty())
        return false;
    const QString unitA = text(recordA, kPhysicalUnitId).trimmed();
    const QString unitB = text(recordB, kPhysicalUnitId).trimmed();
    if (!unitA.isEmpty() && unitA == unitB)
        return true;
    const QString keyA = text(recordA, kStableKey).trimmed();
    return !keyA.isEmpty() && keyA == text(recordB, kStableKey).trimmed();
}

// Returns false for an unknown id, without a message, and for a camera that is recording, with
// one.
bool CameraRegistry::unregisterCamera(const QString &registeredCameraId)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    if (isRecording(registeredCameraId)) {
        setStatusMessage(msg::tr(msg::kUnregisterWhileRecording));
        return false;
    }
    m_cameras.removeAt(index);
    if (m_store) {
        // Settings kept under the camera's id go with it; otherwise the store would hold entries
        // for an id that no longer exists.
        m_store->removeWiredImageSettingsForCamera(registeredCameraId);
        m_store->clearPendingWifiRejoinForCamera(registeredCameraId);
    }
    persistCameras();
    // The list and the store are already up to date here, so a slot that looks up the id finds
    // nothing.
    emit camerasChanged();
    emit cameraUnregistered(registeredCameraId);
    setStatusMessage(msg::tr(msg::kUnregistered));
    return true;
}

bool CameraRegistry::unregisterPhysicalUnit(const QString &physicalUnitId)
{
    const QString unit = physicalUnitId.trimmed();
    // Records without a unit id would all match an empty one and be removed together.
    if (unit.isEmpty())
        return false;
    QStringList removed;
    // Runs backwards so that removeAt shifts only entries already visited. The ids are therefore
    // collected, and later announced, from last to first.
    for (int i = int(m_cameras.size()) - 1; i >= 0; --i) {
        const QVariantMap record = m_cameras.at(i).toMap();
        if (text(record, kPhysicalUnitId).trimmed() != unit)
            continue;
        removed << text(record, kRegisteredCameraId);
        m_cameras.removeAt(i);
    }
    if (removed.isEmpty())
        return false;
    if (m_store) {
        for (const QString &id : removed) {
            m_store->removeWiredImageSettingsForCamera(id);
            m_store->clearPendingWifiRejoinForCamera(id);
        }
    }
    persistCameras();
    emit camerasChanged();
    // The signals wait until every record of the unit is gone, so no slot sees a unit half
    // removed.
    for (const QString &id : removed)
        emit cameraUnregistered(id);
    setStatusMessage(msg::tr(msg::kUnregistered));
    return true;
}

bool CameraRegistry::setPhysicalUnitId(const QString &registeredCameraId, const QString &physicalUnitId)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    const QString unit = physicalUnitId.trimmed();
    QVariantMap record = m_cameras.at(index).toMap();
    // An unchanged value still counts as success, but the update time, the store and the signals
    // are left alone.
    if (text(record, kPhysicalUnitId) == unit)
        return true;
    record.insert(kPhysicalUnitId, unit);
    storeChangedRecord(index, record);
    emit camerasChanged();
    emit cameraUpdated(registeredCameraId);
    return true;
}

// Returns the existing unit id or creates and stores a new one, so repeated calls for a registered
// camera give the same value. For an id not in the list a new value is returned but not stored.
QString CameraRegistry::ensurePhysicalUnitId(const QString &registeredCameraId)
{
    const QString current = text(cameraById(registeredCameraId), kPhysicalUnitId).trimmed();
    if (!current.isEmpty())
        return current;
    const QString unit = newPhysicalUnitId();
    setPhysicalUnitId(registeredCameraId, unit);
    return unit;
}

} // namespace pavo::app
