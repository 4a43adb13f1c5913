/*
 * Keeps the list of active cameras, the id of the selected one and the retry bookkeeping for
 * camera starts that failed. Lookups are linear searches by id, and most setters return whether
 * they changed anything, so a caller can tell when there is something to announce. Whatever lies
 * outside the list, such as registrations, link state, players and activation, is reached through
 * the callbacks in m_links. A failed start goes through scheduleStartRetry, which counts the
 * attempt and sets a timer; runStartRetry then checks that the camera is still wanted before
 * activating it again.
 */
#include "ActiveCameras.h"

#include "CameraManagerLog.h"

#include <QTimer>

#include <algorithm>

namespace pavo::app {

ActiveCameras::ActiveCameras(Links links, QObject *parent)
    : QObject(parent), m_links(std::move(links))
{
}

// Returns -1 if no record has the id. An index holds only until a record is removed, since those
// behind it move up.
int ActiveCameras::indexOf(const QString &cameraId) const
{
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).id == cameraId)
            return i;
    }
    return -1;
}

int ActiveCameras::indexOfRegistered(const QString &registeredCameraId) const
{
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).registeredCameraId == registeredCameraId)
            return i;
    }
    return -1;
}

const ActiveCameraRecord *ActiveCameras::find(const QString &cameraId) const
{
    const int index = indexOf(cameraId);
    return index < 0 ? nullptr : &m_records.at(index);
}

// The pointer leads into the list itself, so it must not be kept across an append or a removal.
ActiveCameraRecord *ActiveCameras::findMutable(const QString &cameraId)
{
    const int index = indexOf(cameraId);
    return index < 0 ? nullptr : &m_records[index];
}

QStringList ActiveCameras::ids() const
{
    QStringList ids;
    for (const ActiveCameraRecord &record : m_records)
        ids << record.id;
    return ids;
}

QVariantList ActiveCameras::toMaps() const
{
    QVariantList rows;
    rows.reserve(m_records.size());
    for (const ActiveCameraRecord &record : m_records)
        rows.append(record.toMap());
    return rows;
}

bool ActiveCameras::anyWireless() const
{
    return std::any_of(m_records.cbegin(), m_records.cend(),
                       [](const ActiveCameraRecord &record) { return record.isWireless(); });
}

bool ActiveCameras::anyWirelessFailed() const
{
    return std::any_of(m_records.cbegin(), m_records.cend(), [](const ActiveCameraRecord &record) {
        return record.isWireless() && record.status == QLatin1String("error");
    });
}

int ActiveCameras::append(const ActiveCameraRecord &record)
{
    m_records.append(record);
    return int(m_records.size()) - 1;
}

// Does not check isFull; findOrAppend does that before it calls here. Returns the index of the new
// record.
int ActiveCameras::appendNew(const QString &cameraId, const QString &name, const QString &type,
                             const QString &status, const QString &registeredCameraId)
{
    ActiveCameraRecord record;
    record.id = cameraId;
    record.name = name;
    record.type = type;
    record.status = status;
    record.registeredCameraId = registeredCameraId;
    // The type must be set before this test, because isWireless reads it. A wired record leaves
    // the network fields unset, which keeps them out of its map.
    if (record.isWireless()) {
        record.expectedSsid = m_links.expectedSsidOf(registeredCameraId);
        record.wifiLinkOk = m_links.wifiLinkOkOf(registeredCameraId);
        const QString model = registeredCameraId.isEmpty() ? QString() : m_links.registeredModelOf(registeredCameraId);
        if (!model.isEmpty())
            record.cameraModel = model;
    }
    return append(record);
}

// An existing record is returned as it is, with the other arguments ignored. A result of -1 means
// that the list is full, so the caller must check it before using it as an index.
int ActiveCameras::findOrAppend(const QString &cameraId, const QString &name, const QString &type,
                                const QString &status, const QString &registeredCameraId)
{
    const int index = indexOf(cameraId);
    if (index >= 0)
        return index;
    return isFull() ? -1 : appendNew(cameraId, name, type, status, registeredCameraId);
}

