// Registering a USB camera the camera manager has discovered.
#include "CameraRegistry.h"

#include "CameraModels.h"
#include "CameraNameRules.h"
#include "DefaultCameraNames.h"
#include "DeviceIdentity.h"
#include "DeviceNameClassification.h"
#include "RegisteredCameraRecord.h"
#include "RegistryMessages.h"
#include "WiredDeviceKeys.h"

namespace pavo::app {

using namespace record;

// Creates a wired record and returns its id, or an empty string with the reason in the status
// message. All checks come before the record is built, so a refusal leaves the registry unchanged.
QString CameraRegistry::registerWired(const QString &stableKey, const QString &displayName, const QString &deviceId,
                                      const QString &cameraModel, const QString &serialNumber,
                                      const QString &physicalUnitId, int wiredDiscoveryOrdinal,
                                      const QString &wiredCableSerial, const QString &userDisplayName)
{
    const QString key = stableKey.trimmed();
    if (key.isEmpty()) {
        setStatusMessage(msg::tr(msg::kMissingDeviceIdentity));
        return {};
    }
    const QString model = models::normalize(cameraModel);
    if (model.isEmpty()) {
        setStatusMessage(msg::tr(msg::kSelectModel));
        return {};
    }
    const QString serial = serialNumber.trimmed();
    // checkSerialForRegistration has already set the status message when it fails.
    if (!checkSerialForRegistration(serial))
        return {};
    if (indexOfCameraByStableKey(key) >= 0) {
        setStatusMessage(msg::tr(msg::kCameraAlreadyRegistered));
        return {};
    }
    // The USB ids are read by stable key beneath m_sysfsRoot and serve only the identification
    // test below.
    const SysfsUsbIdentity identity = readSysfsUsbIdentity(key, m_sysfsRoot);
    // A node the camera manager has not identified yet carries a provisional
    // name; its USB ids tell whether the device tree knows it by now.
    const bool unidentified = isCapsFallbackStableKey(key)
        || (!normalizeVideoDevicePath(key).isEmpty() && wired::isProvisionalDeviceName(displayName)
            && (!hasUsbId(identity.usbVid) || !hasUsbId(identity.usbPid)));
    if (unidentified) {
        setStatusMessage(msg::tr(msg::kWaitForIdentification));
        return {};
    }

    const QString typedName = userDisplayName.trimmed();
    QString name;
    int defaultNumber = 0;
    bool nameUserEdited = true;
    // A typed name must pass the length, folder and uniqueness checks in that order; the first
    // failure decides the message.
    if (!typedName.isEmpty()) {
        if (typedName.size() > kMaxDisplayNameLength) {
            setStatusMessage(msg::tr(msg::kNameMaxLength).arg(kMaxDisplayNameLength));
            return {};
        }
        if (!isFolderSafeName(typedName)) {
            setStatusMessage(msg::tr(msg::kNameFolderUnsafe));
            return {};
        }
        if (isDisplayNameTaken(typedName)) {
            setStatusMessage(msg::tr(msg::kNameTaken));
            return {};
        }
        name = typedName;
        int typedNumber = 0;
        // A typed name that reads as a default wired name with a free number is stored as a
        // default one: typing the default name for 3 reserves number 3 and leaves the name
        // unmarked as edited, so decorateCameraForUi translates it. If 3 is taken, the name stays
        // user-edited and no number is recorded.
        if (defaultnames::parseWiredNumber(typedName, &typedNumber) && typedNumber > 0
            && !isWiredDefaultNumberTaken(typedNumber)) {
            defaultNumber = typedNumber;
            nameUserEdited = false;
        }
    } else {
        // A negative ordinal is raised to 0 before a number is requested.
        defaultNumber = resolveWiredDefaultNumber(std::max(wiredDiscoveryOrdinal, 0));
        name = defaultnames::wiredName(defaultNumber);
        nameUserEdited = false;
    }

    // The record starts online exactly when a device id was passed.
    QVariantMap created = makeRecord({kWired, looksLikePavoCameraName(displayName), name, nameUserEdited, serial, key,
                                      model, physicalUnitId.trimmed(), QString(), nowUtcText(), !deviceId.isEmpty(),
                                      deviceId});
    const QString id = text(created, kRegisteredCameraId);
    // Zero means no default number, and the field is then left out.
    if (defaultNumber > 0)
        created.insert(kWiredDefaultNumber, defaultNumber);
    const QString cableSerial = normalizeCableSerial(wiredCableSerial);
    if (!cableSerial.isEmpty())
        created.insert(kWiredCableSerial, cableSerial);
    // The record is in the list and persisted before the signals go out, so a handler can already
    // look up the new id.
    m_cameras.append(created);
    persistCameras();
    emit camerasChanged();
    emit cameraRegistered(id);
    setStatusMessage(msg::tr(msg::kWiredRegistered).arg(model));
    return id;
}

} // namespace pavo::app
