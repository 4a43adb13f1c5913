/*
 * Runs the life cycle of one camera's GStreamer preview pipeline. beginStart() stops what ran
 * before, finishAndPlay() opens a new session number and hands the blocking change to PLAYING to a
 * pool worker, and onPlaySucceeded() or onPlayFailed() act only if that number is still current.
 * stop() raises the number again, closes the recording while the pipeline and its tees still
 * exist, and then lets go of the elements. State used by workers and streaming threads sits in
 * m_shared, which the recording branch holds too.
 */
#include "CameraPreviewPlayer.h"

#include "PlayTransition.h"
#include "PreviewBus.h"
#include "RecordingMetadata.h"
#include "ReleaseTimer.h"
#include "RtspTuning.h"
#include "VideoImageProvider.h"

#include <QDebug>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace pavo::video {

namespace {

// QtConcurrent hands stored arguments over as lvalues, so the move-only
// pipeline reference travels in a holder.
template <typename Function>
void runWithPipeline(GstPtr<GstElement> pipeline, Function function)
{
    auto holder = std::make_shared<GstPtr<GstElement>>(std::move(pipeline));
    (void)QtConcurrent::run([holder, function] { function(std::move(*holder)); });
}

} // namespace

CameraPreviewPlayer::CameraPreviewPlayer(VideoImageProvider *provider, const QString &cameraId, QObject *parent)
    : QObject(parent), m_shared(std::make_shared<PreviewSharedState>(provider, cameraId))
{
    m_shared->attachPlayer(this);
    RecordingHost &host = *this;
    m_recording = std::make_unique<RecordingBranch>(m_shared, host);
    RecordingBranch *branch = m_recording.get();
    connect(branch, &RecordingBranch::recordingChanged, this, &CameraPreviewPlayer::recordingChanged);
    connect(branch, &RecordingBranch::recordingStatusChanged, this, &CameraPreviewPlayer::recordingStatusChanged);
    connect(branch, &RecordingBranch::recordingReady, this, &CameraPreviewPlayer::recordingReady);
    connect(branch, &RecordingBranch::recordingFinished, this, &CameraPreviewPlayer::recordingFinished);
    connect(branch, &RecordingBranch::recordingSegmentFinished, this, &CameraPreviewPlayer::recordingSegmentFinished);
    connect(branch, &RecordingBranch::recordingBusyChanged, this, &CameraPreviewPlayer::recordingBusyChanged);
    connect(branch, &RecordingBranch::recordingStopRequested, this, &CameraPreviewPlayer::recordingStopRequested);
    // After the recording's own end reports, which are emitted right after
    // this one.
    connect(branch, &RecordingBranch::recordingChanged, this, [this](const QString &, bool recording) {
        if (!recording && m_heldError)
            QMetaObject::invokeMethod(this, &CameraPreviewPlayer::reportHeldError, Qt::QueuedConnection);
    });
}

CameraPreviewPlayer::~CameraPreviewPlayer()
{
    // The play worker holds its own reference to the shared state, which can therefore outlive the
    // player; detaching waits until stop() has finished working through it.
    stop();
    m_shared->detachPlayer();
}

QString CameraPreviewPlayer::jitterProfileName() const
{
    // The member hides the free function of the same name, so the call must be qualified to reach
    // the latter.
    return pavo::video::jitterProfileName(m_rtspLatencyMs, m_dropOnLatency);
}

bool CameraPreviewPlayer::startRecording(const QString &outputPath, const QString &outputProfileId,
                                         const QString &qualityPreset, int, int)
{
    return m_recording->startRecording(outputPath, outputProfileId, qualityPreset);
}

QString CameraPreviewPlayer::recordingRtspProfile() const
{
    return PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Rtsp ? jitterProfileName()
                                                                                    : QStringLiteral("n/a");
}

