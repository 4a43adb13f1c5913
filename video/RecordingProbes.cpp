// The recording branch's pad probes: buffer counters, the mux-flow probe and
// the timestamp repair in front of the muxer.
#include "RecordingProbes.h"

#include "RecordingBranch.h"
#include "RecordingTimestampRepair.h"

#include <QDebug>

namespace pavo::video {

namespace {

// Heap data of one pre-mux probe, freed by releasePreMux. Its own copy of the shared pointer keeps
// the state alive for callbacks, whatever happens to the RecordingProbes object.
struct PreMuxProbeData
{
    PreviewSharedPtr shared;
    RecordingTimestampRepair repair;
};

// Adds one per buffer, whatever its size, and lets the data pass unchanged. The counter must be
// atomic: streaming threads raise it while the GUI thread reads and zeroes it.
GstPadProbeReturn count(GstPadProbeInfo *info, std::atomic<qint64> &counter)
{
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
        ++counter;
    return GST_PAD_PROBE_OK;
}

// Fits only user data made by sharedData, a heap-held PreviewSharedPtr. The pre-mux probe carries
// a PreMuxProbeData instead and must not come through here.
RecordingSharedState &recordingOf(gpointer data)
{
    return (*static_cast<PreviewSharedPtr *>(data))->recording;
}

// Prints the raw unsigned value, so an unset time (GST_CLOCK_TIME_NONE) shows in the log as
// 18446744073709551615.
QString ns(GstClockTime time)
{
    return QString::number(quint64(time));
}

} // namespace

// Runs on the thread that emits the signal, so it touches no branch member itself and leaves the
// work to the posted call.
void RecordingProbes::onQueueOverrun(GstElement *, gpointer data)
{
    (*static_cast<PreviewSharedPtr *>(data))->postToRecording([](RecordingBranch &branch) {
        branch.onRecordingQueueOverrun();
    });
}

// Puts the probe on the queue's sink pad and hands it the source pad as user data. The reference
// released from src becomes the probe's and is dropped by gst_object_unref when the probe goes. No
// guard is kept, so the probe stays as long as the sink pad does.
void RecordingProbes::keepFlowErrorsInBranch(GstElement *queue)
{
    const GstPtr<GstPad> sink = adopt(gst_element_get_static_pad(queue, "sink"));
    GstPtr<GstPad> src = adopt(gst_element_get_static_pad(queue, "src"));
    if (!sink || !src)
        return;
    // The probe holds the source pad for as long as it is installed.
    gst_pad_add_probe(sink.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      dropBehindAFailedQueue, src.release(), gst_object_unref);
}

// Runs on the tee's streaming thread. A queue whose push downstream failed
// answers every later buffer with that failure, which the tee hands up to
// the source: a failed encoder or a full disk would end the preview before
// the GUI thread could take the branch off. The push's own result is kept
// on the queue's source pad before the queue takes it up, so reading it
// here sees the failure as early as the queue itself does.
GstPadProbeReturn RecordingProbes::dropBehindAFailedQueue(GstPad *, GstPadProbeInfo *, gpointer queueSrc)
{
    // Flow errors are negative: not-negotiated is -4 and error -5, and both lead to a drop.
    // Not-linked (-1), flushing (-2) and end-of-stream (-3) still pass, so an ordinary shutdown is
    // not taken for a failure. The pusher of a dropped buffer gets GST_FLOW_OK, which keeps the
    // tee going.
    return gst_pad_get_last_flow_return(GST_PAD(queueSrc)) <= GST_FLOW_NOT_NEGOTIATED ? GST_PAD_PROBE_DROP
                                                                                         : GST_PAD_PROBE_OK;
}

GstPadProbeReturn RecordingProbes::countConvertOut(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    return count(info, recordingOf(data).convertOut);
}

GstPadProbeReturn RecordingProbes::countEncSink(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    return count(info, recordingOf(data).encSink);
}

GstPadProbeReturn RecordingProbes::countEncSrc(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    return count(info, recordingOf(data).encSrc);
}

// One probe serves two purposes: buffers are counted into parseSrc, and a segment event is logged
// for diagnosis. Neither is altered or held back.
GstPadProbeReturn RecordingProbes::onMuxFlowEvent(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    PreviewSharedState &shared = **static_cast<PreviewSharedPtr *>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        ++shared.recording.parseSrc;
        return GST_PAD_PROBE_OK;
    }
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
        // The parsed segment still belongs to the event, so it is read here and not kept.
        const GstSegment *segment = nullptr;
        gst_event_parse_segment(event, &segment);
        // The values are logged as nanoseconds, which holds only for a segment in time format.
        if (segment && segment->format == GST_FORMAT_TIME) {
            qInfo().noquote() << QStringLiteral("recording mux-segment camera=%1 encoder=%2 format=%3 start=%4 stop=%5 "
                                                "time=%6 base=%7 offset=%8")
                                     .arg(shared.cameraId, shared.recording.encoder(),
                                          QLatin1String(gst_format_get_name(segment->format)), ns(segment->start),
                                          ns(segment->stop), ns(segment->time), ns(segment->base), ns(segment->offset));
        }
    }
    return GST_PAD_PROBE_OK;
}

