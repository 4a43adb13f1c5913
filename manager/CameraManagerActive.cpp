// The active-camera records, their lookups and names, and the frame counters.
#include "CameraManager.h"

#include "ActiveCameras.h"

#include "CameraManagerLog.h"
#include "PreviewPlayerPool.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "WirelessIdentityQuery.h"
#include "DeviceDiscovery.h"
#include "CaptureFormatControl.h"
#include "DeviceIdentity.h"
#include "RecordKeys.h"
#include "SlotLayoutController.h"
#include "VideoImageProvider.h"
#include "WirelessNetworkNames.h"

#include <QCoreApplication>

namespace pavo::app {

using namespace keys;

namespace {

QString textOf(const QVariantMap &record, const QString &key)
{
    return record.value(key).toString();
}

} // namespace

// Gives 1 or 2 for a known slot and 0 for anything else, so callers can use the result directly as
// a condition.
int layoutSlotNumber(const QString &slotId)
{
    if (slotId == QLatin1String("slot-1"))
        return 1;
    if (slotId == QLatin1String("slot-2"))
        return 2;
    // Other spellings are judged by the number after the last dash: "left-1" gives 1 and "slot-3"
    // gives 0. Without a dash lastIndexOf returns -1, so the text is read from position 0 and a
    // plain "2" gives 2.
    bool ok = false;
    const int number = slotId.mid(slotId.lastIndexOf(QLatin1Char('-')) + 1).toInt(&ok);
    return ok && (number == 1 || number == 2) ? number : 0;
}

int CameraManager::indexOfActiveCamera(const QString &cameraId) const
{
    return m_active->indexOf(cameraId);
}

// Null means that no active record has this id, and the lookups below test for it before reading.
// as_const selects the const overload of find, since constness of this method does not reach
// through the pointer.
const ActiveCameraRecord *CameraManager::activeRecord(const QString &cameraId) const
{
    return std::as_const(*m_active).find(cameraId);
}

QVariantList CameraManager::activeCameras() const
{
    return m_active->toMaps();
}

QStringList CameraManager::activeCameraIds() const
{
    return m_active->ids();
}

// An empty result can mean either that the camera is not active or that its record carries no
// registration, and callers here treat both alike.
QString CameraManager::registeredCameraIdOf(const QString &cameraId) const
{
    const ActiveCameraRecord *record = activeRecord(cameraId);
    return record ? record->registeredCameraId : QString();
}

QString CameraManager::cameraTypeOf(const QString &cameraId) const
{
    const ActiveCameraRecord *record = activeRecord(cameraId);
    return record ? record->type : QString();
}

// A name made only of spaces is trimmed to nothing and replaced by the translated generic label,
// so the result is not blank for a missing or nameless record.
QString CameraManager::fallbackCameraName(const QString &cameraId) const
{
    const ActiveCameraRecord *record = activeRecord(cameraId);
    const QString name = record ? record->name.trimmed() : QString();
    return name.isEmpty() ? QCoreApplication::translate("QObject", "카메라") : name;
}

// The registry's display name comes first, then the name kept in the active record, then the
// generic label.
QString CameraManager::cameraDisplayName(const QString &cameraId) const
{
    const QString regId = registeredCameraIdOf(cameraId);
    if (m_registry && !regId.isEmpty()) {
        const QString name = m_registry->displayNameForUiOf(regId).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return fallbackCameraName(cameraId);
}

// Active records are searched before the registry. Because of the registry fallback, a non-empty
// result does not prove that the camera is active; use indexOfActiveCamera for that.
QString CameraManager::activeCameraForRegisteredId(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return QString();
    for (const ActiveCameraRecord &record : m_active->records()) {
        if (record.registeredCameraId.trimmed() == id)
            return record.id;
    }
    return m_registry ? m_registry->previewCameraId(id) : QString();
}

// Resolves a wired registration to its device id, but only while that device can be used: the
// registration must be bound and online, and discovery must list the device at this moment.
// Callers such as abortRetriesForGoneDevices read an empty result as the device being gone.
QString CameraManager::previewIdForRegisteredCamera(const QString &registeredCameraId) const
{
    if (!m_registry || registeredCameraId.isEmpty())
        return QString();
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    if (registration.isEmpty() || textOf(registration, kType) == QLatin1String("wireless"))
        return QString();
    const QString stableKey = textOf(registration, QStringLiteral("stableKey")).trimmed();
    const QString deviceId = textOf(registration, QStringLiteral("deviceId")).trimmed();
    // A placeholder or fallback stable key does not identify a particular device, so the stored
    // device id is not used even if it is filled in.
    if (stableKey.startsWith(QLatin1String("unbound-wired:")) || isCapsFallbackStableKey(stableKey)
        || !registration.value(QStringLiteral("online")).toBool() || deviceId.isEmpty())
        return QString();
    return m_discovery->hasDevice(deviceId) ? deviceId : QString();
}

// Maps a camera to its slot through the registration id in its active record, so a camera that is
// not active gives 0 even if its registration is placed in a slot.
int CameraManager::slotIndexForCameraId(const QString &cameraId) const
{
    if (!m_layout || cameraId.isEmpty())
        return 0;
    const QString regId = registeredCameraIdOf(cameraId);
    if (regId.isEmpty())
        return 0;
    for (const QVariant &entry : m_layout->layoutSlots()) {
        const QVariantMap slot = entry.toMap();
        if (textOf(slot, kRegisteredCameraId) != regId)
            continue;
        // A matching slot whose id gives no number does not end the search; a later slot with the
        // same registration can still supply 1 or 2.
        if (const int number = layoutSlotNumber(textOf(slot, QStringLiteral("slotId"))))
            return number;
    }
    return 0;
}

// Being a set, the result holds a registration placed in two slots once, and its iteration order
// says nothing about slot order.
QSet<QString> CameraManager::registeredIdsInLayoutSlots() const
{
    QSet<QString> ids;
    if (!m_layout)
        return ids;
    for (const QVariant &entry : m_layout->layoutSlots()) {
        const QString id = textOf(entry.toMap(), kRegisteredCameraId).trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

// True for a known wireless registration whose name was neither edited by the user nor already
// taken from a network name. A name the user chose is thus left alone.
bool CameraManager::wirelessNameNeedsNetworkQuery(const QString &registeredCameraId) const
{
    if (!m_registry || registeredCameraId.isEmpty())
        return false;
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    return !registration.isEmpty() && textOf(registration, kType) == QLatin1String("wireless")
           && !registration.value(QStringLiteral("nameUserEdited")).toBool()
           && !wireless::isSsidDisplayName(textOf(registration, QStringLiteral("displayName")));
}

void CameraManager::makeActiveCameraRecord(const QString &cameraId, const QString &name, const QString &type,
                                           const QString &status, const QString &registeredCameraId)
{
    m_active->appendNew(cameraId, name, type, status, registeredCameraId);
}

void CameraManager::setActiveCameraName(const QString &cameraId, const QString &name)
{
    if (m_active->setName(cameraId, name))
        emit activeCamerasChanged();
}

// Copies the registry's display name into the active record. An empty registry name leaves the
// present one in place, and a camera without an active record is skipped.
void CameraManager::refreshActiveNameFromRegistry(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (previewId.isEmpty() || indexOfActiveCamera(previewId) < 0)
        return;
    const QString name = m_registry->displayNameForUiOf(registeredCameraId);
    if (!name.isEmpty())
        setActiveCameraName(previewId, name);
}

// The registry lookup is handed to the record list, which reports whether any name changed, so one
// signal covers the whole pass.
void CameraManager::refreshActiveNames()
{
    if (!m_registry || m_active->isEmpty())
        return;
    const bool changed = m_active->refreshNames(
        [this](const QString &regId) { return m_registry->displayNameForUiOf(regId); });
    if (changed)
        emit activeCamerasChanged();
}

// An unknown id yields an empty record, whose type is not "wireless", so it ends here along with
// the wired cameras.
void CameraManager::onRegistryCameraUpdated(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    if (textOf(registration, kType) != QLatin1String("wireless"))
        return;
    refreshActiveNameFromRegistry(registeredCameraId);
    // Once the display name is a network name, marking the identity as done makes
    // refreshWirelessNames return early and send no further query.
    if (wireless::isSsidDisplayName(textOf(registration, QStringLiteral("displayName"))))
        m_identity->setDone(true);
}

// Asks for the Wi-Fi information only if a wireless camera is registered and no query is finished
// or under way. A name edited by the user or already taken from a network settles the matter
// without a query.
void CameraManager::refreshWirelessNames()
{
    if (!m_registry || m_identity->isDone() || m_identity->isPending() || m_registry->wirelessCount() <= 0)
        return;
    for (const QVariant &entry : m_registry->cameras()) {
        const QVariantMap registration = entry.toMap();
        if (textOf(registration, kType) != QLatin1String("wireless"))
            continue;
        if (registration.value(QStringLiteral("nameUserEdited")).toBool()) {
            m_identity->setDone(true);
            return;
        }
        if (wireless::isSsidDisplayName(textOf(registration, QStringLiteral("displayName")))) {
            m_identity->setDone(true);
            refreshActiveNameFromRegistry(textOf(registration, kRegisteredCameraId));
            return;
        }
        // The first wireless registration decides for all. Reaching this point means its name is
        // still unsettled, so the loop ends and the query below is sent.
        break;
    }
    requestWirelessWifiInfo(QString());
}

// Shows a wired camera as connecting before it has a player. A camera that already has one is left
// alone, so a running preview is not put back to "connecting".
void CameraManager::markWiredTileConnecting(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (previewId.isEmpty() || m_players->contains(previewId))
        return;
    const QString name = m_registry->displayNameForUiOf(registeredCameraId);
    // A negative result means there was no record to mark, and one is added below. Zero means
    // nothing changed, so no signal is sent, while a positive value means the tile did change. The
    // reconnect timer is updated in both of the latter cases.
    const int marked = m_active->markConnecting(previewId, registeredCameraId, name);
    if (marked >= 0) {
        if (marked > 0)
            emit activeCamerasChanged();
        updateWirelessReconnectTimer();
        return;
    }
    // With the list full no tile is added, and neither the signal nor the timer update follows.
    if (m_active->isFull())
        return;
    makeActiveCameraRecord(previewId, name, QStringLiteral("wired"), QStringLiteral("connecting"), registeredCameraId);
    emit activeCamerasChanged();
    updateWirelessReconnectTimer();
}

// The start time comes from the player's own recording state. It stays 0 when recording is off,
// when there is no player, or when the player has no valid start time.
void CameraManager::setActiveCameraRecordingState(const QString &cameraId, bool recording, const QString &status)
{
    qint64 startedAtMs = 0;
    if (recording) {
        if (const PlayerPtr player = m_players->player(cameraId)) {
            const QDateTime startedAt = player->recordingState().startedAt;
            startedAtMs = startedAt.isValid() ? startedAt.toMSecsSinceEpoch() : 0;
        }
    }
    if (m_active->setRecordingState(cameraId, recording, status, startedAtMs))
        emit activeCamerasChanged();
}

void CameraManager::setActiveCameraRecordingPending(const QString &cameraId, bool pending)
{
    if (m_active->setRecordingPending(cameraId, pending))
        emit activeCamerasChanged();
}

// Frames of a wired camera go to the format control as timing samples and emit nothing here. Other
// cameras, including an id without an active record, whose type is empty, emit the output status
// signal for every frame.
void CameraManager::onSourceFrameReceived(const QString &cameraId, qlonglong monotonicMs)
{
    if (cameraTypeOf(cameraId) == QLatin1String("wired")) {
        m_formats->addFrameSample(cameraId, monotonicMs);
        return;
    }
    emit outputStatusChanged(cameraId);
}

bool CameraManager::wirelessActive() const
{
    return m_active->anyWireless();
}

bool CameraManager::wirelessConnectFailed() const
{
    return m_active->anyWirelessFailed();
}

} // namespace pavo::app
