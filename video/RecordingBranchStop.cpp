// Ending a recording: stop request, end-of-stream, branch close on a worker,
// publishing the staging file and the report.
#include "RecordingBranch.h"

#include "RecordingDiskSpace.h"
#include "RecordingFiles.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace pavo::video {

namespace {

// The message of a disk-full stop whose file could not be saved.
const QString kDiskFullFailed = QStringLiteral("disk_full_failed");

bool isEndedByError(const QString &reason)
{
    return reason == QLatin1String("recording_error") || reason == QLatin1String("encoder_fallback_failed");
}

QString zeroOne(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Sends the stop's one end-of-stream into target. Any thread.
void sendBranchEos(RecordingSharedState &rec, GstPad *target)
{
    if (rec.branchEosSent.exchange(true))
        return;
    if (!target) {
        rec.branchEosSent = false;
        return;
    }
    const bool accepted = gst_pad_send_event(target, gst_event_new_eos());
    qInfo().noquote() << QStringLiteral("[Recording] Isolated branch EOS accepted: %1")
                             .arg(accepted ? QStringLiteral("true") : QStringLiteral("false"));
}

struct IsolateProbeData
{
    PreviewSharedPtr shared;
    GstPtr<GstPad> headSink;
};

// Runs once the tee pad is idle: on the streaming thread that pushed to it,
// or at once on the caller's thread when nothing flows. The pad leaves the
// branch and the branch gets its end-of-stream; the probe then goes, so the
// tee (allowed to run unlinked) keeps feeding the preview while the branch
// drains.
GstPadProbeReturn onBranchPadBlocked(GstPad *pad, GstPadProbeInfo *, gpointer data)
{
    auto *isolate = static_cast<IsolateProbeData *>(data);
    RecordingSharedState &rec = isolate->shared->recording;
    if (const GstPtr<GstPad> peer = adopt(gst_pad_get_peer(pad))) {
        gst_pad_unlink(pad, peer.get());
        sendBranchEos(rec, peer.get());
    } else {
        sendBranchEos(rec, isolate->headSink.get());
    }
    rec.isolateProbeDone = true;
    return GST_PAD_PROBE_REMOVE;
}

void releaseIsolate(gpointer data)
{
    delete static_cast<IsolateProbeData *>(data);
}

// A buffer probe: the frames go, the events (the stop's end-of-stream) pass.
GstPadProbeReturn dropFrames(GstPad *, GstPadProbeInfo *, gpointer)
{
    return GST_PAD_PROBE_DROP;
}

// What the branch-close worker holds: never the branch or the player, only
// the player's shared state, and a reference of its own on every element it
// sets to NULL.
struct BranchCloseTask
{
    PreviewSharedPtr shared;
    quint64 session = 0;
    QString reason;
    QString cameraId;
    ElementList elements;

    // On a thread of the global pool; setting an element to NULL may block.
    void run()
    {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            GstElement *element = it->get();
            const char *raw = GST_OBJECT_NAME(element);
            const QString name = raw ? QString::fromUtf8(raw) : QStringLiteral("unknown");
            qInfo().noquote() << QStringLiteral("recording-element-state-null-begin camera=%1 session=%2 element=%3 "
                                                "thread=worker")
                                     .arg(cameraId)
                                     .arg(session)
                                     .arg(name);
            QElapsedTimer timer;
            timer.start();
            gst_element_set_state(element, GST_STATE_NULL);
            qInfo().noquote() << QStringLiteral("recording-element-state-null-end camera=%1 session=%2 element=%3 "
                                                "elapsedMs=%4 thread=worker")
                                     .arg(cameraId)
                                     .arg(session)
                                     .arg(name)
                                     .arg(timer.elapsed());
            it->reset();
        }
        shared->postToRecording([session = session, reason = reason](RecordingBranch &branch) {
            branch.onBranchCloseFinished(session, reason);
        });
    }
};

} // namespace

void RecordingBranch::emitRecordingBusy()
{
    emit recordingBusyChanged(cameraId(), isRecordingBusy());
}

