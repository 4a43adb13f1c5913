/*
 * Takes frames from the GStreamer app sink to the image provider and reports on that flow. The
 * sink callback and the pad probes run on streaming threads and share only PreviewSharedState with
 * the player: atomics, a delivery mutex and calls posted to it. The first delivered frame posts
 * onFirstFrame, which reads the negotiated format, installs the counting probes and applies the
 * preview caps. From then on the probe and delivery counters feed the skip count, the stall check
 * and, for RTSP, the statistics lines. Changed limits or a newly read source format go through
 * applyPreviewCaps again.
 */
#include "CameraPreviewPlayer.h"
#include "GstText.h"
#include "PreviewFormat.h"
#include "PreviewFrameImage.h"
#include "RtspTuning.h"
#include "VideoImageProvider.h"

#include <QDebug>
#include <QTimer>

#include <gst/video/video.h>

namespace pavo::video {

namespace {

// The lower bound of the stall threshold; applyPreviewCaps raises it when the preview rate is so
// low that normal frame gaps come near it.
constexpr int kStallThresholdMs = 200;
constexpr qint64 kStallLogSpacingMs = 500;
// Limits frameReady to about 30 signals a second, however fast the frames arrive.
constexpr qint64 kFrameReadySpacingMs = 33;

// Destroy callback for the heap copy of the shared pointer that each registration owns. The sink
// and every probe get their own copy, so removing one leaves the others valid.
void deleteShared(gpointer data)
{
    delete static_cast<PreviewSharedPtr *>(data);
}

} // namespace

// Streaming-thread side of frame delivery: touches only the shared state, the
// provider (under its own mutex) and queued calls.
class PreviewFrames
{
public:
    // Holds deliveryMutex for the whole delivery, so code that takes the same mutex waits until
    // the frame in progress is done. It returns GST_FLOW_OK even when a frame is discarded,
    // because an error here would end the stream for one bad frame.
    static GstFlowReturn onNewSample(GstAppSink *sink, gpointer data)
    {
        PreviewSharedState &shared = **static_cast<PreviewSharedPtr *>(data);
        QMutexLocker lock(&shared.deliveryMutex);
        if (!shared.stopping.load())
            onPreviewSample(shared, sink);
        return GST_FLOW_OK;
    }

    // Runs with deliveryMutex held by onNewSample. The stopping flag is read again before each
    // step with an outside effect, since it can be set while a frame is being worked on.
    static void onPreviewSample(PreviewSharedState &shared, GstAppSink *sink)
    {
        if (shared.stopping.load() || !shared.provider)
            return;
        // The pulled sample is a reference we own, so adopt releases it on every return path. It
        // is null when the sink has been stopped or is at end of stream.
        const GstPtr<GstSample> sample = adopt(gst_app_sink_pull_sample(sink));
        if (!sample || shared.stopping.load())
            return;
        // Caps and buffer are borrowed from the sample and must not be unreferenced here. The
        // image may outlive the sample because the mapped frame holds its own buffer reference.
        GstCaps *caps = gst_sample_get_caps(sample.get());
        GstBuffer *buffer = gst_sample_get_buffer(sample.get());
        GstVideoInfo info;
        if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
            return;
        // The provider gets a view of the mapped buffer, not a copy of it.
        const std::optional<QImage> image = previewFrameImage(buffer, info);
        // Only a buffer that cannot be mapped ends here. A null image, from a frame of unusable
        // size or stride, is not stored but still counts as delivered below.
        if (!image)
            return;
        if (!image->isNull() && !shared.stopping.load())
            shared.provider->setFrame(shared.cameraId, *image);

        // exchange returns the old value, so only the caller that turns the flag from false to
        // true posts onFirstFrame.
        if (!shared.stopping.load() && !shared.firstFrameSeen.exchange(true))
            shared.postInSession([](CameraPreviewPlayer &player) { player.onFirstFrame(); });

        // Skipped frames are those that entered the rate element but did not reach this point: 90
        // offered and 60 delivered give 30. The input probe is installed only after the first
        // frame, so delivered can be ahead of offered for a while; the old value then stays
        // instead of going negative.
        const int delivered = ++shared.deliveredFrames;
        const int offered = shared.rateInputFrames.load();
        if (delivered < offered)
            shared.skippedFrames = offered - delivered;

        const qint64 now = monotonicMs();
        if (PreviewSourceKind(shared.sourceKind.load()) == PreviewSourceKind::Rtsp && !shared.stopping.load())
            detectStall(shared, now);

        // The provider already holds the new image, so leaving out a signal loses no frame. Zero
        // means nothing was signalled yet. After a signal at 1000 ms, a frame at 1020 is silent
        // and one at 1033 signals again. The compare-exchange lets just one caller win if two see
        // the same old time.
        qint64 lastNotified = shared.lastFrameReadyMs.load();
        if (lastNotified != 0 && now - lastNotified < kFrameReadySpacingMs)
            return;
        if (!shared.stopping.load() && shared.lastFrameReadyMs.compare_exchange_strong(lastNotified, now)) {
            shared.postInSession([](CameraPreviewPlayer &player) { emit player.frameReady(player.cameraId()); });
        }
    }

