// Keeping the run-time keys online and deviceId in step with the devices
// the camera manager sees.
#include "CameraRegistry.h"

#include "DeviceIdentity.h"
#include "LocalSettingsStore.h"
#include "RegisteredCameraRecord.h"
#include "RegistryLogging.h"
#include "RegistryMessages.h"
#include "WiredDeviceKeys.h"

namespace pavo::app {

using namespace record;

// For a wired camera this can only confirm or withdraw the online state. One that is offline stays
// offline even when its key shows up among the devices; claiming or rebinding brings it back. The
// changes are announced but not persisted here, as they describe the present run.
void CameraRegistry::matchDiscovered(const QVariantList &devices, bool wirelessReachable)
{
    Q_UNUSED(wirelessReachable)
    bool changed = false;
    for (int i = 0; i < m_cameras.size(); ++i) {
        QVariantMap record = m_cameras.at(i).toMap();
        const QString key = text(record, kStableKey);
        bool online = false;
        QString deviceId;
        if (isType(record, kWireless)) {
            // The device list says nothing about wireless cameras, so their online state is
            // carried over as it stands and only the device id is worked out again.
            // setWirelessOnlineStates is what changes that state.
            online = record.value(kOnline).toBool();
            deviceId = previewCameraIdOf(record);
        } else {
            const bool wasOnline = record.value(kOnline).toBool();
            const QString boundDevice = text(record, kDeviceId).trimmed();
            for (const QVariant &entry : devices) {
                const QVariantMap device = entry.toMap();
                const QString deviceKey = device.value(kStableKey).toString();
                if (deviceKey.isEmpty() || deviceKey != key)
                    continue;
                const QString id = device.value(QStringLiteral("id")).toString();
                // The camera stays online only if it was online, has a proper key of its own and
                // is still bound to this very device. Bound to device A and seen under the same
                // key as device B, it goes offline and its device id is cleared.
                if (!wired::isUnboundStableKey(key) && !isCapsFallbackStableKey(key) && wasOnline
                    && !boundDevice.isEmpty() && boundDevice == id) {
                    online = true;
                    deviceId = id;
                }
                // The first device with the camera's key decides; later entries with the same key
                // are not looked at.
                break;
            }
        }
        // Unchanged records are skipped, so repeated scans with the same result do not emit
        // camerasChanged and make the interface rebuild its list.
        if (record.value(kOnline).toBool() == online && text(record, kDeviceId) == deviceId)
            continue;
        record.insert(kOnline, online);
        record.insert(kDeviceId, deviceId);
        m_cameras[i] = record;
        changed = true;
    }
    if (changed)
        emit camerasChanged();
}

// Cameras missing from the hash keep their state, so absence means not known rather than offline.
// Wired records are skipped even if their id is listed, and an empty hash changes nothing.
void CameraRegistry::setWirelessOnlineStates(const QHash<QString, bool> &onlineByRegisteredCameraId)
{
    if (onlineByRegisteredCameraId.isEmpty())
        return;
    bool changed = false;
    for (int i = 0; i < m_cameras.size(); ++i) {
        QVariantMap record = m_cameras.at(i).toMap();
        const QString id = text(record, kRegisteredCameraId);
        if (!isType(record, kWireless) || id.isEmpty() || !onlineByRegisteredCameraId.contains(id))
            continue;
        const bool online = onlineByRegisteredCameraId.value(id);
        if (record.value(kOnline).toBool() == online)
            continue;
        record.insert(kOnline, online);
        m_cameras[i] = record;
        changed = true;
    }
    if (changed)
        emit camerasChanged();
}

// Moves a registration to another key without asking for a serial number, and does so even while
// the camera is online. An unknown id returns false without a status message; an empty key or one
// held by another camera is refused with one.
bool CameraRegistry::rebindStableKey(const QString &registeredCameraId, const QString &newStableKey,
                                     const QString &deviceId)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    const QString key = newStableKey.trimmed();
    if (key.isEmpty()) {
        setStatusMessage(msg::tr(msg::kNewDeviceIdentityEmpty));
        return false;
    }
    const int holder = indexOfCameraByStableKey(key);
    if (holder >= 0 && holder != index) {
        setStatusMessage(msg::tr(msg::kDeviceUsedByOther));
        return false;
    }
    QVariantMap record = m_cameras.at(index).toMap();
    const QString oldKey = text(record, kStableKey);
    record.insert(kStableKey, key);
    record.insert(kDeviceId, deviceId);
    // An empty device id, which is the default argument, leaves the camera offline under its new
    // key.
    record.insert(kOnline, !deviceId.isEmpty());
    record.insert(kUpdatedAt, nowUtcText());
    m_cameras[index] = record;
    // Image settings belong to the device the camera was bound to.
    if (oldKey != key && m_store)
        m_store->removeWiredImageSettingsForCamera(registeredCameraId);
    // Persisting comes after the image settings of the old device are removed, and the signals
    // come last, so listeners find both already settled.
    persistCameras();
    emit camerasChanged();
    emit cameraUpdated(registeredCameraId);
    setStatusMessage(msg::tr(msg::kReassigned));
    return true;
}

// Takes the owner's whole record, so the log shows which camera holds the contested key, on which
// device, and whether it is online. It changes nothing; the caller still has to refuse the claim.
void CameraRegistry::logWiredClaimConflict(const QString &claimantRegisteredCameraId, const QVariantMap &owner) const
{
    if (!lcCameraRegistry().isWarningEnabled())
        return;
    qCWarning(lcCameraRegistry).noquote()
        << QStringLiteral("wired-reconnect-claim-conflict claimantRegId=%1 ownerRegId=%2 ownerDeviceId=%3 "
                          "ownerOnline=%4 ownerStableKey=%5")
               .arg(registryLogValue(claimantRegisteredCameraId), registryLogValue(text(owner, kRegisteredCameraId)),
                    registryLogValue(text(owner, kDeviceId)),
                    owner.value(kOnline).toBool() ? QStringLiteral("true") : QStringLiteral("false"),
                    registryLogValue(text(owner, kStableKey)));
}

} // namespace pavo::app
