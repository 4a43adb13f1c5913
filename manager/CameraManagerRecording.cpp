// Recording orchestration: the operator's recording commands and counts,
// the recording keys of the active records, profiles and presets per camera,
// the recording folders, the recording information for the interface and the
// disk-full notice.
#include "CameraManager.h"
#include "CameraSettingsService.h"

#include "CameraManagerLog.h"
#include "CameraModels.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "CaptureFormats.h"
#include "H264Encoders.h"
#include "LocalSettingsStore.h"
#include "RecordingDiskSpace.h"
#include "RecordingFiles.h"
#include "RecordingOutputProfile.h"
#include "RecordKeys.h"
#include "RtspTuning.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace pavo::app {

using namespace keys;

namespace {

// Takes a recording from the operator's command to the finished file. A command checks the
// camera's record in m_activeCameras and its player in m_previewPlayers, marks the record pending
// and hands over to the player; the player's reports later clear the mark and write the final
// status. The record is what the interface sees, while the player knows the real state, so many
// checks ask both. When a disk fills up, the other recordings on that volume are stopped too and
// their results are gathered for one dialog. Profiles, presets and folders are looked up when a
// recording starts.
bool isStreaming(const QVariantMap &record)
{
    return record.value(kStatus).toString() == QLatin1String("streaming");
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The cleaned root of the volume a path is on, or of its folder.
QString storageRootForPath(const QString &path)
{
    const QStorageInfo volume = storageInfoForPath(path);
    if (volume.isValid() && !volume.rootPath().isEmpty())
        return QDir::cleanPath(volume.rootPath());
    // Without a usable volume the folder stands in for the root: for "/rec/a.mp4", which is a
    // file, this gives "/rec". Two recordings in one folder then still compare as being on the
    // same storage.
    const QFileInfo info(path.trimmed());
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

// A row without a slot index reads as 0 and sorts to the front.
bool slotIndexLess(const QVariant &a, const QVariant &b)
{
    return a.toMap().value(QStringLiteral("slotIndex")).toInt() < b.toMap().value(QStringLiteral("slotIndex")).toInt();
}

} // namespace

// ---- encoders, profiles and presets ---------------------------------------

bool CameraManager::h264EncoderAvailable() const
{
    return !video::availableH264Encoders().isEmpty();
}

bool CameraManager::wiredHardwareH264EncoderAvailable() const
{
    return video::hasHardwareEncoder();
}

// Re-encoding has to decode the stream first, so an encoder alone is not enough.
bool CameraManager::recordingReencodeAvailable() const
{
    return !video::selectH264Decoder().isEmpty() && !video::availableH264Encoders().isEmpty();
}

QString CameraManager::h264EncoderUnavailableReason() const
{
    const QStringList available = video::availableH264Encoders();
    // With two encoders probed and none found the text reads "platform=linux probeOrder=a,b
    // available=none".
    return QStringLiteral("platform=%1 probeOrder=%2 available=%3")
        .arg(QStringLiteral("linux"), video::h264EncoderProbeOrder().join(QLatin1Char(',')),
             available.isEmpty() ? QStringLiteral("none") : available.join(QLatin1Char(',')));
}

QString CameraManager::recordingQualityPreset() const
{
    return m_store ? m_store->recordingQualityPreset() : normalizeQualityPreset(QString());
}

QString CameraManager::recordingOutputProfile() const
{
    return m_store ? m_store->recordingOutputProfile() : defaultRecordingOutputProfile().id;
}

QString CameraManager::recordingOutputProfileIdForSource(int width, int height, int fps) const
{
    return closestRecordingOutputProfile(width, height, fps);
}

// A format of 1280, 720 and 30 gives the profile closest to those numbers. If one of the three is
// missing or zero, a wireless camera gets the default profile and any other an empty string, which
// resetRecordingOutputProfileForSlot takes as "not known yet" and keeps pending.
QString CameraManager::preferredRecordingOutputProfileForCamera(const QString &cameraId) const
{
    if (cameraId.isEmpty())
        return QString();
    const QVariantMap format = currentFormat(cameraId);
    const int width = format.value(QStringLiteral("width")).toInt();
    const int height = format.value(QStringLiteral("height")).toInt();
    const int fps = format.value(QStringLiteral("fps")).toInt();
    if (width > 0 && height > 0 && fps > 0)
        return closestRecordingOutputProfile(width, height, fps);
    return cameraTypeOf(cameraId) == QLatin1String("wireless") ? defaultRecordingOutputProfile().id : QString();
}

// The camera's own stored profile wins over the one of its slot. A camera in no slot is treated as
// being in slot 1, and without a store the global profile applies.
QString CameraManager::cameraOutputProfileId(const QString &cameraId) const
{
    const int slot = slotIndexForCameraId(cameraId);
    const QString regId = registeredCameraIdOf(cameraId).trimmed();
    if (!m_store)
        return recordingOutputProfile();
    if (!regId.isEmpty() && m_store->hasRecordingOutputProfileForCamera(regId))
        return m_store->recordingOutputProfileForCamera(regId);
    return m_store->recordingOutputProfileForSlot(slot > 0 ? slot : 1);
}

// Differs from the output profile in its fallback: a registered camera without a quality of its
// own gets "standard" and not the value of its slot. The slot 1 value is read just for cameras
// that are not registered.
QString CameraManager::cameraQualityPreset(const QString &cameraId) const
{
    const QString regId = registeredCameraIdOf(cameraId).trimmed();
    if (!regId.isEmpty()) {
        if (m_store && m_store->hasRecordingEncodingQualityForCamera(regId))
            return m_store->recordingEncodingQualityForCamera(regId);
        return QStringLiteral("standard");
    }
    return m_store ? m_store->recordingEncodingQualityForSlot(1) : QStringLiteral("standard");
}

void CameraManager::onCameraAssignedToSlot(const QString &slotId, const QString &registeredCameraId)
{
    // Comes before the checks, so the grace period is armed also when the slot id gives no slot
    // number.
    armFirstConnectGrace(registeredCameraId);
    const int slot = layoutSlotNumber(slotId);
    if (slot == 0 || registeredCameraId.trimmed().isEmpty())
        return;
    resetRecordingOutputProfileForSlot(slot, registeredCameraId);
}

// Gives a newly assigned camera a first output profile. An active camera gets the profile that
// suits its format, an inactive wireless one the default. With no candidate the slot is remembered
// and resetUnsupportedRecordingOutputProfiles tries again. Slots other than 1 and 2 are ignored.
void CameraManager::resetRecordingOutputProfileForSlot(int slotIndex, const QString &registeredCameraId)
{
    const QString regId = registeredCameraId.trimmed();
    if (!m_store || (slotIndex != 1 && slotIndex != 2) || regId.isEmpty())
        return;
    QString candidate;
    const QString cameraId = activeCameraForRegisteredId(regId);
    if (!cameraId.isEmpty() && indexOfActiveCamera(cameraId) >= 0) {
        candidate = preferredRecordingOutputProfileForCamera(cameraId);
    } else if (m_registry
               && m_registry->cameraById(regId).value(QStringLiteral("type")).toString() == QLatin1String("wireless")) {
        candidate = defaultRecordingOutputProfile().id;
    }
    // A profile already stored for the camera is never replaced here; the slot's pending entry is
    // dropped because nothing is left to decide.
    if (m_store->hasRecordingOutputProfileForCamera(regId)) {
        m_pendingRecordingProfileResets.remove(slotIndex);
        return;
    }
    if (!candidate.isEmpty()) {
        m_pendingRecordingProfileResets.remove(slotIndex);
        m_store->setRecordingOutputProfileForCamera(regId, candidate);
        qCInfo(lcCameraManager).noquote() << "recording-profile-reset camera=" << regId << "slot=" << slotIndex
                                          << "profile=" << candidate;
        return;
    }
    // Keyed by slot, so assigning another camera to the slot replaces the entry and the earlier
    // camera is no longer retried for it.
    m_pendingRecordingProfileResets.insert(slotIndex, regId);
    qCDebug(lcCameraManager).noquote() << "recording-profile-reset-pending slot=" << slotIndex << "regId=" << regId;
}

void CameraManager::resetUnsupportedRecordingOutputProfiles()
{
    if (m_pendingRecordingProfileResets.isEmpty() || !m_store)
        return;
    // The loop walks a copy, because resetRecordingOutputProfileForSlot removes entries from the
    // member or inserts them again.
    const QHash<int, QString> pending = m_pendingRecordingProfileResets;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        resetRecordingOutputProfileForSlot(it.key(), it.value());
}

// ---- state of the records --------------------------------------------------

bool CameraManager::isRecording(const QString &cameraId) const
{
    // An unknown id yields a null player and counts as not recording. The record's own flag is not
    // looked at here.
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    return player && player->recordingActive();
}

// Busy means that the record is marked pending or that the player says so. A camera outside the
// active list is reported as not busy even if its player is, which is why startRecording also asks
// the player directly.
bool CameraManager::isRecordingBusy(const QString &cameraId) const
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return false;
    if (m_activeCameras.at(index).toMap().value(kRecordingPending).toBool())
        return true;
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    return player && player->isRecordingBusy();
}

void CameraManager::setActiveCameraRecordingState(const QString &cameraId, bool recording, const QString &status)
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return;
    QVariantMap record = m_activeCameras.at(index).toMap();
    // Returning early when nothing changed spares the interface a needless activeCamerasChanged.
    // The start time is not compared, so it is renewed just when the flag or the status changes,
    // for example from "starting" to "recording".
    if (record.value(kRecordingStatus).toString() == status && record.value(kRecording).toBool() == recording)
        return;
    qint64 startedAtMs = 0;
    if (recording) {
        if (const PlayerPtr player = m_previewPlayers.value(cameraId)) {
            // The time comes from the player and stays 0 while it has no valid start, or when the
            // recording is over.
            const QDateTime startedAt = player->recordingState().startedAt;
            startedAtMs = startedAt.isValid() ? startedAt.toMSecsSinceEpoch() : 0;
        }
    }
    record.insert(kRecording, recording);
    record.insert(kRecordingStatus, status);
    record.insert(QStringLiteral("recordingStartedAtMs"), startedAtMs);
    // The map taken from the list is a copy, so changes reach the list only by writing it back,
    // and that must happen before the signal for listeners to read the new state.
    m_activeCameras[index] = record;
    emit activeCamerasChanged();
}

