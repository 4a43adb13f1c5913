/*
 * Turns environment text into bounded receive settings, names the resulting profiles and picks an
 * H.264 decoder. Small readers fetch a variable and hand it to a parser that replaces unusable
 * text with a default, so callers need no error path. Nothing is cached: every call reads the
 * environment again.
 */
#include "RtspTuning.h"

#include <gst/gst.h>

#include <QDebug>
#include <QStringList>

namespace pavo::video {

namespace {

QString envText(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

} // namespace

int parseRtspLatencyMs(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty, non-numeric, negative or int-overflowing text gives 200. A plain 0 is kept, and 5000
    // is cut to 2000.
    if (!ok || value < 0)
        return kDefaultRtspLatencyMs;
    return std::min(value, kMaxRtspLatencyMs);
}

bool parseRtspDropOnLatency(const QString &text)
{
    const QString word = text.trimmed().toLower();
    // Only these four words switch dropping off; an unset variable or an unknown word leaves it
    // on.
    return !(word == QLatin1String("0") || word == QLatin1String("false") || word == QLatin1String("off")
             || word == QLatin1String("no"));
}

int parsePreviewQueueBuffers(const QString &text, bool rtsp)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Zero is refused because GStreamer reads it as no limit, and the queue has no other limit
    // set. The default is 10 for RTSP and 1 otherwise; 500 is cut to 120.
    if (!ok || value < 1)
        return rtsp ? 10 : 1;
    return std::min(value, kMaxPreviewQueueBuffers);
}

int parsePreviewQueueLeaky(const QString &text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("none") || word == QLatin1String("no"))
        return 0;
    if (word == QLatin1String("upstream"))
        return 1;
    if (word == QLatin1String("downstream") || word == QLatin1String("yes") || word == QLatin1String("true"))
        return 2;
    // Digits 0 to 2 are taken as they are; anything else, such as 3 or empty text, falls back to
    // downstream.
    bool ok = false;
    const int value = word.toInt(&ok);
    return ok && value >= 0 && value <= 2 ? value : kLeakyDownstream;
}

int rtspJitterLatencyMs() { return parseRtspLatencyMs(envText("PAVO_RTSP_JITTER_LATENCY_MS")); }
bool rtspDropOnLatency() { return parseRtspDropOnLatency(envText("PAVO_RTSP_DROP_ON_LATENCY")); }
int previewQueueBuffers(bool rtsp) { return parsePreviewQueueBuffers(envText("PAVO_RTSP_PREVIEW_QUEUE_BUFFERS"), rtsp); }
int previewQueueLeaky() { return parsePreviewQueueLeaky(envText("PAVO_RTSP_PREVIEW_QUEUE_LEAKY")); }
QString h264DecoderOverride() { return envText("PAVO_H264_DECODER"); }

QString jitterProfileName(int latencyMs, bool dropOnLatency)
{
    if (latencyMs == 0 && dropOnLatency)
        return QStringLiteral("baseline");
    // The defaults, 200 ms with dropping on, come out as B1. A latency of 0 without dropping
    // matches no case and is custom.
    if (latencyMs == 200)
        return dropOnLatency ? QStringLiteral("B1") : QStringLiteral("B2");
    if (latencyMs == 100 && dropOnLatency)
        return QStringLiteral("B3");
    return QStringLiteral("custom");
}

QString queueProfileName(int maxBuffers, int leaky)
{
    if (maxBuffers == 1 && leaky == 2)
        return QStringLiteral("Q1");
    // The RTSP default of 10 buffers lands here and the USB default of 1 in the case above; 4
    // buffers would be custom.
    if (maxBuffers >= 8 && leaky == 2)
        return QStringLiteral("Qdeep");
    if (maxBuffers == 1 && leaky == 0)
        return QStringLiteral("Qblock");
    return QStringLiteral("Qcustom");
}

QString leakyWord(int leaky)
{
    switch (leaky) {
    case 0: return QStringLiteral("none");
    case 1: return QStringLiteral("upstream");
    case 2: return QStringLiteral("downstream");
    default: return QStringLiteral("unknown");
    }
}

QString platformLabel() { return QStringLiteral("linux"); }

QString selectH264Decoder()
{
    auto exists = [](const QString &name) {
        GstElementFactory *factory = gst_element_factory_find(name.toLatin1().constData());
        if (!factory)
            return false;
        // The find call returns a reference that must be given back. Only the registration is
        // tested, not whether the decoder can run.
        gst_object_unref(factory);
        return true;
    };
    const QString override = h264DecoderOverride();
    if (!override.isEmpty()) {
        if (exists(override))
            return override;
        // An unknown override is not fatal: it is logged and the automatic order is tried.
        qWarning().noquote() << QStringLiteral("h264-decoder-override-unavailable name=%1 fallingBack=auto").arg(override);
    }
    // The order is the preference: hardware decoders come before the software ones, openh264dec
    // and avdec_h264.
    for (const char *name : {"vaapih264dec", "nvh264dec", "v4l2h264dec", "openh264dec", "avdec_h264"}) {
        if (exists(QLatin1String(name)))
            return QLatin1String(name);
    }
    return QString();
}

} // namespace pavo::video
