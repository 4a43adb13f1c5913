// The recording branch: building it behind a tee, linking it, taking it off.
#include "RecordingBranch.h"

#include "GstText.h"
#include "H264Encoders.h"
#include "RecordingProbes.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace pavo::video {

namespace {

// Assembles a GStreamer chain from a queue to an MP4 file, hangs it on a tee of the running
// preview pipeline and takes it off again. A builder creates, adds and links the elements, either
// copying H.264 as it comes or converting and encoding raw video. After that the source tee is
// chosen, and linking requests a tee pad, holds it blocked while the chain starts, then lets data
// in. Detaching gives the tee pad back but leaves the elements in the pipeline for teardown or
// pruning. The calls share m_rec, where branchElements holds the references and the plain element
// pointers beside it own nothing.
constexpr int kCapsWaitMs = 500;
constexpr int kCapsPollMs = 20;
// Four pauses lie between five attempts, 20, 40, 80 and 160 ms, so a link that keeps being refused
// sleeps 300 ms in total before it fails.
constexpr int kLinkAttempts = 5;
constexpr int kMaxShownCaps = 160;

// Looks at the caps already negotiated on the pad, not at what it could accept. A pad that has
// seen no caps event yet gives null and counts as not ready.
bool capsReady(GstPad *pad)
{
    const GstPtr<GstCaps> caps = adopt(gst_pad_get_current_caps(pad));
    return caps && !gst_caps_is_empty(caps.get()) && !gst_caps_is_any(caps.get());
}

// For a blocking probe, OK means "stay blocked": the pad holds its data until the probe is removed
// by its id. Returning PASS here would let the data through and defeat both uses of this callback.
GstPadProbeReturn passBlocked(GstPad *, GstPadProbeInfo *, gpointer)
{
    return GST_PAD_PROBE_OK;
}

// A stream copy starts with a key frame: delta frames before the first one
// are dropped at the tee pad.
GstPadProbeReturn keyFrameGate(GstPad *, GstPadProbeInfo *info, gpointer)
{
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer)
        return GST_PAD_PROBE_OK;
    if (GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT))
        return GST_PAD_PROBE_DROP;
    // The first buffer without the delta flag passes and takes the probe away with it, so later
    // delta frames flow freely. For the sequence delta, delta, key, delta the file receives key,
    // delta.
    return GST_PAD_PROBE_REMOVE;
}

// Not "async": a sink that joins or leaves a playing pipeline must not make
// the pipeline wait for its preroll (a sink removed before its first buffer
// would leave the next branch's elements stuck in PAUSED).
void configureFileSink(GstElement *sink, const QString &location)
{
    // The temporary UTF-8 text lives until the call ends and the property keeps its own copy. With
    // "sync" off, buffers are written as they arrive instead of waiting for their clock time.
    g_object_set(sink, "location", location.toUtf8().constData(), "sync", FALSE, "async", FALSE, nullptr);
}

// Gives an owned pad reference, or an empty pointer when the element is null or has no pad of that
// name, so callers test only the result.
GstPtr<GstPad> staticPad(GstElement *element, const char *name)
{
    return element ? adopt(gst_element_get_static_pad(element, name)) : GstPtr<GstPad>();
}

} // namespace

// Text for log lines; it never returns an empty string. Negotiated caps are preferred, and when
// there are none the pad is asked what it could accept, which still helps to explain a failed
// link.
QString describePadCaps(GstPad *pad)
{
    if (!pad)
        return QStringLiteral("null");
    GstPtr<GstCaps> caps = adopt(gst_pad_get_current_caps(pad));
    if (!caps || gst_caps_is_empty(caps.get()))
        caps = adopt(gst_pad_query_caps(pad, nullptr));
    if (!caps)
        return QStringLiteral("none");
    // The caps text is newly allocated for the caller, hence the owning pointer.
    const GCharPtr text(gst_caps_to_string(caps.get()));
    QString out = gstTextToQString(text.get());
    if (out.isEmpty())
        return QStringLiteral("empty");
    // Queried caps can list many formats. A text of 400 characters is logged as its first 160 plus
    // three dots.
    if (out.size() > kMaxShownCaps)
        out = out.left(kMaxShownCaps) + QStringLiteral("...");
    return out;
}