void RecordingBranch::requestRecordingStop(const QString &reason)
{
    if (!recordingActive() || recordingStopping())
        return;
    cancelReadinessTimer();
    cancelDiskSpaceTimer();
    // A fallback that waits for the failed encoder's file to end does not
    // go on: that file is the recording's, and the end-of-stream already
    // sent to it is this stop's.
    cancelSegmentClose();
    m_shared->recordingBusy = true;
    emit recordingBusyChanged(cameraId(), true);
    m_shared->recording.branchEosSent = m_rec.tailEosSent;
    m_rec.stopReason = reason;
    emit recordingStopRequested(cameraId(), reason);

    const quint64 session = recordingSession();
    qInfo().noquote() << QStringLiteral("recording stop-request camera=%1 session=%2 reason=%3")
                             .arg(cameraId())
                             .arg(session)
                             .arg(reason);
    logRecordingDropStats(QStringLiteral("stop-request"));
    cancelStarveWatchdog();
    if (!m_rec.streamCopy) {
        qInfo().noquote() << QStringLiteral("recording convert-out buffers=%1 camera=%2 session=%3")
                                 .arg(m_shared->recording.convertOut.load())
                                 .arg(cameraId())
                                 .arg(session);
        logEncoderBufferCounts(QStringLiteral("stop-request"));
        logMuxFlow(QStringLiteral("stop-request"));
    }
    if (m_rec.branchHead && pipeline()) {
        isolateRecordingBranch();
        cancelStopConfirmTimer();
        startSingleShot(m_stopConfirmTimer, m_timings.stopConfirmMs,
                        [this, session, reason] { onStopConfirmTimeout(session, reason); });
        armStopFlush(session);
        return;
    }
    finalizeRecording(true, reason, tr("녹화 브랜치 없음"));
}

void RecordingBranch::requestRecordingStopFor(const QString &reason, const QString &message)
{
    if (!recordingActive() || recordingStopping())
        return;
    m_rec.stopMessage = message;
    requestRecordingStop(reason);
}

void RecordingBranch::isolateRecordingBranch()
{
    RecordingSharedState &rec = m_shared->recording;
    if (m_rec.teePad && m_rec.teeBlockProbe)
        return;
    if (m_rec.teePad) {
        rec.isolateProbeDone = false;
        auto *data = new IsolateProbeData{m_shared, adopt(gst_element_get_static_pad(m_rec.branchHead, "sink"))};
        m_rec.teeBlockProbe = gst_pad_add_probe(
            m_rec.teePad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_IDLE | GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM),
            onBranchPadBlocked, data, releaseIsolate);
        if (m_rec.teeBlockProbe)
            return;
    }
    GstPtr<GstPad> target;
    if (m_rec.teePad)
        target = adopt(gst_pad_get_peer(m_rec.teePad.get()));
    if (!target && m_rec.branchHead)
        target = adopt(gst_element_get_static_pad(m_rec.branchHead, "sink"));
    sendBranchEos(rec, target.get());
}

void RecordingBranch::onRecordingFilesinkEos(quint64 session, quint64 generation)
{
    if (generation != m_rec.branchGeneration || m_rec.finalizing)
        return; // the file of an earlier branch, closed by its own steps
    if (m_rec.segmentClosing && !recordingStopping()) {
        continueFallbackAfterSegment(generation, true);
        return;
    }
    if (session == 0 || session != recordingSession() || (!recordingActive() && !recordingStopping())
        || session != m_rec.branchSession || m_rec.closeTimedOut)
        return;
    m_rec.eosProcessed = true;
    qInfo().noquote() << QStringLiteral("recording filesink-eos camera=%1 session=%2").arg(cameraId()).arg(session);
    // Without a stop request the end-of-stream came from the source: the
    // stream ended, nobody stopped the recording.
    beginRecordingBranchClose(session, m_rec.stopReason.isEmpty() ? QStringLiteral("pipeline_stop") : m_rec.stopReason);
}

void RecordingBranch::deliverNotedFileSinkEos()
{
    quint64 session = 0;
    quint64 generation = 0;
    if (m_shared->recording.takeFileSinkEos(&session, &generation) && !m_rec.eosProcessed)
        onRecordingFilesinkEos(session, generation);
}

void RecordingBranch::onStopConfirmTimeout(quint64 session, const QString &reason)
{
    if (session != recordingSession() || (!recordingActive() && !recordingStopping()))
        return;
    if (session != 0 && session == m_rec.branchSession && !m_rec.closeTimedOut)
        m_rec.closeTimedOut = true;
    beginRecordingBranchClose(session, reason);
}

