// Re-claiming a reconnected wired camera by the serial number printed on it.
#include "CameraRegistry.h"

#include "CameraNameRules.h"
#include "DeviceIdentity.h"
#include "RegisteredCameraRecord.h"
#include "RegistryLogging.h"
#include "RegistryMessages.h"

namespace pavo::app {

using namespace record;

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A record without a serial number matches nothing, so cameras that have none are not picked up by
// an empty search. Only the record's side is trimmed here; the callers pass a serial they have
// trimmed themselves.
bool sameSerial(const QVariantMap &record, const QString &serial)
{
    const QString own = text(record, kSerialNumber).trimmed();
    return !own.isEmpty() && own.compare(serial, Qt::CaseInsensitive) == 0;
}

// Gives the short reason word for the log, while serialNumberProblemMessage supplies the text the
// operator sees. None yields an empty string, and claimWiredBySerialForCandidate asks only after
// it has found a problem.
QString claimReasonForSerialProblem(SerialNumberProblem problem)
{
    switch (problem) {
    case SerialNumberProblem::Empty:
        return QStringLiteral("empty-serial");
    case SerialNumberProblem::Whitespace:
        return QStringLiteral("serial-whitespace");
    case SerialNumberProblem::NotDigits:
        return QStringLiteral("serial-charset");
    case SerialNumberProblem::TooLong:
        return QStringLiteral("serial-too-long");
    case SerialNumberProblem::None:
        break;
    }
    return {};
}

} // namespace

// Walks the whole list instead of stopping at the first match, because a later holder of the same
// serial must still be able to void the answer. With serial 100 on one offline wired camera the
// result is that record; if a wireless camera also carries 100, the result is an empty map
// wherever the two stand in the list.
QVariantMap CameraRegistry::wiredClaimTargetForSerial(const QString &serialNumber,
                                                      const QString &wiredCableSerial) const
{
    // The cable serial has no influence on the answer; only the camera's own serial number
    // decides.
    Q_UNUSED(wiredCableSerial)
    const QString serial = serialNumber.trimmed();
    if (serial.isEmpty())
        return {};
    QVariantMap target;
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (!sameSerial(record, serial))
            continue;
        // The serial must name exactly one offline wired camera; any other
        // holder makes the answer unsafe.
        if (!isType(record, kWired) || record.value(kOnline).toBool() || !target.isEmpty())
            return {};
        target = record;
    }
    return target;
}

// Uses wiredClaimTargetForSerial for the search and adds a status message when it finds no target,
// which is why this method is not const. A blank serial returns an empty map and leaves the status
// message as it was.
QVariantMap CameraRegistry::wiredReconnectClaimTargetForSerial(const QString &serialNumber,
                                                               const QString &wiredCableSerial)
{
    const QVariantMap target = wiredClaimTargetForSerial(serialNumber, wiredCableSerial);
    if (!target.isEmpty())
        return target;
    const QString serial = serialNumber.trimmed();
    if (serial.isEmpty())
        return {};
    // The search has already failed, so this second pass only picks the message: an online wired
    // camera with this serial means it is already connected, and anything else is reported as not
    // registered.
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (isType(record, kWired) && sameSerial(record, serial) && record.value(kOnline).toBool()) {
            setStatusMessage(msg::tr(msg::kAlreadyConnected));
            return {};
        }
    }
    setStatusMessage(msg::tr(msg::kNotRegistered));
    return {};
}