// These results can change once caps or states settle, so another attempt may succeed. Others,
// such as a wrong hierarchy or an already linked pad, would come back the same each time.
bool isRetryableTeeLinkResult(GstPadLinkReturn result)
{
    return result == GST_PAD_LINK_NOFORMAT || result == GST_PAD_LINK_REFUSED || result == GST_PAD_LINK_NOSCHED;
}

// Gives the branch a new number from the counter in the shared state. Builders call it before
// adding elements, because addBranchElement tags each element with the number current at that
// moment.
quint64 RecordingBranch::beginBranch()
{
    m_rec.tailEosSent = false;
    m_rec.branchGeneration = ++m_shared->recording.branchGeneration;
    return m_rec.branchGeneration;
}

// The list keeps its own reference, so an element stays valid after the bin lets go of it.
// Elements have to be in the pipeline before they are linked, since pads link only under a common
// parent.
bool RecordingBranch::addBranchElement(GstElement *element)
{
    tagBranchElement(element, m_rec.branchGeneration);
    m_rec.branchElements.push_back(ref(element));
    return gst_bin_add(GST_BIN(pipeline()), element);
}

// No "flush-on-eos": a stop's end-of-stream waits behind the frames still
// queued, so they reach the file (the stop drops them only when they take
// too long, see onStopFlushDeadline).
void RecordingBranch::connectOverrun(GstElement *queue)
{
    // Zero switches the byte and time limits off, leaving the buffer count as the only bound: 120
    // buffers are about 4 seconds at 30 fps.
    g_object_set(queue, "max-size-buffers", 120u, "max-size-bytes", 0u, "max-size-time", guint64(0), "flush-on-eos",
                 FALSE, nullptr);
    // Value 2 is the queue's downstream leak: when full it throws away its oldest buffers and
    // accepts the new one. A slow encoder or disk therefore costs recorded frames and does not
    // stall the tee that also feeds the preview.
    gst_util_set_object_arg(G_OBJECT(queue), "leaky", "2");
    // The handler gets its own shared data, and the release function runs when the closure is
    // destroyed, so the data lasts as long as the queue can still emit the signal.
    g_signal_connect_data(queue, "overrun", G_CALLBACK(RecordingProbes::onQueueOverrun),
                          RecordingProbes::sharedData(m_shared), RecordingProbes::releaseSharedClosure, GConnectFlags(0));
    RecordingProbes::keepFlowErrorsInBranch(queue);
}

// Width and height fall back to the source format separately. With a recording width of 1280, no
// recording height and a source height of 720, the text ends in width=1280,height=720. A value
// missing from the source format converts to 0.
QString RecordingBranch::recordingCapsText() const
{
    int w = m_rec.width;
    int h = m_rec.height;
    if (w <= 0)
        w = sourceFormat().value(QStringLiteral("width")).toInt();
    if (h <= 0)
        h = sourceFormat().value(QStringLiteral("height")).toInt();
    // The size is named only when both sides are known; otherwise the caps leave it open to
    // negotiation. The avc stream format with whole access units is what the MP4 muxer takes.
    if (w > 0 && h > 0)
        return QStringLiteral("video/x-h264,stream-format=avc,alignment=au,width=%1,height=%2").arg(w).arg(h);
    return QStringLiteral("video/x-h264,stream-format=avc,alignment=au");
}