void CameraPreviewPlayer::describePreview(RecordingMetadataInput &in) const
{
    in.cameraType = m_sourceCameraType;
    const auto kind = PreviewSourceKind(m_shared->sourceKind.load());
    in.usbSource = kind == PreviewSourceKind::Usb;
    // For a USB source in.rtsp stays as the caller passed it.
    if (kind == PreviewSourceKind::Rtsp) {
        in.rtsp = RecordingMetadataInput::Rtsp{m_rtspLatencyMs,         m_dropOnLatency,         pipelineWarningCount(),
                                               m_decoderName,           previewStallCount(),     previewDeliveredFrames(),
                                               previewSkippedFrames()};
    }
    in.preview = {m_maxWidth, m_maxHeight, m_targetFps, m_preserveSourceSize, m_preserveSourceFps};
}

void CameraPreviewPlayer::beginStart(PreviewSourceKind kind)
{
    // Must come first: stop() sets stopping and resets sourceKind, which are given their new
    // values below. It also reads firstFrameSeen of the old run, so that flag is cleared here and
    // not there.
    stop();
    m_shared->stopping = false;
    m_shared->previewErrorReported = false;
    m_shared->firstFrameSeen = false;
    m_shared->sourceKind = int(kind);
    m_sourceCameraType = kind == PreviewSourceKind::Usb ? QStringLiteral("wired") : QStringLiteral("wireless");
}

bool CameraPreviewPlayer::failStart(const QString &fallbackError)
{
    // A more precise text set earlier wins over the fallback, and stop() does not reset
    // m_lastError.
    if (m_lastError.isEmpty())
        m_lastError = fallbackError;
    stop();
    return false;
}

// True means only that the worker was queued; whether the pipeline plays is told later by
// playTransitionFinished.
bool CameraPreviewPlayer::finishAndPlay()
{
    if (!m_pipeline) {
        m_lastError = QStringLiteral("Failed to set pipeline to PLAYING");
        return false;
    }
    // A bin normally holds back the end-of-stream of one sink until all its sinks have ended.
    // Forwarding posts each child's message as well, so the end of a single branch shows on the
    // bus.
    g_object_set(m_pipeline.get(), "message-forward", TRUE, nullptr);
    PreviewBus::install(*this);

    m_shared->lastFrameReadyMs = 0;
    m_shared->previewErrorReported = false;
    m_errorReportedThisSession = false;
    // Outcomes are matched by this number: if a start gets 5 and stop() raises it to 6, a late
    // result carrying 5 is dropped.
    const quint64 session = ++m_shared->previewSession;
    // Set before the worker is queued, so a stop() right after this sees the transition and leaves
    // the change to NULL to the worker.
    m_shared->playTransitionPending = true;

    // The worker gets an extra reference, so the pipeline survives a stop() during the wait. The
    // timings are copied, as setTimings() may change them meanwhile.
    runWithPipeline(ref(m_pipeline.get()),
                    [shared = m_shared, session, timings = m_timings](GstPtr<GstElement> pipeline) {
                        runPlayWorker(shared, std::move(pipeline), session, timings.playWaitMs, timings.nullWaitMs);
                    });
    return true;
}

void CameraPreviewPlayer::onPlaySucceeded(quint64 session)
{
    if (m_shared->previewSession.load() != session)
        return;
    m_lastError.clear();
    emit playTransitionFinished(cameraId(), true);
}

void CameraPreviewPlayer::onPlayFailed(quint64 session, GstStateChangeReturn waitRet)
{
    if (m_shared->previewSession.load() != session)
        return;
    // ASYNC means the wait ended with the state change still under way; other results count as a
    // refused change.
    const QString text = waitRet == GST_STATE_CHANGE_ASYNC ? QStringLiteral("PLAYING wait expired")
                                                            : QStringLiteral("Failed to set pipeline to PLAYING");
    // A bus error that made PLAYING fail was already reported and names the
    // real cause; it stays the last error.
    if (!m_errorReportedThisSession)
        m_lastError = text;
    emit playTransitionFinished(cameraId(), false);
    reportPipelineError(text, PreviewErrorCode::fromPlayer(waitRet == GST_STATE_CHANGE_ASYNC
                                                               ? PreviewErrorCode::PlayingWaitExpired
                                                               : PreviewErrorCode::PlayingFailed));
}

void CameraPreviewPlayer::onPlayAbandoned()
{
    emit playTransitionFinished(cameraId(), false);
}

