// Recording orchestration: the operator's recording commands and counts,
// the recording keys of the active records, profiles and presets per camera,
// the recording folders, the recording information for the interface and the
// disk-full notice.
#include "RecordingControl.h"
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
    // Without a volume root the folder stands in: the path itself when it is a directory,
    // otherwise its parent. Two recordings then count as being on the same volume only if their
    // folders are equal.
    const QFileInfo info(path.trimmed());
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

} // namespace

// The file name and folder are empty in a row that was not salvaged, since handleRecordingDiskFull
// fills them in for salvaged files alone.
QVariantMap RecordingControl::DiskFullRow::toMap() const
{
    return {{QStringLiteral("cameraId"), cameraId},     {QStringLiteral("slotIndex"), slotIndex},
            {QStringLiteral("cameraName"), cameraName}, {QStringLiteral("salvaged"), salvaged},
            {QStringLiteral("fileName"), fileName},     {QStringLiteral("folderPath"), folderPath}};
}

// Players, active records and the status line are reached through the links. Players and records
// are looked up by camera id when needed instead of being kept here, because a camera's player can
// be replaced or go away between two calls.
RecordingControl::RecordingControl(Links links, QObject *parent) : QObject(parent), m_links(std::move(links))
{
    // Gives the other cameras stopped by the same full volume time to finish, so that one dialog
    // can list them together. It is single-shot: each start stands for one dialog at most.
    m_diskFullDialogTimer = new QTimer(this);
    m_diskFullDialogTimer->setObjectName(QStringLiteral("diskFullDialogTimer"));
    m_diskFullDialogTimer->setSingleShot(true);
    m_diskFullDialogTimer->setInterval(2500);
    connect(m_diskFullDialogTimer, &QTimer::timeout, this, &RecordingControl::showDiskFullDialog);

    // Probed once and kept. The placeholder keeps the name from being empty when no encoder is
    // available.
    const QString encoder = video::firstAvailableH264Encoder();
    m_preferredEncoder = encoder.isEmpty() ? QStringLiteral("(none)") : encoder;
}

// The folder logic gets the store before it loads from it. With a null store nothing is loaded,
// and the profile and preset getters of this class fall back on built-in defaults.
void RecordingControl::setLocalSettingsStore(LocalSettingsStore *store)
{
    m_store = store;
    m_recordingBase.setStore(store);
    if (store)
        m_recordingBase.load();
}

// Consulted for the type of a registered camera that is not active, when its output profile is
// chosen. It may be null; such a camera then has to wait until its format is known.
void RecordingControl::setRegistry(CameraRegistry *registry)
{
    m_registry = registry;
}

// Replaces the 2500 ms of the constructor. The wait begins anew with each disk-full recording that
// finishes while others are still pending.
void RecordingControl::setDiskFullDialogMs(int ms)
{
    m_diskFullDialogTimer->setInterval(ms);
}

// Takes the untranslated source text, marked with QT_TRANSLATE_NOOP at the callers, and keeps the
// values for %1 and %2 apart from it. A text already filled in could no longer be found in the
// translations.
void RecordingControl::setStatus(const char *source, const QStringList &args)
{
    m_links.setStatus(source, args);
}

// Connects all the reports: those of a start and of a stop request here, those of an end through
// connectEndReports. Calling both functions for the same player would deliver the end reports
// twice.
void RecordingControl::connectReports(Player *player)
{
    connect(player, &Player::recordingStatusChanged, this, &RecordingControl::onRecordingStatusChanged);
    connect(player, &Player::recordingReady, this, &RecordingControl::onRecordingReady);
    connect(player, &Player::recordingStopRequested, this, &RecordingControl::onRecordingStopRequested);
    connectEndReports(player);
}

// These reports can come from a player that is no longer the camera's current one.
// onRecordingChanged and onRecordingBusyChanged drop them in that case through isStaleReport,
// while the two handlers for finished files take them, so that the result of a file is still told.
void RecordingControl::connectEndReports(Player *player)
{
    connect(player, &Player::recordingChanged, this, &RecordingControl::onRecordingChanged);
    connect(player, &Player::recordingFinished, this, &RecordingControl::onRecordingFinished);
    connect(player, &Player::recordingSegmentFinished, this, &RecordingControl::onRecordingSegmentFinished);
    connect(player, &Player::recordingBusyChanged, this, &RecordingControl::onRecordingBusyChanged);
}

// sender() is set only while a slot runs because of a signal. When a handler is called directly,
// or the sender is not a player, the camera's current player answers instead.
RecordingControl::Player *RecordingControl::reportingPlayer(const QString &cameraId) const
{
    if (auto *player = qobject_cast<Player *>(sender()))
        return player;
    return m_links.player(cameraId);
}

// A report is stale when the camera has a current player and another one sent it. With no current
// player the report is accepted, as there is no newer state it could overwrite.
bool RecordingControl::isStaleReport(const QString &cameraId) const
{
    Player *const current = m_links.player(cameraId);
    return current && current != reportingPlayer(cameraId);
}

// ---- encoders, profiles and presets ---------------------------------------

bool RecordingControl::h264EncoderAvailable()
{
    return !video::availableH264Encoders().isEmpty();
}

bool RecordingControl::wiredHardwareH264EncoderAvailable()
{
    return video::hasHardwareEncoder();
}

// Re-encoding an H.264 stream means decoding it first, so a decoder and an encoder must both be
// there.
bool RecordingControl::recordingReencodeAvailable()
{
    return !video::selectH264Decoder().isEmpty() && !video::availableH264Encoders().isEmpty();
}