// Writes the camera's H.264 without decoding it. The clock overlay needs raw frames to draw on, so
// it is left out here and the log says so.
bool RecordingBranch::buildStreamCopyBranch(const QString &location)
{
    beginBranch();
    m_rec.encoder = QStringLiteral("stream-copy");
    m_shared->recording.setEncoder(m_rec.encoder);
    m_rec.inputPixelFormat = QStringLiteral("H264");
    m_rec.streamCopy = true;
    m_shared->recording.streamCopy = true;
    qInfo().noquote() << QStringLiteral("recording timestamp overlay skipped camera=%1 reason=stream-copy").arg(cameraId());

    // All elements are created before the first one is added, so a missing plugin ends the build
    // with nothing of this branch in the pipeline.
    GstPtr<GstElement> queue, parse, caps, mux, sink;
    if (!make("queue", "q_rec", queue) || !make("h264parse", "rec_parse", parse)
        || !make("capsfilter", "rec_h264_caps", caps) || !make("mp4mux", "rec_mux", mux)
        || !make("filesink", "rec_sink", sink))
        return false;
    connectOverrun(queue.get());
    // With -1 the parser sends the SPS and PPS along with every IDR frame.
    g_object_set(parse.get(), "config-interval", -1, nullptr);
    {
        // The filter takes its own reference to the caps, so the local one can go at the end of
        // the block.
        const GstPtr<GstCaps> recordingCaps = adopt(gst_caps_from_string(recordingCapsText().toUtf8().constData()));
        g_object_set(caps.get(), "caps", recordingCaps.get(), nullptr);
    }
    // Without faststart the muxer writes its index once at the end instead
    // of copying the whole recording, which a nearly full disk cannot hold.
    g_object_set(mux.get(), "faststart", FALSE, nullptr);
    configureFileSink(sink.get(), location);

    m_rec.branchElements.clear();
    for (GstElement *element : {queue.get(), parse.get(), caps.get(), mux.get(), sink.get()})
        addBranchElement(element);
    if (!gst_element_link_many(queue.get(), parse.get(), caps.get(), mux.get(), sink.get(), nullptr)) {
        setLastError(QStringLiteral("Failed to link wireless stream-copy chain"));
        return false;
    }
    // These pointers are set only once the whole chain is linked, and linkRecordingBranchToTee
    // refuses to run without a branch head. They stay valid through the references in
    // branchElements.
    m_rec.branchHead = queue.get();
    m_rec.preMux = caps.get();
    m_rec.fileSink = sink.get();
    return true;
}

// Differs from the wireless variant only in the error texts; the chain itself is the same.
bool RecordingBranch::buildWiredReencodeBranch(const QString &location, const QString &encoder)
{
    return buildReencodeBranch(location, encoder, "Failed to link wired recording queue to convert",
                               "Failed to link wired recording chain");
}

bool RecordingBranch::buildWirelessReencodeBranch(const QString &location, const QString &encoder)
{
    return buildReencodeBranch(location, encoder, "Failed to link wireless recording convert chain",
                               "Failed to link wireless re-encode recording chain");
}

// Builds queue, convert, optional scale and rate, optional clock overlay, encoder, segment,
// parser, caps filter, muxer and file sink. If a later step fails, the elements added so far
// remain in the pipeline and in branchElements, where teardownBranchNow finds them.
bool RecordingBranch::buildReencodeBranch(const QString &location, const QString &encoder,
                                              const char *queueLinkError, const char *chainLinkError)
{
    beginBranch();
    if (encoder.isEmpty()) {
        setLastError(tr("사용 가능한 H.264 인코더가 없습니다"));
        return false;
    }
    m_rec.encoder = encoder;
    m_shared->recording.setEncoder(encoder);
    if (m_rec.encoderFallbackUsed)
        m_rec.fallbackEncoder = encoder;
    m_rec.streamCopy = false;
    m_shared->recording.streamCopy = false;
    // openh264enc takes I420 only, so that encoder gets its own entry; the others are recorded as
    // NV12.
    m_rec.inputPixelFormat = encoder == QLatin1String("openh264enc") ? QStringLiteral("I420") : QStringLiteral("NV12");
    // Drops the probe on the previous converter before the new one gets its own near the end of
    // this method.
    removeConvertOutProbe();

    const QByteArray factory = encoder.toLatin1();
    GstPtr<GstElement> queue, convert, enc, parse, mux, sink;
    if (!make("queue", "q_rec", queue)
        || !make("videoconvert", "rec_convert", convert)
        || !make(factory.constData(), "rec_enc", enc)
        || !make("h264parse", "rec_parse", parse)
        || !make("mp4mux", "rec_mux", mux) || !make("filesink", "rec_sink", sink))
        return false;
    connectOverrun(queue.get());
    m_rec.branchElements.clear();
    addBranchElement(queue.get());
    addBranchElement(convert.get());
    if (!gst_element_link(queue.get(), convert.get())) {
        setLastError(QLatin1String(queueLinkError));
        return false;
    }
    // head is the last linked element of the raw part. Each optional stage links itself behind it
    // and returns the new end, so the overlay step need not know which stages exist.
    GstElement *head = convert.get();
    // A profile that keeps the source gets neither scaler nor rate element, and frames reach the
    // encoder with the size and timing they came in with.
    if (!m_rec.outputProfile.preserveSource) {
        head = addRecordingScaler(head);
        if (!head)
            return false;
        head = addRecordingRate(head);
        if (!head)
            return false;
    }
    applyEncoderSettings(m_rec.encoderSettings, enc.get(), encoder, m_rec.effectiveQualityPreset);
    GstElement *segment = nullptr;
    // The tail only configures and adds its elements. The links from head to the file sink are
    // made in buildClockOverlay, which also reads the preMux pointer set here, so the two calls
    // must stay in this order.
    if (!buildRecordingBranchTail(enc.get(), parse.get(), mux.get(), sink.get(), location, &segment))
        return false;
    if (!buildClockOverlay(head, enc.get(), segment, parse.get(), mux.get(), sink.get())) {
        setLastError(QLatin1String(chainLinkError));
        return false;
    }
    m_rec.converter = convert.get();
    m_rec.branchHead = queue.get();
    installConvertOutProbe(convert.get());
    installEncoderBufferProbes(enc.get());
    return true;
}

