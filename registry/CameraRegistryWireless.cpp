// Wireless registration: the asynchronous identity check, the record it
// creates and the re-keying that follows a change of the camera's network
// name.
#include "CameraRegistry.h"

#include "CameraModels.h"
#include "CameraNameRules.h"
#include "DefaultCameraNames.h"
#include "RegisteredCameraRecord.h"
#include "RegistryLogging.h"
#include "RegistryMessages.h"
#include "WirelessIdentityCheck.h"
#include "WirelessNetworkNames.h"

namespace pavo::app {

using namespace record;

namespace {

// Blank input selects the default address. The result can still be empty when normalizing refuses
// the text, and both callers treat that as an invalid URL.
QString rtspUrlOrDefault(const QString &rtspUrl)
{
    const QString trimmed = rtspUrl.trimmed();
    return wireless::normalizeRtspUrl(trimmed.isEmpty() ? wireless::defaultRtspUrl() : trimmed);
}

} // namespace

// Shared by wired and wireless registration. It sets the status message itself, so callers need
// only return. The form is checked before uniqueness, so a malformed serial is reported as such.
bool CameraRegistry::checkSerialForRegistration(const QString &serialNumber)
{
    const SerialNumberProblem problem = serialNumberFormProblem(serialNumber);
    if (problem != SerialNumberProblem::None) {
        setStatusMessage(serialNumberProblemMessage(problem));
        return false;
    }
    if (isSerialNumberTaken(serialNumber)) {
        setStatusMessage(msg::tr(msg::kSerialTaken));
        return false;
    }
    return true;
}

// Validates the input and starts the identity check. True means only that the check is under way;
// the outcome arrives later through wirelessRegisterFinished. On false that signal is not emitted
// from here.
bool CameraRegistry::beginRegisterWireless(const QString &serialNumber, const QString &rtspUrl,
                                           const QString &physicalUnitId, const QString &cameraModel,
                                           const QString &wifiSsid, const QString &displayName)
{
    if (wirelessCount() > 0) {
        setStatusMessage(msg::tr(msg::kOneWirelessOnly));
        return false;
    }
    // A request already running is left alone, and the status message is not changed.
    if (m_wirelessRegisterPending)
        return false;
    const QString serial = serialNumber.trimmed();
    if (!checkSerialForRegistration(serial))
        return false;
    const QString model = models::normalize(cameraModel);
    // Only this model is refused. An empty result passes, unlike in registerWired, where a model
    // is required.
    if (model == QLatin1String("KRT310")) {
        setStatusMessage(msg::tr(msg::kKrt310WiredOnly));
        return false;
    }
    if (!m_identityCheck->hasNetworkAccess()) {
        setStatusMessage(msg::tr(msg::kCameraNameFetchFailed));
        return false;
    }
    const QString url = rtspUrlOrDefault(rtspUrl);
    if (url.isEmpty()) {
        setStatusMessage(msg::tr(msg::kInvalidRtspUrl));
        return false;
    }
    // An empty canonical form means the name is not accepted as a camera network, and no check is
    // started.
    const QString ssid = wireless::canonicalSsid(wifiSsid);
    if (ssid.isEmpty()) {
        qCWarning(lcCameraRegistry).noquote()
            << "wireless-register-rejected reason=ssid" << "ssid=" << registryLogValue(wifiSsid);
        setStatusMessage(msg::tr(msg::kTarkWifiOnly));
        return false;
    }

    // Stops whatever the checker may still be doing before the stored request is replaced.
    cancelWirelessRegisterRequest();
    // Filled before the check starts, because onWirelessIdentityConfirmed registers from these
    // values and not from arguments.
    m_pending = {serial, url, physicalUnitId, model, ssid, displayName.trimmed()};
    // Raised before start(), so that an answer delivered during that call is not followed by a
    // flag stuck at true.
    setWirelessRegisterPending(true);
    m_identityCheck->start(wireless::registerUrl(url));
    return true;
}

// Drops the request without emitting wirelessRegisterFinished; listeners see only the change of
// the pending flag, if it was set.
void CameraRegistry::cancelWirelessRegisterRequest()
{
    m_identityCheck->cancel();
    setWirelessRegisterPending(false);
}

void CameraRegistry::setWirelessRegisterPending(bool pending)
{
    // Callers may set the same value repeatedly; the signal marks real changes only.
    if (m_wirelessRegisterPending == pending)
        return;
    m_wirelessRegisterPending = pending;
    emit wirelessRegisterPendingChanged();
}

// Turns the remembered request into a record. The pending flag falls first, so handlers of the
// later signals already see the request as over. A confirmed identity can still end in failure,
// because registerWireless repeats its own checks.
void CameraRegistry::onWirelessIdentityConfirmed()
{
    setWirelessRegisterPending(false);
    const QString id = registerWireless(m_pending.serialNumber, m_pending.displayName, m_pending.rtspUrl,
                                        m_pending.physicalUnitId, m_pending.cameraModel, m_pending.wifiSsid);
    m_pending.wifiSsid.clear();
    m_pending.displayName.clear();
    // An empty id means registration was refused, and the status message set by registerWireless
    // then carries the reason.
    emit wirelessRegisterFinished(!id.isEmpty(), m_statusMessage);
}

void CameraRegistry::failWirelessRegister(const QString &message)
{
    setWirelessRegisterPending(false);
    // Set before the signal, which passes on m_statusMessage.
    setStatusMessage(message);
    emit wirelessRegisterFinished(false, m_statusMessage);
}

// Repeats the checks of beginRegisterWireless because the registry may have changed while the
// identity check ran. Returns the registration id, or an empty string with the reason in the
// status message.
QString CameraRegistry::registerWireless(const QString &serialNumber, const QString &displayName,
                                         const QString &rtspUrl, const QString &physicalUnitId,
                                         const QString &cameraModel, const QString &wifiSsid)
{
    if (wirelessCount() > 0) {
        setStatusMessage(msg::tr(msg::kOneWirelessOnly));
        return {};
    }
    const QString serial = serialNumber.trimmed();
    if (!checkSerialForRegistration(serial))
        return {};
    const QString model = models::normalize(cameraModel);
    if (model == QLatin1String("KRT310")) {
        setStatusMessage(msg::tr(msg::kKrt310WiredOnly));
        return {};
    }
    const QString url = rtspUrlOrDefault(rtspUrl);
    if (url.isEmpty()) {
        setStatusMessage(msg::tr(msg::kInvalidRtspUrl));
        return {};
    }
    // The key normally combines network name and serial. When no such key can be formed, an id
    // derived from the URL takes its place.
    QString stableKey = wireless::stableKey(wifiSsid, serial);
    if (stableKey.isEmpty())
        stableKey = wireless::deviceId(url);
    const int existing = indexOfCameraByStableKey(stableKey);
    if (existing >= 0) {
        setStatusMessage(msg::tr(msg::kCameraAlreadyRegistered));
        return text(m_cameras.at(existing).toMap(), kRegisteredCameraId);
    }

    QString name = displayName.trimmed();
    bool nameUserEdited = false;
    if (!name.isEmpty()) {
        if (name.size() > kMaxDisplayNameLength) {
            setStatusMessage(msg::tr(msg::kNameMaxLength).arg(kMaxDisplayNameLength));
            return {};
        }
        if (!isFolderSafeName(name)) {
            setStatusMessage(msg::tr(msg::kNameFolderUnsafe));
            return {};
        }
        // The default name and network names do not count as edited, even when passed in.
        // updateWirelessSsidIdentity may therefore replace them later.
        nameUserEdited = name != defaultnames::trWirelessName() && !wireless::isSsidDisplayName(name);
    } else {
        name = defaultnames::wirelessNameForSsid(wifiSsid);
        // The network name comes from the camera; it becomes a folder name.
        if (!isAdoptableExternalName(name))
            name = defaultnames::trWirelessName();
    }
    if (name.isEmpty()) {
        setStatusMessage(msg::tr(msg::kNameEmpty));
        return {};
    }
    // Passed-in names met the length limit above, so this concerns names chosen here. Those
    // beginning with TARK_ are exempt, since a network name may be longer than the limit.
    if (!name.startsWith(QLatin1String("TARK_")) && name.size() > kMaxDisplayNameLength) {
        setStatusMessage(msg::tr(msg::kNameMaxLength).arg(kMaxDisplayNameLength));
        return {};
    }
    if (isDisplayNameTaken(name)) {
        setStatusMessage(msg::tr(msg::kNameTaken));
        return {};
    }

    // Starts offline and without a device id, whereas a wired record can start online.
    const QVariantMap created = makeRecord({kWireless, true, name, nameUserEdited, serial, stableKey, model,
                                            physicalUnitId.trimmed(), url, nowUtcText(), false, QString()});
    const QString id = text(created, kRegisteredCameraId);
    m_cameras.append(created);
    persistCameras();
    emit camerasChanged();
    emit cameraRegistered(id);
    setStatusMessage(msg::tr(msg::kWirelessRegistered));
    return id;
}

// Moves a wireless registration to a new network name by rebuilding its key and, unless the user
// chose the name, its display name. True also covers the case where nothing had to change.
bool CameraRegistry::updateWirelessSsidIdentity(const QString &registeredCameraId, const QString &ssid)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    QVariantMap record = m_cameras.at(index).toMap();
    if (!isType(record, kWireless))
        return false;
    const QString newKey = wireless::stableKey(ssid, text(record, kSerialNumber).trimmed());
    const QString canonical = wireless::canonicalSsid(ssid);
    if (newKey.isEmpty() || canonical.isEmpty())
        return false;
    const int holder = indexOfCameraByStableKey(newKey);
    // Finding the key on this very record is no conflict; only another holder blocks the change.
    if (holder >= 0 && holder != index) {
        setStatusMessage(msg::tr(msg::kDeviceUsedByOther));
        return false;
    }
    bool changed = false;
    if (text(record, kStableKey) != newKey) {
        record.insert(kStableKey, newKey);
        changed = true;
    }
    // A user-edited name survives the change of network, and then only the key is updated.
    if (!record.value(kNameUserEdited).toBool() && text(record, kDisplayName) != canonical) {
        // The name the camera reports becomes a folder name; a refused one
        // leaves the registration as it was.
        if (!isAdoptableExternalName(canonical))
            return false;
        // Returning here also discards the new key, because it has been set only in the local
        // copy. Key and name change together or not at all.
        if (isDisplayNameTaken(canonical, registeredCameraId)) {
            setStatusMessage(msg::tr(msg::kNameTaken));
            return false;
        }
        record.insert(kDisplayName, canonical);
        changed = true;
    }
    // Nothing differed, so neither a store nor a signal is needed.
    if (!changed)
        return true;
    storeChangedRecord(index, record);
    emit camerasChanged();
    emit cameraUpdated(registeredCameraId);
    return true;
}

} // namespace pavo::app