    // Measures the gap between this frame and the one before. A stall is therefore noticed when
    // frames resume; a source that stays silent adds nothing here.
    static void detectStall(PreviewSharedState &shared, qint64 now)
    {
        // The exchange stores the new time even when there is no stall, so each gap is measured
        // from the latest frame. With a threshold of 200, frames at 5000 and 5250 ms give a gap of
        // 250 and count as a stall; the very first frame has no predecessor and does not.
        const qint64 previous = shared.lastFrameMs.exchange(now);
        const int threshold = shared.stallThresholdMs.load();
        if (previous <= 0 || now - previous < threshold)
            return;
        // Each stall is counted but the log gets at most one line per 500 ms, so stallCount in the
        // text can jump by more than one between lines.
        const int count = ++shared.stallCount;
        qint64 last = shared.lastStallLogMs.load();
        if ((last == 0 || now - last >= kStallLogSpacingMs) && shared.lastStallLogMs.compare_exchange_strong(last, now)) {
            const QString line =
                QStringLiteral("rtsp-preview-stall cameraId=%1 profile=%2 gapMs=%3 thresholdMs=%4 stallCount=%5 "
                               "recording=%6 session=%7")
                    .arg(shared.cameraId, shared.jitterProfile())
                    .arg(now - previous)
                    .arg(threshold)
                    .arg(count)
                    .arg(shared.recordingRunning.load() || shared.recordingBusy.load() ? QStringLiteral("true")
                                                                                         : QStringLiteral("false"))
                    .arg(shared.recordingSession.load());
            // The text is built here with the values of this moment; only the writing is posted.
            shared.post([line](CameraPreviewPlayer &) { qWarning().noquote() << line; });
        }
    }

    // The time is taken on the streaming thread, before posting, so a delay in the player's event
    // queue does not distort it.
    static GstPadProbeReturn onSourceBuffer(GstPad *, GstPadProbeInfo *, gpointer data)
    {
        PreviewSharedState &shared = **static_cast<PreviewSharedPtr *>(data);
        if (!shared.stopping.load()) {
            const qint64 now = monotonicMs();
            shared.post([now](CameraPreviewPlayer &player) { emit player.sourceFrameReceived(player.cameraId(), now); });
        }
        return GST_PAD_PROBE_OK;
    }

    // Counts buffers before the rate element drops any, which gives onPreviewSample its offered
    // count.
    static GstPadProbeReturn onRateInput(GstPad *, GstPadProbeInfo *, gpointer data)
    {
        PreviewSharedState &shared = **static_cast<PreviewSharedPtr *>(data);
        if (!shared.stopping.load())
            ++shared.rateInputFrames;
        return GST_PAD_PROBE_OK;
    }