GstElement *RecordingBranch::addRecordingScaler(GstElement *upstream)
{
    if (!upstream)
        return nullptr;
    GstPtr<GstElement> scale;
    if (!make("videoscale", "rec_scale", scale))
        return nullptr;
    // Without borders the picture is stretched to fill the target size when the aspect ratios
    // differ, instead of being padded with black bars. The target itself comes from the caps
    // filter behind the rate element.
    g_object_set(scale.get(), "add-borders", FALSE, nullptr);
    addBranchElement(scale.get());
    if (!gst_element_link(upstream, scale.get())) {
        setLastError(QStringLiteral("Failed to link recording scale chain"));
        return nullptr;
    }
    return scale.get();
}

// The profile's size and rate are fixed on the raw video before the
// encoder, so the file runs at the rate its metadata names.
GstElement *RecordingBranch::addRecordingRate(GstElement *upstream)
{
    GstPtr<GstElement> rate, caps;
    if (!make("videorate", "rec_rate", rate)
        || !make("capsfilter", "rec_rate_caps", caps))
        return nullptr;
    // The branch joins a running tee: its segment starts at 0 while its
    // first buffer carries the time the preview has run. Without
    // skip-to-first the rate element fills that time with copies of the
    // first frame, and the file grows by the preview's length.
    g_object_set(rate.get(), "skip-to-first", TRUE, nullptr);
    addBranchElement(rate.get());
    addBranchElement(caps.get());
    // Kept because the rate is applied twice: now with the value known so far, and again when
    // linking has read the real rate of the source.
    m_rec.rateFilter = caps.get();
    applyRecordingRate();
    if (!gst_element_link_many(upstream, rate.get(), caps.get(), nullptr)) {
        setLastError(QStringLiteral("Failed to link recording rate chain"));
        return nullptr;
    }
    // The filter, not the rate element, is the new end of the chain, so whatever follows receives
    // frames with the fixed size and rate.
    return caps.get();
}

// Does nothing in a branch without a rate filter. A size or rate that is not positive is left out
// of the caps and so stays open. For 1280, 720 and 30 the text is
// video/x-raw,width=1280,height=720,framerate=30/1.
void RecordingBranch::applyRecordingRate()
{
    if (!m_rec.rateFilter)
        return;
    QString text = QStringLiteral("video/x-raw");
    if (m_rec.width > 0 && m_rec.height > 0)
        text += QStringLiteral(",width=%1,height=%2").arg(m_rec.width).arg(m_rec.height);
    if (m_rec.fps > 0)
        text += QStringLiteral(",framerate=%1/1").arg(m_rec.fps);
    const GstPtr<GstCaps> caps = adopt(gst_caps_from_string(text.toUtf8().constData()));
    g_object_set(m_rec.rateFilter, "caps", caps.get(), nullptr);
}