// Creates the wired record or reuses the one with this id, and puts it back to "connecting" in
// both cases. An empty registration id keeps the one already stored, and without a device the
// known identity stays.
void ActiveCameras::fillWiredActivation(const QString &cameraId, const QString &name,
                                        const QString &registeredCameraId,
                                        const std::optional<DiscoveredDevice> &device)
{
    int index = indexOf(cameraId);
    if (index < 0)
        index = appendNew(cameraId, name, QStringLiteral("wired"), QStringLiteral("connecting"), registeredCameraId);
    ActiveCameraRecord &record = m_records[index];
    record.status = QStringLiteral("connecting");
    record.name = name;
    if (!registeredCameraId.isEmpty())
        record.registeredCameraId = registeredCameraId;
    if (device)
        record.copyIdentityFrom(*device);
    // This comes after the device's identity is copied, so that a model stored with the
    // registration wins over the detected one. The confidence and source are replaced with it, to
    // match where the model now comes from.
    const QString model = registeredCameraId.isEmpty() ? QString() : m_links.registeredModelOf(registeredCameraId);
    if (!model.isEmpty()) {
        record.cameraModel = model;
        record.modelConfidence = QStringLiteral("user-selected");
        record.modelSource = QStringLiteral("user");
    }
}

// The index must be valid, as it is not checked here. The changes are made on a copy and compared
// as a whole, so a repeated call with the same link data returns false and leaves the list
// untouched.
bool ActiveCameras::markWirelessConnecting(int index, const QString &registeredCameraId)
{
    ActiveCameraRecord record = m_records.at(index);
    record.status = QStringLiteral("connecting");
    record.expectedSsid = m_links.expectedSsidOf(registeredCameraId);
    record.wifiLinkOk = m_links.wifiLinkOkOf(registeredCameraId);
    if (record == m_records.at(index))
        return false;
    m_records[index] = record;
    return true;
}

bool ActiveCameras::remove(const QString &cameraId)
{
    const int index = indexOf(cameraId);
    if (index < 0)
        return false;
    m_records.removeAt(index);
    return true;
}

bool ActiveCameras::setName(const QString &cameraId, const QString &name)
{
    ActiveCameraRecord *record = findMutable(cameraId);
    if (!record || name.isEmpty() || record->name == name)
        return false;
    record->name = name;
    return true;
}

// Here true means only that the camera was found; it is returned even if the status was the same
// already.
bool ActiveCameras::setStatus(const QString &cameraId, const QString &status)
{
    ActiveCameraRecord *record = findMutable(cameraId);
    if (!record)
        return false;
    record->status = status;
    return true;
}

// The start time is not part of the comparison: a call that differs only in startedAtMs returns
// false and keeps the old time.
bool ActiveCameras::setRecordingState(const QString &cameraId, bool recording, const QString &status,
                                      qint64 startedAtMs)
{
    ActiveCameraRecord *record = findMutable(cameraId);
    if (!record || (record->recordingStatus == status && record->recording == recording))
        return false;
    record->recording = recording;
    record->recordingStatus = status;
    record->recordingStartedAtMs = startedAtMs;
    return true;
}

bool ActiveCameras::setRecordingPending(const QString &cameraId, bool pending)
{
    ActiveCameraRecord *record = findMutable(cameraId);
    if (!record || record->recordingPending == pending)
        return false;
    record->recordingPending = pending;
    return true;
}

