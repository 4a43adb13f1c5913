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

// Closes the file the failed encoder's branch wrote when it holds muxed
// video: that recording is published with its own metadata (or, without its
// index, kept as its staging file) and the next encoder goes on in a new
// file.
bool RecordingBranch::closeSegmentForFallback()
{
    const bool eosSeen = endBranchFileAtTail();
    teardownBranchNow();
    bool published = false;
    QString kept;
    const QString output = publishOrKeep(m_rec.stagingPath, m_rec.outputPath, &published, &kept);
    // A whole index is a finished file, whether or not the wait saw the
    // end-of-stream arrive.
    const bool ok = published;
    m_rec.outputPath = output;
    const QString reason = QStringLiteral("encoder_fallback");
    writeRecordingMetadata(reason, ok, ok ? QString() : tr("녹화 종료 확인 실패"), kept);
    qInfo().noquote() << QStringLiteral("recording segment-published camera=%1 session=%2 eos=%3 published=%4 encoder=%5 "
                                        "path=%6")
                             .arg(cameraId())
                             .arg(recordingSession())
                             .arg(trueFalse(eosSeen), trueFalse(published), m_rec.encoder, kept.isEmpty() ? output : kept);
    if (published)
        m_rec.segmentPaths << output;
    m_rec.metadataPath.clear();
    emit recordingSegmentFinished(cameraId(), kept.isEmpty() ? output : kept, ok);
    return published;
}

bool RecordingBranch::fallBackToNextEncoder(const QString &reason)
{
    if (recordingStopping() || m_rec.branchClosing || m_rec.encoderFallbackQueue.isEmpty() || m_rec.outputPath.isEmpty()
        || m_rec.stagingPath.isEmpty() || !pipeline() || !tee())
        return false;
    const QString next = m_rec.encoderFallbackQueue.takeFirst();
    const QString from = m_rec.encoder;
    const bool streamCopyWas = m_rec.streamCopy;
    const bool muxed = m_shared->recording.muxIngress.load() > 0;

    cancelStarveWatchdog();
    cancelReadinessTimer();
    cancelDiskSpaceTimer();
    QString output = m_rec.outputPath;
    if (muxed) {
        // The file so far is a recording of its own, described as such.
        const QString original = output;
        closeSegmentForFallback();
        removeAllRecordingProbes();
        reserveRecordingPaths(app::nextFreeRecordingPath(original));
        output = m_rec.outputPath;
        m_rec.fileStartedAt = QDateTime::currentDateTime();
        m_rec.fileDropBaseline = m_shared->recording.droppedRecordingFrames.load();
    } else {
        removeAllRecordingProbes();
        if (m_rec.teePad) {
            if (const GstPtr<GstPad> queueSink = adopt(gst_element_get_static_pad(m_rec.branchHead, "sink")))
                gst_pad_unlink(m_rec.teePad.get(), queueSink.get());
            gst_element_release_request_pad(m_rec.sourceTee ? m_rec.sourceTee : tee(), m_rec.teePad.get());
            m_rec.teePad.reset();
        }
        teardownBranchNow();
        // Nothing reached the muxer: the file holds no video yet.
        if (!app::isRecordingFileUsable(m_rec.stagingPath))
            QFile::remove(m_rec.stagingPath);
    }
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
    if (!recordingActive() && !recordingStopping())
        return;
    setLastError(message);
    const quint64 session = recordingSession();
    if (recordingStopping() || m_rec.branchClosing) {
        qWarning().noquote() << QStringLiteral("recording-bus-error-during-stop camera=%1 session=%2 branchClosing=%3 msg=%4")
                                    .arg(cameraId())
                                    .arg(session)
                                    .arg(m_rec.branchClosing ? 1 : 0)
                                    .arg(app::quoteLogValue(message));
        if (!m_rec.branchClosing && session != 0) {
            if (session == m_rec.branchSession && !m_rec.closeTimedOut)
                m_rec.closeTimedOut = true;
            beginRecordingBranchClose(session, m_rec.stopReason.isEmpty() ? QStringLiteral("recording_error")
                                                                          : m_rec.stopReason);
        }
        return;
    }
    // Decided on what the error is, never on its text, which GStreamer
    // translates into the system's language.
    const QString path = m_rec.stagingPath.isEmpty() ? m_rec.outputPath : m_rec.stagingPath;
    if (isDiskFullError(code, app::isRecordingDiskLow(path, m_timings.minFreeBytes))) {
        qWarning().noquote()
            << QStringLiteral("recording-disk-full camera=%1 msg=%2").arg(cameraId(), app::quoteLogValue(message));
        requestRecordingStop(QStringLiteral("disk_full"));
        return;
    }
    if (fallBackToNextEncoder(message))
        return;
    // No encoder left: end the file behind the failed element first, so
    // what was recorded keeps its index.
    if (m_shared->recording.muxIngress.load() > 0 && endBranchFileAtTail()) {
        m_rec.eosProcessed = true;
        m_rec.branchClosed = true;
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

void RecordingBranch::writeRecordingMetadata(const QString &reason, bool ok, const QString &message,
                                                 const QString &keptStaging)
{
    if (m_rec.outputPath.isEmpty())
        return;
    const QString dataDir = m_metadataDir.isEmpty() ? app::appDataDir() : m_metadataDir;
    if (m_rec.metadataPath.isEmpty())
        m_rec.metadataPath = app::claimRecordingMetaPath(m_rec.outputPath, dataDir);

    RecordingMetadataInput in;
    in.cameraId = cameraId();
    m_host.describePreview(in);
    in.startedAt = m_rec.fileStartedAt;
    in.endedAt = QDateTime::currentDateTime();
    in.filePath = keptStaging.isEmpty() ? m_rec.outputPath : keptStaging;
    in.encoder = m_rec.encoder;
    in.preset = m_rec.effectiveQualityPreset;
    in.requestedPreset = m_rec.requestedQualityPreset;
    in.fallback = m_rec.encoderFallbackUsed;
    in.pixelFormat = m_rec.inputPixelFormat;
    in.droppedRecordingFrames = m_shared->recording.droppedRecordingFrames.load() - m_rec.fileDropBaseline;
    in.ok = ok;
    in.stopReason = reason;
    in.message = message;
    in.keptStagingPath = keptStaging;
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
    writeRecordingMetadataFile(m_rec.metadataPath, buildRecordingMetadata(in));
}

} // namespace pavo::video