// The pending mark makes isRecordingBusy true, which blocks further start, stop and toggle
// commands for the camera. Whoever sets it relies on a later report or a failure path to clear it.
void CameraManager::setActiveCameraRecordingPending(const QString &cameraId, bool pending)
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return;
    QVariantMap record = m_activeCameras.at(index).toMap();
    if (record.value(kRecordingPending).toBool() == pending)
        return;
    record.insert(kRecordingPending, pending);
    m_activeCameras[index] = record;
    emit activeCamerasChanged();
}

// A record counted by the recording counts.
static bool isActiveRecording(const QVariantMap &record, const video::CameraPreviewPlayer *player)
{
    if (record.value(QStringLiteral("id")).toString().isEmpty())
        return false;
    const QString status = record.value(kRecordingStatus).toString();
    // One sign is enough, because record and player can briefly disagree: a record with the flag
    // off but the status "starting" counts, and so does one whose player already records.
    return record.value(kRecording).toBool() || (player && player->recordingActive())
           || status == QLatin1String("starting") || status == QLatin1String("recording")
           || status == QLatin1String("warning");
}

// A start or stop in flight also answers true, so the camera counts as recording until its file is
// done. The first record with this registered id decides; later ones are not looked at.
bool CameraManager::isRegisteredCameraRecording(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return false;
    for (const QVariant &entry : m_activeCameras) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("registeredCameraId")).toString().trimmed() != id)
            continue;
        const QString cameraId = record.value(QStringLiteral("id")).toString();
        return record.value(kRecording).toBool() || isRecording(cameraId) || isRecordingBusy(cameraId);
    }
    return false;
}

