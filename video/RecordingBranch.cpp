// The recording branch: start, readiness and status, and what the player tells it.
#include "RecordingBranch.h"

#include "GstText.h"
#include "H264Encoders.h"
#include "PreviewFormat.h"
#include "RecordingFiles.h"
#include "ReleaseTimer.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace pavo::video {

namespace {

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

// Reads the generation that tagBranchElement() stored, from the object itself or from a parent
// that carries one. The number sits in the qdata pointer itself, and unset qdata reads as null, so
// 0 means that the object belongs to no recording branch.
quint64 branchGenerationOf(GstObject *object)
{
    // Elements inside a branch element (an encoder bin's children) belong
    // to the branch as well.
    const auto tagOf = [](GstObject *o) { return quint64(quintptr(g_object_get_qdata(G_OBJECT(o), branchQuark()))); };
    const GstPtr<GstObject> tagged = selfOrAncestor(object, [&](GstObject *o) { return tagOf(o) != 0; });
    return tagged ? tagOf(tagged.get()) : 0;
}

void tagBranchElement(GstElement *element, quint64 generation)
{
    // No destroy function is given because the value is a number, not memory. A generation of 0
    // would read back as untagged, so generations have to start above it.
    g_object_set_qdata(G_OBJECT(element), branchQuark(), gpointer(quintptr(generation)));
}

// m_probes is built from the member m_shared, not from the parameter, which has been moved from by
// then. This relies on m_shared being declared before m_probes in the class.
RecordingBranch::RecordingBranch(PreviewSharedPtr shared, RecordingHost &host)
    : m_shared(std::move(shared)), m_host(host), m_probes(m_shared)
{
    m_shared->attachRecording(this);
}

RecordingBranch::~RecordingBranch()
{
    // Calls from postToRecording() that are still queued look the branch up when they run, so from
    // here on they find null and are dropped.
    m_shared->attachRecording(nullptr);
}

bool RecordingBranch::make(const char *factory, const char *name, GstPtr<GstElement> &element)
{
    QString error;
    // The failure text becomes the player's last error, which startRecording() later logs and
    // hands to finalizeRecording() when a build fails.
    if (makeElement(factory, name, element, &error))
        return true;
    setLastError(error);
    return false;
}

bool RecordingBranch::isRecordingBusy() const
{
    // Any one of these blocks a new start: a stop under way, a close under way, elements still on
    // their way to NULL, or elements given up on earlier but still held.
    return recordingStopping() || m_rec.branchClosing || m_rec.asyncNullPending || !m_rec.abandonedElements.empty();
}

QStringList RecordingBranch::recordingBranchElementNames() const
{
    QStringList names;
    for (const GstPtr<GstElement> &element : m_rec.branchElements)
        names << QString::fromUtf8(GST_OBJECT_NAME(element.get()));
    return names;
}

void RecordingBranch::setRecordingStatus(const QString &status)
{
    // The signal goes out on a change only, so callers may set the same status again and again
    // without flooding the listeners.
    if (m_rec.status == status)
        return;
    m_rec.status = status;
    emit recordingStatusChanged(cameraId(), status);
}

void RecordingBranch::cancelTimer(QTimer *&timer)
{
    releaseTimer(timer);
}

void RecordingBranch::startSingleShot(QTimer *&timer, int ms, std::function<void()> onTimeout)
{
    // The old timer goes first, so each slot has at most one timeout pending and a restart counts
    // its full interval from now.
    cancelTimer(timer);
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, std::move(onTimeout));
    timer->start();
}

void RecordingBranch::cancelReadinessTimer()
{
    cancelTimer(m_readinessTimer);
    // With the session at 0, a timeout that still gets through is ignored by onReadinessTimeout().
    m_shared->recording.readinessSession = 0;
    m_shared->recording.readinessSignalled = false;
}