QString RecordingControl::h264EncoderUnavailableReason()
{
    const QStringList available = video::availableH264Encoders();
    // The three values go into one arg() call, which fills all places at once. Chained calls would
    // also replace a "%2" that came in with an earlier value.
    return QStringLiteral("platform=%1 probeOrder=%2 available=%3")
        .arg(QStringLiteral("linux"), video::h264EncoderProbeOrder().join(QLatin1Char(',')),
             available.isEmpty() ? QStringLiteral("none") : available.join(QLatin1Char(',')));
}

QString RecordingControl::recordingQualityPreset() const
{
    return m_store ? m_store->recordingQualityPreset() : normalizeQualityPreset(QString());
}

QString RecordingControl::recordingOutputProfile() const
{
    return m_store ? m_store->recordingOutputProfile() : defaultRecordingOutputProfile().id;
}

QString RecordingControl::recordingOutputProfileIdForSource(int width, int height, int fps)
{
    return closestRecordingOutputProfile(width, height, fps);
}

// The profile closest to the format the camera delivers now. A missing width, height or rate reads
// as 0 and leaves the format unknown: a wireless camera then gets the default profile, any other
// an empty id. resetRecordingOutputProfileForSlot takes the empty id as a sign to try again later.
QString RecordingControl::preferredRecordingOutputProfileForCamera(const QString &cameraId) const
{
    if (cameraId.isEmpty())
        return QString();
    const QVariantMap format = m_links.currentFormat(cameraId);
    const int width = format.value(QStringLiteral("width")).toInt();
    const int height = format.value(QStringLiteral("height")).toInt();
    const int fps = format.value(QStringLiteral("fps")).toInt();
    if (width > 0 && height > 0 && fps > 0)
        return closestRecordingOutputProfile(width, height, fps);
    return m_links.cameraType(cameraId) == QLatin1String("wireless") ? defaultRecordingOutputProfile().id : QString();
}

// The camera's own saved profile comes first, then that of its slot. A camera without a slot (0 or
// less) reads slot 1. Without a store neither can be looked up, and the general profile applies.
QString RecordingControl::cameraOutputProfileId(const QString &cameraId) const
{
    const int slot = m_links.slotIndex(cameraId);
    const QString regId = m_links.registeredCameraId(cameraId).trimmed();
    if (!m_store)
        return recordingOutputProfile();
    if (!regId.isEmpty() && m_store->hasRecordingOutputProfileForCamera(regId))
        return m_store->recordingOutputProfileForCamera(regId);
    return m_store->recordingOutputProfileForSlot(slot > 0 ? slot : 1);
}

// A registered camera does not fall back on a slot's quality: with none saved for it, it gets
// "standard". The slot value in the store is read only for a camera without a registered id.
QString RecordingControl::cameraQualityPreset(const QString &cameraId) const
{
    const QString regId = m_links.registeredCameraId(cameraId).trimmed();
    if (!regId.isEmpty()) {
        if (m_store && m_store->hasRecordingEncodingQualityForCamera(regId))
            return m_store->recordingEncodingQualityForCamera(regId);
        return QStringLiteral("standard");
    }
    return m_store ? m_store->recordingEncodingQualityForSlot(1) : QStringLiteral("standard");
}

// Slot 0 and a blank id are ignored: there is then no slot or no camera a profile could be saved
// for.
void RecordingControl::onCameraAssignedToSlot(int slotIndex, const QString &registeredCameraId)
{
    if (slotIndex == 0 || registeredCameraId.trimmed().isEmpty())
        return;
    resetRecordingOutputProfileForSlot(slotIndex, registeredCameraId);
}

// Gives a newly assigned camera its first output profile. A profile already saved for the camera
// is kept, a known candidate is saved, and without a candidate the slot is noted as pending. Slots
// other than 1 and 2, a blank id and a missing store leave everything as it is.
void RecordingControl::resetRecordingOutputProfileForSlot(int slotIndex, const QString &registeredCameraId)
{
    const QString regId = registeredCameraId.trimmed();
    if (!m_store || (slotIndex != 1 && slotIndex != 2) || regId.isEmpty())
        return;
    QString candidate;
    // An active camera is judged by its current format. One that is not active has no format to go
    // by, so the registry is asked: a wireless camera can take the default profile at once, any
    // other leaves the candidate empty.
    const QString cameraId = m_links.activeCameraForRegisteredId(regId);
    if (!cameraId.isEmpty() && m_links.activeRecord(cameraId)) {
        candidate = preferredRecordingOutputProfileForCamera(cameraId);
    } else if (m_registry
               && m_registry->cameraById(regId).value(QStringLiteral("type")).toString() == QLatin1String("wireless")) {
        candidate = defaultRecordingOutputProfile().id;
    }
    // The pending entry goes too. Left in place, it would be retried at each call of
    // resetUnsupportedRecordingOutputProfiles with the same outcome.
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
    // There is one entry per slot, so a later assignment to the slot replaces the camera that was
    // waiting there.
    m_pendingRecordingProfileResets.insert(slotIndex, regId);
    qCDebug(lcCameraManager).noquote() << "recording-profile-reset-pending slot=" << slotIndex << "regId=" << regId;
}

