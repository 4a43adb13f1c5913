/*
 * Checks the free functions behind the preview with plain values, without running a player or a
 * pipeline: reading a source's caps, choosing output caps and rate, copying BGRA rows, wording and
 * classifying errors, shortening text and finding a USB device path. Most are tables: a slot
 * ending in _data fills the rows, and QTest calls the slot of the same name once for each row. The
 * column names there must match the QFETCH variables, which are looked up by name at run time.
 * GStreamer objects are kept in owning pointers, so they are released even when a failed check
 * returns early.
 */
#include "GstOwnership.h"
#include "GstText.h"
#include "PreviewBus.h"
#include "PreviewFormat.h"
#include "TestRegistry.h"
#include "UsbDeviceSource.h"

#include <QTest>

using namespace pavo::video;

// Pure rules of the preview's end and of its error texts.
class PreviewRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void sourceFormat_data()
    {
        QTest::addColumn<QString>("caps");
        QTest::addColumn<QVariantMap>("expected");
        // The whole map is compared, so a missing key fails a row just as a wrong value does.
        const auto record = [](const char *pixel, const char *media, int w, int h, int fps) {
            return QVariantMap{{"pixelFormat", QString::fromLatin1(pixel)}, {"media", QString::fromLatin1(media)},
                               {"width", w}, {"height", h}, {"fps", fps}};
        };
        QTest::newRow("yuy2 30") << "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1"
                                 << record("YUY2", "video/x-raw", 640, 480, 30);
        // Format names come out in upper case, and a rate of 0/1, which GStreamer uses for a
        // variable rate, falls back to 30.
        QTest::newRow("0/1 gives 30") << "video/x-raw,format=nv12,width=64,height=48,framerate=0/1"
                                      << record("NV12", "video/x-raw", 64, 48, 30);
        // 30000/1001 is about 29.97 and is rounded to 30, not cut to 29.
        QTest::newRow("ntsc") << "video/x-raw,format=I420,width=64,height=48,framerate=30000/1001"
                              << record("I420", "video/x-raw", 64, 48, 30);
        // 15/2 is 7.5, and the half is rounded up.
        QTest::newRow("15/2 gives 8") << "video/x-raw,format=I420,width=64,height=48,framerate=15/2"
                                      << record("I420", "video/x-raw", 64, 48, 8);
        // JPEG caps have no format field, so the pixel format is derived from the media type.
        QTest::newRow("mjpeg") << "image/jpeg,width=1920,height=1080,framerate=60/1"
                               << record("MJPEG", "image/jpeg", 1920, 1080, 60);
        QTest::newRow("no framerate") << "video/x-raw,width=8,height=8" << record("", "video/x-raw", 8, 8, 30);
        // Without a size the result is empty as a whole, even though the format is known.
        QTest::newRow("no size") << "video/x-raw,format=I420" << QVariantMap();
    }
    void sourceFormat()
    {
        QFETCH(QString, caps);
        QFETCH(QVariantMap, expected);
        const GstPtr<GstCaps> parsed = adopt(gst_caps_from_string(caps.toUtf8().constData()));
        QVERIFY(parsed);
        // The structure belongs to the caps, so parsed has to stay alive during the call.
        QCOMPARE(sourceFormatFromStructure(gst_caps_get_structure(parsed.get(), 0)), expected);
    }

    void previewCaps_data()
    {
        QTest::addColumn<bool>("preserveSize");
        QTest::addColumn<bool>("preserveFps");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("targetFps");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QString>("caps");
        QTest::addColumn<int>("maxRate");
        // Caps without a size leave the source's own size untouched.
        const QString plain = QStringLiteral("video/x-raw,format=BGRA");
        // The preserve flags win over both the 1280x720 box and the target of 15; 120 is the rate
        // when no lower one applies.
        QTest::newRow("preserve all") << true << true << QSize(1280, 720) << 15 << QSize(1920, 1080) << plain << 120;
        // The source is scaled by 2/3 to fit: 1920 becomes 1280 and 1080 becomes 720.
        QTest::newRow("720p box") << false << false << QSize(1280, 720) << 15 << QSize(1920, 1080)
                                  << "video/x-raw,format=BGRA,width=1280,height=720" << 15;
        // A box larger than the source does not enlarge it, and a target rate of 0 counts as no
        // target.
        QTest::newRow("big box") << false << false << QSize(3840, 2160) << 0 << QSize(1920, 1080)
                                 << "video/x-raw,format=BGRA,width=1920,height=1080" << 120;
        // With a 0x0 source there is nothing to scale from, so the size is left out while the rate
        // limit of 10 still holds.
        QTest::newRow("unknown source") << false << false << QSize(1280, 720) << 10 << QSize(0, 0) << plain << 10;
        // One zero side switches the box off, even with 720 as the other.
        QTest::newRow("no box") << false << true << QSize(0, 720) << 10 << QSize(1920, 1080) << plain << 120;
    }
    void previewCaps()
    {
        QFETCH(bool, preserveSize);
        QFETCH(bool, preserveFps);
        QFETCH(QSize, box);
        QFETCH(int, targetFps);
        QFETCH(QSize, source);
        QFETCH(QString, caps);
        QFETCH(int, maxRate);
        const PreviewLimits limits{preserveSize, preserveFps, box.width(), box.height(), targetFps};
        QCOMPARE(previewCapsText(limits, source.width(), source.height()), caps);
        QCOMPARE(previewMaxRate(limits), maxRate);
    }

    void bgraCopy_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("stride");
        QTest::addColumn<bool>("stored");
        QTest::newRow("tight") << 4 << 3 << 16 << true;
        // Three pixels need 12 bytes, so each row of 20 ends in 8 bytes of padding that must not
        // reach the image.
        QTest::newRow("padded") << 3 << 2 << 20 << true;
        QTest::newRow("bottom-up") << 4 << 3 << -16 << true;
        // Four pixels need 16 bytes, so a stride of 15 would make rows overlap and is refused.
        QTest::newRow("short stride") << 4 << 3 << 15 << false;
        // The stride fits the width exactly, so it is the width itself that is refused.
        QTest::newRow("8193 wide") << 8193 << 1 << 8193 * 4 << false;
        QTest::newRow("zero high") << 4 << 0 << 16 << false;
    }
    void bgraCopy()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, stride);
        QFETCH(bool, stored);
        // A height of zero still gets one row, so the pointer passed on refers to real memory.
        const int rows = std::max(height, 1);
        QByteArray plane(std::abs(stride) * rows, '\0');
        // Each row holds its own index in every blue byte, so row order shows.
        for (int row = 0; row < rows; ++row)
            for (int x = 0; x < width; ++x) {
                // BGRA puts blue in byte 0 and alpha in byte 3 of each pixel.
                uchar *pixel = reinterpret_cast<uchar *>(plane.data()) + row * std::abs(stride) + x * 4;
                pixel[0] = uchar(row + 1);
                pixel[3] = 0xff;
            }
        const uchar *first = reinterpret_cast<const uchar *>(plane.constData());
        // A negative stride starts at the last row in memory and walks back: with -16 and 3 rows,
        // the offsets are 32, 16 and 0.
        if (stride < 0)
            first += (rows - 1) * std::abs(stride);
        const QImage image = imageFromBgra(first, width, height, stride);
        QCOMPARE(!image.isNull(), stored);
        if (!stored)
            return;
        QCOMPARE(image.size(), QSize(width, height));
        for (int row = 0; row < height; ++row) {
            // Memory row r holds r + 1. Bottom-up with 3 rows, image row 0 comes from memory row 2
            // and must show 3, then 2, then 1.
            const int expectedRow = stride < 0 ? height - row : row + 1;
            // Blue is read at the right edge, where a row copied too short would show.
            QCOMPARE(qBlue(image.pixel(width - 1, row)), expectedRow);
            QCOMPARE(qAlpha(image.pixel(0, row)), 255);
        }
    }

    void errorMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("debug");
        QTest::addColumn<bool>("generic");
        QTest::addColumn<QString>("expected");
        // The generic flag marks a flow error, whose text says little, so the debug text takes its
        // place.
        QTest::newRow("flow error replaced") << "Internal data stream error." << "not-negotiated (-4)" << true
                                             << "not-negotiated (-4)";
        QTest::newRow("flow error, any language") << "내부 데이터 스트림 오류." << "not-negotiated (-4)" << true
                                                  << "not-negotiated (-4)";
        // With nothing to replace it, the generic text stays, so the message is not left empty.
        QTest::newRow("flow error, no debug") << "Internal data stream error." << "" << true
                                              << "Internal data stream error.";
        QTest::newRow("the same words, no flow error") << "Internal data stream error." << "not-negotiated (-4)"
                                                       << false << "Internal data stream error.";
        // The refusal shows only in the debug text, so a hint is added to the message.
        QTest::newRow("403 in debug") << "Unauthorized" << "RTSP/1.0 403 Forbidden" << false
                                      << "Unauthorized Forbidden (403)";
        // The word is found whatever its case.
        QTest::newRow("forbidden in debug") << "Could not open" << "got FORBIDDEN reply" << false
                                            << "Could not open Forbidden (403)";
        // The message already names the code, so the hint is not added a second time.
        QTest::newRow("already 403") << "Error 403" << "Forbidden" << false << "Error 403";
        QTest::newRow("already forbidden") << "forbidden by peer" << "403" << false << "forbidden by peer";
        QTest::newRow("unrelated debug") << "Could not read" << "socket closed" << false << "Could not read";
    }
    void errorMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, debug);
        QFETCH(bool, generic);
        QFETCH(QString, expected);
        QCOMPARE(previewErrorMessage(text, debug, generic), expected);
    }

    // Told by the code and the flow return in the details, not by words.
    void flowError_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("withFlowReturn");
        QTest::addColumn<bool>("flow");
        QTest::newRow("stream failed with the flow return") << int(GST_STREAM_ERROR_FAILED) << true << true;
        QTest::newRow("stream failed, no details") << int(GST_STREAM_ERROR_FAILED) << false << false;
        // The text is the same in each row, and here the flow return is present too, so only the
        // code can turn the answer to false.
        QTest::newRow("another code with the flow return") << int(GST_STREAM_ERROR_DECODE) << true << false;
    }
    void flowError()
    {
        QFETCH(int, code);
        QFETCH(bool, withFlowReturn);
        QFETCH(bool, flow);
        GErrorPtr error(g_error_new_literal(GST_STREAM_ERROR, code, "Internal data stream error."));
        // The message takes ownership of this structure, so it is not freed here; the error is
        // copied and stays with its own pointer.
        GstStructure *details = withFlowReturn
                                    ? gst_structure_new("details", "flow-return", G_TYPE_INT, int(GST_FLOW_NOT_NEGOTIATED),
                                                        nullptr)
                                    : nullptr;
        const GstPtr<GstMessage> message =
            adopt(gst_message_new_error_with_details(nullptr, error.get(), "streaming stopped", details));
        QCOMPARE(isFlowError(error.get(), message.get()), flow);
    }

    void warningClassifier_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("counted");
        QTest::newRow("queue with jitter") << "q_preview" << "jitter too high" << true;
        // This source counts whatever the text says, while q_preview in the row above needs a
        // matching text, as the last row shows.
        QTest::newRow("depay source") << "depay" << "whatever" << true;
        // The source name is matched without regard to case, and an empty text does not stop it.
        QTest::newRow("RTSP source") << "RtspSrc" << "" << true;
        // Here the text decides, since convert is not a source that counts by name.
        QTest::newRow("late buffer") << "convert" << "A lot of buffers are being dropped, LATE" << true;
        QTest::newRow("unrelated") << "q_preview" << "something else" << false;
    }
    void warningClassifier()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(bool, counted);
        QCOMPARE(isRtspPipelineWarning(source, text), counted);
    }

    void debugShortened()
    {
        const QString debug(300, QLatin1Char('d'));
        // 300 characters become 240 plus three dots, 243 in all, while exactly 240 are returned
        // unchanged.
        QCOMPARE(shortenedDebugText(debug), QString(240, QLatin1Char('d')) + QStringLiteral("..."));
        QCOMPARE(shortenedDebugText(QString(240, QLatin1Char('d'))), QString(240, QLatin1Char('d')));
    }

    void gstText()
    {
        // Null is accepted and reads as an empty string, just like empty text.
        QCOMPARE(gstTextToQString(nullptr), QString());
        QCOMPARE(gstTextToQString(""), QString());
        const QByteArray exact(4096, 'a');
        // The limit is inclusive: 4096 bytes pass whole, without an ellipsis.
        QCOMPARE(gstTextToQString(exact.constData()), QString::fromLatin1(exact));
        const QByteArray longer(5000, 'b');
        QCOMPARE(gstTextToQString(longer.constData()), QString(4096, QLatin1Char('b')) + QChar(0x2026));
        // A three-byte character across the 4096-byte cut is left out whole.
        const QByteArray split = QByteArray(4095, 'c') + QString(QChar(0xAC00)).toUtf8() + "tail";
        // The character takes bytes 4095 to 4097 counted from zero, so a plain cut at 4096 would
        // keep just its first byte and spoil the UTF-8.
        QCOMPARE(gstTextToQString(split.constData()), QString(4095, QLatin1Char('c')) + QChar(0x2026));
    }

    void usbDevicePath_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("path");
        // The leading p is the structure name that GStreamer's text form requires; the lookup
        // concerns the fields after it.
        QTest::newRow("api.v4l2.path") << "p,device.api=v4l2,api.v4l2.path=/dev/video4" << "v4l2" << "/dev/video4";
        // The v4l2: prefix is taken off, leaving the plain device path.
        QTest::newRow("v4l2: device.path") << "p,device.api=v4l2,device.path=v4l2:/dev/video4" << "v4l2"
                                           << "/dev/video4";
        // video4 is not a path under /dev, so it is passed over and the search goes on to
        // object.path.
        QTest::newRow("object.path") << "p,device.api=v4l2,api.v4l2.path=video4,object.path=/dev/video2" << "v4l2"
                                     << "/dev/video2";
        // Both fields hold a usable path, so this row fixes the order: device.path comes before
        // object.path.
        QTest::newRow("device.path first") << "p,device.api=v4l2,device.path=/dev/video1,object.path=v4l2:/dev/video2"
                                           << "v4l2" << "/dev/video1";
        // No field names a device file, so the path stays empty while the api is still reported.
        QTest::newRow("no path") << "p,device.api=libcamera,object.path=libcamera:0" << "libcamera" << "";
    }
    void usbDevicePath()
    {
        QFETCH(QString, properties);
        QFETCH(QString, api);
        QFETCH(QString, path);
        const GstStructurePtr structure(gst_structure_from_string(properties.toUtf8().constData(), nullptr));
        QVERIFY(structure);
        const UsbDeviceSource source = usbDeviceSourceFromProperties(structure.get());
        QCOMPARE(source.api, api);
        QCOMPARE(source.path, path);
    }
};

PAVO_REGISTER_TEST(PreviewRulesTest);
#include "tst_previewrules.moc"