    // Returns a guard that owns the pad reference and the probe id, or an empty guard when the
    // element has no such pad. The probe sees single buffers only, not events or queries, and its
    // shared pointer copy is freed by deleteShared when the probe goes.
    static PadProbeGuard addProbe(GstElement *element, const char *padName, GstPadProbeCallback callback,
                                  const PreviewSharedPtr &shared)
    {
        GstPtr<GstPad> pad = adopt(gst_element_get_static_pad(element, padName));
        if (!pad)
            return {};
        const gulong id = gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, callback,
                                            new PreviewSharedPtr(shared), deleteShared);
        return PadProbeGuard(std::move(pad), id);
    }
};

void CameraPreviewPlayer::setupAppSink(GstElement *appSink)
{
    m_appSink = appSink;
    // With one buffer and drop on, the sink keeps only the newest frame, so a slow consumer loses
    // old frames instead of blocking the pipeline. With sync off, frames are handed over on
    // arrival rather than at their clock time. Signals stay off because the callback below does
    // the work.
    g_object_set(appSink, "emit-signals", FALSE, "max-buffers", 1u, "drop", TRUE, "sync", FALSE, nullptr);
    // Zeroed so that the callbacks not set here are null, which the app sink skips.
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &PreviewFrames::onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(appSink), &callbacks, new PreviewSharedPtr(m_shared), deleteShared);
}

// Posted by onPreviewSample. It waits for a frame because the pads have their negotiated caps by
// then, which parseSourceCaps needs.
void CameraPreviewPlayer::onFirstFrame()
{
    if (m_connectTimer)
        m_connectTimer->stop();
    if (m_sourceCaps) {
        const GstPtr<GstPad> pad = adopt(gst_element_get_static_pad(m_sourceCaps, "src"));
        parseSourceCaps(pad.get());
    }
    if (PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Rtsp) {
        // For RTSP the format is also read at the sink pad of m_bgra. It is parsed last, so when
        // both pads give a format this one stays.
        if (m_bgra) {
            const GstPtr<GstPad> pad = adopt(gst_element_get_static_pad(m_bgra, "sink"));
            parseSourceCaps(pad.get());
        }
        // A value of -1 in the log means the start timer was never started, not a fast start.
        const qint64 sinceStartMs = m_playStartTimer.isValid() ? m_playStartTimer.elapsed() : -1;
        qInfo().noquote() << QStringLiteral("rtsp-first-frame cameraId=%1 profile=%2 sinceStartMs=%3 decoder=%4 "
                                            "size=%5x%6 fps=%7 os=%8")
                                 .arg(cameraId(), jitterProfileName())
                                 .arg(sinceStartMs)
                                 .arg(m_decoderName)
                                 .arg(m_sourceFormat.value(QStringLiteral("width")).toInt())
                                 .arg(m_sourceFormat.value(QStringLiteral("height")).toInt())
                                 .arg(m_sourceFormat.value(QStringLiteral("fps")).toInt())
                                 .arg(platformLabel());
        startRtspStatsTimer();
    }
    installPreviewProbes();
    // Needed even though parseSourceCaps applies the caps itself: when no pad gave a usable
    // format, this is the call that sets the rate and the size limits.
    applyPreviewCaps();
    emit streaming(cameraId());
}

// Reads only the first caps structure. When the pad has no caps yet, or they give no positive
// size, the earlier m_sourceFormat is kept rather than cleared.
void CameraPreviewPlayer::parseSourceCaps(GstPad *pad)
{
    if (!pad)
        return;
    const GstPtr<GstCaps> caps = adopt(gst_pad_get_current_caps(pad));
    // Both tests are needed: caps of type ANY do not count as empty but have no structure to read.
    if (!caps || gst_caps_is_empty(caps.get()) || gst_caps_get_size(caps.get()) == 0)
        return;
    const QVariantMap format = sourceFormatFromStructure(gst_caps_get_structure(caps.get(), 0));
    if (format.isEmpty())
        return;
    m_sourceFormat = format;
    applyPreviewCaps();
}