// Sees each buffer just before it goes on to the muxer: counts it, rewrites its timestamps and,
// once per recording session, reports readiness to the GUI thread.
GstPadProbeReturn RecordingProbes::onPreMuxBuffer(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    if (!(GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) || !GST_PAD_PROBE_INFO_BUFFER(info))
        return GST_PAD_PROBE_OK;
    auto *probe = static_cast<PreMuxProbeData *>(data);
    PreviewSharedState &shared = *probe->shared;
    RecordingSharedState &rec = shared.recording;

    const gsize size = gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info));
    // fetch_add returns the old value, so 0 marks the first buffer since the counter was zeroed.
    // That zeroing is done by removeMuxFlow, not by removing this probe.
    const qint64 before = rec.muxIngress.fetch_add(1);
    rec.muxBytes += qint64(size);

    // Timestamps may only be written on a buffer nobody else shares. This call takes over the old
    // reference and may return a copy, so the probe info must get the new pointer; the old one may
    // no longer be valid.
    GstBuffer *buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    if (!buffer)
        return GST_PAD_PROBE_OK;

    RecordingTimestampRepair &repair = probe->repair;
    const RecordingTimestampRepair::Result out = repair.rebase(GST_BUFFER_PTS(buffer), GST_BUFFER_DTS(buffer));
    if (out.repaired) {
        qInfo().noquote() << QStringLiteral("recording-pts-initial-jump-repaired camera=%1 encoder=%2 jumpNs=%3 "
                                            "frameStepNs=%4 baseAdjustmentNs=%5")
                                 .arg(shared.cameraId, rec.encoder())
                                 .arg(repair.jumpNs())
                                 .arg(repair.frameDurationNs())
                                 .arg(repair.baseAdjustmentNs());
    }
    // Written back for every buffer, not just on the one where a jump was repaired, because rebase
    // decides the timestamps of the whole stream.
    GST_BUFFER_PTS(buffer) = out.pts;
    GST_BUFFER_DTS(buffer) = out.dts;
    if (before == 0) {
        qInfo().noquote() << QStringLiteral("recording mux-first-buffer camera=%1 encoder=%2 bytes=%3 pts=%4 dts=%5 "
                                            "duration=%6 flags=%7")
                                 .arg(shared.cameraId, rec.encoder())
                                 .arg(quint64(size))
                                 .arg(ns(out.pts), ns(out.dts), ns(GST_BUFFER_DURATION(buffer)))
                                 .arg(uint(GST_BUFFER_FLAGS(buffer)));
    }

    const quint64 session = shared.recordingSession.load();
    bool signalled = false;
    // Session 0 means no recording. The exchange stands last so that a buffer of another session
    // does not use up the flag; of several buffers that get this far, one turns false into true
    // and posts. The session travels by value, since the current one may have changed when the
    // call runs.
    if (session != 0 && session == rec.readinessSession.load()
        && rec.readinessSignalled.compare_exchange_strong(signalled, true)) {
        shared.postToRecording([session](RecordingBranch &branch) { branch.markRecordingReady(session); });
    }
    return GST_PAD_PROBE_OK;
}

// Called by GStreamer as the probe's destroy notify, so the repair state outlives a callback that
// is still running when the probe is removed.
void RecordingProbes::releasePreMux(gpointer data)
{
    delete static_cast<PreMuxProbeData *>(data);
}

namespace {

// A probe on a pad of element that holds the player's shared state. Absent
// pad: nothing, and `missing` is set.
PadProbeGuard addSharedProbe(GstElement *element, const char *padName, GstPadProbeType type,
                             GstPadProbeCallback callback, const PreviewSharedPtr &shared, bool *missing = nullptr)
{
    GstPtr<GstPad> pad = adopt(gst_element_get_static_pad(element, padName));
    // Tells an absent pad apart from a probe that could not be added; both return an empty guard,
    // but callers log them differently.
    if (missing)
        *missing = !pad;
    if (!pad)
        return PadProbeGuard();
    // The heap copy made by sharedData belongs to the probe and is freed through releaseShared
    // when the probe is destroyed.
    const gulong id = gst_pad_add_probe(pad.get(), type, callback, RecordingProbes::sharedData(shared),
                                        RecordingProbes::releaseShared);
    return id ? PadProbeGuard(std::move(pad), id) : PadProbeGuard();
}

} // namespace