bool RecordingBranch::buildRecordingBranchTail(GstElement *encoder, GstElement *parser, GstElement *mux,
                                                   GstElement *sink, const QString &location, GstElement **segment)
{
    if (!encoder || !parser || !mux || !sink)
        return false;
    GstPtr<GstElement> caps, identity;
    if (!make("capsfilter", "rec_h264_caps", caps)
        || !make("identity", "rec_segment", identity))
        return false;
    // The identity element rewrites timestamps so that everything behind the encoder sees one
    // continuous segment.
    g_object_set(identity.get(), "single-segment", TRUE, nullptr);
    g_object_set(parser, "config-interval", -1, nullptr);
    const GstPtr<GstCaps> recordingCaps = adopt(gst_caps_from_string(recordingCapsText().toUtf8().constData()));
    // Caps text that cannot be parsed gives null, and a filter set to null caps would let any
    // format through to the muxer.
    if (!recordingCaps) {
        setLastError(QStringLiteral("Failed to parse re-encode avc caps"));
        return false;
    }
    g_object_set(caps.get(), "caps", recordingCaps.get(), nullptr);
    g_object_set(mux, "faststart", FALSE, nullptr);
    configureFileSink(sink, location);
    for (GstElement *element : {encoder, identity.get(), parser, caps.get(), mux, sink})
        addBranchElement(element);
    *segment = identity.get();
    m_rec.parser = parser;
    m_rec.fileSink = sink;
    m_rec.preMux = caps.get();
    return true;
}

// Joins the raw part to the encoder and the tail, with the date and time drawn on the picture if
// possible. The overlay is optional: when it is missing or fails, the same chain is linked without
// it and the recording goes on with a log entry.
bool RecordingBranch::buildClockOverlay(GstElement *head, GstElement *encoder, GstElement *segment,
                                            GstElement *parser, GstElement *mux, GstElement *sink)
{
    const auto linkPlain = [&] {
        return gst_element_link_many(head, encoder, segment, parser, m_rec.preMux, mux, sink, nullptr) != FALSE;
    };
    // The lookup returns a reference of its own, which the temporary gives back right after the
    // test.
    if (!adopt(gst_element_factory_find("clockoverlay"))) {
        qInfo().noquote() << QStringLiteral("recording timestamp overlay skipped camera=%1 reason=%2")
                                 .arg(cameraId(), QStringLiteral("clockoverlay-missing"));
        return linkPlain();
    }
    QString error;
    // The second converter turns the overlay's output into a format the encoder accepts.
    GstPtr<GstElement> clock, convert;
    if (!makeElement("clockoverlay", "rec_clock", clock, &error)
        || !makeElement("videoconvert", "rec_overlay_convert", convert, &error)) {
        qWarning().noquote() << QStringLiteral("recording timestamp overlay skipped camera=%1 reason=create-failed err=%2")
                                    .arg(cameraId(), error);
        return linkPlain();
    }
    g_object_set(clock.get(), "time-format", "%Y-%m-%d %H:%M:%S", "font-desc", "Sans Bold 11", "shaded-background",
                 TRUE, "shading-value", 180u, "draw-outline", TRUE, "draw-shadow", FALSE, "color", 0xFFFFFFFFu,
                 "outline-color", 0xFF000000u, "xpad", 12, "ypad", 12, nullptr);
    gst_util_set_object_arg(G_OBJECT(clock.get()), "halignment", "left");
    gst_util_set_object_arg(G_OBJECT(clock.get()), "valignment", "top");
    // The two elements are added by hand instead of through addBranchElement, so they enter
    // branchElements only after linking has worked. The failure path below can then remove them
    // without touching the list.
    tagBranchElement(clock.get(), m_rec.branchGeneration);
    tagBranchElement(convert.get(), m_rec.branchGeneration);
    gst_bin_add(GST_BIN(pipeline()), clock.get());
    gst_bin_add(GST_BIN(pipeline()), convert.get());
    if (gst_element_link_many(head, clock.get(), convert.get(), encoder, nullptr)
        && gst_element_link_many(encoder, segment, parser, m_rec.preMux, mux, sink, nullptr)) {
        m_rec.branchElements.push_back(ref(clock.get()));
        m_rec.branchElements.push_back(ref(convert.get()));
        qInfo().noquote() << QStringLiteral("recording timestamp overlay attached camera=%1").arg(cameraId());
        return true;
    }
    qWarning().noquote() << QStringLiteral("recording timestamp overlay skipped camera=%1 reason=link-failed").arg(cameraId());
    // A failed gst_element_link_many leaves the links before the failing one in place. The pads of
    // head and encoder must be free again before the plain link can use them.
    gst_element_unlink(head, clock.get());
    gst_element_unlink(clock.get(), convert.get());
    gst_element_unlink(convert.get(), encoder);
    for (GstElement *element : {clock.get(), convert.get()}) {
        // An element has to reach NULL before its last reference goes, or GStreamer complains and
        // its resources may stay open.
        gst_element_set_state(element, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline()), element);
    }
    return linkPlain();
}

