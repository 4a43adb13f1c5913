// The watches of a running recording: encoder starvation and fallback,
// errors of the branch's elements, free space; and the metadata file.
#include "RecordingBranch.h"

#include "AppFolders.h"
#include "LogValue.h"
#include "RecordingDiskSpace.h"
#include "RecordingFiles.h"
#include "RecordingMetadata.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

namespace pavo::video {

namespace {

constexpr qint64 kStarveMinInput = 15;

QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void RecordingBranch::armStarveWatchdog(quint64 session)
{
    if (m_rec.streamCopy || session == 0)
        return;
    cancelStarveWatchdog();
    m_starveWatchdogTimer = new QTimer(this);
    m_starveWatchdogTimer->setSingleShot(true);
    m_starveWatchdogTimer->setInterval(m_timings.starveWatchdogMs);
    connect(m_starveWatchdogTimer, &QTimer::timeout, this, [this, session] { onStarveWatchdog(session); });
    m_starveWatchdogTimer->start();
}

void RecordingBranch::onStarveWatchdog(quint64 session)
{
    cancelStarveWatchdog();
    if (session != recordingSession() || !recordingActive() || recordingStopping() || m_rec.branchClosing
        || m_rec.streamCopy)
        return;
    const RecordingSharedState &rec = m_shared->recording;
    const qint64 convertOut = rec.convertOut.load();
    const qint64 encSink = rec.encSink.load();
    const qint64 encSrc = rec.encSrc.load();
    logEncoderBufferCounts(QStringLiteral("starve-watchdog"));
    if (encSrc > 0 || (convertOut < kStarveMinInput && encSink < kStarveMinInput))
        return;
    if (m_rec.encoderFallbackQueue.isEmpty()) {
        qWarning().noquote() << QStringLiteral("recording encoder-starve no-fallback camera=%1 encoder=%2 convertOut=%3 "
                                               "encSink=%4 encSrc=%5")
                                    .arg(cameraId(), m_rec.encoder)
                                    .arg(convertOut)
                                    .arg(encSink)
                                    .arg(encSrc);
        return;
    }
    qWarning().noquote() << QStringLiteral("recording encoder-starve fallback camera=%1 from=%2 to=%3 convertOut=%4 "
                                           "encSink=%5 encSrc=%6")
                                .arg(cameraId(), m_rec.encoder, m_rec.encoderFallbackQueue.first())
                                .arg(convertOut)
                                .arg(encSink)
                                .arg(encSrc);
    fallBackToNextEncoder(QStringLiteral("encoder-vcl-starve (%1)").arg(m_rec.encoder));
}

// The failed encoder's branch is torn down and the file it wrote, which
// holds muxed video, published with its own metadata (or, without its index,
// kept as its staging file) on the pool, while the next encoder goes on in a
// new file.
void RecordingBranch::closeSegmentForFallback(bool eosSeen)
{
    teardownBranchNow();
    const QString staging = m_rec.stagingPath;
    const QString output = m_rec.outputPath;
    const QString encoder = m_rec.encoder;
    const quint64 session = recordingSession();
    RecordingMetadataInput metadata = describeRecordingFile();
    const QString metadataPath = claimMetadataPath();
    m_rec.metadataPath.clear();
    publishOnPool(staging, output, [=, this](const PublishOutcome &outcome) {
        // A whole index is a finished file, whether or not the wait saw the
        // end-of-stream arrive.
        const bool ok = outcome.published;
        writeMetadataFile(metadataPath, metadata, QStringLiteral("encoder_fallback"), ok,
                          ok ? QString() : tr("녹화 종료 확인 실패"), outcome.path, outcome.kept);
        const QString file = outcome.kept.isEmpty() ? outcome.path : outcome.kept;
        qInfo().noquote() << QStringLiteral("recording segment-published camera=%1 session=%2 eos=%3 published=%4 "
                                            "encoder=%5 path=%6")
                                 .arg(cameraId())
                                 .arg(session)
                                 .arg(trueFalse(eosSeen), trueFalse(ok), encoder, file);
        if (ok)
            m_rec.segmentPaths << outcome.path;
        emit recordingSegmentFinished(cameraId(), file, ok);
    });
}

bool RecordingBranch::fallBackToNextEncoder(const QString &reason)
{
    if (recordingStopping() || m_rec.branchClosing || m_rec.segmentClosing || m_rec.encoderFallbackQueue.isEmpty()
        || m_rec.outputPath.isEmpty() || m_rec.stagingPath.isEmpty() || !pipeline() || !tee())
        return false;
    cancelStarveWatchdog();
    cancelReadinessTimer();
    cancelDiskSpaceTimer();
    if (m_shared->recording.muxIngress.load() > 0) {
        // The file so far is a recording of its own, described as such. It
        // is ended behind the failed encoder first; the next encoder goes on
        // once its end-of-stream has reached the file sink, or the wait for
        // it has run out.
        m_rec.segmentClosing = true;
        m_rec.pendingFallbackReason = reason;
        const quint64 generation = m_rec.branchGeneration;
        if (!endFileAtTail()) {
            continueFallbackAfterSegment(generation, false);
            return true;
        }
        startSingleShot(m_segmentCloseTimer, m_timings.segmentCloseWaitMs,
                        [this, generation] { continueFallbackAfterSegment(generation, false); });
        return true;
    }
    removeAllRecordingProbes();
    releaseTeePad();
    teardownBranchNow();
    // Nothing reached the muxer: the file holds no video yet.
    if (!app::isRecordingFileUsable(m_rec.stagingPath))
        QFile::remove(m_rec.stagingPath);
    return switchToNextEncoder(reason);
}

void RecordingBranch::cancelSegmentClose()
{
    cancelTimer(m_segmentCloseTimer);
    m_rec.segmentClosing = false;
    m_rec.pendingFallbackReason.clear();
}

void RecordingBranch::continueFallbackAfterSegment(quint64 generation, bool eosSeen)
{
    if (!m_rec.segmentClosing || generation != m_rec.branchGeneration)
        return;
    const QString reason = m_rec.pendingFallbackReason;
    cancelSegmentClose();
    const QString original = m_rec.outputPath;
    releaseTeePad();
    closeSegmentForFallback(eosSeen);
    removeAllRecordingProbes();
    reserveRecordingPaths(app::nextFreeRecordingPath(original));
    m_rec.fileStartedAt = QDateTime::currentDateTime();
    m_rec.fileDropBaseline = m_shared->recording.droppedRecordingFrames.load();
    switchToNextEncoder(reason);
}

// The old branch is gone: a new one with the next encoder, onto the staging
// path the recording now has.
bool RecordingBranch::switchToNextEncoder(const QString &reason)
{
    const QString next = m_rec.encoderFallbackQueue.takeFirst();
    const QString from = m_rec.encoder;
    const bool streamCopyWas = m_rec.streamCopy;
    m_rec.encoderFallbackUsed = true;
    m_rec.fallbackFromEncoder = from;
    m_rec.sourceTee = nullptr;
    m_rec.teeBlockProbe = 0;
    m_shared->recordingRunning = false;
    m_shared->recordingBusy = false;
    m_shared->recording.branchEosSent = false;
    m_rec.branchClosing = false;
    for (GstElement *tee : {tee(), rawTee()}) {
        if (tee)
            g_object_set(tee, "allow-not-linked", TRUE, nullptr);
    }
    const QString output = m_rec.outputPath;
    const QString staging = m_rec.stagingPath;

    if (m_rec.width <= 0)
        m_rec.width = sourceFormat().value(QStringLiteral("width")).toInt();
    if (m_rec.height <= 0)
        m_rec.height = sourceFormat().value(QStringLiteral("height")).toInt();
    if (m_rec.fps <= 0)
        m_rec.fps = sourceFormat().value(QStringLiteral("fps")).toInt();

    bool linked = buildRecordingBranch(staging, next);
    if (linked) {
        selectRecordingSourceTee();
        linked = m_rec.sourceTee && linkRecordingBranchToTee();
    }
    if (!linked) {
        setLastError(tr("%1 → fallback %2 실패: %3").arg(reason, next, lastError()));
        finalizeRecording(true, QStringLiteral("encoder_fallback_failed"), lastError());
        return true;
    }
    if (!m_probes.ptsRebaseInstalled())
        installPtsRebaseProbe();
    m_rec.selectedEncoder = next;
    m_shared->recordingRunning = true;
    m_rec.outputPath = output;
    m_rec.stagingPath = staging;
    const quint64 session = recordingSession();
    qInfo().noquote() << QStringLiteral("recording encoder-fallback camera=%1 from=%2 to=%3 streamCopyWas=%4 reason=%5 "
                                        "encCapsGeom=%6x%7@%8 ptsRebase=%9")
                             .arg(cameraId(), m_rec.fallbackFromEncoder, next, trueFalse(streamCopyWas), reason)
                             .arg(m_rec.width)
                             .arg(m_rec.height)
                             .arg(m_rec.fps)
                             .arg(m_probes.ptsRebaseInstalled() ? QStringLiteral("on") : QStringLiteral("off"));
    startReadinessTimer(session);
    startDiskSpaceWatch();
    emit recordingChanged(cameraId(), true);
    if (!m_rec.streamCopy)
        armStarveWatchdog(session);
    return true;
}

void RecordingBranch::onRecordingBusError(const QString &message, const PreviewErrorCode &code, quint64 generation)
{
    if (m_shared->stopping.load())
        return;
    // An element of a branch that is gone (closed, or replaced by a
    // fallback) has nothing left to say about the recording.
    if (generation != 0 && generation != m_rec.branchGeneration)
        return;
    // Nor has one whose file is being published.
    if ((!recordingActive() && !recordingStopping()) || m_rec.finalizing)
        return;
    // Decided on what the error is, never on its text, which GStreamer
    // translates into the system's language.
    // The free space is asked for only where the answer is read: the flood
    // of errors during a stop never reads it.
    const QString path = m_rec.stagingPath.isEmpty() ? m_rec.outputPath : m_rec.stagingPath;
    const auto diskFull = [&] { return isDiskFullError(code, app::isRecordingDiskLow(path, m_timings.minFreeBytes)); };
    const auto stopForFullDisk = [&] {
        qWarning().noquote()
            << QStringLiteral("recording-disk-full camera=%1 msg=%2").arg(cameraId(), app::quoteLogValue(message));
        requestRecordingStop(QStringLiteral("disk_full"));
    };
    // While a failed encoder's file is being ended, its elements fail on
    // (the queue in front of it, most of all): the failure is being
    // handled, unless the disk is full as well.
    if (m_rec.segmentClosing) {
        if (diskFull())
            stopForFullDisk();
        return;
    }
    setLastError(message);
    const quint64 session = recordingSession();
    if (recordingStopping() || m_rec.branchClosing) {
        qWarning().noquote() << QStringLiteral("recording-bus-error-during-stop camera=%1 session=%2 branchClosing=%3 msg=%4")
                                    .arg(cameraId())
                                    .arg(session)
                                    .arg(m_rec.branchClosing ? 1 : 0)
                                    .arg(app::quoteLogValue(message));
        // With the end-of-stream sent in behind a failed element, the
        // elements in front of it fail as well: the stop waits for that
        // end-of-stream as it waits for any other.
        if (!m_rec.branchClosing && session != 0 && !m_rec.tailEosSent) {
            if (session == m_rec.branchSession && !m_rec.closeTimedOut)
                m_rec.closeTimedOut = true;
            beginRecordingBranchClose(session, m_rec.stopReason.isEmpty() ? QStringLiteral("recording_error")
                                                                          : m_rec.stopReason);
        }
        return;
    }
    if (diskFull()) {
        stopForFullDisk();
        return;
    }
    if (fallBackToNextEncoder(message))
        return;
    // No encoder left: the file is ended behind the failed element first,
    // so what was recorded keeps its index, and then closed as a stop
    // closes it.
    if (m_shared->recording.muxIngress.load() > 0 && endFileAtTail()) {
        requestRecordingStopFor(QStringLiteral("recording_error"), message);
        return;
    }
    finalizeRecording(true, QStringLiteral("recording_error"), message);
}

void RecordingBranch::startDiskSpaceWatch()
{
    cancelDiskSpaceTimer();
    m_diskSpaceTimer = new QTimer(this);
    m_diskSpaceTimer->setInterval(m_timings.diskCheckMs);
    connect(m_diskSpaceTimer, &QTimer::timeout, this, &RecordingBranch::checkDiskSpace);
    m_diskSpaceTimer->start();
    if (app::recordingDiskLowForced()) {
        qWarning().noquote() << (app::recordingDiskFullForcedFail()
                                     ? QStringLiteral("recording disk-full fail forced env=PAVO_RECORDING_DISK_LOW=fail")
                                     : QStringLiteral("recording disk-low forced env=PAVO_RECORDING_DISK_LOW"));
        checkDiskSpace();
    }
}

void RecordingBranch::checkDiskSpace()
{
    if (!recordingActive() || recordingStopping()) {
        cancelDiskSpaceTimer();
        return;
    }
    const QString path = m_rec.stagingPath.isEmpty() ? m_rec.outputPath : m_rec.stagingPath;
    if (app::isRecordingDiskLow(path, m_timings.minFreeBytes)) {
        qWarning().noquote() << QStringLiteral("recording disk-low camera=%1 path=%2").arg(cameraId(), path);
        requestRecordingStop(QStringLiteral("disk_full"));
    }
}

QString RecordingBranch::claimMetadataPath()
{
    const QString dataDir = m_metadataDir.isEmpty() ? app::appDataDir() : m_metadataDir;
    if (m_rec.metadataPath.isEmpty())
        m_rec.metadataPath = app::claimRecordingMetaPath(m_rec.outputPath, dataDir);
    return m_rec.metadataPath;
}

RecordingMetadataInput RecordingBranch::describeRecordingFile() const
{
    RecordingMetadataInput in;
    in.cameraId = cameraId();
    m_host.describePreview(in);
    in.startedAt = m_rec.fileStartedAt;
    in.endedAt = QDateTime::currentDateTime();
    in.encoder = m_rec.encoder;
    in.preset = m_rec.effectiveQualityPreset;
    in.requestedPreset = m_rec.requestedQualityPreset;
    in.fallback = m_rec.encoderFallbackUsed;
    in.pixelFormat = m_rec.inputPixelFormat;
    in.droppedRecordingFrames = m_shared->recording.droppedRecordingFrames.load() - m_rec.fileDropBaseline;
    in.sourceFormat = m_rec.captureSource;
    in.requestedOutputProfileId = m_rec.requestedOutputProfileId;
    in.outputProfileId = m_rec.outputProfileId;
    in.streamCopy = m_rec.streamCopy;
    in.width = m_rec.width;
    in.height = m_rec.height;
    in.fps = m_rec.fps;
    in.encoderCandidates = m_rec.encoderCandidates;
    in.selectedEncoder = m_rec.selectedEncoder;
    in.fallbackFromEncoder = m_rec.fallbackFromEncoder;
    in.encoderSettings = m_rec.encoderSettings;
    return in;
}

void RecordingBranch::writeMetadataFile(const QString &path, RecordingMetadataInput in, const QString &reason, bool ok,
                                        const QString &message, const QString &output, const QString &kept)
{
    in.filePath = kept.isEmpty() ? output : kept;
    in.ok = ok;
    in.stopReason = reason;
    in.message = message;
    in.keptStagingPath = kept;
    writeRecordingMetadataFile(path, buildRecordingMetadata(in));
}

void RecordingBranch::writeRecordingMetadata(const FinalizeOutcome &end)
{
    if (m_rec.outputPath.isEmpty())
        return;
    const QString path = claimMetadataPath();
    writeMetadataFile(path, end.described, end.reason, end.ok, end.message, m_rec.outputPath, end.kept);
}

} // namespace pavo::video