bool RecordingBranch::allBranchElementsNull() const
{
    for (const GstPtr<GstElement> &element : m_rec.branchElements) {
        GstState state = GST_STATE_VOID_PENDING;
        // The zero timeout means the state is polled, never waited for, so the GUI thread does not
        // block. An element still changing state reports the state it has now, such as PAUSED, and
        // makes the answer false. With no branch elements the answer is true.
        if (gst_element_get_state(element.get(), &state, nullptr, 0) == GST_STATE_CHANGE_FAILURE
            || state != GST_STATE_NULL)
            return false;
    }
    return true;
}

// A wired camera started without a stored mode has no caps filter to read
// its format from: what its source negotiated is the capture mode. Only
// the metadata uses it; the preview and the recording keep to
// the preview's source format.
QVariantMap RecordingBranch::negotiatedCaptureFormat() const
{
    if (!pipeline() || PreviewSourceKind(m_shared->sourceKind.load()) != PreviewSourceKind::Usb)
        return {};
    // These three lookups each return a reference of our own, which adopt() releases at the end of
    // the function. A failed step leaves a null pointer that the next one passes on, so the single
    // test of caps below covers them all.
    const GstPtr<GstElement> source = adopt(gst_bin_get_by_name(GST_BIN(pipeline()), "camsrc"));
    const GstPtr<GstPad> pad = source ? adopt(gst_element_get_static_pad(source.get(), "src")) : GstPtr<GstPad>();
    const GstPtr<GstCaps> caps = pad ? adopt(gst_pad_get_current_caps(pad.get())) : GstPtr<GstCaps>();
    // Empty caps have no structure 0 to read.
    if (!caps || gst_caps_get_size(caps.get()) == 0)
        return {};
    return sourceFormatFromStructure(gst_caps_get_structure(caps.get(), 0));
}

bool RecordingBranch::reserveRecordingPaths(const QString &outputPath)
{
    // The folder has to exist before the staging file can be created in it.
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    // A name whose video or staging file exists is another recording's (a
    // ".part" left by an earlier run may still be salvaged): never reuse or
    // delete it, go on under the next free name. The staging file is made
    // at once, so no later recording chooses the same one.
    QString chosen = outputPath;
    for (int attempt = 0; attempt < 100; ++attempt) {
        chosen = app::nextFreeRecordingPath(chosen);
        QFile staging(app::stagingPathFor(chosen));
        // NewOnly makes the check and the creation one step: the open fails if the file already
        // exists. If another recording took the name since it was chosen, the loop asks for the
        // next free one. If it failed and no file is there, the name was not the problem and other
        // names would not help.
        if (staging.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(staging.fileName()))
            break; // cannot be created here; the branch reports the error
    }
    if (chosen != outputPath) {
        qInfo().noquote() << QStringLiteral("recording output-renamed camera=%1 requested=%2 path=%3")
                                 .arg(cameraId(), outputPath, chosen);
    }
    m_rec.outputPath = chosen;
    m_rec.stagingPath = app::stagingPathFor(chosen);
    return true;
}