void RecordingBranch::armStopFlush(quint64 session)
{
    cancelTimer(m_stopFlushTimer);
    if (m_timings.stopFlushMs > 0 && m_timings.stopFlushMs < m_timings.stopConfirmMs)
        startSingleShot(m_stopFlushTimer, m_timings.stopFlushMs, [this, session] { onStopFlushDeadline(session); });
}

// The end-of-stream is still behind queued frames the encoder is slow to
// take: the rest of them goes, so the muxer gets its end-of-stream and
// writes its index before the stop-confirm time runs out.
void RecordingBranch::onStopFlushDeadline(quint64 session)
{
    if (session != recordingSession() || !recordingStopping() || m_rec.eosProcessed || m_rec.branchClosing
        || !m_rec.branchHead || m_rec.stopFlushProbe.isInstalled())
        return;
    guint queued = 0;
    g_object_get(m_rec.branchHead, "current-level-buffers", &queued, nullptr);
    GstPtr<GstPad> pad = adopt(gst_element_get_static_pad(m_rec.branchHead, "src"));
    if (!pad)
        return;
    const gulong id = gst_pad_add_probe(
        pad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), dropFrames, nullptr,
        nullptr);
    m_rec.stopFlushProbe = PadProbeGuard(std::move(pad), id);
    qWarning().noquote() << QStringLiteral("recording stop-flush camera=%1 session=%2 waitedMs=%3 queuedBuffers=%4")
                                .arg(cameraId())
                                .arg(session)
                                .arg(m_timings.stopFlushMs)
                                .arg(queued);
}

void RecordingBranch::beginRecordingBranchClose(quint64 session, const QString &reason)
{
    if (session != recordingSession() || (!recordingActive() && !recordingStopping()) || m_rec.branchClosing
        || m_rec.finalizing)
        return;
    m_rec.branchClosing = true;
    qInfo().noquote() << QStringLiteral("recording branch-close camera=%1 session=%2 reason=%3")
                             .arg(cameraId())
                             .arg(session)
                             .arg(reason);
    cancelStopConfirmTimer();
    cancelBranchClosePollTimer();
    detachRecordingBranch();
    qInfo().noquote() << QStringLiteral("recording-branch-close-unlink camera=%1 session=%2 elements=%3")
                             .arg(cameraId())
                             .arg(session)
                             .arg(m_rec.branchElements.size());

    auto task = std::make_shared<BranchCloseTask>();
    task->shared = m_shared;
    task->session = session;
    task->reason = reason;
    task->cameraId = cameraId();
    for (const GstPtr<GstElement> &element : m_rec.branchElements) {
        if (element)
            task->elements.push_back(ref(element.get()));
    }
    m_rec.asyncNullPending = true;
    m_rec.branchCloseClock.start();
    m_branchClosePollTimer = new QTimer(this);
    m_branchClosePollTimer->setInterval(m_timings.branchClosePollMs);
    connect(m_branchClosePollTimer, &QTimer::timeout, this, [this, session, reason] { pollBranchClose(session, reason); });
    m_branchClosePollTimer->start();
    (void)QtConcurrent::run([task] { task->run(); });
    pollBranchClose(session, reason);
}

void RecordingBranch::pollBranchClose(quint64 session, const QString &reason)
{
    if (session != recordingSession() || (!recordingActive() && !recordingStopping())) {
        cancelBranchClosePollTimer();
        return;
    }
    if (allBranchElementsNull()) {
        m_rec.asyncNullPending = false;
        finishBranchClose(session, reason);
        return;
    }
    if (m_rec.branchCloseClock.elapsed() >= m_timings.branchCloseCapMs) {
        qWarning().noquote() << QStringLiteral("recording branch-close timeout camera=%1 session=%2 asyncPending=%3")
                                    .arg(cameraId())
                                    .arg(session)
                                    .arg(m_rec.asyncNullPending ? QStringLiteral("true") : QStringLiteral("false"));
        cancelBranchClosePollTimer();
        if (session == m_rec.branchSession && !m_rec.closeTimedOut)
            m_rec.closeTimedOut = true;
        finalizeRecordingIfActive(reason, tr("녹화 파일 닫기 시간 초과"));
    }
}

void RecordingBranch::onBranchCloseFinished(quint64 session, const QString &reason)
{
    m_rec.asyncNullPending = false;
    if (session == recordingSession() && (recordingActive() || recordingStopping()) && !m_rec.finalizing) {
        finishBranchClose(session, reason);
    } else {
        pruneClosedRecordingElements();
    }
    emitRecordingBusy();
}