// The limits are stored before they are applied. If the preview elements do not exist yet,
// applyPreviewCaps returns early and the stored values are used by its next call.
void CameraPreviewPlayer::setPreviewOutputLimits(int maxWidth, int maxHeight, int targetFps,
                                                 bool preserveSourceSize, bool preserveSourceFps)
{
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    m_targetFps = targetFps;
    m_preserveSourceSize = preserveSourceSize;
    m_preserveSourceFps = preserveSourceFps;
    applyPreviewCaps();
}

void CameraPreviewPlayer::applyPreviewCaps()
{
    if (!m_previewRate || !m_bgra)
        return;
    const PreviewLimits limits{m_preserveSourceSize, m_preserveSourceFps, m_maxWidth, m_maxHeight, m_targetFps};
    const int maxRate = previewMaxRate(limits);
    // With drop-only the rate element never duplicates frames to fill a rate; it only discards
    // those above max-rate.
    g_object_set(m_previewRate, "drop-only", TRUE, "max-rate", maxRate, nullptr);
    // The threshold is two frame intervals but at least 200 ms, so a slow preview is not reported
    // as stalling: a rate of 30 gives 66 and hence 200, a rate of 5 gives 400. The inner max
    // avoids a division by zero.
    m_shared->stallThresholdMs = std::max(kStallThresholdMs, 2000 / std::max(1, maxRate));
    // Width and height read as 0 until a source format has been parsed.
    const QString text = previewCapsText(limits, m_sourceFormat.value(QStringLiteral("width")).toInt(),
                                         m_sourceFormat.value(QStringLiteral("height")).toInt());
    const GstPtr<GstCaps> caps = adopt(gst_caps_from_string(text.toUtf8().constData()));
    // The caps change from the GUI thread while frames stream: a frame that
    // videoscale sized before it saw the new caps is still on its way, and in
    // the default mode the filter refuses it, which stops the stream with
    // not-negotiated. The delayed mode lets it pass until the new size arrives.
    gst_util_set_object_arg(G_OBJECT(m_bgra), "caps-change-mode", "delayed");
    g_object_set(m_bgra, "caps", caps.get(), nullptr);
    // Without borders videoscale fills the whole target size instead of adding black bars.
    if (m_previewScale)
        g_object_set(m_previewScale, "add-borders", FALSE, nullptr);
}

void CameraPreviewPlayer::installPreviewProbes()
{
    if (m_shared->stopping.load())
        return;
    // Only wired sources report source frames. The caps filter is preferred as the measuring
    // point, and the sink of the tee serves when the camera runs without that filter. The
    // isInstalled tests keep a repeated call from adding a second probe and counting each buffer
    // twice.
    if (PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Usb && !m_sourceFrameProbe.isInstalled()) {
        if (m_sourceCaps)
            m_sourceFrameProbe = PreviewFrames::addProbe(m_sourceCaps, "src", &PreviewFrames::onSourceBuffer, m_shared);
        else if (m_tee)
            m_sourceFrameProbe = PreviewFrames::addProbe(m_tee, "sink", &PreviewFrames::onSourceBuffer, m_shared);
    }
    if (!m_rateProbe.isInstalled() && m_previewRate)
        m_rateProbe = PreviewFrames::addProbe(m_previewRate, "sink", &PreviewFrames::onRateInput, m_shared);
}

void CameraPreviewPlayer::removePreviewProbes()
{
    m_sourceFrameProbe.reset();
    m_rateProbe.reset();
}