// Tries the waiting slots again, for use once a camera's format may have become known. A slot
// whose camera still has no candidate is entered again and waits on.
void RecordingControl::resetUnsupportedRecordingOutputProfiles()
{
    if (m_pendingRecordingProfileResets.isEmpty() || !m_store)
        return;
    // The loop walks a copy because each reset may remove or insert an entry in the member, which
    // would invalidate iterators into it.
    const QHash<int, QString> pending = m_pendingRecordingProfileResets;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        resetRecordingOutputProfileForSlot(it.key(), it.value());
}

// ---- state of the records --------------------------------------------------

bool RecordingControl::isRecording(const QString &cameraId) const
{
    // Asks the player and not the active record, whose flag is set from the player's reports and
    // by the commands here.
    Player *const player = m_links.player(cameraId);
    return player && player->recordingActive();
}

// Busy means a start or stop is under way, either by the pending mark of the record or by the
// player's own word. Without an active record the answer is false even if a player exists;
// startRecording checks the player itself for that case.
bool RecordingControl::isRecordingBusy(const QString &cameraId) const
{
    const std::optional<ActiveCameraRecord> record = m_links.activeRecord(cameraId);
    if (!record)
        return false;
    if (record->recordingPending)
        return true;
    Player *const player = m_links.player(cameraId);
    return player && player->isRecordingBusy();
}

// A record counted by the recording counts.
static bool isActiveRecording(const ActiveCameraRecord &record, const video::CameraPreviewPlayer *player)
{
    if (record.id.isEmpty())
        return false;
    // "warning" is a recording that runs on after losing frames, and "starting" one not yet
    // confirmed, so both count. "idle" and "error" count only if the flag or the player says that
    // a recording is active.
    const QString &status = record.recordingStatus;
    return record.recording || (player && player->recordingActive())
           || status == QLatin1String("starting") || status == QLatin1String("recording")
           || status == QLatin1String("warning");
}

// Wider than isRecording: a start not yet confirmed and a stop whose file is still being finished
// count as well.
bool RecordingControl::isRecordingInProgress(const QString &cameraId) const
{
    const std::optional<ActiveCameraRecord> record = m_links.activeRecord(cameraId);
    return (record && record->recording) || isRecording(cameraId) || isRecordingBusy(cameraId);
}

bool RecordingControl::isRegisteredCameraRecording(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    // A blank id must not reach the comparison, or it would match the record of a camera that is
    // not registered. Below, the first record with the id decides, and later ones are not looked
    // at.
    if (id.isEmpty())
        return false;
    for (const ActiveCameraRecord &record : m_links.activeRecords()) {
        if (record.registeredCameraId.trimmed() != id)
            continue;
        return record.recording || isRecordingInProgress(record.id);
    }
    return false;
}

// The cameras a recording could start on now, in list order.
QStringList RecordingControl::eligibleRecordingStarts() const
{
    QStringList eligible;
    for (const ActiveCameraRecord &record : m_links.activeRecords()) {
        const QString &id = record.id;
        // The record and the player are both asked, since the record's flag follows the player's
        // reports and the two can differ for a moment.
        if (!id.isEmpty() && record.isStreaming() && !record.recording && !isRecording(id)
            && !isRecordingBusy(id))
            eligible << id;
    }
    return eligible;
}

int RecordingControl::eligibleRecordingStartCount() const
{
    return int(eligibleRecordingStarts().size());
}

int RecordingControl::activeRecordingCount() const
{
    int count = 0;
    for (const ActiveCameraRecord &record : m_links.activeRecords()) {
        if (isActiveRecording(record, m_links.player(record.id)))
            ++count;
    }
    return count;
}

// Whether every running recording may be stopped now. A recording whose
// camera no longer streams can be stopped like any other; only a start or
// stop still in flight holds the others back.
bool RecordingControl::canStopRecordingAll() const
{
    // Tells "nothing is recording" from "nothing is in the way": with no active recording the
    // result is false. With two recordings, one running and one still starting, it is false as
    // well, because the busy one ends the loop.
    bool seen = false;
    for (const ActiveCameraRecord &record : m_links.activeRecords()) {
        const QString &id = record.id;
        if (!isActiveRecording(record, m_links.player(id)))
            continue;
        if (isRecordingBusy(id))
            return false;
        seen = true;
    }
    return seen;
}

// ---- commands --------------------------------------------------------------

void RecordingControl::toggleRecording(const QString &cameraId)
{
    // While a start or stop is in flight the press is ignored. Otherwise a quick second press
    // could turn a start that has just been asked for into a stop.
    if (isRecordingBusy(cameraId))
        return;
    if (isRecording(cameraId))
        stopRecording(cameraId);
    else
        startRecording(cameraId);
}

// The service may be null. A start then skips the check for network changes and the settings
// fetch, and file paths are built without cached image settings.
void RecordingControl::setCameraSettingsService(CameraSettingsService *service)
{
    m_cameraSettings = service;
}