// Returns -1 if no record matches, 1 if something changed and 0 if all values were already in
// place. The preview id is tried first; a record found only by its registration takes over
// previewId as its id, so later lookups must use the new one.
int ActiveCameras::markConnecting(const QString &previewId, const QString &registeredCameraId, const QString &name)
{
    int index = indexOf(previewId);
    if (index < 0)
        index = indexOfRegistered(registeredCameraId);
    if (index < 0)
        return -1;
    ActiveCameraRecord &record = m_records[index];
    bool changed = false;
    const auto put = [&](QString &field, const QString &value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    put(record.id, previewId);
    put(record.status, QStringLiteral("connecting"));
    if (!name.isEmpty())
        put(record.name, name);
    return changed ? 1 : 0;
}

// An empty name keeps the current one, whereas the network and link state are always taken over.
// Comparing whole records makes the result false when nothing differs.
bool ActiveCameras::setWirelessState(const QString &cameraId, const QString &status, const QString &name,
                                     const QString &expectedSsid, bool wifiLinkOk)
{
    ActiveCameraRecord *record = findMutable(cameraId);
    if (!record)
        return false;
    ActiveCameraRecord changed = *record;
    changed.status = status;
    if (!name.isEmpty())
        changed.name = name;
    changed.expectedSsid = expectedSsid;
    changed.wifiLinkOk = wifiLinkOk;
    if (changed == *record)
        return false;
    *record = changed;
    return true;
}

bool ActiveCameras::setWirelessLink(const QString &cameraId, const QString &expectedSsid, bool wifiLinkOk)
{
    ActiveCameraRecord *record = findMutable(cameraId);
    // Comparing with filled optionals keeps "absent" apart from a real value: a record with no
    // link state yet counts as changed even when wifiLinkOk is false.
    if (!record || (record->wifiLinkOk == std::optional<bool>(wifiLinkOk)
                    && record->expectedSsid == std::optional<QString>(expectedSsid)))
        return false;
    record->wifiLinkOk = wifiLinkOk;
    record->expectedSsid = expectedSsid;
    return true;
}

// Records without a registration are skipped, and an empty display name leaves the old name. The
// callback must not add or remove records, because the loop runs over the live list.
bool ActiveCameras::refreshNames(const std::function<QString(const QString &registeredCameraId)> &displayNameOf)
{
    bool changed = false;
    for (ActiveCameraRecord &record : m_records) {
        if (record.registeredCameraId.isEmpty())
            continue;
        const QString name = displayNameOf(record.registeredCameraId);
        if (name.isEmpty() || name == record.name)
            continue;
        record.name = name;
        changed = true;
    }
    return changed;
}

// Only wired records that have no registration yet are filled in, so an existing binding is never
// replaced here. An empty result from the callback leaves the record unbound.
bool ActiveCameras::bindUnregisteredWired(const std::function<QString(const QString &cameraId)> &registrationOf)
{
    bool changed = false;
    for (ActiveCameraRecord &record : m_records) {
        if (record.isWireless() || !record.registeredCameraId.isEmpty())
            continue;
        const QString regId = registrationOf(record.id);
        if (regId.isEmpty())
            continue;
        record.registeredCameraId = regId;
        changed = true;
    }
    return changed;
}

bool ActiveCameras::select(const QString &cameraId)
{
    if (cameraId == m_selectedId)
        return false;
    m_selectedId = cameraId;
    return true;
}

bool ActiveCameras::selectIfNone(const QString &cameraId)
{
    if (!m_selectedId.isEmpty())
        return false;
    m_selectedId = cameraId;
    return true;
}

// The record must be removed before this call. With "a" and "b" listed and "a" selected, calling
// it first would pick "a" again; after the removal it picks "b". An empty list clears the
// selection.
bool ActiveCameras::selectFirstIfGone(const QString &goneCameraId)
{
    if (goneCameraId != m_selectedId)
        return false;
    m_selectedId = m_records.isEmpty() ? QString() : m_records.first().id;
    return true;
}

// Counts the attempt, marks the camera as waiting and picks the delay. With three delays, attempts
// 1, 2 and 3 use indexes 0, 1 and 2, and attempt 4 and later stay at 2, the last delay.
ActiveCameras::RetryStep ActiveCameras::beginStartRetry(const QString &cameraId, int delayCount)
{
    const bool known = m_startAttempts.contains(cameraId);
    const int previous = m_startAttempts.value(cameraId);
    RetryStep step;
    step.attempt = known ? previous + 1 : 1;
    step.delayIndex = (!known || previous < 0) ? 0 : std::min(previous, delayCount - 1);
    m_startAttempts.insert(cameraId, step.attempt);
    m_startRetryPending.insert(cameraId);
    return step;
}

void ActiveCameras::scheduleStartRetry(const QString &cameraId, const QString &reason, const QString &errorText)
{
    // One timer per camera is enough: a further failure reported during the wait neither counts as
    // an attempt nor sets a second timer.
    if (startRetryPending(cameraId))
        return;
    const QList<int> delays = m_links.startRetryDelaysMs();
    const RetryStep step = beginStartRetry(cameraId, int(delays.size()));
    const int attempt = step.attempt;
    // If the list of delays is empty, the index falls outside it and the wait is 3000 ms.
    const int delay = delays.value(step.delayIndex, 3000);
    const auto [registeredCameraId, displayName] = m_links.slotRegistrationOf(cameraId);

    // The limit of 3 only changes the log line. The timer below is set in either case, so retries
    // go on past the third attempt.
    if (attempt <= 3) {
        qCWarning(lcCameraManager).noquote() << "preview-start-retry cameraId=" << cameraId << "reason=" << reason
                                             << "attempt=" << attempt << "max=" << 3 << "backoffMs=" << delay
                                             << "message=" << errorText;
    } else {
        qCWarning(lcCameraManager).noquote() << "wired-reconnect cameraId=" << cameraId << "reason=" << reason
                                             << "attempt=" << attempt << "backoffMs=" << delay
                                             << "message=" << errorText;
    }
    // The registration and name are captured as they were when the retry was scheduled. With this
    // object as context, the timer does nothing once it has been destroyed.
    QTimer::singleShot(delay, this, [this, cameraId, registeredCameraId, displayName]() {
        runStartRetry(cameraId, registeredCameraId, displayName);
    });
}

void ActiveCameras::runStartRetry(const QString &cameraId, const QString &registeredCameraId,
                                  const QString &displayName)
{
    // The wait ends before anything else, so that a failure during the activation below can
    // schedule the next retry instead of being turned away as already pending.
    endStartRetryWait(cameraId);
    if (!m_links.deviceAvailable(cameraId)) {
        qCWarning(lcCameraManager).noquote() << "preview-start-retry-aborted cameraId=" << cameraId
                                             << "reason=device-gone";
        forgetStartAttempts(cameraId);
        return;
    }
    if (!registeredCameraId.isEmpty() && m_links.slotUnassigned(registeredCameraId)) {
        qCInfo(lcCameraManager).noquote() << "preview-start-retry-aborted cameraId=" << cameraId
                                          << "reason=slot-unassigned";
        forgetStartAttempts(cameraId);
        return;
    }
    // A player may have appeared during the wait, in which case there is nothing to start. The
    // attempt count is kept here, so another failure continues with the next delay.
    if (!m_links.hasPlayer(cameraId))
        m_links.activate(cameraId, registeredCameraId, displayName);
}

// Joins both collections, so a camera counts as retrying during the wait and also after the timer
// has fired, for as long as its attempts are remembered.
QSet<QString> ActiveCameras::retryingIds() const
{
    return QSet<QString>(m_startAttempts.keyBegin(), m_startAttempts.keyEnd()) + m_startRetryPending;
}

bool ActiveCameras::forgetStartRetries(const QString &cameraId)
{
    // Both results are stored before they are combined; calling the two directly in the || would
    // skip the second whenever the first returned true.
    const bool hadAttempts = forgetStartAttempts(cameraId);
    const bool hadPending = endStartRetryWait(cameraId);
    return hadAttempts || hadPending;
}

void ActiveCameras::forgetStart(const QString &cameraId)
{
    forgetStartRetries(cameraId);
    forgetPlayStart(cameraId);
}

} // namespace pavo::app