// Runs in two stages. Up to the check for an unfinished earlier close, a refusal only sets the
// last error and logs, and no session has been used up. After that the state of the last recording
// is wiped and a new session begins, so each later failure goes through failRecordingStart(),
// which finalises what was built. The order from there is paths, branch, source tee, link, and
// only then the running flag and the timers.
bool RecordingBranch::startRecording(const QString &outputPath, const QString &outputProfileId,
                                         const QString &qualityPreset)
{
    const auto reject = [this](const QString &text, const QString &line, bool critical = false) {
        setLastError(text);
        if (critical)
            qCritical().noquote() << line;
        else
            qWarning().noquote() << line;
        return false;
    };
    if (!pipeline() || !tee())
        return reject(tr("미리보기가 실행 중이 아닙니다"),
                      QStringLiteral("recording start rejected camera=%1 reason=preview-not-running").arg(cameraId()));
    if (recordingActive())
        return reject(tr("이미 녹화 중입니다"),
                      QStringLiteral("recording start rejected camera=%1 reason=already-recording").arg(cameraId()));
    const auto kind = PreviewSourceKind(m_shared->sourceKind.load());
    if (kind == PreviewSourceKind::None)
        return reject(tr("알 수 없는 소스 유형"),
                      QStringLiteral("recording start rejected camera=%1 reason=unknown-source").arg(cameraId()));
    QStringList missing;
    for (const char *factory : {"queue", "h264parse", "mp4mux", "filesink"}) {
        // adopt() drops the reference that the factory lookup returns. Encoders are not part of
        // this check because a stream copy needs none; they are looked up further down.
        if (!adopt(gst_element_factory_find(factory)))
            missing << QLatin1String(factory);
    }
    if (!missing.isEmpty())
        return reject(tr("녹화 구성요소 누락: %1").arg(missing.join(QStringLiteral(", "))),
                      QStringLiteral("recording preflight failed camera=%1 missing=%2")
                          .arg(cameraId(), missing.join(QLatin1Char(','))),
                      true);

    // Comes before the test below so that whatever can be released by now no longer refuses the
    // start.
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
    // Probes and timers of the previous recording are removed before the session number changes,
    // so none of them can act on the new one.
    removePtsRebaseProbe();
    removeConvertOutProbe();
    removeEncoderBufferProbes();
    cancelStarveWatchdog();
    cancelStopConfirmTimer();
    cancelBranchClosePollTimer();

    // Timeouts and reports carry the session they were made for. After 7 becomes 8 here, a late
    // ready report for 7 fails the comparison in markRecordingReady() and changes nothing.
    const quint64 session = ++m_shared->recordingSession;
    m_rec.branchSession = session;
    m_rec.eosProcessed = m_rec.branchClosed = m_rec.closeTimedOut = m_rec.branchClosing = false;
    m_rec.stopReason.clear();
    m_rec.lastFinalizeReason.clear();
    m_rec.segmentPaths.clear();
    m_rec.metadataPath.clear();

    m_rec.startedAt = QDateTime::currentDateTime();
    m_rec.fileStartedAt = m_rec.startedAt;
    m_rec.fileDropBaseline = 0;
    const QVariantMap source = sourceFormat();
    m_rec.captureSource = source.isEmpty() ? negotiatedCaptureFormat() : source;
    m_rec.requestedOutputProfileId = app::normalizeOutputProfileId(outputProfileId);
    m_rec.outputProfile = app::findRecordingOutputProfile(m_rec.requestedOutputProfileId);
    // The id of the profile that was found is kept apart from the requested one, so both stay
    // known if they differ.
    m_rec.outputProfileId = m_rec.outputProfile.id;

    // A key missing from the source format reads as 0, so an unknown source gives a width, height
    // and rate of 0 here.
    const int sourceWidth = source.value(QStringLiteral("width")).toInt();
    const int sourceHeight = source.value(QStringLiteral("height")).toInt();
    const int sourceFps = source.value(QStringLiteral("fps")).toInt();
    if (m_rec.outputProfile.preserveSource) {
        m_rec.width = sourceWidth;
        m_rec.height = sourceHeight;
    } else {
        m_rec.width = m_rec.outputProfile.width;
        m_rec.height = m_rec.outputProfile.height;
    }
    m_rec.fps = app::recordingFpsForSource(m_rec.outputProfile, sourceFps);

    m_rec.requestedQualityPreset = m_rec.effectiveQualityPreset = app::normalizeQualityPreset(qualityPreset);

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

    // The build below writes to the staging path, so the paths are settled first.
    reserveRecordingPaths(outputPath);

    bool built = false;
    // A USB tee carries raw video and always needs an encoder. An RTSP tee carries H.264, which is
    // copied as it is unless the output profile asks for another format; in that case the decoded
    // video from the raw tee is encoded again.
    if (kind == PreviewSourceKind::Usb || !m_rec.outputProfile.preserveSource) {
        const QStringList encoders = availableH264Encoders();
        if (kind == PreviewSourceKind::Rtsp && (!rawTee() || encoders.isEmpty())) {
            setLastError(tr("무선 재인코딩에 필요한 raw tee/인코더가 없습니다"));
            qCritical().noquote() << QStringLiteral("recording start rejected camera=%1 reason=no-reencode-codec "
                                                    "rawTee=%2 encoders=%3")
                                         .arg(cameraId(), rawTee() ? QStringLiteral("ok") : QStringLiteral("missing"),
                                              (encoders.isEmpty() ? h264EncoderProbeOrder() : encoders)
                                                  .join(QLatin1Char(',')));
            return failRecordingStart();
        }
        if (encoders.isEmpty()) {
            setLastError(tr("사용 가능한 H.264 인코더가 없습니다"));
            qCritical().noquote() << QStringLiteral("recording start rejected camera=%1 reason=no-h264-encoder tried=%2")
                                         .arg(cameraId(), h264EncoderProbeOrder().join(QLatin1Char(',')));
            return failRecordingStart();
        }
        m_rec.encoderCandidates = encoders;
        m_rec.selectedEncoder = encoders.first();
        m_rec.encoderSettings.plan(m_rec.effectiveQualityPreset);
        // With encoders A, B and C, A is tried now and the queue holds B and C for a later
        // fallback.
        m_rec.encoderFallbackQueue = encoders.mid(1);
        built = buildRecordingBranch(m_rec.stagingPath, m_rec.selectedEncoder);
    } else {
        m_rec.selectedEncoder = QStringLiteral("stream-copy");
        built = buildStreamCopyBranch(m_rec.stagingPath);
        const QStringList encoders = availableH264Encoders();
        // A stream copy can fall back to encoding only if decoded video and an encoder exist. The
        // queue then gets the whole encoder list, since none has been tried: with A and B the
        // candidates are stream-copy, A, B and the queue is A, B. Without them the queue stays
        // empty and the copy still records.
        if (built && rawTee() && !encoders.isEmpty()) {
            m_rec.encoderCandidates = QStringList{QStringLiteral("stream-copy")} + encoders;
            m_rec.encoderSettings.plan(m_rec.effectiveQualityPreset);
            m_rec.encoderFallbackQueue = encoders;
        }
    }

    if (!built) {
        qWarning().noquote() << QStringLiteral("recording start rejected camera=%1 reason=branch-build-failed error=%2")
                                    .arg(cameraId(), lastError());
        return failRecordingStart();
    }
    selectRecordingSourceTee();
    if (!m_rec.sourceTee) {
        setLastError(tr("녹화 소스 tee를 선택할 수 없습니다"));
        qWarning().noquote() << QStringLiteral("recording start rejected camera=%1 reason=recording-tee-missing "
                                               "streamCopy=%2")
                                    .arg(cameraId(), trueFalse(m_rec.streamCopy));
        return failRecordingStart();
    }
    if (!linkRecordingBranchToTee()) {
        qWarning().noquote() << QStringLiteral("recording start rejected camera=%1 reason=tee-link-failed error=%2")
                                    .arg(cameraId(), lastError());
        return failRecordingStart();
    }

    // Ready reports are ignored while this flag is false. One posted by a streaming thread right
    // after the link is not lost: it is queued to the GUI thread, which is busy here, and so runs
    // once the flag is set.
    m_shared->recordingRunning = true;
    qInfo().noquote() << QStringLiteral("recording start camera=%1 session=%2 encoder=%3 staging=%4")
                             .arg(cameraId())
                             .arg(session)
                             .arg(m_rec.encoder, m_rec.stagingPath);
    armStarveWatchdog(session);
    startReadinessTimer(session);
    startDiskSpaceWatch();
    // The status "starting" has already been sent by startReadinessTimer(), so listeners get it
    // before they hear that recording is on.
    emit recordingChanged(cameraId(), true);
    return true;
}

