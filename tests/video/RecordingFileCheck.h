/*
 * Reads a recorded MP4 back so that a test can judge what was really written. A read combines
 * three independent passes over the same path: the discoverer supplies duration, size, rate and
 * codec, a decoding pipeline counts frames, and a plain byte walk lists the boxes. A pass that
 * fails leaves its fields at their defaults and the others still run, so one result can be partly
 * filled. The discoverer and the pipeline need GStreamer to be initialised first.
 */
#pragma once

#include "GstOwnership.h"

#include <gst/pbutils/pbutils.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace pavo::test {

// The types of an MP4 file's top-level boxes, in file order ("ftyp",
// "mdat", "moov", ...); empty when the file cannot be read. A box whose size
// runs past the end of the file ends the list.
inline QStringList topLevelBoxes(const QString &path)
{
    QStringList types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    const qint64 end = file.size();
    qint64 at = 0;
    // Fewer than 8 bytes cannot hold a size and a type, so an empty file or a short tail ends the
    // walk.
    while (at + 8 <= end && file.seek(at)) {
        // 16 bytes cover the long header too; a final 8-byte box yields just 8, which is still
        // enough.
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            break;
        const auto be = [&](int from, int bytes) {
            quint64 value = 0;
            // Big-endian: 00 00 01 10 gives 272. Without the quint8 cast a byte from 0x80 up could
            // be sign-extended and spoil the value.
            for (int i = 0; i < bytes; ++i)
                value = (value << 8) | quint8(header.at(from + i));
            return value;
        };
        quint64 size = be(0, 4);
        quint64 headerSize = 8;
        // Size 1 means that the real size is a 64-bit number after the type, which makes the
        // header 16 bytes long.
        if (size == 1) {
            if (header.size() < 16)
                break;
            size = be(8, 8);
            // Size 0 means that the box runs to the end of the file, so it is the last one listed.
            headerSize = 16;
        } else if (size == 0) {
            size = quint64(end - at);
        }
        // A size of 4, say, would not even cover its own header, and stepping by it would land
        // inside the box.
        if (size < headerSize || at + qint64(size) > end)
            break;
        types << QString::fromLatin1(header.mid(4, 4));
        at += qint64(size);
    }
    return types;
}

// What a recorded file turns out to hold when it is read back: the
// discoverer's view of it, a decode from its start to its end and the order
// of its top-level boxes.
struct RecordedFile
{
    bool discovered = false;
    QString error;
    double durationSec = 0;
    int width = 0;
    int height = 0;
    int fpsNum = 0;
    int fpsDen = 0;
    QString codec;
    int decodedFrames = 0;
    bool playedToEnd = false;
    QStringList boxes;

    // 30000/1001 gives about 29.97; an unknown rate gives 0 instead of a division by zero.
    double fps() const { return fpsDen > 0 ? double(fpsNum) / fpsDen : 0; }
    // Without faststart the muxer writes its index once, after the media.
    bool indexFollowsMedia() const
    {
        // A missing box has index -1, so without the contains check a file with moov but no mdat
        // would pass.
        return boxes.contains(QStringLiteral("mdat"))
               && boxes.indexOf(QStringLiteral("moov")) > boxes.indexOf(QStringLiteral("mdat"));
    }

    static RecordedFile read(const QString &path)
    {
        RecordedFile out;
        // Runs before decode, which sets the error text only if this left it empty.
        out.discover(path);
        out.decode(path);
        out.boxes = topLevelBoxes(path);
        return out;
    }

private:
    void discover(const QString &path)
    {
        GError *gerror = nullptr;
        const std::unique_ptr<GstDiscoverer, decltype(&g_object_unref)> discoverer(
            gst_discoverer_new(10 * GST_SECOND, &gerror), &g_object_unref);
        if (!discoverer) {
            error = QString::fromUtf8(gerror ? gerror->message : "no discoverer");
            g_clear_error(&gerror);
            return;
        }
        gchar *uri = gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
        GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer.get(), uri, &gerror);
        g_free(uri);
        // An error can come together with an info, so the text is kept and the info is still read.
        if (gerror) {
            error = QString::fromUtf8(gerror->message);
            g_clear_error(&gerror);
        }
        if (!info)
            return;
        discovered = gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK;
        durationSec = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
        GList *streams = gst_discoverer_info_get_video_streams(info);
        // Only the first video stream counts; without one, size and rate stay 0 and the codec
        // stays empty.
        if (streams) {
            auto *video = GST_DISCOVERER_VIDEO_INFO(streams->data);
            width = int(gst_discoverer_video_info_get_width(video));
            height = int(gst_discoverer_video_info_get_height(video));
            fpsNum = int(gst_discoverer_video_info_get_framerate_num(video));
            fpsDen = int(gst_discoverer_video_info_get_framerate_denom(video));
            if (GstCaps *caps = gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(video))) {
                codec = QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
                gst_caps_unref(caps);
            }
        }
        gst_discoverer_stream_info_list_free(streams);
        g_object_unref(info);
    }

    // Decodes every frame; reaching end-of-stream without an error is
    // playing to the end.
    void decode(const QString &path)
    {
        // With sync=false the sink does not wait for the clock, so decoding runs as fast as it
        // can. The handoff signal is emitted only with signal-handoffs on.
        const QString description = QStringLiteral("filesrc name=src ! qtdemux ! h264parse ! avdec_h264 ! "
                                                   "fakesink name=sink signal-handoffs=true sync=false");
        GError *gerror = nullptr;
        const video::GstPtr<GstElement> pipeline =
            video::adopt(gst_parse_launch(description.toUtf8().constData(), &gerror));
        g_clear_error(&gerror);
        if (!pipeline)
            return;
        const video::GstPtr<GstElement> src = video::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "src"));
        // Set as a property, so spaces or quotes in the path are not parsed as pipeline syntax.
        g_object_set(src.get(), "location", QFile::encodeName(path).constData(), nullptr);
        const video::GstPtr<GstElement> sink = video::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        // The handler runs on a streaming thread, hence the atomic increment.
        g_signal_connect(sink.get(), "handoff",
                         G_CALLBACK(+[](GstElement *, GstBuffer *, GstPad *, gpointer count) {
                             g_atomic_int_inc(static_cast<gint *>(count));
                         }),
                         &decodedFrames);
        gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
        const video::GstPtr<GstBus> bus = video::adopt(gst_element_get_bus(pipeline.get()));
        // Waits at most 60 seconds; a timeout gives no message, so playedToEnd stays false without
        // an error text.
        const video::GstPtr<GstMessage> message = video::adopt(gst_bus_timed_pop_filtered(
            bus.get(), 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        playedToEnd = message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
        if (message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR && error.isEmpty()) {
            GError *e = nullptr;
            gst_message_parse_error(message.get(), &e, nullptr);
            error = QString::fromUtf8(e ? e->message : "error");
            g_clear_error(&e);
        }
        // Ends the streaming threads, so the count no longer changes once this returns.
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    }
};

// An unreadable file, invalid JSON and a top-level array all give an empty object.
inline QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace pavo::test