RecordingProbes::RecordingProbes(PreviewSharedPtr shared) : m_shared(std::move(shared)) {}

QString RecordingProbes::cameraId() const
{
    return m_shared->cameraId;
}

// Removal comes before the null check, so a null element still ends the earlier probe and leaves
// the counter at 0.
void RecordingProbes::installConvertOut(GstElement *element)
{
    removeConvertOut();
    if (!element)
        return;
    // Zeroed before the new probe goes in; afterwards it could wipe out buffers already counted on
    // a streaming thread.
    m_shared->recording.convertOut = 0;
    bool noPad = false;
    m_convertOut = addSharedProbe(element, "src", GST_PAD_PROBE_TYPE_BUFFER, countConvertOut, m_shared, &noPad);
    if (noPad)
        qWarning().noquote() << QStringLiteral("recording convert-out probe skipped camera=%1 reason=no-src").arg(cameraId());
    else if (!m_convertOut.isInstalled())
        qWarning().noquote() << QStringLiteral("recording convert-out probe install failed camera=%1").arg(cameraId());
}

// The two probes stand on their own: when one cannot be installed, the other stays and goes on
// counting, and only a warning is logged.
void RecordingProbes::installEncoderBuffers(GstElement *element)
{
    removeEncoderBuffers();
    if (!element)
        return;
    m_shared->recording.encSink = 0;
    m_shared->recording.encSrc = 0;
    m_encSink = addSharedProbe(element, "sink", GST_PAD_PROBE_TYPE_BUFFER, countEncSink, m_shared);
    m_encSrc = addSharedProbe(element, "src", GST_PAD_PROBE_TYPE_BUFFER, countEncSrc, m_shared);
    if (!m_encSink.isInstalled() || !m_encSrc.isInstalled()) {
        qWarning().noquote() << QStringLiteral("recording enc-buffer probe partial camera=%1 sinkId=%2 srcId=%3")
                                    .arg(cameraId())
                                    .arg(m_encSink.id())
                                    .arg(m_encSrc.id());
    }
}

// The removal also zeroes muxIngress and muxBytes, which the pre-mux probe feeds. Called while
// buffers flow, it makes the next one count and log as the first again.
void RecordingProbes::installMuxFlow(GstElement *element)
{
    removeMuxFlow();
    if (!element)
        return;
    bool noPad = false;
    m_muxFlow =
        addSharedProbe(element, "src", GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                       onMuxFlowEvent, m_shared, &noPad);
    if (noPad)
        qWarning().noquote() << QStringLiteral("recording mux-flow probe install failed camera=%1 reason=no-parse-src")
                                    .arg(cameraId());
    else if (!m_muxFlow.isInstalled())
        qWarning().noquote() << QStringLiteral("recording mux-flow probe install failed camera=%1").arg(cameraId());
}

void RecordingProbes::installPtsRebase(GstElement *preMux, int fps)
{
    removePtsRebase();
    if (!preMux) {
        qWarning().noquote() << QStringLiteral("recording pts-rebase probe skipped camera=%1 reason=no-pre-mux").arg(cameraId());
        return;
    }
    // Whole nanoseconds, rounded down: 30 fps gives 33333333 and 15 fps 66666666. A rate below 1
    // gives 0, which also keeps a negative one from turning into a huge unsigned number.
    const quint64 frameDurationNs = fps >= 1 ? 1000000000ull / quint64(fps) : 0;
    GstPtr<GstPad> pad = adopt(gst_element_get_static_pad(preMux, "src"));
    if (!pad) {
        qWarning().noquote() << QStringLiteral("recording pts-rebase probe install failed camera=%1 reason=no-pre-mux-src")
                                    .arg(cameraId());
        return;
    }
    // The timestamp state lives with this probe: a later probe starts from
    // a state of its own while a call of this one may still be running.
    auto *data = new PreMuxProbeData{m_shared, RecordingTimestampRepair(frameDurationNs)};
    // The data must be complete by now, as a streaming thread can enter the callback before this
    // call returns.
    const gulong id = gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, onPreMuxBuffer, data, releasePreMux);
    if (!id) {
        qWarning().noquote() << QStringLiteral("recording pts-rebase probe install failed camera=%1").arg(cameraId());
        return;
    }
    const char *name = GST_OBJECT_NAME(preMux);
    qInfo().noquote() << QStringLiteral("recording-pts-rebase probe-installed camera=%1 pad=%2.src fps=%3 frameDurationNs=%4")
                             .arg(cameraId(), name ? QString::fromUtf8(name) : QStringLiteral("pre_mux"))
                             .arg(fps)
                             .arg(frameDurationNs);
    // Set last, after the earlier guard was reset at the top, so ptsRebaseInstalled is true only
    // when the whole install succeeded.
    m_preMux = PadProbeGuard(std::move(pad), id);
}