// Depends on streamCopy, so it must run after a builder has set it and before linking.
void RecordingBranch::selectRecordingSourceTee()
{
    const bool rtsp = PreviewSourceKind(m_shared->sourceKind.load()) == PreviewSourceKind::Rtsp;
    // The condition is read as (rtsp and not stream copy). Only a re-encoded RTSP recording takes
    // the raw tee; an RTSP stream copy and all other source kinds use tee().
    m_rec.sourceTee = rtsp && !m_rec.streamCopy ? rawTee() : tee();
}

// Connects the built branch to the live tee and starts it. On failure the tee pad is released and
// the elements are back in NULL, but they stay in the pipeline and the list.
bool RecordingBranch::linkRecordingBranchToTee()
{
    if (!m_rec.sourceTee || !m_rec.branchHead) {
        setLastError(QStringLiteral("Failed to get tee/recording pads"));
        return false;
    }
    const GstPtr<GstPad> teeSink = staticPad(m_rec.sourceTee, "sink");
    // A tee that has just started may have no caps yet, and linking then would negotiate against
    // nothing. This waits on the calling thread in 20 ms steps for about half a second; a timeout
    // is only logged and the link is tried anyway.
    if (teeSink && !capsReady(teeSink.get())) {
        QElapsedTimer clock;
        clock.start();
        while (true) {
            if (clock.elapsed() > kCapsWaitMs - 1) {
                if (!capsReady(teeSink.get())) {
                    qWarning().noquote() << QStringLiteral("recording tee-link caps-wait-timeout camera=%1 timeoutMs=%2 "
                                                           "teeSink=%3")
                                                .arg(cameraId())
                                                .arg(kCapsWaitMs)
                                                .arg(describePadCaps(teeSink.get()));
                }
                break;
            }
            QThread::msleep(kCapsPollMs);
            if (capsReady(teeSink.get()))
                break;
        }
    }

    // A requested pad must be handed back to the tee before the reference is dropped, which is why
    // each failure path below releases it first.
    m_rec.teePad = adopt(gst_element_request_pad_simple(m_rec.sourceTee, "src_%u"));
    const GstPtr<GstPad> queueSink = staticPad(m_rec.branchHead, "sink");
    if (!m_rec.teePad || !queueSink) {
        if (m_rec.teePad)
            gst_element_release_request_pad(m_rec.sourceTee, m_rec.teePad.get());
        m_rec.teePad.reset();
        setLastError(QStringLiteral("Failed to get tee/recording pads"));
        return false;
    }
    // Holds data at the new pad until the chain can take it. The tee pushes to its pads one after
    // another, so a buffer stopped here also holds up the preview; the time until the probe is
    // removed, retry pauses included, should stay short.
    const gulong block =
        gst_pad_add_probe(m_rec.teePad.get(), GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM, passBlocked, nullptr, nullptr);
    // READY lets the elements acquire their resources without streaming. The step to the
    // pipeline's own state waits until the link stands and the rate is known.
    for (const GstPtr<GstElement> &element : m_rec.branchElements)
        gst_element_set_state(element.get(), GST_STATE_READY);

    GstPadLinkReturn result = GST_PAD_LINK_OK;
    int attempt = 1;
    for (; attempt <= kLinkAttempts; ++attempt) {
        result = gst_pad_link(m_rec.teePad.get(), queueSink.get());
        if (result == GST_PAD_LINK_OK)
            break;
        qWarning().noquote() << QStringLiteral("recording tee-link retry camera=%1 attempt=%2/%3 ret=%4 teePad=%5 recSink=%6")
                                    .arg(cameraId())
                                    .arg(attempt)
                                    .arg(kLinkAttempts)
                                    .arg(QLatin1String(gst_pad_link_get_name(result)), describePadCaps(m_rec.teePad.get()),
                                         describePadCaps(queueSink.get()));
        // Leaves at once on a lasting error, and after the last attempt without a useless pause.
        if (attempt >= kLinkAttempts || !isRetryableTeeLinkResult(result))
            break;
        QThread::msleep(20u << (attempt - 1));
    }
    if (result != GST_PAD_LINK_OK) {
        qWarning().noquote() << QStringLiteral("recording tee-link failed camera=%1 ret=%2 teePad=%3 recSink=%4 teeSink=%5")
                                    .arg(cameraId(), QLatin1String(gst_pad_link_get_name(result)),
                                         describePadCaps(m_rec.teePad.get()), describePadCaps(queueSink.get()),
                                         describePadCaps(teeSink.get()));
        gst_pad_remove_probe(m_rec.teePad.get(), block);
        for (const GstPtr<GstElement> &element : m_rec.branchElements)
            gst_element_set_state(element.get(), GST_STATE_NULL);
        gst_element_release_request_pad(m_rec.sourceTee, m_rec.teePad.get());
        m_rec.teePad.reset();
        setLastError(QStringLiteral("Failed to link tee -> recording queue"));
        return false;
    }
    if (attempt > 1)
        qInfo().noquote() << QStringLiteral("recording tee-link ok camera=%1 attempt=%2 after-retry").arg(cameraId()).arg(attempt);

    // The frame rate must be read first, because applyRecordingRate writes m_rec.fps into the
    // filter. Both happen before the elements start, so the first frame already meets the final
    // caps.
    updateRecordingFpsFromSource();
    applyRecordingRate();
    // The list is not in sink-first order, and the overlay elements come last in it. That does no
    // harm because the blocked tee pad keeps buffers out until every element has been told to
    // follow the pipeline.
    for (const GstPtr<GstElement> &element : m_rec.branchElements)
        gst_element_sync_state_with_parent(element.get());
    // The probes go in while the pad is still blocked, so the first buffer of the recording
    // already passes through them.
    installMuxFlowProbe(m_rec.parser);
    installPtsRebaseProbe();
    if (m_rec.streamCopy)
        gst_pad_add_probe(m_rec.teePad.get(), GST_PAD_PROBE_TYPE_BUFFER, keyFrameGate, nullptr, nullptr);
    gst_pad_remove_probe(m_rec.teePad.get(), block);
    return true;
}

