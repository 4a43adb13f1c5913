#pragma once

#include "GstOwnership.h"
#include "PreviewError.h"
#include "PreviewSharedState.h"
#include "RecordingMetadata.h"
#include "RecordingProbes.h"
#include "RecordingState.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QThreadPool;
class QTimer;

namespace pavo::video {

// What a recording branch borrows from the preview it hangs on. GUI thread.
// The elements are the pipeline's; null while no preview runs.
class RecordingHost
{
public:
    virtual GstElement *recordingPipeline() const = 0;
    // The tee of the source's own stream (USB: raw video; RTSP: H.264) and,
    // RTSP only, the tee of the decoded video.
    virtual GstElement *recordingTee() const = 0;
    virtual GstElement *recordingRawTee() const = 0;
    virtual QVariantMap recordingSourceFormat() const = 0;
    // The player's last error, which the recording's failures set as well.
    virtual QString recordingLastError() const = 0;
    virtual void setRecordingLastError(const QString &text) = 0;
    // The jitter profile for log lines; "n/a" for a wired camera.
    virtual QString recordingRtspProfile() const = 0;
    virtual void logRecordingRtspStats(const QString &reason) = 0;
    // The camera and preview fields of the metadata file.
    virtual void describePreview(RecordingMetadataInput &in) const = 0;

protected:
    ~RecordingHost() = default;
};

// The recording of one player: a branch behind one of the preview's tees
// that writes an MP4 through a ".part" staging file, with its elements, its
// GUI-thread state (RecordingState), its pad probes, its timers and
// watchdogs, its stop and close, the publishing of its file and the
// metadata beside it. Owned by the player, which forwards its signals.
// GUI thread only; its streaming-thread callbacks and its workers on the
// global pool (the close, the end-of-stream sent behind a failed encoder,
// the publishing of its files) hold the player's shared state (whose
// `recording` part is this branch's), never this object, and reach it
// through PreviewSharedState::postToRecording.
class RecordingBranch : public QObject
{
    Q_OBJECT

public:
    RecordingBranch(PreviewSharedPtr shared, RecordingHost &host);
    ~RecordingBranch() override;

    bool startRecording(const QString &outputPath, const QString &outputProfileId, const QString &qualityPreset);
    void requestRecordingStop(const QString &reason);
    // As requestRecordingStop; the file's report ends with message.
    void requestRecordingStopFor(const QString &reason, const QString &message);
    void finalizeRecordingIfActive(const QString &reason, const QString &message = QString());
    void finalizeRecording(bool keep, const QString &reason, const QString &message);

    // An error of the preview while this records: the branch is closed as a
    // stop closes it. A lost RTSP connection ends the recording as the end
    // of its stream does, a disconnection; any other error is the
    // pipeline's. True when a disk-full stop is already under way: it goes
    // on, so the recording reports the full disk, and the error is to be
    // reported once the recording has ended.
    bool onPreviewError(const QString &message, const PreviewErrorCode &code);
    // The preview stops, its bus handler detached. A running recording is
    // stopped and waited for up to waitMs, drainBus handing over the bus's
    // pending messages every 10 ms; one still not closed then is finalised
    // with unfinishedMessage. Without a recording, whatever is left of one
    // is finalised unkept.
    void closeForPipelineStop(int waitMs, const std::function<void()> &drainBus, const QString &unfinishedMessage);
    // The pipeline went to its NULL worker with whatever a late branch
    // close left in it: those elements are no longer ours.
    void releaseElementsWithPipeline();
    // Hands over the file sink end-of-stream the bus noted, for a wait that
    // cannot rely on the queued report.
    void deliverNotedFileSinkEos();

    // Stopping, closing, or earlier elements not yet released.
    bool isRecordingBusy() const;
    const RecordingState &state() const { return m_rec; }
    QStringList recordingBranchElementNames() const;
    void setTimings(const RecordingTimings &timings) { m_timings = timings; }
    void setMetadataDir(const QString &folder) { m_metadataDir = folder; }
    // Borrowed; must outlive every publish started on it.
    void setPublishPool(QThreadPool *pool) { m_publishPool = pool; }