// Finds the camera by serial alone and moves it to a new stable key and device. The tests all run
// before the record is touched, so a refusal leaves the list unchanged, sets a status message and
// returns an empty string. Success returns the registered camera id.
QString CameraRegistry::claimWiredBySerial(const QString &serialNumber, const QString &newStableKey,
                                           const QString &deviceId)
{
    const QString serial = serialNumber.trimmed();
    const SerialNumberProblem problem = serialNumberFormProblem(serial);
    if (problem != SerialNumberProblem::None) {
        setStatusMessage(serialNumberProblemMessage(problem));
        return {};
    }
    int index = -1;
    // The first holder in list order is the one judged below, whether it is wired or wireless,
    // online or offline.
    for (int i = 0; i < m_cameras.size(); ++i) {
        if (sameSerial(m_cameras.at(i).toMap(), serial)) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        setStatusMessage(msg::tr(msg::kNoWiredCamera));
        return {};
    }
    QVariantMap target = m_cameras.at(index).toMap();
    const QString id = text(target, kRegisteredCameraId);
    if (!isType(target, kWired)) {
        setStatusMessage(msg::tr(msg::kSerialTaken));
        return {};
    }
    if (target.value(kOnline).toBool()) {
        // Repeating a claim for the device the camera is already bound to succeeds without
        // storing, signalling or changing the status message. An empty device id never counts as
        // the same device.
        if (!deviceId.isEmpty() && deviceId == text(target, kDeviceId))
            return id;
        setStatusMessage(msg::tr(msg::kSerialTaken));
        return {};
    }
    const QString key = newStableKey.trimmed();
    if (key.isEmpty()) {
        setStatusMessage(msg::tr(msg::kMissingDeviceIdentity));
        return {};
    }
    // A camera bound to a fallback key could not stay online, since matchDiscovered refuses such
    // keys and would mark it offline on its next pass.
    if (isCapsFallbackStableKey(key)) {
        setStatusMessage(msg::tr(msg::kWaitForIdentification));
        return {};
    }
    const int holder = indexOfCameraByStableKey(key);
    // A stable key may belong to one camera only. The camera's own record is allowed as holder, so
    // a unit that comes back under its old key can be claimed again.
    if (holder >= 0 && holder != index) {
        setStatusMessage(msg::tr(msg::kDeviceUsedByOther));
        logWiredClaimConflict(id, m_cameras.at(holder).toMap());
        logWiredClaimResult(false, QStringLiteral("stable-key-conflict"), id);
        return {};
    }
    target.insert(kStableKey, key);
    target.insert(kDeviceId, deviceId);
    // Without a device id the camera takes the new key but stays offline.
    target.insert(kOnline, !deviceId.isEmpty());
    target.remove(kLastWiredLiveKey);
    // The record is stored before the signals go out, so a slot that reads the registry in
    // response already sees the new binding.
    storeChangedRecord(index, target);
    emit camerasChanged();
    emit cameraUpdated(id);
    setStatusMessage(msg::tr(msg::kReconnected));
    return id;
}

// Ends a refused claim in one step: message for the operator, reason for the log, and the empty
// string that claimWiredBySerialForCandidate hands on as its own result.
QString CameraRegistry::failClaim(const QString &message, const QString &reason, const QString &registeredCameraId)
{
    setStatusMessage(message);
    logWiredClaimResult(false, reason, registeredCameraId);
    return {};
}