void CameraPreviewPlayer::stop()
{
    PreviewSharedState &shared = *m_shared;
    {
        // Taking the mutex waits for its current holder, and whoever locks it next finds stopping
        // already set.
        QMutexLocker lock(&shared.deliveryMutex);
        shared.stopping = true;
    }
    const quint64 old = shared.previewSession++;
    shared.previewErrorReported = false;
    const bool wasPending = shared.playTransitionPending.exchange(false);

    if (m_pipeline) {
        qInfo().noquote() << QStringLiteral("preview-bus-detach camera=%1 session=%2").arg(cameraId()).arg(old);
        PreviewBus::remove(*this);
    }

    // The branch borrows the pipeline and tees, so it is closed before they are given up. Bus
    // handling is already removed, hence the callback for draining messages.
    m_recording->closeForPipelineStop(m_timings.recordingStopWaitMs, [this] { drainBusMessages(); },
                                      tr("파이프라인 종료 중 녹화 저장 미완료"));

    stopTimer(m_connectTimer);
    stopTimer(m_frameWatchdog);
    m_errorReportedThisSession = false;
    // Comes after the close above, which can emit recordingChanged and queue reportHeldError()
    // while an error is still held.
    m_heldError.reset();
    // The last statistics are logged before the counters, decoder name and source kind they belong
    // to are reset.
    if (PreviewSourceKind(shared.sourceKind.load()) == PreviewSourceKind::Rtsp && shared.firstFrameSeen.load())
        logRtspStats(QStringLiteral("pipeline-stop"));
    stopRtspStatsTimer();
    m_decoderName.clear();
    shared.lastFrameMs = 0;
    shared.lastStallLogMs = 0;
    shared.stallCount = 0;
    shared.warningCount = 0;

    if (m_appSink) {
        // An empty callback table detaches the sink from the player before the pipeline is shut
        // down on another thread.
        GstAppSinkCallbacks none{};
        gst_app_sink_set_callbacks(GST_APP_SINK(m_appSink), &none, nullptr, nullptr);
    }
    removePreviewProbes();

    // Setting NULL can block, so it runs on the pool. With a transition pending, this reference is
    // simply dropped at the end of the block.
    if (GstPtr<GstElement> pipeline = std::move(m_pipeline)) {
        if (!wasPending) {
            runWithPipeline(std::move(pipeline), [id = cameraId(), waitMs = m_timings.nullWaitMs](GstPtr<GstElement> p) {
                setPipelineNullBlocking(std::move(p), id, waitMs);
            });
        }
        // When a transition was pending, the play worker holds its own
        // reference and sets the pipeline to NULL itself.
    }
    // If no worker is running for the pending transition, its end is reported here; an active
    // worker's end is left to onPlayAbandoned().
    if (wasPending && !shared.playWorkerActive.load())
        emit playTransitionFinished(cameraId(), false);

    clearElements();
    // The NULL worker has the pipeline with whatever a late branch close
    // left in it; without a pipeline those elements are no longer ours.
    m_recording->releaseElementsWithPipeline();
    shared.rateInputFrames = 0;
    shared.deliveredFrames = 0;
    shared.recordingQueueOverruns = 0;
    shared.skippedFrames = 0;
    m_sourceFormat.clear();
    m_preserveSourceSize = true;
    m_preserveSourceFps = true;
    m_maxWidth = 0;
    m_maxHeight = 0;
    m_targetFps = 0;
    shared.sourceKind = int(PreviewSourceKind::None);
    if (shared.provider)
        shared.provider->removeCamera(cameraId());
}

void CameraPreviewPlayer::stopTimer(QTimer *&timer)
{
    releaseTimer(timer);
}

// Only forgets borrowed pointers; the pipeline owns the elements, so nothing is unreferenced.
void CameraPreviewPlayer::clearElements()
{
    m_tee = nullptr;
    m_rawTee = nullptr;
    m_sourceCaps = nullptr;
    m_previewScale = nullptr;
    m_previewRate = nullptr;
    m_bgra = nullptr;
    m_appSink = nullptr;
}

} // namespace pavo::video