    // Reports of streaming threads and of the close worker, posted to the
    // GUI thread.
    void markRecordingReady(quint64 session);
    void onRecordingQueueOverrun();
    void onRecordingFilesinkEos(quint64 session, quint64 generation);
    void onRecordingBusError(const QString &message, const PreviewErrorCode &code, quint64 generation);
    void onBranchCloseFinished(quint64 session, const QString &reason);
    // Files the pool has published (or failed to): what follows each, in
    // the order they were handed over.
    void takePublishedFiles();

signals:
    void recordingChanged(const QString &cameraId, bool recording);
    void recordingStatusChanged(const QString &cameraId, const QString &status);
    void recordingReady(const QString &cameraId, qulonglong session);
    void recordingFinished(const QString &cameraId, const QString &filePath, bool ok, const QString &message);
    void recordingSegmentFinished(const QString &cameraId, const QString &filePath, bool ok);
    void recordingBusyChanged(const QString &cameraId, bool busy);
    void recordingStopRequested(const QString &cameraId, const QString &reason);

private:
    // What became of a staging file handed to the pool: published under
    // path (the output, or the next free name), else kept when it holds a
    // recording.
    struct PublishOutcome
    {
        bool published = false;
        QString path;
        QString kept;
    };
    struct PublishJob
    {
        // Written by the worker before it sets done.
        PublishOutcome outcome;
        std::atomic<bool> done{false};
    };
    struct PendingPublish
    {
        std::shared_ptr<PublishJob> job;
        std::function<void(const PublishOutcome &)> then;
    };
    // How a finalised recording ends, from the teardown to the report.
    struct FinalizeOutcome
    {
        bool keep = false;
        QString reason;
        QString output;
        QString staging;
        QString message;
        QString kept;
        bool eosProcessed = false;
        bool branchClosed = false;
        bool hasContent = false;
        bool published = false;
        bool ok = false;
        // The metadata of the file as the recording stopped: the player may
        // have stopped, or started another preview, before its publishing
        // is done.
        RecordingMetadataInput described;
    };

    QString cameraId() const { return m_shared->cameraId; }
    bool recordingActive() const { return m_shared->recordingRunning.load(); }
    bool recordingStopping() const { return m_shared->recordingBusy.load(); }
    quint64 recordingSession() const { return m_shared->recordingSession.load(); }
    GstElement *pipeline() const { return m_host.recordingPipeline(); }
    GstElement *tee() const { return m_host.recordingTee(); }
    GstElement *rawTee() const { return m_host.recordingRawTee(); }
    QVariantMap sourceFormat() const { return m_host.recordingSourceFormat(); }
    QString lastError() const { return m_host.recordingLastError(); }
    void setLastError(const QString &text) { m_host.setRecordingLastError(text); }
    QString rtspProfileForLog() const { return m_host.recordingRtspProfile(); }
    // makeElement whose failure becomes the last error.
    bool make(const char *factory, const char *name, GstPtr<GstElement> &element);

    // Start and status.
    void setRecordingStatus(const QString &status);
    void startReadinessTimer(quint64 session);
    void cancelReadinessTimer();
    void onReadinessTimeout(quint64 session);
    void logRecordingDropStats(const QString &phase);
    bool reserveRecordingPaths(const QString &outputPath);
    QVariantMap negotiatedCaptureFormat() const;
    bool failRecordingStart();
    void cancelTimer(QTimer *&timer);
    // Replaces timer by a started single-shot timer that runs onTimeout.
    void startSingleShot(QTimer *&timer, int ms, std::function<void()> onTimeout);
    void cancelStarveWatchdog() { cancelTimer(m_starveWatchdogTimer); }
    void cancelStopConfirmTimer()
    {
        cancelTimer(m_stopConfirmTimer);
        cancelTimer(m_stopFlushTimer);
    }
    void cancelBranchClosePollTimer() { cancelTimer(m_branchClosePollTimer); }
    void cancelDiskSpaceTimer() { cancelTimer(m_diskSpaceTimer); }
    bool allBranchElementsNull() const;