// The cameras a recording could start on now, in list order.
QStringList CameraManager::eligibleRecordingStarts() const
{
    QStringList eligible;
    for (const QVariant &entry : m_activeCameras) {
        const QVariantMap record = entry.toMap();
        const QString id = record.value(QStringLiteral("id")).toString();
        // Both the record's flag and the player have to say that nothing is recorded, and nothing
        // may be in flight.
        if (!id.isEmpty() && isStreaming(record) && !record.value(kRecording).toBool() && !isRecording(id)
            && !isRecordingBusy(id))
            eligible << id;
    }
    return eligible;
}

int CameraManager::eligibleRecordingStartCount() const
{
    return int(eligibleRecordingStarts().size());
}

int CameraManager::activeRecordingCount() const
{
    int count = 0;
    for (const QVariant &entry : m_activeCameras) {
        const QVariantMap record = entry.toMap();
        // For a record without a player the lookup gives null, and the record's flag and status
        // decide alone.
        if (isActiveRecording(record, m_previewPlayers.value(record.value(QStringLiteral("id")).toString())))
            ++count;
    }
    return count;
}

// Whether every running recording may be stopped now. A recording whose
// camera no longer streams can be stopped like any other; only a start or
// stop still in flight holds the others back.
bool CameraManager::canStopRecordingAll() const
{
    bool seen = false;
    for (const QVariant &entry : m_activeCameras) {
        const QVariantMap record = entry.toMap();
        const QString id = record.value(QStringLiteral("id")).toString();
        if (!isActiveRecording(record, m_previewPlayers.value(id)))
            continue;
        // One busy recording blocks the whole command: with two recordings of which one is still
        // starting the answer is false. With none at all it is false too, since seen stays unset.
        if (isRecordingBusy(id))
            return false;
        seen = true;
    }
    return seen;
}

// ---- commands --------------------------------------------------------------

void CameraManager::toggleRecording(const QString &cameraId)
{
    // A second press while a start is still pending is dropped here, so it cannot turn into a
    // stop.
    if (isRecordingBusy(cameraId))
        return;
    if (isRecording(cameraId))
        stopRecording(cameraId);
    else
        startRecording(cameraId);
}

void CameraManager::setCameraSettingsService(CameraSettingsService *service)
{
    m_cameraSettings = service;
}

// Runs in three steps: the checks, a settings fetch if a service is set, and the player's start.
// Success here only means that the player accepted the start; onRecordingReady later turns
// "starting" into "recording". Each failure after the pending mark is set has to clear it again,
// or the camera would stay blocked for recording commands.
void CameraManager::startRecording(const QString &cameraId)
{
    PlayerPtr player = m_previewPlayers.value(cameraId);
    int index = indexOfActiveCamera(cameraId);
    if (isRecordingBusy(cameraId)) {
        qCDebug(lcCameraManager).noquote() << "recording-start-ignored cameraId=" << cameraId << "reason=pending";
        return;
    }
    if (!player) {
        qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId << "reason=no-player";
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화할 카메라가 없습니다"));
        return;
    }
    // Matters for a camera outside the active list, for which isRecordingBusy above answers false
    // without asking the player.
    if (player->isRecordingBusy()) {
        qCDebug(lcCameraManager).noquote() << "recording-start-ignored cameraId=" << cameraId
                                           << "reason=recording-busy";
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "이전 녹화 종료가 아직 진행 중입니다"));
        return;
    }
    if (index < 0) {
        qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId
                                             << "reason=not-in-active-list";
        return;
    }
    const QVariantMap record = m_activeCameras.at(index).toMap();
    if (!isStreaming(record)) {
        qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId << "reason=not-streaming"
                                             << "status=" << record.value(kStatus).toString();
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "스트리밍 중인 카메라만 녹화할 수 있습니다"));
        return;
    }
    if (player->recordingActive()) {
        qCDebug(lcCameraManager).noquote() << "recording-start-ignored cameraId=" << cameraId
                                           << "reason=already-recording";
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "이미 녹화 중입니다"));
        return;
    }

    // Set before the fetch, so that a second start or toggle arriving while the fetch waits finds
    // the camera busy.
    setActiveCameraRecordingPending(cameraId, true);
    if (m_cameraSettings) {
        const QString type = cameraTypeOf(cameraId) == QLatin1String("wireless") ? QStringLiteral("wireless")
                                                                                   : QStringLiteral("wired");
        const QString regId = registeredCameraIdOf(cameraId).trimmed();
        // May wait in a nested event loop: the camera's player and record
        // can be gone or changed when it returns.
        m_cameraSettings->fetchRecordingSettings(cameraId, regId, type);
        player = m_previewPlayers.value(cameraId);
        index = indexOfActiveCamera(cameraId);
        // The checks from above are repeated on the freshly read player and index. The player's
        // own isRecordingBusy is asked and not the manager's, which would be true now because of
        // the pending mark set by this very call.
        if (!player || index < 0 || !isStreaming(m_activeCameras.at(index).toMap()) || player->recordingActive()
            || player->isRecordingBusy()) {
            qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId
                                                 << "reason=camera-changed-during-settings-fetch";
            if (index >= 0)
                setActiveCameraRecordingPending(cameraId, false);
            return;
        }
    }
    // Built after the fetch, since the path is made from the camera's current record and the
    // service's cached image settings, and both may have changed during the wait.
    const QString outputPath = buildRecordingOutputPath(cameraId);
    int runningRecordingCount = 0;
    // This camera's player is not recording yet and so is not counted: with three active cameras
    // of which one already records, the player is given 3 and 1.
    for (const PlayerPtr other : std::as_const(m_previewPlayers))
        runningRecordingCount += other->recordingActive() ? 1 : 0;
    const int activeCameraCount = int(m_activeCameras.size());
    const bool ok = player->startRecording(outputPath, cameraOutputProfileId(cameraId), cameraQualityPreset(cameraId),
                                           activeCameraCount, runningRecordingCount);
    if (ok) {
        // The pending mark stays set on purpose: onRecordingReady clears it once the player
        // reports this session as ready.
        setActiveCameraRecordingState(cameraId, true, QStringLiteral("starting"));
        const video::RecordingState &state = player->recordingState();
        // The start may have moved to the next free name.
        const QString path = state.outputPath.isEmpty() ? outputPath : state.outputPath;
        qCInfo(lcCameraManager).noquote() << "recording-started cameraId=" << cameraId
                                          << "session=" << player->recordingSession() << "encoder=" << state.encoder
                                          << "outputProfile=" << state.outputProfileId
                                          << "encodingQuality=" << state.requestedQualityPreset
                                          << "streamCopy=" << boolLogText(state.streamCopy) << "path=" << nativePath(path);
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 시작: %1"), {QFileInfo(path).fileName()});
        return;
    }
    // No later report is relied on after a refused start, so the mark is cleared here and the
    // record shows "error" until its next change.
    setActiveCameraRecordingPending(cameraId, false);
    setActiveCameraRecordingState(cameraId, false, QStringLiteral("error"));
    qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId
                                         << "reason=player-start-failed" << "lastError=" << player->lastError()
                                         << "encoderCandidates=" << video::availableH264Encoders().join(QLatin1Char(','));
    setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 시작 실패: %1"), {player->lastError()});
}