// Runs the checks, sets the pending mark, fetches the camera's settings and then asks the player
// to start. Once the mark is set, an exit without a recording has to clear it again, or the camera
// would stay busy and refuse later commands. After a successful start it remains until a report
// from the player, such as onRecordingReady, lifts it.
void RecordingControl::startRecording(const QString &cameraId)
{
    Player *player = m_links.player(cameraId);
    std::optional<ActiveCameraRecord> record = m_links.activeRecord(cameraId);
    if (isRecordingBusy(cameraId)) {
        qCDebug(lcCameraManager).noquote() << "recording-start-ignored cameraId=" << cameraId << "reason=pending";
        return;
    }
    if (!player) {
        qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId << "reason=no-player";
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화할 카메라가 없습니다"));
        return;
    }
    // isRecordingBusy answers false for a camera without an active record, so this catches a
    // player that is still finishing a file while its camera is not in the list.
    if (player->isRecordingBusy()) {
        qCDebug(lcCameraManager).noquote() << "recording-start-ignored cameraId=" << cameraId
                                           << "reason=recording-busy";
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "이전 녹화 종료가 아직 진행 중입니다"));
        return;
    }
    if (!record) {
        qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId
                                             << "reason=not-in-active-list";
        return;
    }
    if (!record->isStreaming()) {
        qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId << "reason=not-streaming"
                                             << "status=" << record->status;
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "스트리밍 중인 카메라만 녹화할 수 있습니다"));
        return;
    }
    if (player->recordingActive()) {
        qCDebug(lcCameraManager).noquote() << "recording-start-ignored cameraId=" << cameraId
                                           << "reason=already-recording";
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "이미 녹화 중입니다"));
        return;
    }
    // The camera restarts once its new name or channel is taken, which
    // would cut the recording; a name change also unregisters it.
    if (m_cameraSettings
        && m_cameraSettings->networkChangeInFlight(cameraId, m_links.registeredCameraId(cameraId).trimmed())) {
        qCInfo(lcCameraManager).noquote() << "recording-start-refused cameraId=" << cameraId
                                          << "reason=network-change-in-flight";
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager",
                                    "카메라의 네트워크 설정을 변경하는 중에는 녹화를 시작할 수 없습니다"));
        return;
    }

    // Set before the fetch, which may run an event loop: a second press or a start of all cameras
    // arriving in the meantime finds this camera busy and is turned away at the top.
    m_links.setRecordingPending(cameraId, true);
    if (m_cameraSettings) {
        // The service gets one of two types, so whatever is not "wireless" is passed as "wired",
        // an empty type included.
        const QString type = m_links.cameraType(cameraId) == QLatin1String("wireless") ? QStringLiteral("wireless")
                                                                                       : QStringLiteral("wired");
        const QString regId = m_links.registeredCameraId(cameraId).trimmed();
        // May wait in a nested event loop: the camera's player and record
        // can be gone or changed when it returns.
        m_cameraSettings->fetchRecordingSettings(cameraId, regId, type);
        player = m_links.player(cameraId);
        record = m_links.activeRecord(cameraId);
        // The earlier checks are repeated on the player and record just looked up. isRecordingBusy
        // cannot be used here: it would see the pending mark set above and refuse each start. The
        // player is asked directly instead.
        if (!player || !record || !record->isStreaming() || player->recordingActive() || player->isRecordingBusy()) {
            qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId
                                                 << "reason=camera-changed-during-settings-fetch";
            // The mark belongs to the record, so there is nothing to clear when the record is
            // gone.
            if (record)
                m_links.setRecordingPending(cameraId, false);
            return;
        }
    }
    // Built after the wait, so that the path comes from the record as it is now and not from the
    // one seen before the fetch.
    const QString outputPath = buildRecordingOutputPath(cameraId);
    // Counts the other recordings. This player is not among them, as the checks above ruled out
    // that it is recording: starting a second camera while one records passes 1.
    int runningRecordingCount = 0;
    for (Player *const other : m_links.players())
        runningRecordingCount += other->recordingActive() ? 1 : 0;
    const int activeCameraCount = int(m_links.activeRecords().size());
    const bool ok = player->startRecording(outputPath, cameraOutputProfileId(cameraId), cameraQualityPreset(cameraId),
                                           activeCameraCount, runningRecordingCount);
    if (ok) {
        // The record counts as recording from here on, with the status "starting" until
        // onRecordingReady confirms it. As the pending mark is still set, toggling and stopping
        // are ignored up to that point.
        m_links.setRecordingState(cameraId, true, QStringLiteral("starting"));
        const video::RecordingState &state = player->recordingState();
        // The start may have moved to the next free name.
        const QString path = state.outputPath.isEmpty() ? outputPath : state.outputPath;
        qCInfo(lcCameraManager).noquote() << "recording-started cameraId=" << cameraId
                                          << "session=" << player->recordingSession() << "encoder=" << state.encoder
                                          << "outputProfile=" << state.outputProfileId
                                          << "encodingQuality=" << state.requestedQualityPreset
                                          << "streamCopy=" << boolLogText(state.streamCopy) << "path=" << nativePath(path);
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 시작: %1"), {QFileInfo(path).fileName()});
        return;
    }
    // The mark is cleared along with the error status, so the operator can try again at once.
    m_links.setRecordingPending(cameraId, false);
    m_links.setRecordingState(cameraId, false, QStringLiteral("error"));
    qCWarning(lcCameraManager).noquote() << "recording-start-failed cameraId=" << cameraId
                                         << "reason=player-start-failed" << "lastError=" << player->lastError()
                                         << "encoderCandidates=" << video::availableH264Encoders().join(QLatin1Char(','));
    setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 시작 실패: %1"), {player->lastError()});
}

// Asks for the end and returns; the file's result comes later through onRecordingFinished. A
// recording that is busy or already stopping is left alone, so a repeated press sends no second
// request.
void RecordingControl::stopRecording(const QString &cameraId)
{
    Player *const player = m_links.player(cameraId);
    if (isRecordingBusy(cameraId) || !player || !player->recordingActive() || player->recordingStopping())
        return;
    // Set before the request. If the player reported its end within the call, a mark set
    // afterwards would come too late for that report to clear and would stay on.
    m_links.setRecordingPending(cameraId, true);
    player->requestRecordingStop(QStringLiteral("user_stop"));
    setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 저장 중…"));
}