bool RecordingBranch::failRecordingStart()
{
    // Nothing is kept from a failed start. The status is set after this call, so that "error" is
    // what startRecording() leaves behind.
    finalizeRecording(false, QStringLiteral("start_failed"), lastError());
    setRecordingStatus(QStringLiteral("error"));
    return false;
}

bool RecordingBranch::buildRecordingBranch(const QString &location, const QString &encoder)
{
    return PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Usb
               ? buildWiredReencodeBranch(location, encoder)
               : buildWirelessReencodeBranch(location, encoder);
}

void RecordingBranch::startReadinessTimer(quint64 session)
{
    // Has to come first, because it also clears the readiness session that the next lines set.
    cancelReadinessTimer();
    m_shared->recording.readinessSession = session;
    m_shared->recording.readinessSignalled = false;
    setRecordingStatus(QStringLiteral("starting"));
    startSingleShot(m_readinessTimer, m_timings.readinessMs, [this, session] { onReadinessTimeout(session); });
}

void RecordingBranch::markRecordingReady(quint64 session)
{
    // A report that arrives for an older session, or after a stop was requested, must not turn the
    // status back to "recording".
    if (session != recordingSession() || !recordingActive() || recordingStopping())
        return;
    // The timer is only stopped. cancelReadinessTimer() would also reset the readiness session and
    // the signalled flag, which stay as they are for a session that got ready.
    if (m_readinessTimer)
        m_readinessTimer->stop();
    setRecordingStatus(QStringLiteral("recording"));
    emit recordingReady(cameraId(), session);
}