// Only asks the player to stop. The record keeps its recording flag until onRecordingChanged or
// onRecordingFinished arrives. A repeated stop is ignored while the first is still running.
void CameraManager::stopRecording(const QString &cameraId)
{
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    if (isRecordingBusy(cameraId) || !player || !player->recordingActive() || player->recordingStopping())
        return;
    // Set before the request, so that a report sent from inside the request can clear the mark
    // without it being set again afterwards.
    setActiveCameraRecordingPending(cameraId, true);
    player->requestRecordingStop(QStringLiteral("user_stop"));
    setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 저장 중…"));
}

int CameraManager::startRecordingAllEligible()
{
    // The ids are collected first, because startRecording changes the records and may wait in an
    // event loop while the list changes.
    const QStringList eligible = eligibleRecordingStarts();
    int started = 0;
    for (const QString &id : std::as_const(eligible)) {
        const bool before = isRecording(id);
        startRecording(id);
        // Counts a camera that went from not recording to recording or busy. With three eligible
        // cameras of which one fails to start, the result is 2.
        if (!before && (isRecording(id) || isRecordingBusy(id)))
            ++started;
    }
    // Set last, so this summary replaces the status text that each single start left behind.
    if (started > 0)
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "전체 녹화 시작: %1대"),
                            {QString::number(started)});
    else
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 가능한 슬롯이 없습니다"));
    return started;
}

int CameraManager::stopRecordingAll()
{
    // Returns without a status text when nothing records or one recording is still busy.
    if (!canStopRecordingAll())
        return 0;
    // Collected before the first stop, since stopRecording writes to m_activeCameras while it
    // works.
    QStringList recording;
    for (const QVariant &entry : std::as_const(m_activeCameras)) {
        const QVariantMap record = entry.toMap();
        const QString id = record.value(QStringLiteral("id")).toString();
        const PlayerPtr player = m_previewPlayers.value(id);
        if (!isActiveRecording(record, player))
            continue;
        if (isRecordingBusy(id) && !(player && player->recordingActive()))
            continue;
        recording << id;
    }
    int stopped = 0;
    for (const QString &id : std::as_const(recording)) {
        // Checked again for each camera: a record can be listed because of its flag or status
        // alone, while its player does not record. Such a camera is not stopped and not counted.
        if (isRecording(id) && !isRecordingBusy(id)) {
            stopRecording(id);
            ++stopped;
        }
    }
    if (stopped > 0)
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "전체 녹화 종료: %1대"),
                            {QString::number(stopped)});
    else
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "종료할 녹화가 없습니다"));
    return stopped;
}

// ---- player signals --------------------------------------------------------

void CameraManager::onRecordingChanged(const QString &cameraId, bool recording)
{
    // A report judged stale must not change the record, which may by now describe a newer state of
    // the camera.
    if (isStaleReport(cameraId))
        return;
    const PlayerPtr player = reportingPlayer(cameraId);
    QString status;
    if (player) {
        status = player->recordingStatus();
        // The end of capture need not be the end of the work: as long as the player is busy, the
        // mark stays and new commands are held back.
        if (!recording)
            setActiveCameraRecordingPending(cameraId, player->isRecordingBusy());
    } else {
        // Without a player to ask, the status is derived from the flag, and an ended recording
        // leaves nothing pending.
        status = recording ? QStringLiteral("recording") : QStringLiteral("idle");
        if (!recording)
            setActiveCameraRecordingPending(cameraId, false);
    }
    setActiveCameraRecordingState(cameraId, recording, status);
}