// The branch's elements are all in NULL: the file is closed.
void RecordingBranch::finishBranchClose(quint64 session, const QString &reason)
{
    cancelBranchClosePollTimer();
    if (session == m_rec.branchSession && !m_rec.closeTimedOut)
        m_rec.branchClosed = true;
    if (!m_rec.closeTimedOut && m_rec.eosProcessed && m_rec.branchClosed)
        finalizeRecordingIfActive(reason);
    else
        finalizeRecordingIfActive(reason, tr("녹화 종료 확인 실패"));
}

void RecordingBranch::finalizeRecordingIfActive(const QString &reason, const QString &message)
{
    if (!recordingActive() && !recordingStopping())
        return;
    cancelStopConfirmTimer();
    cancelBranchClosePollTimer();
    finalizeRecording(true, reason, message);
}

void RecordingBranch::publishOnPool(const QString &staging, const QString &output,
                                    std::function<void(const PublishOutcome &)> then)
{
    auto job = std::make_shared<PublishJob>();
    m_publishJobs.push_back({job, std::move(then)});
    const QFuture<void> previous = m_lastPublish;
    QThreadPool *pool = m_publishPool ? m_publishPool : QThreadPool::globalInstance();
    m_lastPublish = QtConcurrent::run(pool, [job, previous, staging, output, shared = m_shared] {
        // This branch's files are renamed or copied one at a time (the file
        // an encoder fallback closed before the one that followed it), so a
        // camera's files never compete with each other for the disk; other
        // cameras' files are published alongside. The order in which
        // outcomes are told comes from m_publishJobs, not from this wait.
        QFuture<void>(previous).waitForFinished();
        QElapsedTimer elapsed;
        elapsed.start();
        PublishOutcome &outcome = job->outcome;
        outcome.path = output;
        QString target = output;
        // Without its index the file holds no video a player can find: it
        // is never published under the final name.
        outcome.published = app::hasCompleteMovieIndex(staging) && app::publishStagingFile(staging, output, &target);
        if (outcome.published)
            outcome.path = target;
        else if (app::isRecordingFileUsable(staging))
            outcome.kept = staging;
        qInfo().noquote() << QStringLiteral("recording-publish camera=%1 published=%2 elapsedMs=%3 path=%4 thread=worker")
                                 .arg(shared->cameraId, outcome.published ? QStringLiteral("true") : QStringLiteral("false"))
                                 .arg(elapsed.elapsed())
                                 .arg(outcome.kept.isEmpty() ? outcome.path : outcome.kept);
        job->done = true;
        shared->postToRecording([](RecordingBranch &branch) { branch.takePublishedFiles(); });
    });
}

void RecordingBranch::takePublishedFiles()
{
    while (!m_publishJobs.empty() && m_publishJobs.front().job->done.load()) {
        const PendingPublish next = std::move(m_publishJobs.front());
        m_publishJobs.pop_front();
        next.then(next.job->outcome);
    }
}

