#pragma once

#include "GstOwnership.h"
#include "PlayTransition.h"
#include "PreviewError.h"
#include "PreviewSharedState.h"
#include "RecordingState.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <gst/app/gstappsink.h>

#include <functional>

class QTimer;

namespace pavo::video {

class VideoImageProvider;

// Long waits of the player; tests shorten them.
struct PreviewPlayerTimings
{
    int playWaitMs = 30000;
    int nullWaitMs = 5000;
    int statsIntervalMs = 10000;
    int recordingStopWaitMs = 11000;
};

// The live preview of one active camera. GUI thread only; its pipelines run on
// GStreamer streaming threads and its blocking state changes on the global
// thread pool, which reach it only through PreviewSharedState.
class CameraPreviewPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString cameraId READ cameraId CONSTANT)
    Q_PROPERTY(QString lastError READ lastError)

public:
    using SourceFormatRecord = QVariantMap;

    CameraPreviewPlayer(VideoImageProvider *provider, const QString &cameraId, QObject *parent = nullptr);
    ~CameraPreviewPlayer() override;

    QString cameraId() const { return m_shared->cameraId; }
    QString lastError() const { return m_lastError; }

    bool startUsbPreview(GstDevice *device, const QString &sourceCaps);
    bool startRtspPreview(const QString &url, int timeoutMs);
    Q_INVOKABLE void stop();

    SourceFormatRecord sourceFormat() const { return m_sourceFormat; }
    void setPreviewOutputLimits(int maxWidth, int maxHeight, int targetFps, bool preserveSourceSize,
                                bool preserveSourceFps);

    bool isPlayTransitionPending() const { return m_shared->playTransitionPending.load(); }
    bool isPlayWorkerActive() const { return m_shared->playWorkerActive.load(); }

    int previewDeliveredFrames() const { return m_shared->deliveredFrames.load(); }
    int previewSkippedFrames() const { return m_shared->skippedFrames.load(); }
    int previewStallCount() const { return m_shared->stallCount.load(); }
    int pipelineWarningCount() const { return m_shared->warningCount.load(); }
    int rtspLatencyMs() const { return m_rtspLatencyMs; }
    bool dropOnLatency() const { return m_dropOnLatency; }
    QString jitterProfileName() const;
    QString decoderName() const { return m_decoderName; }
    QString sourceCameraType() const { return m_sourceCameraType; }
    quint64 recordingQueueDrops() const { return m_shared->recordingQueueDropsTotal.load(); }

    void logRtspStats(const QString &reason);

    // Recording (GUI thread). A recording is a branch behind one of the
    // preview's tees that writes an MP4 through a ".part" staging file.
    bool startRecording(const QString &outputPath, const QString &outputProfileId, const QString &qualityPreset,
                        int activeCameraCount, int runningRecordingCount);
    void requestRecordingStop(const QString &reason);
    void finalizeRecordingIfActive(const QString &reason, const QString &message = QString());
    void finalizeRecording(bool keep, const QString &reason, const QString &message);

    bool recordingActive() const { return m_shared->recordingRunning.load(); }
    bool recordingStopping() const { return m_shared->recordingBusy.load(); }
    bool isRecording() const { return recordingActive(); }
    quint64 recordingSession() const { return m_shared->recordingSession.load(); }
    // Stopping, closing, or earlier elements not yet released: the value
    // recordingBusyChanged reports.
    bool isRecordingBusy() const;
    QString recordingStatus() const { return m_rec.status; }
    const RecordingState &recordingState() const { return m_rec; }
    QStringList recordingBranchElementNames() const;
    qint64 droppedRecordingFrames() const { return m_shared->recording.droppedRecordingFrames.load(); }
    int queueOverruns() const { return m_shared->recordingQueueOverruns.load(); }
    const RecordingSharedState &recordingCounters() const { return m_shared->recording; }
    void setRecordingTimings(const RecordingTimings &timings) { m_recTimings = timings; }
    // Where the metadata folder "recording-meta" goes; the application data
    // folder unless set.
    void setRecordingMetadataDir(const QString &folder) { m_recordingMetadataDir = folder; }

    // Borrowed; the recording branch and tests look into the running pipeline.
    GstElement *pipeline() const { return m_pipeline.get(); }
    void setTimings(const PreviewPlayerTimings &timings) { m_timings = timings; }

signals:
    void frameReady(const QString &cameraId);
    void sourceFrameReceived(const QString &cameraId, qlonglong monotonicMs);
    void streaming(const QString &cameraId);
    // message is the text shown to the operator; code says what the error
    // is, whatever language the text is in.
    void errorOccurred(const QString &cameraId, const QString &message, const pavo::video::PreviewErrorCode &code);
    void recordingChanged(const QString &cameraId, bool recording);
    void recordingStatusChanged(const QString &cameraId, const QString &status);
    void recordingReady(const QString &cameraId, qulonglong session);
    void recordingFinished(const QString &cameraId, const QString &filePath, bool ok, const QString &message);
    // An encoder fallback closed the file written so far (filePath: the
    // published file, or its kept staging file when ok is false); the
    // recording goes on in a new file.
    void recordingSegmentFinished(const QString &cameraId, const QString &filePath, bool ok);
    void recordingBusyChanged(const QString &cameraId, bool busy);
    void recordingStopRequested(const QString &cameraId, const QString &reason);
    void playTransitionFinished(const QString &cameraId, bool ok);