void CameraManager::onRecordingStatusChanged(const QString &cameraId, const QString &status)
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return;
    if (status == QLatin1String("starting"))
        setActiveCameraRecordingPending(cameraId, true);
    // The record is looked up again because setting the mark can emit activeCamerasChanged, and
    // its listeners run before this line. The recording flag is passed on unchanged, as a status
    // report alone neither starts nor ends a recording.
    const bool recording = m_activeCameras.at(indexOfActiveCamera(cameraId)).toMap().value(kRecording).toBool();
    setActiveCameraRecordingState(cameraId, recording, status);
    if (status == QLatin1String("warning"))
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1: 녹화 중 일부 프레임이 누락되었습니다"),
                            {fallbackCameraName(cameraId)});
}

void CameraManager::onRecordingReady(const QString &cameraId, qulonglong session)
{
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    // The session number ties the report to one recording: if session 4 reports ready while the
    // player is already at 5, it is ignored. During a stop the pending mark belongs to that stop,
    // so a late ready must not clear it.
    if (!player || session != player->recordingSession() || !player->recordingActive() || player->recordingStopping())
        return;
    setActiveCameraRecordingPending(cameraId, false);
    setActiveCameraRecordingState(cameraId, true, QStringLiteral("recording"));
}

void CameraManager::onRecordingBusyChanged(const QString &cameraId, bool busy)
{
    if (isStaleReport(cameraId))
        return;
    setActiveCameraRecordingPending(cameraId, busy);
}

// Closes the record: the flag goes off and the status becomes "idle" or "error". The pending mark
// follows the player if it still works on something and is cleared if there is no player.
void CameraManager::onRecordingFinished(const QString &cameraId, const QString &filePath, bool ok,
                                        const QString &message)
{
    const PlayerPtr player = reportingPlayer(cameraId);
    setActiveCameraRecordingPending(cameraId, player && player->isRecordingBusy());
    setActiveCameraRecordingState(cameraId, false, ok ? QStringLiteral("idle") : QStringLiteral("error"));
    // A recording ended by a full disk is reported in the dialog instead of the status line, so
    // both texts below are skipped.
    if (player && player->recordingState().lastFinalizeReason == QLatin1String("disk_full")) {
        handleRecordingDiskFull(cameraId, filePath, ok);
        return;
    }
    if (ok) {
        qCInfo(lcCameraManager).noquote() << "recording-finished cameraId=" << cameraId
                                          << "path=" << nativePath(filePath);
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 저장 완료: %1"),
                            {QFileInfo(filePath).fileName()});
    } else {
        qCWarning(lcCameraManager).noquote() << "recording-finished-error cameraId=" << cameraId
                                             << "message=" << message;
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 종료: %1"), {message});
    }
}

// The camera still records, in a new file: only the status line tells of
// the file the failed encoder wrote.
void CameraManager::onRecordingSegmentFinished(const QString &cameraId, const QString &filePath, bool ok)
{
    const QStringList args{fallbackCameraName(cameraId), QFileInfo(filePath).fileName()};
    if (ok) {
        qCInfo(lcCameraManager).noquote() << "recording-segment-finished cameraId=" << cameraId
                                          << "path=" << nativePath(filePath);
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1: 인코더 전환 전까지의 녹화를 저장했습니다: %2"),
                            args);
    } else {
        qCWarning(lcCameraManager).noquote() << "recording-segment-finished-error cameraId=" << cameraId
                                             << "path=" << nativePath(filePath);
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager",
                                              "%1: 인코더 전환 전까지의 녹화를 완성하지 못했습니다: %2"),
                            args);
    }
}

// ---- the disk-full notice --------------------------------------------------

void CameraManager::onRecordingStopRequested(const QString &cameraId, const QString &reason)
{
    // Other stop reasons need nothing here; their outcome arrives through onRecordingFinished.
    if (reason != QLatin1String("disk_full"))
        return;
    // Noted before the other recordings are stopped, because handleRecordingDiskFull holds the
    // dialog back while this set has entries.
    m_diskFullPendingCameras.insert(cameraId);
    stopRecordingsOnFullVolume(cameraId);
}

void CameraManager::stopRecordingsOnFullVolume(const QString &cameraId)
{
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    if (!player)
        return;
    const QString root = storageRootForPath(player->recordingState().outputPath);
    if (root.isEmpty())
        return;
    // The loop walks a copied list, so a stop request that changes m_previewPlayers cannot disturb
    // it.
    const QList<PlayerPtr> players = m_previewPlayers.values();
    for (const PlayerPtr other : players) {
        // Skipping players that are already stopping also ends the chain when several cameras
        // report the same full disk.
        if (other == player || !other->recordingActive() || other->recordingStopping())
            continue;
        // With "/mnt/a" as a mounted volume, "/mnt/a/x.mp4" and "/mnt/a/sub/y.mp4" share a root
        // and both stop, while a recording on another volume goes on.
        if (storageRootForPath(other->recordingState().outputPath) == root)
            other->requestRecordingStop(QStringLiteral("disk_full"));
    }
}