void RecordingBranch::finalizeRecording(bool keep, const QString &reason, const QString &givenMessage)
{
    // Its file is being published: the outcome is on its way.
    if (m_rec.finalizing)
        return;
    if (!recordingActive() && !recordingStopping() && m_rec.branchElements.empty() && m_rec.outputPath.isEmpty()
        && m_rec.stagingPath.isEmpty())
        return;
    m_rec.lastFinalizeReason = reason;
    cancelStopConfirmTimer();
    cancelBranchClosePollTimer();
    cancelReadinessTimer();
    cancelDiskSpaceTimer();
    cancelSegmentClose();
    detachRecordingBranch();

    if (m_rec.asyncNullPending) {
        qWarning().noquote() << QStringLiteral("recording-teardown-skip-sync-null camera=%1 reason=%2 elements=%3")
                                    .arg(cameraId(), reason)
                                    .arg(m_rec.branchElements.size());
        for (GstPtr<GstElement> &element : m_rec.branchElements) {
            if (element)
                m_rec.abandonedElements.push_back(std::move(element));
        }
        m_rec.branchElements.clear();
        clearBranchMembers();
        pruneClosedRecordingElements();
    } else if (!pipeline()) {
        m_rec.branchElements.clear();
        clearBranchMembers();
    } else {
        teardownBranchNow();
        pruneClosedRecordingElements();
    }

    m_shared->recording.branchEosSent = false;
    m_rec.branchClosing = false;
    FinalizeOutcome end;
    end.keep = keep;
    end.reason = reason;
    end.output = m_rec.outputPath;
    end.staging = m_rec.stagingPath;
    end.message = givenMessage.isEmpty() ? m_rec.stopMessage : givenMessage;
    end.eosProcessed = m_rec.eosProcessed;
    end.branchClosed = m_rec.branchClosed;
    if (keep)
        end.described = describeRecordingFile();

    const QString &staging = end.staging;
    const qint64 stagingBytes = staging.isEmpty() ? 0 : QFileInfo(staging).size();
    end.hasContent = app::isRecordingFileUsable(staging);
    if (stagingBytes >= 1 && stagingBytes <= 2047 && !end.hasContent) {
        qWarning().noquote() << QStringLiteral("recording finalize rejected camera=%1 reason=headers-only stagingBytes=%2 "
                                               "minBytes=%3 staging=%4")
                                    .arg(cameraId())
                                    .arg(stagingBytes)
                                    .arg(2048)
                                    .arg(staging);
    }
    if (!keep) {
        endFinalize(end);
        return;
    }

    const bool diskFull = reason == QLatin1String("disk_full");
    const bool confirmed = !m_rec.closeTimedOut && m_rec.eosProcessed && m_rec.branchClosed;
    // The muxer writes its index last, once the end-of-stream reached it; a
    // file without one holds no video a player can find, so it is never
    // published under the final name.
    const bool indexed = end.hasContent && app::hasCompleteMovieIndex(staging);
    if (!indexed) {
        if (diskFull)
            end.message = kDiskFullFailed;
        else if (end.message.isEmpty() && !confirmed)
            end.message = m_rec.closeTimedOut ? tr("녹화 종료 확인 시간 초과") : tr("녹화 종료 확인 실패");
        else if (end.message.isEmpty())
            end.message = end.hasContent ? tr("녹화 종료 확인 실패") : tr("녹화 파일이 비어 있습니다");
        endFinalize(end);
        return;
    }
    if (diskFull && app::recordingDiskFullForcedFail()) {
        end.message = kDiskFullFailed;
        end.kept = staging;
        qWarning().noquote() << QStringLiteral("recording disk-full fail forced skip-publish camera=%1 staging=%2")
                                    .arg(cameraId(), staging);
        endFinalize(end);
        return;
    }
    // A whole index is a finished file even when the close could not
    // confirm it: what the close complained of is moot then, what asked for
    // the stop still stands.
    const bool endedByError = isEndedByError(reason);
    if (!confirmed && !endedByError)
        end.message = m_rec.stopMessage;

    // Renaming may be retried and a copy may follow: off the GUI thread.
    // Until it is done the recording counts as stopping, so that nothing
    // starts, stops or finalises it again.
    m_rec.finalizing = true;
    if (!m_shared->recordingBusy.exchange(true))
        emit recordingBusyChanged(cameraId(), true);
    publishOnPool(staging, end.output, [this, end, diskFull, endedByError](const PublishOutcome &outcome) mutable {
        m_rec.finalizing = false;
        end.published = outcome.published;
        end.output = outcome.path;
        end.kept = outcome.kept;
        // An element of the branch failed and no encoder was left: what was
        // written up to the failure may be saved, but the recording was cut
        // short and is reported as the error it is.
        end.ok = outcome.published && !endedByError;
        const bool pipelineStop = end.reason == QLatin1String("pipeline_stop");
        if (diskFull)
            end.message = end.ok ? QStringLiteral("disk_full_salvaged") : kDiskFullFailed;
        else if (end.message.isEmpty() && end.ok)
            end.message = pipelineStop ? tr("연결 해제 — 녹화 종료") : tr("녹화 저장 완료");
        else if (end.message.isEmpty())
            end.message = pipelineStop ? tr("연결 해제 — 녹화 저장 실패") : tr("녹화 파일 저장 실패");
        endFinalize(end);
    });
}