void RecordingBranch::onReadinessTimeout(quint64 session)
{
    const RecordingSharedState &shared = m_shared->recording;
    // The signalled flag counts by itself: if readiness has been noted but markRecordingReady() is
    // still waiting in the event queue, the timeout must not stop a recording that works. Session
    // 0 is refused because it is also the value of a cancelled timer.
    if (session == 0 || session != shared.readinessSession.load() || session != recordingSession()
        || shared.readinessSignalled.load() || !recordingActive() || recordingStopping())
        return;
    setLastError(tr("녹화 준비 시간이 초과되었습니다"));
    qWarning().noquote() << QStringLiteral("recording readiness-timeout camera=%1 session=%2").arg(cameraId()).arg(session);
    cancelReadinessTimer();
    requestRecordingStop(QStringLiteral("readiness_timeout"));
}

void RecordingBranch::onRecordingQueueOverrun()
{
    ++m_shared->recording.droppedRecordingFrames;
    ++m_shared->recordingQueueDropsTotal;
    const int n = ++m_shared->recordingQueueOverruns;
    // Logs the counts 1, 25, 50 and so on, so that a queue that keeps overrunning does not fill
    // the log.
    if (n == 1 || n % 25 == 0) {
        qWarning().noquote() << QStringLiteral("rtsp-queue-overrun camera=%1 branch=recording count=%2 profile=%3 "
                                               "session=%4")
                                    .arg(cameraId())
                                    .arg(n)
                                    .arg(rtspProfileForLog())
                                    .arg(recordingSession());
    }
    // One or two overruns are tolerated; the third sets the warning. Later ones set it again if
    // the status has changed in between.
    if (n > 2 && m_rec.status != QLatin1String("warning"))
        setRecordingStatus(QStringLiteral("warning"));
}

void RecordingBranch::logRecordingDropStats(const QString &phase)
{
    // A staging file that does not exist has size 0, so this can be called before anything was
    // written.
    const qint64 stagingBytes = m_rec.stagingPath.isEmpty() ? 0 : QFileInfo(m_rec.stagingPath).size();
    qInfo().noquote() << QStringLiteral("recording-drop-stats camera=%1 session=%2 phase=%3 droppedRecordingFrames=%4 "
                                        "queueOverruns=%5 stagingBytes=%6 profile=%7 previewStalls=%8 previewSkipped=%9")
                             .arg(cameraId())
                             .arg(recordingSession())
                             .arg(phase)
                             .arg(m_shared->recording.droppedRecordingFrames.load())
                             .arg(m_shared->recordingQueueOverruns.load())
                             .arg(stagingBytes)
                             .arg(rtspProfileForLog())
                             .arg(m_shared->stallCount.load())
                             .arg(m_shared->skippedFrames.load());
}