// Finds the source's rate, preferring the tee's caps over the source format and keeping the
// earlier m_rec.fps as a last resort. Runs after sourceTee is chosen.
bool RecordingBranch::updateRecordingFpsFromSource()
{
    int found = sourceFormat().value(QStringLiteral("fps")).toInt();
    if (const GstPtr<GstPad> sink = staticPad(m_rec.sourceTee, "sink")) {
        const GstPtr<GstCaps> caps = adopt(gst_pad_get_current_caps(sink.get()));
        int num = 0;
        int den = 0;
        // A rate of 0/1, which caps use for a variable rate, is skipped and the value from the
        // source format stands.
        if (caps && !gst_caps_is_empty(caps.get())
            && gst_structure_get_fraction(gst_caps_get_structure(caps.get(), 0), "framerate", &num, &den) && num > 0
            && den > 0)
            found = qMax(1, int(std::lround(double(num) / den)));
    }
    if (found <= 0)
        found = m_rec.fps;
    if (m_rec.outputProfile.preserveSource) {
        if (found > 0)
            m_rec.fps = found;
    } else {
        m_rec.fps = app::recordingFpsForSource(m_rec.outputProfile, found);
    }
    qInfo().noquote() << QStringLiteral("recording enc-caps applied camera=%1 caps=%2 sourceFps=%3")
                             .arg(cameraId(),
                                  m_rec.streamCopy ? QStringLiteral("video/x-raw,format=H264") : QStringLiteral("no-caps"))
                             .arg(found);
    return true;
}