// Works through a list taken at the beginning. Starting one camera may wait for its settings, and
// others can change during that wait, so startRecording checks each camera again when its turn
// comes.
int RecordingControl::startRecordingAllEligible()
{
    const QStringList eligible = eligibleRecordingStarts();
    int started = 0;
    for (const QString &id : std::as_const(eligible)) {
        // A camera that began to record while an earlier one was waiting is not counted as started
        // here. Of three cameras, one that fails and two that start give 2.
        const bool before = isRecording(id);
        startRecording(id);
        if (!before && (isRecording(id) || isRecordingBusy(id)))
            ++started;
    }
    // Set after the loop, so the total is the last message and not the one of the last camera.
    if (started > 0)
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "전체 녹화 시작: %1대"),
                            {QString::number(started)});
    else
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 가능한 슬롯이 없습니다"));
    return started;
}

int RecordingControl::stopRecordingAll()
{
    // Returns 0 without a message, both when nothing records and when a start or stop in flight
    // blocks the whole command.
    if (!canStopRecordingAll())
        return 0;
    // The ids are collected before the first stop, because stopRecording changes the records this
    // loop reads.
    QStringList recording;
    for (const ActiveCameraRecord &record : m_links.activeRecords()) {
        const QString &id = record.id;
        Player *const player = m_links.player(id);
        if (!isActiveRecording(record, player))
            continue;
        if (isRecordingBusy(id) && !(player && player->recordingActive()))
            continue;
        recording << id;
    }
    int stopped = 0;
    for (const QString &id : std::as_const(recording)) {
        // Skips a record that counts as active by its flag or status while its player is not
        // recording: there is nothing to stop, and it must not be counted as stopped.
        if (isRecording(id) && !isRecordingBusy(id)) {
            stopRecording(id);
            ++stopped;
        }
    }
    if (stopped > 0)
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "전체 녹화 종료: %1대"),
                            {QString::number(stopped)});
    else
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "종료할 녹화가 없습니다"));
    return stopped;
}

// ---- player signals --------------------------------------------------------

void RecordingControl::onRecordingChanged(const QString &cameraId, bool recording)
{
    // The end reported by a replaced player must not mark the recording of its successor as
    // stopped.
    if (isStaleReport(cameraId))
        return;
    Player *const player = reportingPlayer(cameraId);
    QString status;
    if (player) {
        status = player->recordingStatus();
        // The recording can be over while the player still finishes the file, so the mark follows
        // the player's busy state. When a recording begins the mark is left alone; lifting it is
        // up to onRecordingReady.
        if (!recording)
            m_links.setRecordingPending(cameraId, player->isRecordingBusy());
    } else {
        // With no player to ask, the flag is all there is to derive a status from, and nothing can
        // be left to finish.
        status = recording ? QStringLiteral("recording") : QStringLiteral("idle");
        if (!recording)
            m_links.setRecordingPending(cameraId, false);
    }
    m_links.setRecordingState(cameraId, recording, status);
}

void RecordingControl::onRecordingStatusChanged(const QString &cameraId, const QString &status)
{
    if (!m_links.activeRecord(cameraId))
        return;
    // Also covers a start not asked for through startRecording, which would have set the mark
    // itself.
    if (status == QLatin1String("starting"))
        m_links.setRecordingPending(cameraId, true);
    const std::optional<ActiveCameraRecord> record = m_links.activeRecord(cameraId);
    // The flag is read back and passed on unchanged: a status report alone neither begins nor ends
    // a recording.
    const bool recording = record && record->recording;
    m_links.setRecordingState(cameraId, recording, status);
    if (status == QLatin1String("warning"))
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1: 녹화 중 일부 프레임이 누락되었습니다"),
                            {m_links.fallbackName(cameraId)});
}

void RecordingControl::onRecordingReady(const QString &cameraId, qulonglong session)
{
    Player *const player = m_links.player(cameraId);
    // The report has to belong to the recording that runs now. If the report of session 4 arrives
    // when session 5 has begun, it is dropped, or it would confirm a start still under way. One
    // that arrives after a stop was asked for is dropped too, which keeps the pending mark for the
    // stop.
    if (!player || session != player->recordingSession() || !player->recordingActive() || player->recordingStopping())
        return;
    m_links.setRecordingPending(cameraId, false);
    m_links.setRecordingState(cameraId, true, QStringLiteral("recording"));
}

void RecordingControl::onRecordingBusyChanged(const QString &cameraId, bool busy)
{
    if (isStaleReport(cameraId))
        return;
    m_links.setRecordingPending(cameraId, busy);
}

void RecordingControl::onRecordingFinished(const QString &cameraId, const QString &filePath, bool ok,
                                        const QString &message)
{
    Player *const player = reportingPlayer(cameraId);
    // Mark and state are settled before the reason is looked at, so a recording ended by a full
    // disk leaves the record in the same state as any other. The mark stays while the player is
    // still busy.
    m_links.setRecordingPending(cameraId, player && player->isRecordingBusy());
    m_links.setRecordingState(cameraId, false, ok ? QStringLiteral("idle") : QStringLiteral("error"));
    // These ends go to the collected notice instead of the status line, so that several cameras
    // stopped by one full volume are told of together.
    if (player && player->recordingState().lastFinalizeReason == QLatin1String("disk_full")) {
        handleRecordingDiskFull(cameraId, filePath, ok);
        return;
    }
    if (ok) {
        qCInfo(lcCameraManager).noquote() << "recording-finished cameraId=" << cameraId
                                          << "path=" << nativePath(filePath);
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 저장 완료: %1"),
                            {QFileInfo(filePath).fileName()});
    } else {
        qCWarning(lcCameraManager).noquote() << "recording-finished-error cameraId=" << cameraId
                                             << "message=" << message;
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 종료: %1"), {message});
    }
}

