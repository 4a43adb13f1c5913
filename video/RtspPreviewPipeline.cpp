/*
 * Builds the RTSP preview pipeline, starts it and watches it for silence. H.264 received over TCP
 * is depayloaded, parsed and sent through a tee into a queue and decoder, then through a second
 * tee for raw frames and on to conversion, scaling, rate limiting and a BGRA appsink. The source
 * is joined to that chain only when its pad appears. Two timers divide the supervision: one covers
 * the wait for the first frame, the other the gaps after it, and both report the same connect
 * time-out error.
 */
#include "CameraPreviewPlayer.h"
#include "GstText.h"
#include "PadAdded.h"
#include "RtspTuning.h"

#include <QDebug>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace pavo::video {

namespace {

constexpr int kDefaultConnectTimeoutMs = 8000;
constexpr int kFrameWatchdogTickMs = 500;

// Looks the property up in the element's class, because g_object_set on a name the class lacks
// only logs a warning and sets nothing.
bool hasProperty(GstElement *element, const char *name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

} // namespace

void CameraPreviewPlayer::configurePreviewQueue(GstElement *queue, bool rtsp)
{
    // Zero switches the byte and time limits off, so the buffer count alone decides when the queue
    // is full. The casts matter: g_object_set is variadic and reads each value at the property's
    // own width.
    g_object_set(queue, "max-size-buffers", guint(previewQueueBuffers(rtsp)), "max-size-bytes", 0u,
                 "max-size-time", guint64(0), nullptr);
    // Passes the enum as text: 0 blocks when full, 1 drops new buffers, 2 drops the oldest queued
    // ones.
    gst_util_set_object_arg(G_OBJECT(queue), "leaky", QByteArray::number(previewQueueLeaky()).constData());
}

bool CameraPreviewPlayer::startRtspPreview(const QString &url, int timeoutMs)
{
    beginStart(PreviewSourceKind::Rtsp);
    m_lastError.clear();
    m_decoderName.clear();
    // A last-frame time left from an earlier run would make the watchdog measure silence from that
    // run.
    m_shared->lastFrameMs = 0;
    m_shared->lastStallLogMs = 0;
    m_shared->stallCount = 0;
    m_baselineDelivered = m_baselineWarnings = m_baselineOverruns = m_baselineStalls = 0;
    // A time-out of 0 or less would fire at once and make rtspsrc wait for
    // ever; the manager's value stands in for it.
    if (timeoutMs < 1)
        timeoutMs = kDefaultConnectTimeoutMs;

    // The decoder is chosen before any element is made, so a machine without one leaves here with
    // an error text and no pipeline to tear down.
    const QString decoder = selectH264Decoder();
    if (decoder.isEmpty()) {
        m_lastError = QStringLiteral("No H.264 decoder available");
        return false;
    }
    m_decoderName = decoder;

    GstPtr<GstElement> pipeline = adopt(gst_pipeline_new("rtsp-preview-pipeline"));
    GstPtr<GstElement> source, depay, parse, tee, queue, decode, rawTee, convert, scale, rate, bgra, sink;
    const QByteArray decoderFactory = decoder.toLatin1();
    // The chain stops at the first element that cannot be made; the handles filled so far release
    // theirs on return.
    const bool made = pipeline && makeElement("rtspsrc", "rtspsrc", source, &m_lastError)
                      && makeElement("rtph264depay", "depay", depay, &m_lastError)
                      && makeElement("h264parse", "parse", parse, &m_lastError)
                      && makeElement("tee", "tee", tee, &m_lastError)
                      && makeElement("queue", "q_preview", queue, &m_lastError)
                      && makeElement(decoderFactory.constData(), "decoder", decode, &m_lastError)
                      && makeElement("tee", "raw_tee", rawTee, &m_lastError)
                      && makeElement("videoconvert", "convert", convert, &m_lastError)
                      && makeElement("videoscale", "preview_scale", scale, &m_lastError)
                      && makeElement("videorate", "preview_rate", rate, &m_lastError)
                      && makeElement("capsfilter", "bgra", bgra, &m_lastError)
                      && makeElement("appsink", "previewsink", sink, &m_lastError);
    if (!made) {
        const QString fallback = QStringLiteral("Failed to create RTSP elements (decoder=%1)").arg(decoder);
        return failStart(fallback);
    }

    m_rtspLatencyMs = rtspJitterLatencyMs();
    m_dropOnLatency = pavo::video::rtspDropOnLatency();
    m_shared->warningCount = 0;
    m_shared->setJitterProfile(jitterProfileName());

    // rtspsrc counts both time-outs in microseconds, so 8000 ms becomes 8000000. Widening before
    // the multiplication keeps a long time-out from overflowing int.
    const guint64 timeoutUs = guint64(timeoutMs) * 1000u;
    g_object_set(source.get(), "location", url.toUtf8().constData(), "latency", guint(m_rtspLatencyMs),
                 "timeout", timeoutUs, "tcp-timeout", timeoutUs, "drop-on-latency", gboolean(m_dropOnLatency),
                 nullptr);
    // With TCP alone allowed, the media travels inside the RTSP connection and rtspsrc does not
    // try UDP first.
    gst_util_set_object_arg(G_OBJECT(source.get()), "protocols", "tcp");
    // Both properties are probed first and set only where the installed rtspsrc has them; the log
    // lines below show n/a for an absent one.
    const bool isLive = hasProperty(source.get(), "is-live");
    const bool bufferMode = hasProperty(source.get(), "buffer-mode");
    if (isLive)
        g_object_set(source.get(), "is-live", TRUE, nullptr);
    if (bufferMode)
        gst_util_set_object_arg(G_OBJECT(source.get()), "buffer-mode", "slave");

    const QString profile = jitterProfileName();
    // Only the host goes into the log lines, so a user name or password carried in the URL is not
    // written there.
    const QString host = QUrl(url).host(QUrl::FullyDecoded);
    const bool decoderOverride = !h264DecoderOverride().isEmpty();
    m_playStartTimer.start();
    const auto yesNo = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };

    qInfo().noquote() << QStringLiteral("startRtsp rtspsrc camera=") + cameraId() + QStringLiteral(" os=")
                             + platformLabel() + QStringLiteral(" osVersion=") + QSysInfo::productVersion()
                             + QStringLiteral(" decoder=") + decoder + QStringLiteral(" decoderOverride=")
                             + yesNo(decoderOverride) + QStringLiteral(" host=")
                             + (host.isEmpty() ? QStringLiteral("n/a") : host) + QStringLiteral(" profile=\"")
                             + profile + QStringLiteral("\" latency_ms=") + QString::number(m_rtspLatencyMs)
                             + QStringLiteral(" drop-on-latency=")
                             + (m_dropOnLatency ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                             + QStringLiteral(" is-live=") + (isLive ? QStringLiteral("TRUE") : QStringLiteral("n/a"))
                             + QStringLiteral(" buffer-mode=")
                             + (bufferMode ? QStringLiteral("slave") : QStringLiteral("n/a"))
                             + QStringLiteral(" protocols=TCP")
                             + QStringLiteral(" (override: PAVO_RTSP_JITTER_LATENCY_MS / PAVO_RTSP_DROP_ON_LATENCY")
                             + QStringLiteral(" / PAVO_H264_DECODER)");
    qInfo().noquote() << QStringLiteral("rtsp-profile-active cameraId=%1 profile=%2 latency_ms=%3 dropOnLatency=%4 "
                                        "bufferMode=%5 isLive=%6 protocols=TCP os=%7 decoder=%8 decoderOverride=%9")
                             .arg(cameraId(), profile, QString::number(m_rtspLatencyMs), yesNo(m_dropOnLatency),
                                  bufferMode ? QStringLiteral("slave") : QStringLiteral("n/a"),
                                  isLive ? QStringLiteral("true") : QStringLiteral("n/a"), platformLabel(), decoder,
                                  yesNo(decoderOverride));

    configurePreviewQueue(queue.get(), true);
    // Reads the same settings again that configurePreviewQueue has just applied, for the log line
    // only. The RTSP argument must match the call above, or the logged default would be 1 instead
    // of 10.
    const int maxBuffers = previewQueueBuffers(true);
    const int leaky = previewQueueLeaky();
    qInfo().noquote() << QStringLiteral("rtsp-preview-queue cameraId=%1 profile=%2 queueProfile=%3 maxBuffers=%4 "
                                        "leaky=%5 decoder=%6 (override: PAVO_RTSP_PREVIEW_QUEUE_BUFFERS / "
                                        "PAVO_RTSP_PREVIEW_QUEUE_LEAKY)")
                             .arg(cameraId(), profile, queueProfileName(maxBuffers, leaky))
                             .arg(maxBuffers)
                             .arg(leakyWord(leaky), decoder);

    // With -1 the parser repeats SPS and PPS before each IDR frame, so a branch that joins the tee
    // later can start decoding at a key frame.
    g_object_set(parse.get(), "config-interval", -1, nullptr);
    // Without this a tee with no linked branch returns a not-linked error upstream, which would
    // end the stream.
    g_object_set(tee.get(), "allow-not-linked", TRUE, nullptr);
    g_object_set(rawTee.get(), "allow-not-linked", TRUE, nullptr);
    // Without borders the picture is stretched to fill the negotiated size rather than
    // letterboxed.
    g_object_set(scale.get(), "add-borders", FALSE, nullptr);
    // videorate may then only discard frames; it never duplicates one to reach a higher rate.
    g_object_set(rate.get(), "drop-only", TRUE, nullptr);
    {
        const GstPtr<GstCaps> bgraCaps = adopt(gst_caps_from_string("video/x-raw,format=BGRA"));
        g_object_set(bgra.get(), "caps", bgraCaps.get(), nullptr);
    }

    // The member takes over the pipeline before linking, so the failure paths below can call
    // stop().
    m_pipeline = std::move(pipeline);
    GstBin *bin = GST_BIN(m_pipeline.get());
    for (GstElement *element : {source.get(), depay.get(), parse.get(), tee.get(), queue.get(), decode.get(),
                                rawTee.get(), convert.get(), scale.get(), rate.get(), bgra.get(), sink.get()})
        gst_bin_add(bin, element);
    // The bin's references keep these elements alive after the local handles go out of scope.
    m_tee = tee.get();
    m_rawTee = rawTee.get();
    m_previewScale = scale.get();
    m_previewRate = rate.get();
    m_bgra = bgra.get();
    setupAppSink(sink.get());

    // Linking has to follow gst_bin_add, since elements without a common parent cannot be linked
    // this way. rtspsrc is left out because it has no source pad yet.
    if (!gst_element_link_many(depay.get(), parse.get(), tee.get(), nullptr)) {
        m_lastError = QStringLiteral("Failed to link depay -> parse -> tee");
        stop();
        return false;
    }
    if (!gst_element_link_many(tee.get(), queue.get(), decode.get(), rawTee.get(), convert.get(), scale.get(),
                               rate.get(), bgra.get(), sink.get(), nullptr)) {
        m_lastError = QStringLiteral("Failed to link tee -> preview decode chain");
        stop();
        return false;
    }
    // The handler must be in place before playback starts, or the pad could appear with nobody to
    // link it.
    connectPadAddedTo(source.get(), depay.get());
    applyPreviewCaps();

    // This timer is not cancelled here when a frame arrives; onConnectTimeout checks for that and
    // then does nothing.
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    m_connectTimer->setInterval(timeoutMs);
    connect(m_connectTimer, &QTimer::timeout, this, &CameraPreviewPlayer::onConnectTimeout);
    m_connectTimer->start();

    // rtspsrc over TCP may sit silently after its peer went away mid-stream;
    // a stream that stops delivering for the connect time-out is reported.
    m_rtspTimeoutMs = timeoutMs;
    m_frameWatchdog = new QTimer(this);
    // The tick is never longer than the time-out: 200 ms ticks every 200, 8000 ms every 500. A
    // stall is therefore noticed up to about one tick after the limit has passed.
    m_frameWatchdog->setInterval(std::min(timeoutMs, kFrameWatchdogTickMs));
    connect(m_frameWatchdog, &QTimer::timeout, this, &CameraPreviewPlayer::onFrameWatchdog);
    m_frameWatchdog->start();
    return finishAndPlay();
}

// Stays quiet until a first frame has been seen, because that wait belongs to onConnectTimeout,
// and while no frame time is recorded. With a limit of 8000 ms and a last frame at 10000, the
// check first holds at 18000.
void CameraPreviewPlayer::onFrameWatchdog()
{
    const qint64 lastFrame = m_shared->lastFrameMs.load();
    if (m_shared->firstFrameSeen.load() && lastFrame > 0 && monotonicMs() - lastFrame >= m_rtspTimeoutMs)
        reportPipelineError(tr("연결 시간 초과"), PreviewErrorCode::fromPlayer(PreviewErrorCode::ConnectTimeout));
}

// Fires once per start and reports only if no frame has arrived by then; later silence is left to
// onFrameWatchdog.
void CameraPreviewPlayer::onConnectTimeout()
{
    if (!m_shared->firstFrameSeen.load())
        reportPipelineError(tr("연결 시간 초과"), PreviewErrorCode::fromPlayer(PreviewErrorCode::ConnectTimeout));
}

} // namespace pavo::video
