// Wired devices and their registrations: the registry's match of the device
// list, the reconnect candidates, the requests of the pairing dialog and the
// pairing itself.
//
// A wired registration is online only while it stays bound to its device.
// A device that comes back, or is found at start-up, is never bound again
// on its own, not even when it carries the registration's key: it becomes a
// reconnect candidate, and only a confirmed pairing binds it.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "CameraManagerLog.h"
#include "CameraRegistry.h"
#include "DeviceDiscovery.h"
#include "DeviceIdentity.h"
#include "PreviewPlayerPool.h"
#include "RecordKeys.h"
#include "SlotLayoutController.h"
#include "WiredReconnectPairing.h"

#include <QHash>

namespace pavo::app {

using namespace keys;

// Links wired registrations to discovered devices and turns changes in that link into slot syncs.
// The dialog calls are forwarded to m_wiredPairing, which this setup must create first, as the
// forwarders use the pointer unchecked. Results come back through the two callbacks given here:
// one prepares the paired registration, the other refreshes candidates, registry state and
// previews. Apart from the dialog, matchWiredRegistry() compares registrations before and after a
// match and asks for a sync when one in a slot has gained or changed its device.
void CameraManager::setUpWiredReconnectPairing()
{
    WiredReconnectPairing::Links links;
    // Asks discovery on each call, so the pairing works on the current device rows and not on a
    // copy from setup.
    links.devices = [this]() { return m_discovery->deviceRows(); };
    links.paired = [this](const QString &regId, const QString &previousPreviewId, const QString &deviceId) {
        onWiredReconnectPaired(regId, previousPreviewId, deviceId);
    };
    links.syncAfterClaim = [this]() { syncAfterWiredReconnectClaim(); };
    m_wiredPairing = new WiredReconnectPairing(std::move(links), this);
    connect(m_wiredPairing, &WiredReconnectPairing::candidatesChanged, this,
            &CameraManager::wiredReconnectCandidatesChanged);
    connect(m_wiredPairing, &WiredReconnectPairing::dialogRequested, this,
            &CameraManager::wiredReconnectDialogRequested);
}

QVariantList CameraManager::wiredReconnectCandidates() const
{
    return m_wiredPairing->candidates();
}

// Derived from the candidate list on every call, so there is no separate flag to keep in step with
// it.
bool CameraManager::wiredReconnectCandidatesAvailable() const
{
    return !m_wiredPairing->candidates().isEmpty();
}

void CameraManager::rebuildWiredReconnectCandidates()
{
    m_wiredPairing->rebuild();
}

void CameraManager::maybeAutoPromptWiredReconnect()
{
    m_wiredPairing->maybeAutoPrompt();
}

bool CameraManager::isWiredReconnectEligible(const QString &registeredCameraId) const
{
    return m_wiredPairing->isEligible(registeredCameraId);
}

void CameraManager::openWiredReconnectDialog()
{
    m_wiredPairing->openDialog();
}

void CameraManager::acknowledgeWiredReconnectDialog()
{
    m_wiredPairing->acknowledgeDialog();
}

void CameraManager::cancelWiredReconnectOccurrence(const QString &occurrenceKey)
{
    m_wiredPairing->cancelOccurrence(occurrenceKey);
}

void CameraManager::suspendWiredReconnectAutoPrompt()
{
    m_wiredPairing->suspendAutoPrompt();
}

void CameraManager::resumeWiredReconnectAutoPrompt()
{
    m_wiredPairing->resumeAutoPrompt();
}

// Returns the pairing's own verdict. The manager's side of a claim is done in the callbacks
// installed at setup, not here.
bool CameraManager::confirmWiredReconnectCandidate(const QString &registeredCameraId, const QString &serialNumber,
                                                   const QString &stableKey, const QString &deviceId,
                                                   const QString &wiredCableSerial, bool syncAfter)
{
    return m_wiredPairing->confirm(registeredCameraId, serialNumber, stableKey, deviceId, wiredCableSerial,
                                   syncAfter);
}

// Prepares the registration for the next slot sync: without suppression its device can be assigned
// at once, and with the grace armed it gets a connecting tile if the device has no handle yet.
// When the previous preview id equals deviceId, that tile is kept, since it already stands for the
// paired device. An empty id, or one with neither player nor active record, needs no removal.
void CameraManager::onWiredReconnectPaired(const QString &registeredCameraId, const QString &previousPreviewId,
                                           const QString &deviceId)
{
    clearWiredAutoActivateSuppression(registeredCameraId);
    armFirstConnectGrace(registeredCameraId);
    // The tile of the registration's old or placeholder preview id goes.
    if (!previousPreviewId.isEmpty() && previousPreviewId != deviceId
        && (m_players->contains(previousPreviewId) || indexOfActiveCamera(previousPreviewId) >= 0))
        deactivateCamera(previousPreviewId);
}

void CameraManager::syncAfterWiredReconnectClaim()
{
    qCInfo(lcCameraManager).noquote() << "wired-reconnect-claim-sync-begin";
    // Comes first because both the registry match and the slot sync skip registrations that are
    // still reconnect candidates. With a stale list the camera just paired could be passed over.
    rebuildWiredReconnectCandidates();
    matchWiredRegistry();
    bindActiveWiredToRegistry();
    onRegistryCamerasChanged();
    // Runs directly, once the registry and active records are up to date. The match above may also
    // have posted a sync, which then follows from the event loop.
    if (m_layout)
        syncSlotPreviews();
    qCInfo(lcCameraManager).noquote() << "wired-reconnect-claim-sync-end";
}

// Works by comparison: it notes each registration's online state and device id, lets the registry
// match the current devices, then reads the registrations again and acts on the differences.
void CameraManager::matchWiredRegistry()
{
    if (!m_registry)
        return;
    struct Seen
    {
        // These defaults also serve a registration missing from the snapshot, which therefore
        // counts as previously offline and without a device.
        bool online = false;
        QString deviceId;
    };
    // Has to be taken before matchDiscovered(), after which the earlier state can no longer be
    // read from the registry.
    QHash<QString, Seen> before;
    for (const QVariant &entry : m_registry->cameras()) {
        const QVariantMap registration = entry.toMap();
        const QString regId = registration.value(kRegisteredCameraId).toString();
        if (!regId.isEmpty())
            before.insert(regId, {registration.value(QStringLiteral("online")).toBool(),
                                  registration.value(QStringLiteral("deviceId")).toString().trimmed()});
    }
    // Keeps a registration online only on the device it is bound to; a
    // device that merely carries its key is left to the pairing.
    m_registry->matchDiscovered(m_discovery->deviceRows(), false);

    const QSet<QString> inSlots = registeredIdsInLayoutSlots();
    bool reconnected = false;
    for (const QVariant &entry : m_registry->cameras()) {
        const QVariantMap registration = entry.toMap();
        if (registration.value(kType).toString() != QLatin1String("wired"))
            continue;
        const QString regId = registration.value(kRegisteredCameraId).toString();
        const bool online = registration.value(QStringLiteral("online")).toBool();
        const QString stableKey = registration.value(QStringLiteral("stableKey")).toString();
        const QString deviceId = registration.value(QStringLiteral("deviceId")).toString().trimmed();
        const Seen previous = before.value(regId);
        if (online != previous.online) {
            qCInfo(lcCameraManager).noquote()
                << QStringLiteral("wired-registry-match registeredCameraId=%1 online=%2 prevOnline=%3 stableKey=%4 "
                                  "keyKind=%5 deviceId=%6")
                       .arg(regId, boolLogText(online), boolLogText(previous.online), stableKey,
                            stableKeyKind(stableKey), deviceId.isEmpty() ? QStringLiteral("-") : deviceId);
        }
        // Going offline is only logged here and leads to no sync. The discovered keys are listed
        // without duplicates and sorted, so the same set of devices gives the same text whatever
        // its order.
        if (previous.online && !online) {
            QStringList discovered;
            for (const DiscoveredDevice &device : m_discovery->devices()) {
                const QString key = device.stableKey.trimmed();
                if (!key.isEmpty() && !discovered.contains(key))
                    discovered << key;
            }
            discovered.sort(Qt::CaseSensitive);
            qCWarning(lcCameraManager).noquote()
                << QStringLiteral("wired-registry-miss registeredCameraId=%1 registeredStableKey=%2 "
                                  "registeredKeyKind=%3 discoveredStableKeys=%4")
                       .arg(regId, stableKey, stableKeyKind(stableKey),
                            discovered.isEmpty() ? QStringLiteral("-") : discovered.join(QLatin1Char('|')));
            continue;
        }
        if (!online)
            continue;
        // Three changes count. Offline to online is cameOnline, an empty id becoming D1 is
        // deviceAppeared, and D1 becoming D2 is deviceRebound. Online on D1 both before and after
        // matches none of them and is skipped. Ids are trimmed on both sides, so stray spaces do
        // not look like a new device.
        const bool cameOnline = !previous.online;
        const bool deviceAppeared = previous.deviceId.isEmpty() && !deviceId.isEmpty();
        const bool deviceRebound = !previous.deviceId.isEmpty() && !deviceId.isEmpty() && deviceId != previous.deviceId;
        if (!cameOnline && !deviceAppeared && !deviceRebound)
            continue;
        // Only a registration that sits in a slot and is no reconnect candidate may start a
        // preview; for others the suppression stays as it is.
        if (regId.isEmpty() || isWiredReconnectEligible(regId) || !m_layout || !inSlots.contains(regId))
            continue;
        // Read before the clearing below, so the log can tell whether a suppression was really
        // lifted.
        const bool clearedSuppress = wiredAutoActivateSuppressed(regId);
        clearWiredAutoActivateSuppression(regId);
        qCInfo(lcCameraManager).noquote()
            << QStringLiteral("wired-reconnect reason=registry-online registeredCameraId=%1 cameOnline=%2 "
                              "deviceAppeared=%3 deviceRebound=%4 clearedSuppress=%5")
                   .arg(regId, boolLogText(cameOnline), boolLogText(deviceAppeared), boolLogText(deviceRebound),
                        boolLogText(clearedSuppress));
        reconnected = true;
    }
    if (!reconnected || !m_layout)
        return;
    // One sync serves all registrations reconnected in the loop. It goes through postSlotSync()
    // and so does not run inside this function, whose caller may still have binding work to do.
    bumpFirstConnectDeferEpoch();
    postSlotSync();
}

void CameraManager::rebindWiredBeforeDevicesEmit()
{
    if (!m_registry || m_discovery->isEmpty())
        return;
    // An online registration whose device now spells the same node another
    // way moves to the new spelling, so the exact lookup finds it.
    for (const DiscoveredDevice &device : m_discovery->devices()) {
        // A device already tied to a registration needs no new spelling.
        if (device.registered)
            continue;
        // An empty match leaves regId empty, and the device is then skipped.
        const QVariantMap match = uniqueLiveWiredRegistration(m_registry->cameras(), toVariantMap(device));
        const QString regId = match.value(kRegisteredCameraId).toString();
        const QString deviceKey = device.stableKey.trimmed();
        const QString deviceId = device.id;
        if (regId.isEmpty() || deviceKey.isEmpty() || deviceId.isEmpty())
            continue;
        // Looked up again by id because an earlier turn of this loop may have rebound a
        // registration.
        const QVariantMap registration = m_registry->cameraById(regId);
        const QString registeredKey = registration.value(QStringLiteral("stableKey")).toString().trimmed();
        // Equal keys need no move. With registered key K1 and device key K2, the registration is
        // rebound to K2 together with the device's current id.
        if (registration.isEmpty() || registeredKey == deviceKey)
            continue;
        if (m_registry->rebindStableKey(regId, deviceKey, deviceId))
            qCInfo(lcCameraManager).noquote()
                << QStringLiteral("wired-discovery-preremit-rebind registeredCameraId=%1 from=%2 to=%3 deviceId=%4")
                       .arg(regId, registeredKey, deviceKey, deviceId);
    }
}

void CameraManager::bindActiveWiredToRegistry()
{
    // Discovery is bound first, because the lookup below reads the registration id from its device
    // entries. A camera id without a device yields an empty string, and the signal is sent only if
    // a record changed.
    m_discovery->bindToRegistry();
    const bool changed = m_active->bindUnregisteredWired(
        [this](const QString &cameraId) {
            const DiscoveredDevice *device = m_discovery->device(cameraId);
            return device ? device->registeredCameraId : QString();
        });
    if (changed)
        emit activeCamerasChanged();
}

} // namespace pavo::app