// The camera still records, in a new file: only the status line tells of
// the file the failed encoder wrote.
void RecordingControl::onRecordingSegmentFinished(const QString &cameraId, const QString &filePath, bool ok)
{
    const QStringList args{m_links.fallbackName(cameraId), QFileInfo(filePath).fileName()};
    if (ok) {
        qCInfo(lcCameraManager).noquote() << "recording-segment-finished cameraId=" << cameraId
                                          << "path=" << nativePath(filePath);
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "%1: 인코더 전환 전까지의 녹화를 저장했습니다: %2"),
                            args);
    } else {
        qCWarning(lcCameraManager).noquote() << "recording-segment-finished-error cameraId=" << cameraId
                                             << "path=" << nativePath(filePath);
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager",
                                              "%1: 인코더 전환 전까지의 녹화를 완성하지 못했습니다: %2"),
                            args);
    }
}

// ---- the disk-full notice --------------------------------------------------

void RecordingControl::onRecordingStopRequested(const QString &cameraId, const QString &reason)
{
    if (reason != QLatin1String("disk_full"))
        return;
    // Entered before the others are asked to stop. Should their stops be reported here with the
    // same reason, they enter themselves too and go through the same search, which passes over
    // players already stopping and so comes to an end.
    m_diskFullPendingCameras.insert(cameraId);
    stopRecordingsOnFullVolume(cameraId);
}

// Ends the other recordings on the same volume, which would run out of space as well. With the
// volumes /mnt/a and /home, a full /mnt/a stops a recording in /mnt/a/x and one in /mnt/a/y, while
// one in /home goes on.
void RecordingControl::stopRecordingsOnFullVolume(const QString &cameraId)
{
    Player *const player = m_links.player(cameraId);
    if (!player)
        return;
    const QString root = storageRootForPath(player->recordingState().outputPath);
    if (root.isEmpty())
        return;
    // Held as a list of its own, since a stop request can lead to reports that change the players
    // while the loop runs.
    const QList<Player *> players = m_links.players();
    for (Player *const other : players) {
        if (other == player || !other->recordingActive() || other->recordingStopping())
            continue;
        if (storageRootForPath(other->recordingState().outputPath) == root)
            other->requestRecordingStop(QStringLiteral("disk_full"));
    }
}