private:
    friend class PreviewBus;
    friend class PreviewFrames;
    friend class RecordingProbes;
    friend struct BranchCloseTask;
    friend void runPlayWorker(PreviewSharedPtr, GstPtr<GstElement>, quint64, int, int);

    bool finishAndPlay();
    void beginStart(PreviewSourceKind kind);
    bool failStart(const QString &fallbackError);
    void onPlaySucceeded(quint64 session);
    void onPlayFailed(quint64 session, GstStateChangeReturn waitRet);
    void onPlayAbandoned();
    void onPreviewBusError(const QString &message, const PreviewErrorCode &code, quint64 session);
    void reportPipelineError(const QString &message, const PreviewErrorCode &code);
    void onConnectTimeout();
    void onFrameWatchdog();
    void stopTimer(QTimer *&timer);
    void drainBusMessages();

    void setupAppSink(GstElement *appSink);
    void onFirstFrame();
    void parseSourceCaps(GstPad *pad);
    void applyPreviewCaps();
    void installPreviewProbes();
    void removePreviewProbes();
    void startRtspStatsTimer();
    void stopRtspStatsTimer();
    void configurePreviewQueue(GstElement *queue, bool rtsp);
    void connectPadAdded(GstElement *element, GstElement *target);
    void clearElements();

    // Recording: start and status.
    void setRecordingStatus(const QString &status);
    void startReadinessTimer(quint64 session);
    void cancelReadinessTimer();
    void markRecordingReady(quint64 session);
    void onReadinessTimeout(quint64 session);
    void onRecordingQueueOverrun();
    void logRecordingDropStats(const QString &phase);
    bool reserveRecordingPaths(const QString &outputPath);
    SourceFormatRecord negotiatedCaptureFormat() const;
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
    QString rtspProfileForLog() const;

    // Recording: the branch.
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

    // Recording: probes.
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

    // Recording: stop, close and finalisation.
    void requestRecordingStopFor(const QString &reason, const QString &message);
    void isolateRecordingBranch();
    bool endBranchFileAtTail();
    void onRecordingFilesinkEos(quint64 session, quint64 generation);
    void deliverNotedFileSinkEos();
    void onStopConfirmTimeout(quint64 session, const QString &reason);
    void armStopFlush(quint64 session);
    void onStopFlushDeadline(quint64 session);
    void beginRecordingBranchClose(quint64 session, const QString &reason);
    void pollBranchClose(quint64 session, const QString &reason);
    void onBranchCloseFinished(quint64 session, const QString &reason);
    void finishBranchClose(quint64 session, const QString &reason);
    void writeRecordingMetadata(const QString &reason, bool ok, const QString &message, const QString &keptStaging);
    QString publishOrKeep(const QString &staging, const QString &output, bool *published, QString *kept);
    void emitRecordingBusy();

    // Recording: watchdogs, fallback and free space.
    void armStarveWatchdog(quint64 session);
    void onStarveWatchdog(quint64 session);
    bool fallBackToNextEncoder(const QString &reason);
    bool closeSegmentForFallback();
    void onRecordingBusError(const QString &message, quint64 generation);
    void startDiskSpaceWatch();
    void checkDiskSpace();

    const PreviewSharedPtr m_shared;
    PreviewPlayerTimings m_timings;
    QString m_lastError;
    GstPtr<GstElement> m_pipeline;
    // Borrowed from the pipeline, which owns them; valid while m_pipeline is.
    GstElement *m_tee = nullptr;
    GstElement *m_rawTee = nullptr;
    GstElement *m_sourceCaps = nullptr;
    GstElement *m_previewScale = nullptr;
    GstElement *m_previewRate = nullptr;
    GstElement *m_bgra = nullptr;
    GstElement *m_appSink = nullptr;
    PadProbeGuard m_sourceFrameProbe;
    PadProbeGuard m_rateProbe;

    bool m_preserveSourceSize = true;
    bool m_preserveSourceFps = true;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    int m_targetFps = 0;
    SourceFormatRecord m_sourceFormat;

    QTimer *m_connectTimer = nullptr;
    QTimer *m_statsTimer = nullptr;
    int m_rtspLatencyMs = 0;
    bool m_dropOnLatency = true;
    QString m_decoderName;
    QElapsedTimer m_playStartTimer;
    int m_baselineDelivered = 0;
    int m_baselineWarnings = 0;
    int m_baselineOverruns = 0;
    int m_baselineStalls = 0;
    QString m_sourceCameraType;

    // GUI-side twin of previewErrorReported: set by the first report of a
    // session, so a failed PLAYING after a bus error is not reported twice.
    bool m_errorReportedThisSession = false;
    int m_rtspTimeoutMs = 0;
    QTimer *m_frameWatchdog = nullptr;

    RecordingState m_rec;
    RecordingTimings m_recTimings;
    QString m_recordingMetadataDir;
    QTimer *m_readinessTimer = nullptr;
    QTimer *m_starveWatchdogTimer = nullptr;
    QTimer *m_stopConfirmTimer = nullptr;
    QTimer *m_stopFlushTimer = nullptr;
    QTimer *m_branchClosePollTimer = nullptr;
    QTimer *m_diskSpaceTimer = nullptr;
};

// The caps of a pad as log lines show them: current caps, else the result of
// a caps query, cut to 160 characters.
QString describePadCaps(GstPad *pad);
// A refused, format-less or scheduling link result: worth another try.
bool isRetryableTeeLinkResult(GstPadLinkReturn result);

} // namespace pavo::video