// Adds the camera's result to the rows of the coming dialog and decides whether to show it now. If
// cameras A and B are both pending, the end of A only starts the timer; the end of B empties the
// set and shows one dialog with both rows.
void CameraManager::handleRecordingDiskFull(const QString &cameraId, const QString &filePath, bool ok)
{
    m_diskFullPendingCameras.remove(cameraId);
    for (const QVariant &row : std::as_const(m_diskFullRows)) {
        // A camera gets one row per dialog. A second report adds nothing, but it can still be the
        // one that lets the dialog appear.
        if (row.toMap().value(QStringLiteral("cameraId")).toString() == cameraId) {
            if (m_diskFullPendingCameras.isEmpty())
                showDiskFullDialog();
            else
                m_diskFullDialogTimer->start();
            return;
        }
    }
    // Saved is what the player reported: a file it could not finish is
    // kept as its staging file, however large, and is not a saved one.
    const bool salvaged = ok && isRecordingFileUsable(filePath);
    const QFileInfo file(filePath);
    QVariantMap row;
    row.insert(QStringLiteral("cameraId"), cameraId);
    row.insert(QStringLiteral("slotIndex"), slotIndexForCameraId(cameraId));
    row.insert(QStringLiteral("cameraName"), cameraDisplayName(cameraId));
    row.insert(QStringLiteral("salvaged"), salvaged);
    // File and folder are left empty for a lost recording, so the dialog is not given a path to a
    // file that was not saved.
    row.insert(QStringLiteral("fileName"), salvaged ? file.fileName() : QString());
    row.insert(QStringLiteral("folderPath"), salvaged ? file.absolutePath() : QString());
    m_diskFullRows.append(row);
    // The first saved file decides the folder that openDiskFullSalvageFolder opens, even if later
    // files are in other folders.
    if (salvaged && m_diskFullSalvageFolder.isEmpty())
        m_diskFullSalvageFolder = file.absolutePath();
    qCInfo(lcCameraManager).noquote() << "recording-disk-full cameraId=" << cameraId
                                      << "salvaged=" << boolLogText(salvaged) << "path=" << nativePath(filePath);
    // Starting a running QTimer restarts it, so each further result extends the wait for the
    // cameras still pending.
    if (!m_diskFullPendingCameras.isEmpty())
        m_diskFullDialogTimer->start();
    else
        showDiskFullDialog();
}

// Sends the collected rows to the interface and resets the collection for the next full disk. With
// no rows it just drops the pending cameras and emits nothing.
void CameraManager::showDiskFullDialog()
{
    m_diskFullDialogTimer->stop();
    if (m_diskFullRows.isEmpty()) {
        m_diskFullPendingCameras.clear();
        return;
    }
    QVariantList rows = m_diskFullRows;
    // A stable sort keeps cameras with the same slot index in the order in which they finished.
    std::stable_sort(rows.begin(), rows.end(), slotIndexLess);
    QString folderPath = m_diskFullSalvageFolder;
    bool anySalvaged = false;
    for (const QVariant &entry : std::as_const(rows)) {
        const QVariantMap row = entry.toMap();
        if (!row.value(QStringLiteral("salvaged")).toBool())
            continue;
        anySalvaged = true;
        // Needed when acknowledgeDiskFullDialog cleared the folder while new rows were being
        // gathered: the first saved row in slot order then supplies it.
        if (folderPath.isEmpty())
            folderPath = row.value(QStringLiteral("folderPath")).toString();
    }
    // The folder outlives the rows, since the operator can open it from the dialog until
    // acknowledgeDiskFullDialog clears it.
    m_diskFullSalvageFolder = folderPath;
    // Cleared before the signal, so a report that arrives while listeners run begins a new
    // collection instead of repeating these rows. The signal carries the local copy.
    m_diskFullRows.clear();
    m_diskFullPendingCameras.clear();
    emit diskFullDialogRequested({{QStringLiteral("anySalvaged"), anySalvaged},
                                  {QStringLiteral("folderPath"), folderPath},
                                  {QStringLiteral("rows"), rows}});
}

void CameraManager::acknowledgeDiskFullDialog()
{
    m_diskFullSalvageFolder.clear();
}