// Here the caller names the registration and the serial number only confirms it, whereas
// claimWiredBySerial searches by serial. Each outcome is logged with a reason word, and a refusal
// leaves the record as it was.
QString CameraRegistry::claimWiredBySerialForCandidate(const QString &registeredCameraId,
                                                       const QString &serialNumber, const QString &newStableKey,
                                                       const QString &deviceId, const QString &wiredCableSerial)
{
    const QString id = registeredCameraId.trimmed();
    const QString serial = serialNumber.trimmed();
    const QString key = newStableKey.trimmed();
    const QString cableSerial = normalizeCableSerial(wiredCableSerial);
    const int index = id.isEmpty() ? -1 : indexOfCamera(id);
    // An unknown id gives an empty record, so the values read from it below are blank and the
    // attempt can be logged before any test turns it down.
    const QVariantMap found = index < 0 ? QVariantMap() : m_cameras.at(index).toMap();
    const QString oldKey = text(found, kStableKey);
    const QString oldDeviceId = text(found, kDeviceId);
    const bool oldOnline = found.value(kOnline).toBool();
    const QString expected = text(found, kSerialNumber).trimmed();
    // Both sides must be non-empty; otherwise a blank input would match a camera registered
    // without a serial number.
    const bool serialMatch = !serial.isEmpty() && !expected.isEmpty()
        && serial.compare(expected, Qt::CaseInsensitive) == 0;

    // The serial numbers themselves stay out of the log, which tells only whether each was present
    // and whether they matched. The nine values go in through a single arg call, so a percent sign
    // with a digit inside one of them is not taken for a placeholder; the tenth value has its own
    // string.
    qCInfo(lcCameraRegistry).noquote()
        << QStringLiteral("wired-reconnect-claim-attempt regId=%1 oldStableKey=%2 requestedStableKey=%3 "
                          "oldDeviceId=%4 requestedDeviceId=%5 oldOnline=%6 cableSerial=%7 inputPresent=%8 "
                          "expectedPresent=%9")
                   .arg(registryLogValue(id), registryLogValue(oldKey), registryLogValue(key),
                        registryLogValue(oldDeviceId), registryLogValue(deviceId), boolText(oldOnline),
                        registryLogValue(cableSerial), boolText(!serial.isEmpty()), boolText(!expected.isEmpty()))
               + QStringLiteral(" serialMatch=%1").arg(boolText(serialMatch));

    if (id.isEmpty())
        return failClaim(msg::tr(msg::kDeviceNotFound), QStringLiteral("empty-reg-id"), id);
    if (index < 0)
        return failClaim(msg::tr(msg::kNoWiredCamera), QStringLiteral("registration-missing"), id);
    if (!isType(found, kWired))
        return failClaim(msg::tr(msg::kNoWiredCamera), QStringLiteral("not-wired"), id);
    // The online test comes before the serial tests, so a camera already bound to this device is
    // confirmed whatever serial was entered. Online on another device, it is refused and keeps its
    // binding.
    if (oldOnline) {
        if (!deviceId.isEmpty() && oldDeviceId == deviceId) {
            logWiredClaimResult(true, QStringLiteral("already-bound"), id);
            return id;
        }
        return failClaim(msg::tr(msg::kSerialTaken), QStringLiteral("already-online"), id);
    }
    // Testing the form before the match gives the more exact answer: an empty input is reported as
    // empty-serial, not as serial-mismatch.
    const SerialNumberProblem problem = serialNumberFormProblem(serial);
    if (problem != SerialNumberProblem::None)
        return failClaim(serialNumberProblemMessage(problem), claimReasonForSerialProblem(problem), id);
    if (!serialMatch)
        return failClaim(msg::tr(msg::kSerialMismatch), QStringLiteral("serial-mismatch"), id);
    if (key.isEmpty())
        return failClaim(msg::tr(msg::kMissingDeviceIdentity), QStringLiteral("empty-stable-key"), id);
    if (isCapsFallbackStableKey(key))
        return failClaim(msg::tr(msg::kWaitForIdentification), QStringLiteral("caps-based-stable-key"), id);
    const int holder = indexOfCameraByStableKey(key);
    if (holder >= 0 && holder != index) {
        // Two log lines result from a conflict: this one describes the present owner of the key,
        // and failClaim adds the outcome for the claimant.
        logWiredClaimConflict(id, m_cameras.at(holder).toMap());
        return failClaim(msg::tr(msg::kDeviceUsedByOther), QStringLiteral("stable-key-conflict"), id);
    }

    QVariantMap claimed = found;
    claimed.insert(kStableKey, key);
    claimed.insert(kDeviceId, deviceId);
    claimed.insert(kOnline, !deviceId.isEmpty());
    claimed.remove(kLastWiredLiveKey);
    claimed.remove(kLastWiredCableSerial);
    // An empty cable serial means none was supplied, so the one already in the record is kept
    // instead of being blanked.
    if (!cableSerial.isEmpty())
        claimed.insert(kWiredCableSerial, cableSerial);
    storeChangedRecord(index, claimed);
    emit camerasChanged();
    emit cameraUpdated(id);
    setStatusMessage(msg::tr(msg::kReconnected));
    logWiredClaimResult(true, QStringLiteral("ok"), id);
    return id;
}

// Refusals are logged as warnings and successes as information, so refusals still appear when the
// log category is limited to warnings.
void CameraRegistry::logWiredClaimResult(bool ok, const QString &reason, const QString &registeredCameraId) const
{
    const QString line = QStringLiteral("wired-reconnect-claim-result ok=%1 reason=%2 regId=%3")
                             .arg(boolText(ok), reason, registryLogValue(registeredCameraId));
    if (ok)
        qCInfo(lcCameraRegistry).noquote() << line;
    else
        qCWarning(lcCameraRegistry).noquote() << line;
}

} // namespace pavo::app