void CameraPreviewPlayer::startRtspStatsTimer()
{
    // A running timer is left alone, so a second call does not move the baselines in the middle of
    // an interval.
    if (PreviewSourceKind(m_shared->sourceKind.load()) != PreviewSourceKind::Rtsp || m_statsTimer)
        return;
    // Baselines start at the current totals, so the first periodic line covers only the time since
    // this call and not the frames delivered earlier.
    m_baselineDelivered = m_shared->deliveredFrames.load();
    m_baselineWarnings = m_shared->warningCount.load();
    m_baselineOverruns = m_shared->recordingQueueOverruns.load();
    m_baselineStalls = m_shared->stallCount.load();
    m_statsTimer = new QTimer(this);
    m_statsTimer->setInterval(m_timings.statsIntervalMs);
    connect(m_statsTimer, &QTimer::timeout, this, [this] { logRtspStats(QStringLiteral("periodic")); });
    m_statsTimer->start();
}

void CameraPreviewPlayer::stopRtspStatsTimer()
{
    if (!m_statsTimer)
        return;
    m_statsTimer->stop();
    // deleteLater lets this be called from the timer's own timeout. Clearing the pointer allows
    // startRtspStatsTimer to create a new one.
    m_statsTimer->deleteLater();
    m_statsTimer = nullptr;
}

// A periodic line gives the rate over the last interval; other reasons give the average since play
// started. With 300 frames at the baseline, 450 now and an interval of 5000 ms, periodic logs
// 30.00; another reason logged 20 s after the start gives 450 / 20 = 22.50.
void CameraPreviewPlayer::logRtspStats(const QString &reason)
{
    if (PreviewSourceKind(m_shared->sourceKind.load()) != PreviewSourceKind::Rtsp)
        return;
    const int delivered = m_shared->deliveredFrames.load();
    const int warnings = m_shared->warningCount.load();
    const int overruns = m_shared->recordingQueueOverruns.load();
    const int stalls = m_shared->stallCount.load();
    // Clamped at zero so that a counter which has been reset below its baseline does not show a
    // negative delta.
    const auto delta = [](int value, int baseline) { return std::max(0, value - baseline); };
    const bool periodic = reason == QLatin1String("periodic");
    // Stays at one second only when the play timer is not running. The floor of 0.001 below keeps
    // the division valid right after the start.
    double seconds = 1.0;
    if (periodic)
        seconds = m_timings.statsIntervalMs / 1000.0;
    else if (m_playStartTimer.isValid())
        seconds = std::max(0.001, m_playStartTimer.elapsed() / 1000.0);
    const double fps = (periodic ? delta(delivered, m_baselineDelivered) : delivered) / seconds;
    const bool recording = isRecording() || isRecordingBusy();
    qInfo().noquote() << QStringLiteral("rtsp-stats cameraId=") + cameraId() + QStringLiteral(" profile=")
                             + jitterProfileName() + QStringLiteral(" reason=") + reason
                             + QStringLiteral(" deliveredFps=") + QString::number(fps, 'f', 2)
                             + QStringLiteral(" deliveredTotal=") + QString::number(delivered)
                             + QStringLiteral(" skipped=") + QString::number(uint(m_shared->skippedFrames.load()))
                             + QStringLiteral(" warnings=") + QString::number(warnings)
                             + QStringLiteral(" warningDelta=") + QString::number(delta(warnings, m_baselineWarnings))
                             + QStringLiteral(" overruns=") + QString::number(overruns)
                             + QStringLiteral(" overrunDelta=") + QString::number(delta(overruns, m_baselineOverruns))
                             + QStringLiteral(" stalls=") + QString::number(stalls)
                             + QStringLiteral(" stallDelta=") + QString::number(delta(stalls, m_baselineStalls))
                             + QStringLiteral(" recording=")
                             + (recording ? QStringLiteral("true") : QStringLiteral("false"))
                             + QStringLiteral(" session=") + QString::number(m_shared->recordingSession.load())
                             + QStringLiteral(" decoder=") + m_decoderName + QStringLiteral(" os=") + platformLabel();
    // Every line moves the baselines, whatever its reason, so the deltas count from the previous
    // line.
    m_baselineDelivered = delivered;
    m_baselineWarnings = warnings;
    m_baselineOverruns = overruns;
    m_baselineStalls = stalls;
}

} // namespace pavo::video
