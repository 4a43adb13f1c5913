// Recording start, readiness and the recording status of the player.
#include "CameraPreviewPlayer.h"

#include "H264Encoders.h"
#include "PreviewFormat.h"
#include "RecordingFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace pavo::video {

namespace {

// The static local registers the quark once. GLib keeps the pointer to the string, so it has to be
// a literal or otherwise live as long as the process.
GQuark branchQuark()
{
    static const GQuark quark = g_quark_from_static_string("pavo-recording-branch");
    return quark;
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Walks from the object up through its parents and returns the first tag found, or 0 when nothing
// on the way is tagged. For an untagged child of an encoder bin tagged 7, the first step finds
// nothing and the second returns 7.
quint64 branchGenerationOf(GstObject *object)
{
    // Elements inside a branch element (an encoder bin's children) belong
    // to the branch as well.
    GstObject *current = object ? GST_OBJECT(gst_object_ref(object)) : nullptr;
    while (current) {
        // The tag is the pointer value itself. Missing data reads as null, so generation 0 cannot
        // be told from an untagged element.
        const quint64 tag = quint64(quintptr(g_object_get_qdata(G_OBJECT(current), branchQuark())));
        if (tag) {
            gst_object_unref(current);
            return tag;
        }
        // The parent comes with its own reference and is fetched before the child is released,
        // since the child may go away with that release. Each round thus holds exactly one
        // reference.
        GstObject *parent = gst_object_get_parent(current);
        gst_object_unref(current);
        current = parent;
    }
    return 0;
}

// The number is stored in place of a pointer, so there is nothing to free when the element goes.
// On a 32-bit platform only the low 32 bits are kept.
void tagBranchElement(GstElement *element, quint64 generation)
{
    g_object_set_qdata(G_OBJECT(element), branchQuark(), gpointer(quintptr(generation)));
}

// True while any part of an earlier recording is still being closed, which can last beyond the
// recording itself. startRecording refuses on the same four conditions.
bool CameraPreviewPlayer::isRecordingBusy() const
{
    return recordingStopping() || m_rec.branchClosing || m_rec.asyncNullPending || !m_rec.abandonedElements.empty();
}

QStringList CameraPreviewPlayer::recordingBranchElementNames() const
{
    QStringList names;
    for (const GstPtr<GstElement> &element : m_rec.branchElements)
        names << QString::fromUtf8(GST_OBJECT_NAME(element.get()));
    return names;
}

void CameraPreviewPlayer::setRecordingStatus(const QString &status)
{
    // Repeated statuses send no signal. The new value is stored before the signal, so a slot that
    // reads the status back sees the new one.
    if (m_rec.status == status)
        return;
    m_rec.status = status;
    emit recordingStatusChanged(cameraId(), status);
}

void CameraPreviewPlayer::cancelTimer(QTimer *&timer)
{
    stopTimer(timer);
}

// Takes the timer pointer by reference, so the member itself is replaced. The old timer is
// cancelled first; otherwise both could fire. The player is parent and context, so no timeout runs
// after it is destroyed.
void CameraPreviewPlayer::startSingleShot(QTimer *&timer, int ms, std::function<void()> onTimeout)
{
    cancelTimer(timer);
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, std::move(onTimeout));
    timer->start();
}

void CameraPreviewPlayer::cancelReadinessTimer()
{
    cancelTimer(m_readinessTimer);
    // With the session back at 0, a timeout that still arrives fails the check in
    // onReadinessTimeout.
    m_shared->recording.readinessSession = 0;
    m_shared->recording.readinessSignalled = false;
}

// Asks with a zero timeout, so it never waits for a state change and suits polling. An element
// still on its way down makes the answer false; a branch without elements gives true.
bool CameraPreviewPlayer::allBranchElementsNull() const
{
    for (const GstPtr<GstElement> &element : m_rec.branchElements) {
        // Starts as a value other than NULL, so a call that leaves it untouched is not taken for a
        // finished element.
        GstState state = GST_STATE_VOID_PENDING;
        if (gst_element_get_state(element.get(), &state, nullptr, 0) == GST_STATE_CHANGE_FAILURE
            || state != GST_STATE_NULL)
            return false;
    }
    return true;
}

QString CameraPreviewPlayer::rtspProfileForLog() const
{
    return PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Rtsp ? jitterProfileName()
                                                                                    : QStringLiteral("n/a");
}

// A wired camera started without a stored mode has no caps filter to read
// its format from: what its source negotiated is the capture mode. Only
// the metadata uses it; the preview and the recording keep to
// m_sourceFormat.
CameraPreviewPlayer::SourceFormatRecord CameraPreviewPlayer::negotiatedCaptureFormat() const
{
    if (!m_pipeline || PreviewSourceKind(m_shared->sourceKind.load()) != PreviewSourceKind::Usb)
        return {};
    // Each step yields null when the one before did, so a missing source, a missing pad or a pad
    // not yet negotiated all end in an empty record.
    const GstPtr<GstElement> source = adopt(gst_bin_get_by_name(GST_BIN(m_pipeline.get()), "camsrc"));
    const GstPtr<GstPad> pad = source ? adopt(gst_element_get_static_pad(source.get(), "src")) : GstPtr<GstPad>();
    const GstPtr<GstCaps> caps = pad ? adopt(gst_pad_get_current_caps(pad.get())) : GstPtr<GstCaps>();
    if (!caps || gst_caps_get_size(caps.get()) == 0)
        return {};
    return sourceFormatFromStructure(gst_caps_get_structure(caps.get(), 0));
}

bool CameraPreviewPlayer::reserveRecordingPaths(const QString &outputPath)
{
    // The folder must exist first, or creating the staging file below would fail for that reason
    // alone.
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    // A name whose video or staging file exists is another recording's (a
    // ".part" left by an earlier run may still be salvaged): never reuse or
    // delete it, go on under the next free name. The staging file is made
    // at once, so no later recording chooses the same one.
    QString chosen = outputPath;
    // NewOnly creates the file only if it does not exist, so check and creation are one step. If
    // another recording takes the name between the search and the open, the open fails, the file
    // exists, and the next round looks for another name. The limit of 100 keeps the loop finite.
    for (int attempt = 0; attempt < 100; ++attempt) {
        chosen = app::nextFreeRecordingPath(chosen);
        QFile staging(app::stagingPathFor(chosen));
        if (staging.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(staging.fileName()))
            break; // cannot be created here; the branch reports the error
    }
    if (chosen != outputPath) {
        qInfo().noquote() << QStringLiteral("recording output-renamed camera=%1 requested=%2 path=%3")
                                 .arg(cameraId(), outputPath, chosen);
    }
    // The staging path is derived from the chosen name, not the requested one, so both match the
    // file just created. That file stays behind, empty and closed, for the branch to write to.
    m_rec.outputPath = chosen;
    m_rec.stagingPath = app::stagingPathFor(chosen);
    return true;
}

// Checks the preconditions, resets the state of the last recording, reserves the paths, builds the
// branch and links it to a tee. A true result means the branch is linked; that data really flows
// is reported later by recordingReady. The two unnamed integers are ignored.
bool CameraPreviewPlayer::startRecording(const QString &outputPath, const QString &outputProfileId,
                                         const QString &qualityPreset, int, int)
{
    // Used only before a session is opened: it records the error and logs it, with no status
    // change and nothing to clean up. Later failures go through failRecordingStart instead.
    const auto reject = [this](const QString &text, const QString &line, bool critical = false) {
        m_lastError = text;
        if (critical)
            qCritical().noquote() << line;
        else
            qWarning().noquote() << line;
        return false;
    };
    if (!m_pipeline || !m_tee)
        return reject(tr("미리보기가 실행 중이 아닙니다"),
                      QStringLiteral("recording start rejected camera=%1 reason=preview-not-running").arg(cameraId()));
    if (recordingActive())
        return reject(tr("이미 녹화 중입니다"),
                      QStringLiteral("recording start rejected camera=%1 reason=already-recording").arg(cameraId()));
    const auto kind = PreviewSourceKind(m_shared->sourceKind.load());
    if (kind == PreviewSourceKind::None)
        return reject(tr("알 수 없는 소스 유형"),
                      QStringLiteral("recording start rejected camera=%1 reason=unknown-source").arg(cameraId()));
    // Looks for the required elements before any file or session exists, and collects all missing
    // names so that one message lists them together.
    QStringList missing;
    for (const char *factory : {"queue", "h264parse", "mp4mux", "filesink"}) {
        if (!adopt(gst_element_factory_find(factory)))
            missing << QLatin1String(factory);
    }
    if (!missing.isEmpty())
        return reject(tr("녹화 구성요소 누락: %1").arg(missing.join(QStringLiteral(", "))),
                      QStringLiteral("recording preflight failed camera=%1 missing=%2")
                          .arg(cameraId(), missing.join(QLatin1Char(','))),
                      true);

    // Elements that have finished closing are removed first, so that they do not count as
    // abandoned and block the new recording in the test below.
    pruneClosedRecordingElements();
    if (recordingStopping() || m_rec.branchClosing || m_rec.asyncNullPending || !m_rec.abandonedElements.empty())
        return reject(tr("이전 녹화 종료가 아직 진행 중입니다"),
                      QStringLiteral("recording start rejected camera=%1 reason=prior-close-pending stopping=%2 "
                                     "branchClosing=%3 asyncNull=%4 abandoned=%5")
                          .arg(cameraId(), trueFalse(recordingStopping()))
                          .arg(m_rec.branchClosing ? 1 : 0)
                          .arg(trueFalse(m_rec.asyncNullPending))
                          .arg(m_rec.abandonedElements.size()));

    RecordingSharedState &shared = m_shared->recording;
    shared.droppedRecordingFrames = 0;
    m_shared->recordingBusy = false;
    m_rec.stopMessage.clear();
    // Probes and timers left from the last recording must go before the session number changes, or
    // they could act on the new branch.
    removePtsRebaseProbe();
    removeConvertOutProbe();
    removeEncoderBufferProbes();
    cancelStarveWatchdog();
    cancelStopConfirmTimer();
    cancelBranchClosePollTimer();

    // Each start gets a new number. Delayed calls carry the number they were made for, and
    // markRecordingReady and onReadinessTimeout ignore those of another session.
    const quint64 session = ++m_shared->recordingSession;
    m_rec.branchSession = session;
    m_rec.eosProcessed = m_rec.branchClosed = m_rec.closeTimedOut = m_rec.branchClosing = false;
    m_rec.stopReason.clear();
    m_rec.lastFinalizeReason.clear();
    m_rec.segmentPaths.clear();
    m_rec.metadataPath.clear();

    m_rec.startedAt = QDateTime::currentDateTime();
    m_rec.fileStartedAt = m_rec.startedAt;
    m_rec.captureSource = m_sourceFormat.isEmpty() ? negotiatedCaptureFormat() : m_sourceFormat;
    m_rec.requestedOutputProfileId = app::normalizeOutputProfileId(outputProfileId);
    // The requested id and the id of the profile actually found are kept apart, as the lookup
    // decides which profile is used.
    m_rec.outputProfile = app::findRecordingOutputProfile(m_rec.requestedOutputProfileId);
    m_rec.outputProfileId = m_rec.outputProfile.id;

    const int sourceWidth = m_sourceFormat.value(QStringLiteral("width")).toInt();
    const int sourceHeight = m_sourceFormat.value(QStringLiteral("height")).toInt();
    const int sourceFps = m_sourceFormat.value(QStringLiteral("fps")).toInt();
    // A profile that preserves the source takes its size from m_sourceFormat, which gives 0 by 0
    // while no format is known. Other profiles bring their own size.
    if (m_rec.outputProfile.preserveSource) {
        m_rec.width = sourceWidth;
        m_rec.height = sourceHeight;
    } else {
        m_rec.width = m_rec.outputProfile.width;
        m_rec.height = m_rec.outputProfile.height;
    }
    m_rec.fps = app::recordingFpsForSource(m_rec.outputProfile, sourceFps);

    m_rec.requestedQualityPreset = m_rec.effectiveQualityPreset = app::normalizeQualityPreset(qualityPreset);

    // Encoder choices of the last recording are cleared here, before the branch is built, so a
    // start that fails early does not report an old encoder or fallback.
    m_rec.encoderFallbackUsed = false;
    m_rec.streamCopy = false;
    shared.streamCopy = false;
    m_rec.fallbackEncoder.clear();
    m_rec.fallbackFromEncoder.clear();
    m_rec.encoderCandidates.clear();
    m_rec.selectedEncoder.clear();
    m_rec.encoder.clear();
    shared.setEncoder(QString());
    m_rec.encoderFallbackQueue.clear();
    m_rec.encoderSettings = EncoderSettings();

    // From here on a staging file may exist, so every failure below returns through
    // failRecordingStart, which finalizes the recording.
    reserveRecordingPaths(outputPath);

    bool built = false;
    // Wired sources are always encoded, even when the profile preserves the source. An RTSP source
    // is encoded only when the profile changes the format; otherwise its stream is copied without
    // encoding.
    if (kind == PreviewSourceKind::Usb || !m_rec.outputProfile.preserveSource) {
        const QStringList encoders = availableH264Encoders();
        // Encoding an RTSP source needs both the raw tee and an encoder. They are tested together
        // and the log line shows which is missing; with no encoder available it lists those that
        // were probed.
        if (kind == PreviewSourceKind::Rtsp && (!m_rawTee || encoders.isEmpty())) {
            m_lastError = tr("무선 재인코딩에 필요한 raw tee/인코더가 없습니다");
            qCritical().noquote() << QStringLiteral("recording start rejected camera=%1 reason=no-reencode-codec "
                                                    "rawTee=%2 encoders=%3")
                                         .arg(cameraId(), m_rawTee ? QStringLiteral("ok") : QStringLiteral("missing"),
                                              (encoders.isEmpty() ? h264EncoderProbeOrder() : encoders)
                                                  .join(QLatin1Char(',')));
            return failRecordingStart();
        }
        if (encoders.isEmpty()) {
            m_lastError = tr("사용 가능한 H.264 인코더가 없습니다");
            qCritical().noquote() << QStringLiteral("recording start rejected camera=%1 reason=no-h264-encoder tried=%2")
                                         .arg(cameraId(), h264EncoderProbeOrder().join(QLatin1Char(',')));
            return failRecordingStart();
        }
        // The first available encoder is used and the rest wait as fallbacks: of A, B and C, A is
        // selected and the queue holds B and C.
        m_rec.encoderCandidates = encoders;
        m_rec.selectedEncoder = encoders.first();
        m_rec.encoderSettings.plan(m_rec.effectiveQualityPreset);
        m_rec.encoderFallbackQueue = encoders.mid(1);
        built = buildRecordingBranch(m_rec.stagingPath, m_rec.selectedEncoder);
    } else {
        m_rec.selectedEncoder = QStringLiteral("stream-copy");
        built = buildStreamCopyBranch(m_rec.stagingPath);
        const QStringList encoders = availableH264Encoders();
        // Stream copy gets encoders as fallbacks only when its branch was built and the raw tee
        // exists. The whole list is queued, not all but the first as above, since no encoder has
        // been tried yet. Without them the copy runs with no fallback.
        if (built && m_rawTee && !encoders.isEmpty()) {
            m_rec.encoderCandidates = QStringList{QStringLiteral("stream-copy")} + encoders;
            m_rec.encoderSettings.plan(m_rec.effectiveQualityPreset);
            m_rec.encoderFallbackQueue = encoders;
        }
    }

    if (!built) {
        qWarning().noquote() << QStringLiteral("recording start rejected camera=%1 reason=branch-build-failed error=%2")
                                    .arg(cameraId(), m_lastError);
        return failRecordingStart();
    }
    // Linking comes last: when the build fails or no tee is found, the function returns before the
    // branch is joined to the running preview.
    selectRecordingSourceTee();
    if (!m_rec.sourceTee) {
        m_lastError = tr("녹화 소스 tee를 선택할 수 없습니다");
        qWarning().noquote() << QStringLiteral("recording start rejected camera=%1 reason=recording-tee-missing "
                                               "streamCopy=%2")
                                    .arg(cameraId(), trueFalse(m_rec.streamCopy));
        return failRecordingStart();
    }
    if (!linkRecordingBranchToTee()) {
        qWarning().noquote() << QStringLiteral("recording start rejected camera=%1 reason=tee-link-failed error=%2")
                                    .arg(cameraId(), m_lastError);
        return failRecordingStart();
    }

    // Set only once the branch is linked, because streaming threads read this flag, for example
    // for the recording field of the stall log.
    m_shared->recordingRunning = true;
    qInfo().noquote() << QStringLiteral("recording start camera=%1 session=%2 encoder=%3 staging=%4")
                             .arg(cameraId())
                             .arg(session)
                             .arg(m_rec.encoder, m_rec.stagingPath);
    armStarveWatchdog(session);
    // This also sets the status to "starting", so listeners of recordingChanged below already find
    // it.
    startReadinessTimer(session);
    startDiskSpaceWatch();
    emit recordingChanged(cameraId(), true);
    return true;
}

// Callers set m_lastError first, as it is passed on as the reason. The status is set after
// finalizing, so "error" is the one that remains. The false result lets startRecording return this
// call directly.
bool CameraPreviewPlayer::failRecordingStart()
{
    finalizeRecording(false, QStringLiteral("start_failed"), m_lastError);
    setRecordingStatus(QStringLiteral("error"));
    return false;
}

// The source kind alone decides between the two builders; startRecording has already made sure
// that the raw tee exists before it comes here for RTSP.
bool CameraPreviewPlayer::buildRecordingBranch(const QString &location, const QString &encoder)
{
    return PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Usb
               ? buildWiredReencodeBranch(location, encoder)
               : buildWirelessReencodeBranch(location, encoder);
}

void CameraPreviewPlayer::startReadinessTimer(quint64 session)
{
    // Must come before the two lines below, because it resets the session to 0 and would wipe the
    // new number.
    cancelReadinessTimer();
    m_shared->recording.readinessSession = session;
    m_shared->recording.readinessSignalled = false;
    setRecordingStatus(QStringLiteral("starting"));
    startSingleShot(m_readinessTimer, m_recTimings.readinessMs, [this, session] { onReadinessTimeout(session); });
}

// Ignores a report from an earlier session, and one that arrives after the stop has begun, so that
// the status cannot go back from stopping to "recording".
void CameraPreviewPlayer::markRecordingReady(quint64 session)
{
    if (session != recordingSession() || !recordingActive() || recordingStopping())
        return;
    if (m_readinessTimer)
        m_readinessTimer->stop();
    setRecordingStatus(QStringLiteral("recording"));
    emit recordingReady(cameraId(), session);
}

// Acts only if the timeout still belongs to the current session and nothing has signalled
// readiness. A session of 0 is refused explicitly because that is the value a cancelled wait
// leaves behind.
void CameraPreviewPlayer::onReadinessTimeout(quint64 session)
{
    const RecordingSharedState &shared = m_shared->recording;
    if (session == 0 || session != shared.readinessSession.load() || session != recordingSession()
        || shared.readinessSignalled.load() || !recordingActive() || recordingStopping())
        return;
    m_lastError = tr("녹화 준비 시간이 초과되었습니다");
    qWarning().noquote() << QStringLiteral("recording readiness-timeout camera=%1 session=%2").arg(cameraId()).arg(session);
    cancelReadinessTimer();
    // The recording is stopped through the normal stop request rather than cut off here;
    // m_lastError already holds the message.
    requestRecordingStop(QStringLiteral("readiness_timeout"));
}

// Counts one overrun in three places: droppedRecordingFrames starts again at 0 with each
// recording, while startRecording leaves the other two counters running.
void CameraPreviewPlayer::onRecordingQueueOverrun()
{
    ++m_shared->recording.droppedRecordingFrames;
    ++m_shared->recordingQueueDropsTotal;
    const int n = ++m_shared->recordingQueueOverruns;
    // Logs the first overrun and then each 25th, so counts 1, 25 and 50 give a line and a
    // persistent overrun does not flood the log.
    if (n == 1 || n % 25 == 0) {
        qWarning().noquote() << QStringLiteral("rtsp-queue-overrun camera=%1 branch=recording count=%2 profile=%3 "
                                               "session=%4")
                                    .arg(cameraId())
                                    .arg(n)
                                    .arg(rtspProfileForLog())
                                    .arg(recordingSession());
    }
    // One or two overruns are tolerated; from the third on the status becomes "warning". As the
    // count is not reset by startRecording, a later recording can reach this with its first
    // overrun.
    if (n > 2 && m_rec.status != QLatin1String("warning"))
        setRecordingStatus(QStringLiteral("warning"));
}

void CameraPreviewPlayer::logRecordingDropStats(const QString &phase)
{
    // Reads the size on disk at this moment; without a path, or when the file is gone, it is 0.
    // Data still held inside the pipeline is not included.
    const qint64 stagingBytes = m_rec.stagingPath.isEmpty() ? 0 : QFileInfo(m_rec.stagingPath).size();
    // Preview stalls and skips are logged next to the recording drops, so a reader can tell
    // whether both paths suffered or only the recording.
    qInfo().noquote() << QStringLiteral("recording-drop-stats camera=%1 session=%2 phase=%3 droppedRecordingFrames=%4 "
                                        "queueOverruns=%5 stagingBytes=%6 profile=%7 previewStalls=%8 previewSkipped=%9")
                             .arg(cameraId())
                             .arg(recordingSession())
                             .arg(phase)
                             .arg(droppedRecordingFrames())
                             .arg(queueOverruns())
                             .arg(stagingBytes)
                             .arg(rtspProfileForLog())
                             .arg(previewStallCount())
                             .arg(previewSkippedFrames());
}

} // namespace pavo::video