void CameraManager::openDiskFullSalvageFolder()
{
    const QString folder = m_diskFullSalvageFolder.trimmed();
    if (folder.isEmpty())
        return;
    // Qt's own way of opening a folder is used just when openFolderOnHost gives an empty result
    // and the program does not run in an AppImage environment.
    if (openFolderOnHost(folder, m_desktopTools).isEmpty() && !isAppImageEnvironment(m_environment))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- folders ---------------------------------------------------------------

void CameraManager::setDesktopTools(const DesktopToolPaths &tools, const QProcessEnvironment &environment)
{
    m_desktopTools = tools;
    m_environment = environment;
}

QString CameraManager::recordingBasePath() const
{
    return m_recordingBase.basePath();
}

QUrl CameraManager::recordingBasePathUrl() const
{
    return m_recordingBase.basePathUrl();
}

QString CameraManager::recordingBasePathForSlot(int slotIndex) const
{
    return m_recordingBase.basePathForSlot(slotIndex);
}

QUrl CameraManager::recordingBasePathUrlForSlot(int slotIndex) const
{
    return QUrl::fromLocalFile(recordingBasePathForSlot(slotIndex));
}

// Turns a folder result into a status text and, if wanted, a signal. The slot setters pass false,
// so recordingBasePathChanged is emitted for the global folder alone, and then just if it really
// changed.
void CameraManager::applyFolderResult(const RecordingBaseFolder::Result &result, bool announceChange)
{
    if (result.status.source)
        setTranslatedStatus(result.status.source, result.status.args);
    if (announceChange && result.changed)
        emit recordingBasePathChanged();
}

bool CameraManager::setRecordingBasePath(const QString &path)
{
    const RecordingBaseFolder::Result result = m_recordingBase.set(path);
    applyFolderResult(result, true);
    return result.ok;
}

bool CameraManager::setRecordingBasePathForSlot(int slotIndex, const QString &path)
{
    const RecordingBaseFolder::Result result = m_recordingBase.setForSlot(slotIndex, path);
    applyFolderResult(result, false);
    return result.ok;
}

void CameraManager::clearRecordingBasePathForSlot(int slotIndex)
{
    applyFolderResult(m_recordingBase.clearForSlot(slotIndex), false);
}

// For a camera outside the active list the path is built from an empty record. Without a settings
// service the cached lookup stays at its default value.
QString CameraManager::buildRecordingOutputPath(const QString &cameraId) const
{
    const int index = indexOfActiveCamera(cameraId);
    const QVariantMap record = index < 0 ? QVariantMap() : m_activeCameras.at(index).toMap();
    CachedImageSettings cached;
    // The lambda holds the bare service pointer, so it may be used only while the service lives,
    // as it is for the call below.
    if (CameraSettingsService *service = m_cameraSettings)
        cached = [service](const QString &id, const QString &regId) { return service->cachedImageSettings(id, regId); };
    // The namespace has to be spelled out: inside the class the plain name finds this method and
    // not the free function.
    return pavo::app::buildRecordingOutputPath(cameraId, record, recordingBasePath(), m_store, cached);
}

void CameraManager::openRecordingFolder()
{
    // Slot number 0 goes with the global folder; openRecordingFolderForSlot passes its own slot
    // number instead.
    const RecordingStatusText status = openRecordingFolderOnHost(recordingBasePath(), 0, m_environment,
                                                                 openUrlWithDesktopServices, m_desktopTools);
    if (status.source)
        setTranslatedStatus(status.source, status.args);
}

void CameraManager::openRecordingFolderForSlot(int slotIndex)
{
    const RecordingStatusText status = openRecordingFolderOnHost(recordingBasePathForSlot(slotIndex), slotIndex,
                                                                 m_environment, openUrlWithDesktopServices,
                                                                 m_desktopTools);
    if (status.source)
        setTranslatedStatus(status.source, status.args);
}

// True means that the operator's choice was handled, which includes cancelling. False means that
// no picker could be used or that the picked folder was refused by setRecordingBasePath.
bool CameraManager::tryPickRecordingBasePath()
{
    QString picked;
    const QString title = QCoreApplication::translate("pavo::app::CameraManager", "녹화 저장 폴더 선택");
    switch (pickRecordingFolderOnHost(title, recordingBasePath(), &picked, m_environment, m_desktopTools)) {
    case FolderPick::Picked:
        return setRecordingBasePath(picked);
    case FolderPick::Cancelled:
        // Cancelling keeps the folder as it is and is not a failure, so a caller that tries
        // another picker on false does not ask the operator twice.
        return true;
    case FolderPick::NotOffered:
    case FolderPick::Unavailable:
        break;
    }
    return false;
}

bool CameraManager::tryPickRecordingBasePathForSlot(int slotIndex)
{
    QString picked;
    const QString title = QCoreApplication::translate("pavo::app::CameraManager", "녹화 저장 폴더 선택");
    switch (pickRecordingFolderOnHost(title, recordingBasePathForSlot(slotIndex), &picked, m_environment,
                                      m_desktopTools)) {
    case FolderPick::Picked:
        // Changes this slot's folder alone. The result can be false here too, if the folder is
        // refused.
        return setRecordingBasePathForSlot(slotIndex, picked);
    case FolderPick::Cancelled:
        return true;
    case FolderPick::NotOffered:
    case FolderPick::Unavailable:
        break;
    }
    return false;
}

// ---- the recording information ---------------------------------------------

QVariantMap CameraManager::recordingInfo(const QString &cameraId) const
{
    // The answer is built in three layers: defaults, then the camera's record, then its player.
    // Inserting an existing key replaces its value, so the later layer wins and the order of the
    // blocks matters.
    const QString preset = cameraQualityPreset(cameraId);
    const int slot = slotIndexForCameraId(cameraId);
    // The defaults give an unknown camera a usable answer as well. The three preset keys start
    // with the same value and can differ once a player reports what it applied. A camera in no
    // slot is shown as slot 1.
    QVariantMap info{
        {QStringLiteral("cameraId"), cameraId},
        {kRecording, false},
        {kRecordingPending, false},
        {QStringLiteral("recordingBusy"), false},
        {kRecordingStatus, QStringLiteral("idle")},
        {QStringLiteral("filePath"), QString()},
        {QStringLiteral("encoder"), QString()},
        {QStringLiteral("recordingReencodeAvailable"), recordingReencodeAvailable()},
        {QStringLiteral("fallback"), false},
        {QStringLiteral("pixelFormat"), QString()},
        {QStringLiteral("appliedBitrateKbps"), QVariant()},
        {QStringLiteral("appliedQuantizer"), QVariant()},
        {QStringLiteral("appliedSpeedPreset"), QString()},
        {QStringLiteral("appliedTune"), QString()},
        {QStringLiteral("appliedKeyIntMax"), QVariant()},
        {QStringLiteral("fallbackEncoder"), QString()},
        {QStringLiteral("preset"), preset},
        {QStringLiteral("requestedPreset"), preset},
        {QStringLiteral("encodingQualityPreset"), preset},
        {QStringLiteral("recordingOutputProfile"), cameraOutputProfileId(cameraId)},
        {QStringLiteral("slotIndex"), slot > 0 ? slot : 1},
        {QStringLiteral("basePath"), recordingBasePath()},
        {QStringLiteral("slotBasePathOverride"), QString()},
        {QStringLiteral("usesGlobalBasePath"), true},
        {QStringLiteral("resolution"), QStringLiteral("—")},
        {QStringLiteral("fps"), QStringLiteral("—")},
        {QStringLiteral("type"), cameraTypeOf(cameraId)},
        {QStringLiteral("hasSelectableFormats"), false},
        {QStringLiteral("previewSkippedFrames"), quint64(0)},
        {QStringLiteral("recordingQueueDrops"), quint64(0)},
        {QStringLiteral("recordingStartedAtMs"), qint64(0)},
    };

    const int index = indexOfActiveCamera(cameraId);
    if (index >= 0) {
        const QVariantMap record = m_activeCameras.at(index).toMap();
        info.insert(kRecording, record.value(kRecording).toBool());
        // Taken from isRecordingBusy and not from the record's key alone, so the interface also
        // sees a player that is still at work.
        info.insert(kRecordingPending, isRecordingBusy(cameraId));
        // "name" and "status" have no default above, so they are missing for a camera outside the
        // active list.
        for (const char *key : {"recordingStatus", "name", "status", "type"})
            info.insert(QLatin1String(key), record.value(QLatin1String(key)).toString());
        if (record.value(QStringLiteral("type")).toString() == QLatin1String("wireless")) {
            // A wireless camera is shown with fixed values; no format is looked up for it.
            info.insert(QStringLiteral("resolution"), QStringLiteral("1920×1080"));
            info.insert(QStringLiteral("fps"), QStringLiteral("30"));
            info.insert(QStringLiteral("hasSelectableFormats"), false);
        } else {
            const QString model =
                models::normalize(record.value(QStringLiteral("cameraModel")).toString());
            if (!model.isEmpty())
                info.insert(QStringLiteral("cameraModel"), model);
            const QVariantMap format = currentFormat(cameraId);
            // The model "ZQ4+" is never offered a choice of formats; other wired cameras are when
            // supportedFormats lists at least one.
            info.insert(QStringLiteral("hasSelectableFormats"),
                        model != QLatin1String("ZQ4+") && !supportedFormats(cameraId).isEmpty());
            if (!format.isEmpty()) {
                // A format of 1280 by 720 at 60 shows as "1280×720" and "60". With no format
                // known, the text for the profile default and "30" are shown instead.
                info.insert(QStringLiteral("resolution"), QStringLiteral("%1×%2")
                                                              .arg(format.value(QStringLiteral("width")).toInt())
                                                              .arg(format.value(QStringLiteral("height")).toInt()));
                info.insert(QStringLiteral("fps"), QString::number(format.value(QStringLiteral("fps")).toInt()));
                info.insert(QStringLiteral("formatLabel"), captureFormatLabel(format));
                info.insert(QStringLiteral("pixelFormat"), format.value(QStringLiteral("pixelFormat")).toString());
            } else {
                info.insert(QStringLiteral("resolution"),
                            QCoreApplication::translate("pavo::app::CameraManager", "프로필 기본"));
                info.insert(QStringLiteral("fps"), QStringLiteral("30"));
            }
        }
    }

    if (const PlayerPtr player = m_previewPlayers.value(cameraId)) {
        const video::RecordingState &state = player->recordingState();
        const video::EncoderSettings &encoder = state.encoderSettings;
        // From here the player's values replace those of the record, which can lag behind until
        // the next report.
        info.insert(kRecording, player->recordingActive());
        info.insert(kRecordingPending, isRecordingBusy(cameraId));
        // Can be true while the pending value above is false: for a camera outside the active list
        // isRecordingBusy does not ask the player.
        info.insert(QStringLiteral("recordingBusy"), player->isRecordingBusy());
        info.insert(kRecordingStatus, player->recordingStatus());
        info.insert(QStringLiteral("filePath"), state.outputPath);
        info.insert(QStringLiteral("encoder"), state.encoder);
        info.insert(QStringLiteral("fallback"), state.encoderFallbackUsed);
        info.insert(QStringLiteral("pixelFormat"), state.inputPixelFormat);
        info.insert(QStringLiteral("appliedBitrateKbps"), encoder.appliedBitrateKbps);
        info.insert(QStringLiteral("appliedQuantizer"), encoder.appliedQuantizer);
        info.insert(QStringLiteral("appliedSpeedPreset"), encoder.appliedSpeedPreset);
        info.insert(QStringLiteral("appliedTune"), encoder.appliedTune);
        info.insert(QStringLiteral("appliedKeyIntMax"), encoder.appliedKeyIntMax);
        info.insert(QStringLiteral("fallbackEncoder"), state.fallbackEncoder);
        // "preset" now tells what the encoder really uses, while "requestedPreset" keeps what was
        // asked for, so the interface can show a difference.
        info.insert(QStringLiteral("preset"), state.effectiveQualityPreset);
        info.insert(QStringLiteral("requestedPreset"), state.requestedQualityPreset);
        info.insert(QStringLiteral("encodingQualityPreset"), state.effectiveQualityPreset);
        // The requested and applied output profile, the stream copy flag and the planned size and
        // rate have no defaults, so readers must expect them to be missing without a player.
        info.insert(QStringLiteral("requestedOutputProfile"), state.requestedOutputProfileId);
        info.insert(QStringLiteral("appliedOutputProfile"), state.outputProfileId);
        info.insert(QStringLiteral("recordingStreamCopy"), state.streamCopy);
        info.insert(QStringLiteral("plannedOutputWidth"), state.width);
        info.insert(QStringLiteral("plannedOutputHeight"), state.height);
        info.insert(QStringLiteral("plannedOutputFps"), state.fps);
        info.insert(QStringLiteral("previewSkippedFrames"), quint64(player->previewSkippedFrames()));
        info.insert(QStringLiteral("recordingQueueDrops"), quint64(player->droppedRecordingFrames()));
        // An invalid start time is given as 0, the same value as for a camera that has no player.
        info.insert(QStringLiteral("recordingStartedAtMs"),
                    state.startedAt.isValid() ? state.startedAt.toMSecsSinceEpoch() : qint64(0));
    }
    return info;
}

} // namespace pavo::app