bool RecordingBranch::onPreviewError(const QString &message, const PreviewErrorCode &code)
{
    // Without a recording the error is the preview's alone, and false leaves the caller free to
    // report it at once.
    if (!recordingActive() && !recordingStopping())
        return false;
    if (m_rec.stopReason == QLatin1String("disk_full"))
        return true;
    // The stream ended at its source and the file is already whole and
    // closing, as a disconnection: an error that follows (rtspsrc's own
    // report of the loss, the frame watchdog's) changes nothing about it.
    if (m_rec.eosProcessed)
        return false;
    // A camera that goes away closes its connection or resets it, and which
    // of the two the client sees is down to timing: rtspsrc ends the stream
    // on the one and reports a read error on the other. The recording ends
    // the same way for either.
    if (PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Rtsp && isRtspConnectionLoss(code)) {
        // The error text is not passed on here, since the lost connection is treated as the end of
        // the stream and not as a failure of the recording.
        requestRecordingStop(QStringLiteral("pipeline_stop"));
        return false;
    }
    // The branch still holds what was recorded: it is closed as a stop
    // closes it (end-of-stream through the muxer) and then finalised, so
    // the file keeps its index, instead of being cut off where it stands.
    requestRecordingStopFor(QStringLiteral("pipeline_error"), message);
    return false;
}

// Blocks its caller in a local event loop until the recording finishes or waitMs runs out, while
// the GUI thread goes on handling other events. The steps are: set up the poll, request the stop,
// take what has already arrived, wait, and finalise whatever is still open.
void RecordingBranch::closeForPipelineStop(int waitMs, const std::function<void()> &drainBus,
                                           const QString &unfinishedMessage)
{
    if (!recordingActive() && !recordingStopping()) {
        cancelStopConfirmTimer();
        cancelBranchClosePollTimer();
        finalizeRecording(false, QString(), QString());
        return;
    }
    // The file sink's end-of-stream must still arrive: the bus handler is
    // detached, so pending messages are handed over every 10 ms.
    QEventLoop loop;
    QTimer cap;
    cap.setSingleShot(true);
    QTimer poll;
    poll.setInterval(10);
    connect(this, &RecordingBranch::recordingFinished, &loop, &QEventLoop::quit);
    connect(&cap, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Reports queued before this wait began may not be delivered inside it
    // (stop can run inside a queued call), so what the bus saw is also
    // taken here.
    connect(&poll, &QTimer::timeout, this, [this, &drainBus] {
        drainBus();
        deliverNotedFileSinkEos();
        takePublishedFiles();
    });
    poll.start();
    // A stop that is already under way is not requested a second time; it keeps its own reason and
    // is only waited for.
    if (!recordingStopping())
        requestRecordingStop(QStringLiteral("pipeline_stop"));
    deliverNotedFileSinkEos();
    // Asked again because the lines above may have finished the recording. Its recordingFinished
    // signal would then have come before the loop ran, where quit() has no effect, and the loop
    // would sit idle for the whole of waitMs.
    if (recordingActive() || recordingStopping()) {
        cap.start(waitMs);
        // Clicks and key presses are held back, so the user cannot start or stop anything halfway
        // through this wait. Timers and queued calls still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // No tick may drain the bus or deliver an end-of-stream while the recording is being finalised
    // below.
    poll.stop();
    if (recordingActive() || recordingStopping()) {
        // The timeout is noted only if the branch belongs to the current session, so that a branch
        // of an older one is not marked.
        if (recordingSession() == m_rec.branchSession)
            m_rec.closeTimedOut = true;
        finalizeRecordingIfActive(QStringLiteral("pipeline_stop"), unfinishedMessage);
    }
}

void RecordingBranch::releaseElementsWithPipeline()
{
    // Returning early also avoids a busy signal when nothing was held.
    if (m_rec.abandonedElements.empty() && m_rec.branchElements.empty())
        return;
    m_rec.abandonedElements.clear();
    // This drops the branch's own references to the elements; it does not change their state,
    // which is left to the worker that took the pipeline.
    m_rec.branchElements.clear();
    clearBranchMembers();
    // Letting go of abandoned elements may be what ends the busy state, so listeners are told. If
    // a stop or close is still under way, no signal is sent from here.
    if (!isRecordingBusy())
        emitRecordingBusy();
}

} // namespace pavo::video
