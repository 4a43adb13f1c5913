/*
 * Builds and starts the preview of a locally attached camera. The source, optionally held to given
 * caps, feeds a decodebin whose output pad is linked to a tee once it appears; from there a queue,
 * converter, scaler, rate limiter and BGRA filter lead to the appsink. The tee therefore carries
 * decoded frames, unlike the first tee of the RTSP pipeline.
 */
#include "CameraPreviewPlayer.h"
#include "GstText.h"
#include "PadAdded.h"
#include "UsbDeviceSource.h"

#include <QDebug>

namespace pavo::video {

bool CameraPreviewPlayer::startUsbPreview(GstDevice *device, const QString &sourceCaps)
{
    // Checked before beginStart, so a call without a device changes nothing but the error text.
    if (!device) {
        m_lastError = QStringLiteral("No device provided");
        return false;
    }
    beginStart(PreviewSourceKind::Usb);
    m_lastError.clear();

    GstPtr<GstElement> pipeline = adopt(gst_pipeline_new("usb-preview-pipeline"));
    const UsbDeviceSource where = usbDeviceSource(device);

    GstPtr<GstElement> source;
    // A V4L2 device with a known node gets a v4l2src set up by hand, which allows the I/O mode to
    // be chosen. Any other device makes its own source element.
    if (where.api == QLatin1String("v4l2") && !where.path.isEmpty()) {
        if (makeElement("v4l2src", "camsrc", source, &m_lastError)) {
            g_object_set(source.get(), "device", where.path.toUtf8().constData(), nullptr);
            gst_util_set_object_arg(G_OBJECT(source.get()), "io-mode", "2");
            qInfo().noquote() << QStringLiteral("wired-source v4l2src device=%1 io-mode=mmap").arg(where.path);
        }
    } else {
        source = adopt(gst_device_create_element(device, "camsrc"));
        // Keeps a more specific message if one is already there.
        if (!source && m_lastError.isEmpty())
            m_lastError = QStringLiteral("Failed to create device source element");
    }

    const bool withCaps = !sourceCaps.trimmed().isEmpty();
    GstPtr<GstElement> decode, tee, queue, convert, scale, rate, bgra, sink, capsFilter;
    // A source that could not be made ends the chain at its first test, so both branches above
    // share this failure path.
    const bool made = source && pipeline && makeElement("decodebin", "decode", decode, &m_lastError)
                      && makeElement("tee", "tee", tee, &m_lastError)
                      && makeElement("queue", "q_preview", queue, &m_lastError)
                      && makeElement("videoconvert", "convert", convert, &m_lastError)
                      && makeElement("videoscale", "preview_scale", scale, &m_lastError)
                      && makeElement("videorate", "preview_rate", rate, &m_lastError)
                      && makeElement("capsfilter", "bgra", bgra, &m_lastError)
                      && makeElement("appsink", "previewsink", sink, &m_lastError)
                      && (!withCaps || makeElement("capsfilter", "src_caps", capsFilter, &m_lastError));
    if (!made)
        return failStart(QStringLiteral("Failed to create GStreamer elements"));

    g_object_set(tee.get(), "allow-not-linked", TRUE, nullptr);
    // False selects the default of one buffer, but the PAVO_RTSP_PREVIEW_QUEUE variables are read
    // here too and override it.
    configurePreviewQueue(queue.get(), false);
    g_object_set(scale.get(), "add-borders", FALSE, nullptr);
    g_object_set(rate.get(), "drop-only", TRUE, nullptr);
    {
        const GstPtr<GstCaps> bgraCaps = adopt(gst_caps_from_string("video/x-raw,format=BGRA"));
        g_object_set(bgra.get(), "caps", bgraCaps.get(), nullptr);
    }
    if (withCaps) {
        const GstPtr<GstCaps> caps = adopt(gst_caps_from_string(sourceCaps.toUtf8().constData()));
        // Unparsable text yields null, while the text EMPTY parses to caps that no format can
        // match; both are refused before anything is linked.
        if (!caps || gst_caps_is_empty(caps.get())) {
            m_lastError = QStringLiteral("Invalid source caps: %1").arg(sourceCaps);
            stop();
            return false;
        }
        g_object_set(capsFilter.get(), "caps", caps.get(), nullptr);
    }

    m_pipeline = std::move(pipeline);
    GstBin *bin = GST_BIN(m_pipeline.get());
    // The bin takes its own reference; ours are released at the end of scope.
    for (GstElement *element : {source.get(), decode.get(), tee.get(), queue.get(), convert.get(), scale.get(),
                                rate.get(), bgra.get(), sink.get()})
        gst_bin_add(bin, element);
    if (withCaps)
        gst_bin_add(bin, capsFilter.get());

    m_tee = tee.get();
    m_sourceCaps = capsFilter.get();
    m_previewScale = scale.get();
    m_previewRate = rate.get();
    m_bgra = bgra.get();
    setupAppSink(sink.get());

    // The filter sits ahead of decodebin, so the caps choose the camera's own output format,
    // compressed or raw, and not the decoded one.
    const bool sourceLinked = withCaps ? gst_element_link_many(source.get(), capsFilter.get(), decode.get(), nullptr)
                                       : gst_element_link(source.get(), decode.get());
    if (!sourceLinked) {
        m_lastError = withCaps ? QStringLiteral("Failed to link source -> capsfilter -> decodebin")
                               : QStringLiteral("Failed to link source -> decodebin");
        stop();
        return false;
    }
    if (!gst_element_link_many(tee.get(), queue.get(), convert.get(), scale.get(), rate.get(), bgra.get(),
                               sink.get(), nullptr)) {
        m_lastError = QStringLiteral("Failed to link tee -> preview appsink");
        stop();
        return false;
    }
    // decodebin adds its source pads only after it has identified the stream, so this link waits
    // for the signal and must be set up before playback.
    connectPadAddedTo(decode.get(), tee.get());
    applyPreviewCaps();
    return finishAndPlay();
}

} // namespace pavo::video