void RecordingControl::handleRecordingDiskFull(const QString &cameraId, const QString &filePath, bool ok)
{
    // Removed first, so that an empty set below means that no other camera is being waited for.
    m_diskFullPendingCameras.remove(cameraId);
    // A camera appears once in the notice: a further result for it before the dialog is shown adds
    // no row and leaves the first one unchanged. It still decides whether to show the dialog or go
    // on waiting.
    for (const DiskFullRow &row : std::as_const(m_diskFullRows)) {
        if (row.cameraId == cameraId) {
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
    DiskFullRow row;
    row.cameraId = cameraId;
    row.slotIndex = m_links.slotIndex(cameraId);
    row.cameraName = m_links.displayName(cameraId);
    row.salvaged = salvaged;
    if (salvaged) {
        row.fileName = file.fileName();
        row.folderPath = file.absolutePath();
    }
    m_diskFullRows.append(row);
    // The first salvaged file sets the folder that openDiskFullSalvageFolder opens, even if later
    // rows were saved elsewhere.
    if (salvaged && m_diskFullSalvageFolder.isEmpty())
        m_diskFullSalvageFolder = file.absolutePath();
    qCInfo(lcCameraManager).noquote() << "recording-disk-full cameraId=" << cameraId
                                      << "salvaged=" << boolLogText(salvaged) << "path=" << nativePath(filePath);
    // Starting the timer again restarts its interval, so each result grants the remaining cameras
    // a full wait. If A finishes at 0 s and B at 1 s, the dialog comes at 1 s with both rows; if B
    // does not report, it comes at 2.5 s with A alone.
    if (!m_diskFullPendingCameras.isEmpty())
        m_diskFullDialogTimer->start();
    else
        showDiskFullDialog();
}

void RecordingControl::showDiskFullDialog()
{
    // The dialog may be shown directly while the timer is still running. Left running, it would
    // fire again and could cut short the wait of a later notice.
    m_diskFullDialogTimer->stop();
    if (m_diskFullRows.isEmpty()) {
        m_diskFullPendingCameras.clear();
        return;
    }
    QList<DiskFullRow> rows = m_diskFullRows;
    // Rows go by slot and not by the order in which files were finished. The stable sort keeps
    // that order for cameras with the same slot number.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DiskFullRow &a, const DiskFullRow &b) { return a.slotIndex < b.slotIndex; });
    QString folderPath = m_diskFullSalvageFolder;
    bool anySalvaged = false;
    QVariantList rowMaps;
    for (const DiskFullRow &row : std::as_const(rows)) {
        rowMaps.append(row.toMap());
        if (!row.salvaged)
            continue;
        anySalvaged = true;
        // The folder can be empty although a row was salvaged, when acknowledging an earlier
        // dialog cleared it while these rows were being collected. The first salvaged row in slot
        // order then supplies it.
        if (folderPath.isEmpty())
            folderPath = row.folderPath;
    }
    // Kept after the dialog is requested, so that its folder can be opened until the dialog is
    // acknowledged.
    m_diskFullSalvageFolder = folderPath;
    // Rows and pending cameras are cleared before the signal, so a disk-full report arriving while
    // a receiver handles it begins a new notice. A camera that finishes late gets a dialog of its
    // own, as its result no longer finds others to wait for.
    m_diskFullRows.clear();
    m_diskFullPendingCameras.clear();
    emit diskFullDialogRequested({{QStringLiteral("anySalvaged"), anySalvaged},
                                  {QStringLiteral("folderPath"), folderPath},
                                  {QStringLiteral("rows"), rowMaps}});
}

// After this openDiskFullSalvageFolder does nothing until a new file is salvaged, so the folder
// has to be opened before the dialog is acknowledged.
void RecordingControl::acknowledgeDiskFullDialog()
{
    m_diskFullSalvageFolder.clear();
}

void RecordingControl::openDiskFullSalvageFolder()
{
    const QString folder = m_diskFullSalvageFolder.trimmed();
    if (folder.isEmpty())
        return;
    // The host's own tools are tried first. Qt's desktop services follow when they return an empty
    // answer, but not in an AppImage environment.
    if (openFolderOnHost(folder, m_desktopTools).isEmpty() && !isAppImageEnvironment(m_environment))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- folders ---------------------------------------------------------------

void RecordingControl::setDesktopTools(const DesktopToolPaths &tools, const QProcessEnvironment &environment)
{
    m_desktopTools = tools;
    m_environment = environment;
}

QString RecordingControl::recordingBasePath() const
{
    return m_recordingBase.basePath();
}

QUrl RecordingControl::recordingBasePathUrl() const
{
    return m_recordingBase.basePathUrl();
}

QString RecordingControl::recordingBasePathForSlot(int slotIndex) const
{
    return m_recordingBase.basePathForSlot(slotIndex);
}

QUrl RecordingControl::recordingBasePathUrlForSlot(int slotIndex) const
{
    return QUrl::fromLocalFile(recordingBasePathForSlot(slotIndex));
}

// Common end of the folder changes. A null source means there is nothing to tell. The change
// signal stands for the general folder alone, so the slot functions pass false and a changed slot
// folder is not announced by it.
void RecordingControl::applyFolderResult(const RecordingBaseFolder::Result &result, bool announceChange)
{
    if (result.status.source)
        setStatus(result.status.source, result.status.args);
    if (announceChange && result.changed)
        emit recordingBasePathChanged();
}

bool RecordingControl::setRecordingBasePath(const QString &path)
{
    const RecordingBaseFolder::Result result = m_recordingBase.set(path);
    applyFolderResult(result, true);
    return result.ok;
}

bool RecordingControl::setRecordingBasePathForSlot(int slotIndex, const QString &path)
{
    const RecordingBaseFolder::Result result = m_recordingBase.setForSlot(slotIndex, path);
    applyFolderResult(result, false);
    return result.ok;
}

void RecordingControl::clearRecordingBasePathForSlot(int slotIndex)
{
    applyFolderResult(m_recordingBase.clearForSlot(slotIndex), false);
}

QString RecordingControl::buildRecordingOutputPath(const QString &cameraId) const
{
    const std::optional<ActiveCameraRecord> record = m_links.activeRecord(cameraId);
    // The lookup is handed over as a callback and stays unset without a settings service. A camera
    // without an active record passes an empty map.
    CachedImageSettings cached;
    if (CameraSettingsService *service = m_cameraSettings)
        cached = [service](const QString &id, const QString &regId) { return service->cachedImageSettings(id, regId); };
    return pavo::app::buildRecordingOutputPath(cameraId, record ? record->toMap() : QVariantMap(), recordingBasePath(),
                                               m_store, cached);
}

void RecordingControl::openRecordingFolder()
{
    // Slot 0 stands for the general folder; the function for a slot passes its real number.
    const RecordingStatusText status = openRecordingFolderOnHost(recordingBasePath(), 0, m_environment,
                                                                 openUrlWithDesktopServices, m_desktopTools);
    if (status.source)
        setStatus(status.source, status.args);
}

void RecordingControl::openRecordingFolderForSlot(int slotIndex)
{
    const RecordingStatusText status = openRecordingFolderOnHost(recordingBasePathForSlot(slotIndex), slotIndex,
                                                                 m_environment, openUrlWithDesktopServices,
                                                                 m_desktopTools);
    if (status.source)
        setStatus(status.source, status.args);
}

// True means the matter is settled, by a folder taken over or by the operator cancelling, so a
// caller need not offer another way to choose. False means no picker could be used, or the picked
// folder was refused by setRecordingBasePath.
bool RecordingControl::tryPickRecordingBasePath()
{
    QString picked;
    const QString title = QCoreApplication::translate("pavo::app::CameraManager", "녹화 저장 폴더 선택");
    switch (pickRecordingFolderOnHost(title, recordingBasePath(), &picked, m_environment, m_desktopTools)) {
    case FolderPick::Picked:
        return setRecordingBasePath(picked);
    case FolderPick::Cancelled:
        return true;
    case FolderPick::NotOffered:
    case FolderPick::Unavailable:
        break;
    }
    return false;
}

// Answers like tryPickRecordingBasePath, but the picker opens at the slot's folder and the choice
// is saved for that slot.
bool RecordingControl::tryPickRecordingBasePathForSlot(int slotIndex)
{
    QString picked;
    const QString title = QCoreApplication::translate("pavo::app::CameraManager", "녹화 저장 폴더 선택");
    switch (pickRecordingFolderOnHost(title, recordingBasePathForSlot(slotIndex), &picked, m_environment,
                                      m_desktopTools)) {
    case FolderPick::Picked:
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

QVariantMap RecordingControl::recordingInfo(const QString &cameraId) const
{
    // The map is filled in three layers, each overwriting the one before: defaults, then the
    // active record, then the player. The keys of the first layer are therefore present even for
    // an unknown camera, while others, such as the name, the format label or the planned output
    // size, appear only when their source exists. An invalid QVariant marks an encoder value that
    // is not known.
    const QString preset = cameraQualityPreset(cameraId);
    const int slot = m_links.slotIndex(cameraId);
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
        {QStringLiteral("type"), m_links.cameraType(cameraId)},
        {QStringLiteral("hasSelectableFormats"), false},
        {QStringLiteral("previewSkippedFrames"), quint64(0)},
        {QStringLiteral("recordingQueueDrops"), quint64(0)},
        {QStringLiteral("recordingStartedAtMs"), qint64(0)},
    };

    const std::optional<ActiveCameraRecord> record = m_links.activeRecord(cameraId);
    if (record) {
        info.insert(kRecording, record->recording);
        info.insert(kRecordingPending, isRecordingBusy(cameraId));
        info.insert(kRecordingStatus, record->recordingStatus);
        info.insert(kName, record->name);
        info.insert(kStatus, record->status);
        info.insert(kType, record->type);
        // Wireless cameras show a fixed size and rate; their current format is not consulted, and
        // no formats can be chosen.
        if (record->isWireless()) {
            info.insert(QStringLiteral("resolution"), QStringLiteral("1920×1080"));
            info.insert(QStringLiteral("fps"), QStringLiteral("30"));
            info.insert(QStringLiteral("hasSelectableFormats"), false);
        } else {
            const QString model =
                models::normalize(record->cameraModel.toString());
            if (!model.isEmpty())
                info.insert(QStringLiteral("cameraModel"), model);
            const QVariantMap format = m_links.currentFormat(cameraId);
            // The ZQ4+ offers no choice of format even if its list of supported formats has
            // entries.
            info.insert(QStringLiteral("hasSelectableFormats"),
                        model != QLatin1String("ZQ4+") && !m_links.supportedFormats(cameraId).isEmpty());
            if (!format.isEmpty()) {
                info.insert(QStringLiteral("resolution"), QStringLiteral("%1×%2")
                                                              .arg(format.value(QStringLiteral("width")).toInt())
                                                              .arg(format.value(QStringLiteral("height")).toInt()));
                info.insert(QStringLiteral("fps"), QString::number(format.value(QStringLiteral("fps")).toInt()));
                info.insert(QStringLiteral("formatLabel"), captureFormatLabel(format));
                info.insert(QStringLiteral("pixelFormat"), format.value(QStringLiteral("pixelFormat")).toString());
            } else {
                // With no format applied yet, a wired camera shows a translated text in place of
                // the size, so the resolution cannot be relied on to hold numbers.
                info.insert(QStringLiteral("resolution"),
                            QCoreApplication::translate("pavo::app::CameraManager", "프로필 기본"));
                info.insert(QStringLiteral("fps"), QStringLiteral("30"));
            }
        }
    }

    if (Player *const player = m_links.player(cameraId)) {
        const video::RecordingState &state = player->recordingState();
        const video::EncoderSettings &encoder = state.encoderSettings;
        // Written last because the player knows best whether it records: its values replace those
        // of the record where the two differ.
        info.insert(kRecording, player->recordingActive());
        info.insert(kRecordingPending, isRecordingBusy(cameraId));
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
        // From here "preset" and "encodingQualityPreset" give the quality in effect and
        // "requestedPreset" the one asked for. In the defaults above all three hold the camera's
        // saved choice.
        info.insert(QStringLiteral("preset"), state.effectiveQualityPreset);
        info.insert(QStringLiteral("requestedPreset"), state.requestedQualityPreset);
        info.insert(QStringLiteral("encodingQualityPreset"), state.effectiveQualityPreset);
        info.insert(QStringLiteral("requestedOutputProfile"), state.requestedOutputProfileId);
        info.insert(QStringLiteral("appliedOutputProfile"), state.outputProfileId);
        info.insert(QStringLiteral("recordingStreamCopy"), state.streamCopy);
        info.insert(QStringLiteral("plannedOutputWidth"), state.width);
        info.insert(QStringLiteral("plannedOutputHeight"), state.height);
        info.insert(QStringLiteral("plannedOutputFps"), state.fps);
        info.insert(QStringLiteral("previewSkippedFrames"), quint64(player->previewSkippedFrames()));
        info.insert(QStringLiteral("recordingQueueDrops"), quint64(player->droppedRecordingFrames()));
        // 0 stands for no start time, which also keeps an invalid date from being turned into a
        // number.
        info.insert(QStringLiteral("recordingStartedAtMs"),
                    state.startedAt.isValid() ? state.startedAt.toMSecsSinceEpoch() : qint64(0));
    }
    return info;
}

} // namespace pavo::app
