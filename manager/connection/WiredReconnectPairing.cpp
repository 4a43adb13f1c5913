// Reconnect candidates of wired devices, the requests of the pairing dialog
// and the pairing itself.
#include "WiredReconnectPairing.h"

#include "CameraManagerLog.h"
#include "CameraRegistry.h"
#include "DeviceIdentity.h"
#include "LogValue.h"
#include "RegistryMessages.h"

#include <QRegularExpression>

namespace pavo::app {

namespace {

// Shared by rebuild, which writes the candidate maps, and by the methods that read them back, so
// that both sides use the same spelling.
const QString kOccurrenceKey = QStringLiteral("occurrenceKey");
const QString kEligibleIds = QStringLiteral("eligibleRegisteredIds");
const QString kUnboundPrefix = QStringLiteral("unbound-wired:");

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Trimmed upper case, so that " 1a2b" and "1A2B" become the same text before the registry lookup.
QString usbIdOf(const QString &text)
{
    return text.trimmed().toUpper();
}

} // namespace

// The pattern is not anchored at the end, so everything from the first USB id group on is dropped:
// "Cam X (1A2B:3C4D) rev 2" becomes "Cam X". At least one character must precede the group, so a
// name that is only "(1A2B:3C4D)" does not match and comes back whole.
QString wiredReconnectDeviceLabel(const QString &name)
{
    if (isV4l2PlaceholderName(name))
        return QStringLiteral("UVC Camera");
    static const QRegularExpression withUsbIds(QStringLiteral("^(.+?)\\s*\\([0-9A-Fa-f]{4}:[0-9A-Fa-f]{4}\\)"));
    const QRegularExpressionMatch match = withUsbIds.match(name);
    return match.hasMatch() ? match.captured(1).trimmed() : name;
}

// One missing id is enough: a device with a vendor id but no product id still counts as
// provisional. The path key and the placeholder name must both hold as well, so a device with a
// real name passes even without ids.
bool isProvisionalWiredDevice(const QString &stableKey, const QString &name, const QString &usbVid,
                              const QString &usbPid)
{
    return !normalizeVideoDevicePath(stableKey).isEmpty() && isV4l2PlaceholderName(name)
           && (!hasUsbId(usbVid) || !hasUsbId(usbPid));
}

WiredReconnectPairing::WiredReconnectPairing(Links links, QObject *parent) : QObject(parent), m_links(std::move(links))
{
}

// Only stores the pointer; the candidates stay as they were until the next rebuild. The pointer is
// a QPointer and turns null when the registry is destroyed, which is why the other methods test it
// before use.
void WiredReconnectPairing::setRegistry(CameraRegistry *registry)
{
    m_registry = registry;
}

void WiredReconnectPairing::rebuild()
{
    // Without a registry nothing can be paired, so the list is emptied, and the signal is sent
    // only when there was something to empty. The handled occurrence keys are kept on this path.
    if (!m_registry) {
        if (!m_candidates.isEmpty()) {
            m_candidates.clear();
            emit candidatesChanged();
        }
        return;
    }
    const QVariantList devices = m_links.devices();
    // Runs before the loop, so that the registration lookups below work on the registry as the
    // migration left it.
    const int migrated = m_registry->bootstrapWiredCableSerialFromDiscovery(devices);
    if (migrated > 0)
        qCInfo(lcCameraManager).noquote() << QStringLiteral("wired-cable-serial-migrate count=%1").arg(migrated);

    QVariantList built;
    QSet<QString> occurrences;
    for (const QVariant &entry : devices) {
        const QVariantMap device = entry.toMap();
        if (device.value(QStringLiteral("registered")).toBool())
            continue;
        const QString key = device.value(QStringLiteral("stableKey")).toString().trimmed();
        const QString id = device.value(QStringLiteral("id")).toString();
        const QString name = device.value(QStringLiteral("name")).toString().trimmed();
        // The id is needed because it becomes the occurrence key, and the stable key because it is
        // what a claim binds to.
        if (key.isEmpty() || id.isEmpty() || isCapsFallbackStableKey(key) || key.startsWith(kUnboundPrefix))
            continue;

        // The ids come from the device's own fields first, then from the stable key, then from the
        // device path; each later source is tried only while one of the two is still empty.
        QString vid = usbIdOf(device.value(QStringLiteral("usbVid")).toString());
        QString pid = usbIdOf(device.value(QStringLiteral("usbPid")).toString());
        if (vid.isEmpty() || pid.isEmpty())
            parseUsbVidPid(key, &vid, &pid);
        if (vid.isEmpty() || pid.isEmpty())
            parseUsbVidPid(device.value(QStringLiteral("devicePath")).toString(), &vid, &pid);
        // A text that is not a usable id is emptied, so that the isEmpty tests below treat it as
        // unknown instead of searching for it.
        if (!hasUsbId(vid))
            vid.clear();
        if (!hasUsbId(pid))
            pid.clear();

        // A device skipped here or below does not enter occurrences, so a handled mark it had is
        // dropped after the loop and it can prompt once it becomes a candidate again.
        if (isProvisionalWiredDevice(key, name, vid, pid)) {
            qCInfo(lcCameraManager).noquote()
                << QStringLiteral("wired-reconnect-candidate-skip reason=provisional-v4l-identity deviceId=%1 "
                                  "stableKey=%2 displayName=%3")
                       .arg(id, key, orDash(sanitizeLogValue(name)));
            continue;
        }

        const QString cable = device.value(QStringLiteral("wiredCableSerial")).toString().trimmed();
        // Both ids narrow the choice to offline registrations of the same USB product. With only
        // one of them known the filter cannot be used, and every offline wired registration is
        // offered.
        const QStringList eligible = !vid.isEmpty() && !pid.isEmpty()
                                         ? m_registry->offlineWiredRegistrationsForUsbVidPid(vid, pid)
                                         : m_registry->offlineWiredRegistrations();
        if (eligible.isEmpty()) {
            qCInfo(lcCameraManager).noquote()
                << QStringLiteral("wired-reconnect-candidate-skip reason=no-offline-vid-pid-match deviceId=%1 "
                                  "stableKey=%2 usbVid=%3 usbPid=%4 wiredCableSerial=%5")
                       .arg(id, key, orDash(vid), orDash(pid), orDash(cable));
            continue;
        }
        // The loop runs over a list of its own, so changes that unbinding makes in the registry do
        // not disturb it.
        for (const QString &regId : eligible)
            m_registry->unbindOfflineWired(regId);

        QVariantMap candidate{
            {kOccurrenceKey, id},
            {QStringLiteral("deviceId"), id},
            {QStringLiteral("stableKey"), key},
            {QStringLiteral("wiredCableSerial"), cable},
            {kEligibleIds, eligible},
            {QStringLiteral("deviceLabel"), wiredReconnectDeviceLabel(name)},
            {QStringLiteral("discoveryOrdinal"), device.value(QStringLiteral("discoveryOrdinal")).toInt()},
        };
        // A registration is preselected only when it is the single eligible one and the device has
        // a cable serial. With two eligible ones, or one but no cable serial, the three fields
        // below are still written, but empty, and the choice is left to the user.
        QString only;
        QString displayName;
        QString model;
        if (eligible.size() == 1 && !cable.isEmpty()) {
            only = eligible.first();
            displayName = m_registry->displayNameForUiOf(only);
            model = m_registry->cameraById(only).value(QStringLiteral("cameraModel")).toString();
        }
        candidate.insert(QStringLiteral("registeredCameraId"), only);
        candidate.insert(QStringLiteral("displayName"), displayName);
        candidate.insert(QStringLiteral("cameraModel"), model);

        qCInfo(lcCameraManager).noquote()
            << QStringLiteral("wired-reconnect-candidate deviceId=%1 stableKey=%2 usbVid=%3 usbPid=%4 "
                              "wiredCableSerial=%5 eligibleCount=%6 eligibleIds=%7")
                   .arg(id, key, orDash(vid), orDash(pid), orDash(cable), QString::number(eligible.size()),
                        eligible.join(QLatin1Char(',')));
        built.append(candidate);
        occurrences.insert(id);
    }

    // An occurrence ends when its device is no longer a candidate; the
    // device prompts again when it comes back.
    m_handledOccurrenceKeys.intersect(occurrences);

    // The comparison covers every field and the order of the list, so a changed display name or
    // discovery ordinal is enough to send the signal, while a rebuild with an equal result stays
    // silent.
    if (built != m_candidates) {
        m_candidates = built;
        emit candidatesChanged();
    }
}

// Looks through the eligible ids of every candidate, not just the preselected one, so a
// registration that is one of several choices counts too.
bool WiredReconnectPairing::isEligible(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return false;
    for (const QVariant &entry : m_candidates) {
        if (entry.toMap().value(kEligibleIds).toStringList().contains(id))
            return true;
    }
    return false;
}

// Marks every current candidate, not just the one that caused a prompt, because one dialog shows
// them all.
void WiredReconnectPairing::markOccurrencesHandled()
{
    for (const QVariant &entry : m_candidates) {
        const QString key = entry.toMap().value(kOccurrenceKey).toString().trimmed();
        if (!key.isEmpty())
            m_handledOccurrenceKeys.insert(key);
    }
}

// Sends at most one request per call. While suspended it returns without marking anything, so
// devices that arrive in that time are still new and prompt on the first call after resuming.
void WiredReconnectPairing::maybeAutoPrompt()
{
    if (!m_registry || m_candidates.isEmpty() || m_autoPromptSuspended)
        return;
    if (m_dialogOpen) {
        // The open dialog already shows them.
        markOccurrencesHandled();
        return;
    }
    // One unhandled key decides that a prompt is due. With A handled and B new, fresh is B, both
    // are then marked, and a single request goes out.
    QString fresh;
    for (const QVariant &entry : m_candidates) {
        const QString key = entry.toMap().value(kOccurrenceKey).toString();
        if (!key.isEmpty() && !m_handledOccurrenceKeys.contains(key)) {
            fresh = key;
            break;
        }
    }
    if (fresh.isEmpty())
        return;
    // The marks and the open flag are set before the signal, so that a slot calling back into this
    // object finds the dialog already open and cannot cause a second request.
    markOccurrencesHandled();
    m_dialogOpen = true;
    qCInfo(lcCameraManager).noquote() << QStringLiteral("wired-reconnect-auto-prompt occurrenceKey=%1").arg(fresh);
    emit dialogRequested();
}

// A request by the user ignores both the handled marks and the suspension. It sets no marks
// itself; acknowledgeDialog does that later.
void WiredReconnectPairing::openDialog()
{
    if (!m_registry || m_candidates.isEmpty() || m_dialogOpen)
        return;
    m_dialogOpen = true;
    qCInfo(lcCameraManager).noquote() << "wired-reconnect-manual-prompt";
    emit dialogRequested();
}

// Must be called once the dialog is done with: this is where the open flag is cleared, and while
// it is set neither openDialog nor maybeAutoPrompt requests a dialog.
void WiredReconnectPairing::acknowledgeDialog()
{
    markOccurrencesHandled();
    m_dialogOpen = false;
}

// An empty key stands for all current candidates. A key that belongs to no candidate is stored
// too, but the next rebuild with a registry removes it. The open flag is not touched.
void WiredReconnectPairing::cancelOccurrence(const QString &occurrenceKey)
{
    const QString key = occurrenceKey.trimmed();
    if (key.isEmpty())
        markOccurrencesHandled();
    else
        m_handledOccurrenceKeys.insert(key);
}

// Replaces an empty message, and also the success text an earlier pairing may have left, which
// would otherwise be shown for a refusal. Any other message is kept as the registry's own reason.
// The registry must be set; confirm has checked that.
void WiredReconnectPairing::ensureRefusalText()
{
    const QString shown = m_registry->statusMessage();
    if (shown.isEmpty() || shown == msg::tr(msg::kReconnected))
        m_registry->setStatusMessage(msg::tr(msg::kWaitForIdentification));
}

// Reads the registration's old state, refuses a device that is still being identified, lets the
// registry decide the claim and only then tells the manager. A refusal calls neither of the two
// links that act on a pairing.
bool WiredReconnectPairing::confirm(const QString &registeredCameraId, const QString &serialNumber,
                                    const QString &stableKey, const QString &deviceId,
                                    const QString &wiredCableSerial, bool syncAfter)
{
    if (!m_registry) {
        qCWarning(lcCameraManager).noquote() << "wired-reconnect-claim-result ok=false reason=no-registry";
        return false;
    }
    const QString regId = registeredCameraId.trimmed();
    const QVariantMap registration = m_registry->cameraById(regId);
    const QString oldKey = registration.value(QStringLiteral("stableKey")).toString().trimmed();
    const QString oldDeviceId = registration.value(QStringLiteral("deviceId")).toString().trimmed();
    const bool oldOnline = registration.value(QStringLiteral("online")).toBool();
    const QString serial = serialNumber.trimmed();
    const QString expected = registration.value(QStringLiteral("serialNumber")).toString().trimmed();
    const bool inputPresent = !serial.isEmpty();
    const bool expectedPresent = !expected.isEmpty();
    // Used only for the log, which states whether serials were present and equal without writing
    // them out. "ab12" and "AB12" match; two empty serials do not. The claim below gets the serial
    // as it was passed in.
    const bool serialMatch = inputPresent && expectedPresent && serial.compare(expected, Qt::CaseInsensitive) == 0;
    // Taken before the claim, because the claim may bind the registration to another device and
    // the old preview id is needed afterwards to stop that preview.
    const QString previousPreviewId = m_registry->previewCameraId(regId);
    const QString cable = wiredCableSerial.trimmed().toLower();

    const QString wantedId = deviceId.trimmed();
    const QString wantedKey = stableKey.trimmed();
    // The first device that matches by id or by stable key decides, and the search ends there.
    // When none matches, the claim still goes ahead and the registry gives the verdict.
    for (const QVariant &entry : m_links.devices()) {
        const QVariantMap device = entry.toMap();
        const QString key = device.value(QStringLiteral("stableKey")).toString().trimmed();
        if (device.value(QStringLiteral("id")).toString() != wantedId && key != wantedKey)
            continue;
        if (isProvisionalWiredDevice(key, device.value(QStringLiteral("name")).toString(),
                                     device.value(QStringLiteral("usbVid")).toString(),
                                     device.value(QStringLiteral("usbPid")).toString())) {
            qCWarning(lcCameraManager).noquote()
                << QStringLiteral("wired-reconnect-claim-result ok=false reason=provisional-v4l-identity regId=%1")
                       .arg(regId);
            // The registry was not asked, so its message says nothing about
            // this pairing.
            m_registry->setStatusMessage(msg::tr(msg::kWaitForIdentification));
            return false;
        }
        break;
    }

    qCInfo(lcCameraManager).noquote()
        << QStringLiteral("wired-reconnect-claim-attempt regId=%1 oldStableKey=%2 requestedStableKey=%3 "
                          "oldDeviceId=%4 requestedDeviceId=%5 oldOnline=%6 cableSerial=%7 syncAfter=%8 "
                          "inputPresent=%9")
                   .arg(regId, oldKey, stableKey, oldDeviceId, deviceId, boolLogText(oldOnline), cable,
                        boolLogText(syncAfter), boolLogText(inputPresent))
               + QStringLiteral(" expectedPresent=%1 serialMatch=%2")
                     .arg(boolLogText(expectedPresent), boolLogText(serialMatch));

    // An empty result means refused; otherwise it is the id of the claimed registration.
    const QString result = m_registry->claimWiredBySerialForCandidate(regId, serialNumber, stableKey, deviceId, cable);
    if (result.isEmpty()) {
        ensureRefusalText();
        qCWarning(lcCameraManager).noquote()
            << QStringLiteral("wired-reconnect-claim-result ok=false regId=%1 syncAfter=%2 status=%3")
                   .arg(regId, boolLogText(syncAfter), m_registry->statusMessage());
        return false;
    }
    qCInfo(lcCameraManager).noquote()
        << QStringLiteral("wired-reconnect-claim-result ok=true regId=%1 newDeviceId=%2 syncAfter=%3")
               .arg(result, deviceId, boolLogText(syncAfter));
    // Comes before the sync, so that the sync already sees what the pairing changed. Passing
    // syncAfter as false lets several pairings share one sync at the end.
    m_links.paired(regId, previousPreviewId, wantedId);
    if (syncAfter)
        m_links.syncAfterClaim();
    return true;
}

} // namespace pavo::app
