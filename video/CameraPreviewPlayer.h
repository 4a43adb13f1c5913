#pragma once

#include "GstOwnership.h"
#include "PlayTransition.h"
#include "PreviewError.h"
#include "PreviewSharedState.h"
#include "RecordingBranch.h"
#include "RecordingState.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <gst/app/gstappsink.h>

#include <memory>
#include <optional>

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
// thread pool, which reach it only through PreviewSharedState. The
// recording is a RecordingBranch the player owns, lends its pipeline and tees
// to, and tells of its errors and its stop; the player re-emits its signals.
class CameraPreviewPlayer : public QObject, private RecordingHost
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
    void requestRecordingStop(const QString &reason) { m_recording->requestRecordingStop(reason); }
    void finalizeRecordingIfActive(const QString &reason, const QString &message = QString())
    {
        m_recording->finalizeRecordingIfActive(reason, message);
    }
    void finalizeRecording(bool keep, const QString &reason, const QString &message)
    {
        m_recording->finalizeRecording(keep, reason, message);
    }

    bool recordingActive() const { return m_shared->recordingRunning.load(); }
    bool recordingStopping() const { return m_shared->recordingBusy.load(); }
    bool isRecording() const { return recordingActive(); }
    quint64 recordingSession() const { return m_shared->recordingSession.load(); }
    // Stopping, closing, or earlier elements not yet released: the value
    // recordingBusyChanged reports.
    bool isRecordingBusy() const { return m_recording->isRecordingBusy(); }
    QString recordingStatus() const { return m_recording->state().status; }
    const RecordingState &recordingState() const { return m_recording->state(); }
    QStringList recordingBranchElementNames() const { return m_recording->recordingBranchElementNames(); }
    qint64 droppedRecordingFrames() const { return m_shared->recording.droppedRecordingFrames.load(); }
    int queueOverruns() const { return m_shared->recordingQueueOverruns.load(); }
    const RecordingSharedState &recordingCounters() const { return m_shared->recording; }
    void setRecordingTimings(const RecordingTimings &timings) { m_recording->setTimings(timings); }
    // Where the metadata folder "recording-meta" goes; the application data
    // folder unless set.
    void setRecordingMetadataDir(const QString &folder) { m_recording->setMetadataDir(folder); }
    // Where the recording's staging files are published; the global thread
    // pool unless set. Borrowed: it must outlive every publish started on it.
    void setRecordingPublishPool(QThreadPool *pool) { m_recording->setPublishPool(pool); }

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
    friend void runPlayWorker(PreviewSharedPtr, GstPtr<GstElement>, quint64, int, int);

    bool finishAndPlay();
    void beginStart(PreviewSourceKind kind);
    bool failStart(const QString &fallbackError);
    void onPlaySucceeded(quint64 session);
    void onPlayFailed(quint64 session, GstStateChangeReturn waitRet);
    void onPlayAbandoned();
    void onPreviewBusError(const QString &message, const PreviewErrorCode &code, quint64 session);
    void reportPipelineError(const QString &message, const PreviewErrorCode &code);
    void reportHeldError();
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

    // What the recording branch borrows.
    GstElement *recordingPipeline() const override { return m_pipeline.get(); }
    GstElement *recordingTee() const override { return m_tee; }
    GstElement *recordingRawTee() const override { return m_rawTee; }
    QVariantMap recordingSourceFormat() const override { return m_sourceFormat; }
    QString recordingLastError() const override { return m_lastError; }
    void setRecordingLastError(const QString &text) override { m_lastError = text; }
    QString recordingRtspProfile() const override;
    void logRecordingRtspStats(const QString &reason) override { logRtspStats(reason); }
    void describePreview(RecordingMetadataInput &in) const override;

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
    // The session's error, held back while a disk-full stop of the recording
    // runs (the recording reports the full disk first); reported once that
    // recording has ended.
    struct HeldError
    {
        QString message;
        PreviewErrorCode code;
        quint64 session = 0;
    };
    std::optional<HeldError> m_heldError;
    int m_rtspTimeoutMs = 0;
    QTimer *m_frameWatchdog = nullptr;

    // Made in the constructor, after the shared state; never null.
    std::unique_ptr<RecordingBranch> m_recording;
};

} // namespace pavo::video