    // The branch.
    quint64 beginBranch();
    bool addBranchElement(GstElement *element);
    bool buildStreamCopyBranch(const QString &location);
    bool buildWiredReencodeBranch(const QString &location, const QString &encoder);
    bool buildWirelessReencodeBranch(const QString &location, const QString &encoder);
    bool buildReencodeBranch(const QString &location, const QString &encoder, const char *queueLinkError,
                             const char *chainLinkError);
    bool buildRecordingBranch(const QString &location, const QString &encoder);
    GstElement *addRecordingScaler(GstElement *upstream);
    GstElement *addRecordingRate(GstElement *upstream);
    bool buildRecordingBranchTail(GstElement *encoder, GstElement *parser, GstElement *mux, GstElement *sink,
                                  const QString &location, GstElement **segment);
    bool buildClockOverlay(GstElement *head, GstElement *encoder, GstElement *segment, GstElement *parser,
                           GstElement *mux, GstElement *sink);
    QString recordingCapsText() const;
    void selectRecordingSourceTee();
    bool linkRecordingBranchToTee();
    bool updateRecordingFpsFromSource();
    void applyRecordingRate();
    void detachRecordingBranch();
    void pruneClosedRecordingElements();
    void clearBranchMembers();
    void teardownBranchNow();
    void connectOverrun(GstElement *queue);

    // Probes.
    void installConvertOutProbe(GstElement *element);
    void installEncoderBufferProbes(GstElement *element);
    void installMuxFlowProbe(GstElement *element);
    void installPtsRebaseProbe();
    void removeConvertOutProbe();
    void removeEncoderBufferProbes();
    void removeMuxFlowProbe();
    void removePtsRebaseProbe();
    void removeAllRecordingProbes();
    void logEncoderBufferCounts(const QString &phase);
    void logMuxFlow(const QString &phase);

    // Stop, close and finalisation.
    void isolateRecordingBranch();
    void releaseTeePad();
    bool endFileAtTail();
    void onStopConfirmTimeout(quint64 session, const QString &reason);
    void armStopFlush(quint64 session);
    void onStopFlushDeadline(quint64 session);
    void beginRecordingBranchClose(quint64 session, const QString &reason);
    void pollBranchClose(quint64 session, const QString &reason);
    void finishBranchClose(quint64 session, const QString &reason);
    void endFinalize(FinalizeOutcome end);
    // Publishes staging as output on the global pool; then runs on the GUI
    // thread, unless this branch is gone by then.
    void publishOnPool(const QString &staging, const QString &output,
                       std::function<void(const PublishOutcome &)> then);
    QString claimMetadataPath();
    // The metadata of the file being written, but for how it ended.
    RecordingMetadataInput describeRecordingFile() const;
    void writeMetadataFile(const QString &path, RecordingMetadataInput in, const QString &reason, bool ok,
                           const QString &message, const QString &output, const QString &kept);
    void writeRecordingMetadata(const FinalizeOutcome &end);
    void emitRecordingBusy();

    // Watchdogs, fallback and free space.
    void armStarveWatchdog(quint64 session);
    void onStarveWatchdog(quint64 session);
    bool fallBackToNextEncoder(const QString &reason);
    void continueFallbackAfterSegment(quint64 generation, bool eosSeen);
    void cancelSegmentClose();
    void closeSegmentForFallback(bool eosSeen);
    bool switchToNextEncoder(const QString &reason);
    void startDiskSpaceWatch();
    void checkDiskSpace();

    const PreviewSharedPtr m_shared;
    RecordingHost &m_host;
    RecordingState m_rec;
    RecordingProbes m_probes;
    RecordingTimings m_timings;
    // Where the metadata folder "recording-meta" goes; the application data
    // folder when empty.
    QString m_metadataDir;
    QTimer *m_readinessTimer = nullptr;
    QTimer *m_starveWatchdogTimer = nullptr;
    QTimer *m_stopConfirmTimer = nullptr;
    QTimer *m_stopFlushTimer = nullptr;
    QTimer *m_branchClosePollTimer = nullptr;
    QTimer *m_diskSpaceTimer = nullptr;
    QTimer *m_segmentCloseTimer = nullptr;
    std::deque<PendingPublish> m_publishJobs;
    QFuture<void> m_lastPublish;
    // Where staging files are published; the global pool when null.
    QThreadPool *m_publishPool = nullptr;
};

// The caps of a pad as log lines show them: current caps, else the result of
// a caps query, cut to 160 characters.
QString describePadCaps(GstPad *pad);
// A refused, format-less or scheduling link result: worth another try.
bool isRetryableTeeLinkResult(GstPadLinkReturn result);

} // namespace pavo::video