void RecordingBranch::endFinalize(FinalizeOutcome end)
{
    const QString &staging = end.staging;
    if (end.keep) {
        qInfo().noquote() << QStringLiteral("recording finalize camera=%1 session=%2 eosProcessed=%3 branchClosed=%4 "
                                            "hasContent=%5 published=%6 ok=%7 staging=%8 output=%9")
                                 .arg(cameraId())
                                 .arg(m_rec.branchSession)
                                 .arg(zeroOne(end.eosProcessed), zeroOne(end.branchClosed), zeroOne(end.hasContent),
                                      zeroOne(end.published), zeroOne(end.ok), staging, end.output);
        logRecordingDropStats(QStringLiteral("finalize"));
        if (PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Rtsp)
            m_host.logRecordingRtspStats(QStringLiteral("recording-finalize"));
    }

    if (!end.published && !staging.isEmpty() && QFileInfo::exists(staging)) {
        const qint64 bytes = QFileInfo(staging).size();
        if (app::isRecordingFileUsable(staging)) {
            // Never delete a recording: a staging file that holds one stays.
            end.kept = staging;
            qWarning().noquote() << QStringLiteral("recording finalize kept-staging camera=%1 bytes=%2 path=%3")
                                        .arg(cameraId())
                                        .arg(bytes)
                                        .arg(staging);
        } else if (QFile::remove(staging)) {
            qInfo().noquote() << QStringLiteral("recording finalize discarded-staging camera=%1 bytes=%2 path=%3")
                                     .arg(cameraId())
                                     .arg(bytes)
                                     .arg(staging);
        } else {
            qWarning().noquote() << QStringLiteral("recording finalize discard-failed camera=%1 bytes=%2 path=%3")
                                        .arg(cameraId())
                                        .arg(bytes)
                                        .arg(staging);
        }
    }
    m_rec.outputPath = end.output;
    if (end.keep && !end.output.isEmpty())
        writeRecordingMetadata(end);

    const bool wasActive = m_shared->recordingRunning.exchange(false);
    const bool wasStopping = m_shared->recordingBusy.exchange(false);
    m_rec.branchClosing = false;
    ++m_shared->recordingSession;

    if (!end.keep && !wasActive && !wasStopping) {
        m_rec.encoder.clear();
    } else {
        if (end.ok)
            setRecordingStatus(QStringLiteral("idle"));
        else if (wasActive || wasStopping || (end.keep && !end.output.isEmpty()))
            setRecordingStatus(QStringLiteral("error"));
        emit recordingChanged(cameraId(), false);
        // Named by the file that exists: the published one, or the staging
        // file that was kept.
        if (!end.output.isEmpty())
            emit recordingFinished(cameraId(), end.kept.isEmpty() ? end.output : end.kept, end.ok, end.message);
    }
    m_rec.outputPath.clear();
    m_rec.stagingPath.clear();
    m_rec.encoderFallbackQueue.clear();
    m_rec.stopReason.clear();
    m_rec.stopMessage.clear();
    emitRecordingBusy();
}

void RecordingBranch::releaseTeePad()
{
    if (!m_rec.teePad)
        return;
    if (const GstPtr<GstPad> queueSink = adopt(gst_element_get_static_pad(m_rec.branchHead, "sink"));
        queueSink && gst_pad_is_linked(queueSink.get()))
        gst_pad_unlink(m_rec.teePad.get(), queueSink.get());
    gst_element_release_request_pad(m_rec.sourceTee ? m_rec.sourceTee : tee(), m_rec.teePad.get());
    m_rec.teePad.reset();
}

// Ends the file of the running branch without the tee: the branch leaves
// the tee, and end-of-stream goes in behind the encoder (which may be the
// element that failed), so the muxer writes its index. It is sent from the
// global pool, as a pad busy with data holds the sender up; the file sink's
// end-of-stream then comes back through the bus as a stop's does. False
// when the branch has no element to send it to.
bool RecordingBranch::endFileAtTail()
{
    if (!m_rec.fileSink)
        return false;
    GstElement *entry = nullptr;
    for (const GstPtr<GstElement> &element : m_rec.branchElements) {
        const QLatin1String name(GST_OBJECT_NAME(element.get()));
        if (name == QLatin1String(m_rec.streamCopy ? "rec_parse" : "rec_segment"))
            entry = element.get();
    }
    auto entryPad = std::make_shared<GstPtr<GstPad>>(entry ? adopt(gst_element_get_static_pad(entry, "sink"))
                                                           : GstPtr<GstPad>());
    if (!*entryPad)
        return false;
    releaseTeePad();
    // The one end-of-stream of this branch: a stop asked for meanwhile
    // sends no other.
    m_rec.tailEosSent = true;
    m_shared->recording.branchEosSent = true;
    (void)QtConcurrent::run([entryPad] { gst_pad_send_event(entryPad->get(), gst_event_new_eos()); });
    return true;
}

} // namespace pavo::video