// The probe goes before the counter is zeroed; the other way round, buffers arriving in between
// would be counted again.
void RecordingProbes::removeConvertOut()
{
    m_convertOut.reset();
    m_shared->recording.convertOut = 0;
}

void RecordingProbes::removeEncoderBuffers()
{
    m_encSink.reset();
    m_encSrc.reset();
    m_shared->recording.encSink = 0;
    m_shared->recording.encSrc = 0;
}

// Clears the pre-mux probe's two counters along with its own, but leaves that probe in place.
void RecordingProbes::removeMuxFlow()
{
    m_muxFlow.reset();
    m_shared->recording.parseSrc = 0;
    m_shared->recording.muxIngress = 0;
    m_shared->recording.muxBytes = 0;
}

// Ends the repair and its state but touches no counter.
void RecordingProbes::removePtsRebase()
{
    m_preMux.reset();
}

// Compares neighbouring stages: convertOut=300, encSink=300 and encSrc=0 mean that frames reached
// the encoder and none came out. Each counter is loaded by itself, so with data flowing the values
// can be a buffer or so apart. Removing the probes zeroes them, so log first.
void RecordingProbes::logEncoderBufferCounts(const QString &phase, const QString &encoder) const
{
    const RecordingSharedState &rec = m_shared->recording;
    qInfo().noquote() << QStringLiteral("recording enc-buffers phase=%1 camera=%2 encoder=%3 convertOut=%4 encSink=%5 "
                                        "encSrc=%6")
                             .arg(phase, cameraId(), encoder)
                             .arg(rec.convertOut.load())
                             .arg(rec.encSink.load())
                             .arg(rec.encSrc.load());
}

// Repeats encSrc so that one line follows the data from encoder to parser to muxer. The first
// counter that stands still shows where it stops.
void RecordingProbes::logMuxFlow(const QString &phase, const QString &encoder) const
{
    const RecordingSharedState &rec = m_shared->recording;
    qInfo().noquote() << QStringLiteral("recording mux-flow phase=%1 camera=%2 encoder=%3 encSrc=%4 parseSrc=%5 "
                                        "muxIngress=%6 muxBytes=%7")
                             .arg(phase, cameraId(), encoder)
                             .arg(rec.encSrc.load())
                             .arg(rec.parseSrc.load())
                             .arg(rec.muxIngress.load())
                             .arg(rec.muxBytes.load());
}

// The branch's side: its element pointers follow its probes.

void RecordingBranch::installConvertOutProbe(GstElement *element)
{
    // A plain pointer without a reference of its own. A null element clears it and, through the
    // install, the probe as well.
    m_rec.converter = element;
    m_probes.installConvertOut(element);
}

void RecordingBranch::installEncoderBufferProbes(GstElement *element)
{
    m_rec.encoderElement = element;
    m_probes.installEncoderBuffers(element);
}

void RecordingBranch::installMuxFlowProbe(GstElement *element)
{
    m_rec.parser = element;
    m_probes.installMuxFlow(element);
}

// Reads preMux and fps from the recording state, so both must be set before this call; an fps of 0
// gives the repair a frame duration of 0.
void RecordingBranch::installPtsRebaseProbe()
{
    m_probes.installPtsRebase(m_rec.preMux, m_rec.fps);
}

// The probe is taken off while the element is still recorded, and the pointer is cleared after it.
void RecordingBranch::removeConvertOutProbe()
{
    m_probes.removeConvertOut();
    m_rec.converter = nullptr;
}

void RecordingBranch::removeEncoderBufferProbes()
{
    m_probes.removeEncoderBuffers();
    m_rec.encoderElement = nullptr;
}

void RecordingBranch::removeMuxFlowProbe()
{
    m_probes.removeMuxFlow();
    m_rec.parser = nullptr;
}

// Leaves m_rec.preMux set, unlike the other three removals, so the probe can be installed again
// without setting it anew.
void RecordingBranch::removePtsRebaseProbe()
{
    m_probes.removePtsRebase();
}

// Works with some or all probes absent, since each removal only resets a guard, counters or a
// pointer. Buffers that still flow afterwards reach the muxer with their timestamps as they came.
void RecordingBranch::removeAllRecordingProbes()
{
    removeMuxFlowProbe();
    removePtsRebaseProbe();
    removeConvertOutProbe();
    removeEncoderBufferProbes();
}

// A stream copy does not encode, so these counts would say nothing about it; logMuxFlow reports in
// both modes.
void RecordingBranch::logEncoderBufferCounts(const QString &phase)
{
    if (!m_rec.streamCopy)
        m_probes.logEncoderBufferCounts(phase, m_rec.encoder);
}

void RecordingBranch::logMuxFlow(const QString &phase)
{
    m_probes.logMuxFlow(phase, m_rec.encoder);
}

} // namespace pavo::video