// Takes the branch off its tee without changing the state of its elements. Clearing teePad,
// sourceTee and the probe id makes a second call skip the pad work.
void RecordingBranch::detachRecordingBranch()
{
    removeMuxFlowProbe();
    removePtsRebaseProbe();
    removeConvertOutProbe();
    removeEncoderBufferProbes();
    m_rec.stopFlushProbe.reset();
    cancelStarveWatchdog();
    // The stop's idle probe removes itself once it has run.
    if (m_rec.teeBlockProbe && m_shared->recording.isolateProbeDone.exchange(false))
        m_rec.teeBlockProbe = 0;
    if (m_rec.sourceTee && m_rec.teePad) {
        // A block left by the stop is reused; otherwise one is added so that buffers are held at
        // the tee pad during the unlink. It is removed before the pad is released.
        if (!m_rec.teeBlockProbe)
            m_rec.teeBlockProbe =
                gst_pad_add_probe(m_rec.teePad.get(), GST_PAD_PROBE_TYPE_BLOCKING, passBlocked, nullptr, nullptr);
        if (const GstPtr<GstPad> queueSink = staticPad(m_rec.branchHead, "sink");
            queueSink && gst_pad_is_linked(queueSink.get()))
            gst_pad_unlink(m_rec.teePad.get(), queueSink.get());
        if (m_rec.teeBlockProbe)
            gst_pad_remove_probe(m_rec.teePad.get(), m_rec.teeBlockProbe);
        m_rec.teeBlockProbe = 0;
        gst_element_release_request_pad(m_rec.sourceTee, m_rec.teePad.get());
        m_rec.teePad.reset();
    } else if (m_rec.teePad && m_rec.teeBlockProbe) {
        gst_pad_remove_probe(m_rec.teePad.get(), m_rec.teeBlockProbe);
        m_rec.teeBlockProbe = 0;
    }
    m_rec.sourceTee = nullptr;
    // With no recording pad a tee may have nothing linked behind it. This setting makes it discard
    // the data instead of returning a not-linked error that would stop the source.
    for (GstElement *tee : {tee(), rawTee()}) {
        if (tee)
            g_object_set(tee, "allow-not-linked", TRUE, nullptr);
    }
}

// Drops elements that have reached NULL, from the current branch and from the abandoned ones, and
// keeps the rest for a later call.
void RecordingBranch::pruneClosedRecordingElements()
{
    const auto prune = [this](ElementList &list) {
        ElementList kept;
        for (GstPtr<GstElement> &element : list) {
            if (!element)
                continue;
            // The zero timeout only reads the state and never waits. An element still shutting
            // down is therefore kept, as is one whose last state change failed.
            GstState state = GST_STATE_VOID_PENDING;
            const bool isNull = gst_element_get_state(element.get(), &state, nullptr, 0) != GST_STATE_CHANGE_FAILURE
                                && state == GST_STATE_NULL;
            if (isNull && pipeline()) {
                // Only an element still in this pipeline is removed from it; one taken out earlier
                // just loses the list's reference.
                if (GST_OBJECT_PARENT(element.get()) == GST_OBJECT(pipeline()))
                    gst_bin_remove(GST_BIN(pipeline()), element.get());
                continue;
            }
            kept.push_back(std::move(element));
        }
        list = std::move(kept);
    };
    prune(m_rec.branchElements);
    prune(m_rec.abandonedElements);
    // The plain pointers rely on the list's references, so they are cleared once no element is
    // left.
    if (m_rec.branchElements.empty())
        clearBranchMembers();
}

void RecordingBranch::clearBranchMembers()
{
    m_rec.branchHead = nullptr;
    m_rec.preMux = nullptr;
    m_rec.fileSink = nullptr;
    m_rec.converter = nullptr;
    m_rec.encoderElement = nullptr;
    m_rec.parser = nullptr;
    m_rec.rateFilter = nullptr;
}

// Sets the branch's elements to NULL on this thread and takes them out of
// the pipeline.
void RecordingBranch::teardownBranchNow()
{
    // Setting NULL waits for an element's streaming threads to end, so this must not run on one of
    // them. It comes before removal because an element must be in NULL when its last reference
    // goes.
    for (const GstPtr<GstElement> &element : m_rec.branchElements) {
        if (!element)
            continue;
        gst_element_set_state(element.get(), GST_STATE_NULL);
        if (pipeline() && GST_OBJECT_PARENT(element.get()) == GST_OBJECT(pipeline()))
            gst_bin_remove(GST_BIN(pipeline()), element.get());
    }
    m_rec.branchElements.clear();
    clearBranchMembers();
}

} // namespace pavo::video
