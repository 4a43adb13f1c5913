/*
 * Sets environment variables and checks the H.264 decoder, jitter buffer and preview queue
 * settings that are read from them. The table-driven tests write raw text into the variables, call
 * the tuning functions and compare both the numbers and the profile names derived from them. A
 * separate test compares the decoder choice under a usable, an absent and an unknown override. The
 * process environment is the state these tests share, so it has to be cleared between runs.
 */
#include "LogCapture.h"
#include "RtspTuning.h"
#include "TestRegistry.h"

#include <QTest>

#include <gst/gst.h>

using namespace pavo::video;

class RtspTuningTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row as well as after each test, so one row's values
    // cannot reach the next. A variable newly set by a test has to be added to the list.
    void cleanup()
    {
        for (const char *name : {"PAVO_H264_DECODER", "PAVO_RTSP_JITTER_LATENCY_MS", "PAVO_RTSP_DROP_ON_LATENCY",
                                 "PAVO_RTSP_PREVIEW_QUEUE_BUFFERS", "PAVO_RTSP_PREVIEW_QUEUE_LEAKY"})
            qunsetenv(name);
    }

    // Blanks around a number are ignored and large values are capped, but a negative number or a
    // word falls back to the default: "5000" gives 2000, while "-5" gives 200 and not 0. Zero is a
    // valid latency of its own.
    void jitterProfile_data()
    {
        QTest::addColumn<QString>("latency");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<int>("latencyMs");
        QTest::addColumn<bool>("dropOnLatency");
        QTest::addColumn<QString>("profile");
        QTest::newRow("defaults") << "" << "" << 200 << true << "B1";
        QTest::newRow("150 with blanks") << "  150 " << "" << 150 << true << "custom";
        QTest::newRow("5000 capped") << "5000" << "" << 2000 << true << "custom";
        QTest::newRow("negative") << "-5" << "" << 200 << true << "B1";
        QTest::newRow("word") << "fast" << "" << 200 << true << "B1";
        QTest::newRow("zero") << "0" << "" << 0 << true << "baseline";
        QTest::newRow("100") << "100" << "yes" << 100 << true << "B3";
        QTest::newRow("OFF") << "200" << "OFF" << 200 << false << "B2";
        QTest::newRow("No") << "" << " No " << 200 << false << "B2";
        // Only recognised words turn dropping off, here "OFF", "No" and "0" in these rows; an
        // unknown word such as "disabled" leaves it on.
        QTest::newRow("disabled is true") << "" << "disabled" << 200 << true << "B1";
        QTest::newRow("0 is false") << "0" << "0" << 0 << false << "custom";
    }
    void jitterProfile()
    {
        QFETCH(QString, latency);
        QFETCH(QString, drop);
        QFETCH(int, latencyMs);
        QFETCH(bool, dropOnLatency);
        QFETCH(QString, profile);
        qputenv("PAVO_RTSP_JITTER_LATENCY_MS", latency.toUtf8());
        qputenv("PAVO_RTSP_DROP_ON_LATENCY", drop.toUtf8());
        QCOMPARE(rtspJitterLatencyMs(), latencyMs);
        QCOMPARE(rtspDropOnLatency(), dropOnLatency);
        // The name depends on both values: 200 ms is B1 with dropping and B2 without, and a pair
        // that matches no profile, such as 0 ms without dropping, is "custom".
        QCOMPARE(jitterProfileName(latencyMs, dropOnLatency), profile);
    }

    // One variable sets the depth for both kinds of source, but the fallbacks differ: 10 buffers
    // for RTSP and 1 for USB. "0" counts as unusable and gives those fallbacks, while "500" is
    // capped to 120 for both. Leaky modes follow GStreamer's queue element: 0 none, 1 upstream, 2
    // downstream.
    void previewQueue_data()
    {
        QTest::addColumn<QString>("buffers");
        QTest::addColumn<QString>("leaky");
        QTest::addColumn<int>("rtspBuffers");
        QTest::addColumn<int>("usbBuffers");
        QTest::addColumn<int>("leakyMode");
        QTest::addColumn<QString>("rtspProfile");
        QTest::addColumn<QString>("word");
        QTest::newRow("defaults") << "" << "" << 10 << 1 << 2 << "Qdeep" << "downstream";
        QTest::newRow("zero buffers") << "0" << "" << 10 << 1 << 2 << "Qdeep" << "downstream";
        QTest::newRow("500 capped") << "500" << "" << 120 << 120 << 2 << "Qdeep" << "downstream";
        QTest::newRow("one") << "1" << "" << 1 << 1 << 2 << "Q1" << "downstream";
        QTest::newRow("Upstream") << "1" << "Upstream" << 1 << 1 << 1 << "Qcustom" << "upstream";
        QTest::newRow("7 gives 2") << "" << "7" << 10 << 1 << 2 << "Qdeep" << "downstream";
        QTest::newRow("none, one") << "1" << "none" << 1 << 1 << 0 << "Qblock" << "none";
        QTest::newRow("digit 1") << "4" << " 1 " << 4 << 4 << 1 << "Qcustom" << "upstream";
        QTest::newRow("true") << "8" << "TRUE" << 8 << 8 << 2 << "Qdeep" << "downstream";
        QTest::newRow("word") << "many" << "sideways" << 10 << 1 << 2 << "Qdeep" << "downstream";
    }
    void previewQueue()
    {
        QFETCH(QString, buffers);
        QFETCH(QString, leaky);
        QFETCH(int, rtspBuffers);
        QFETCH(int, usbBuffers);
        QFETCH(int, leakyMode);
        QFETCH(QString, rtspProfile);
        QFETCH(QString, word);
        qputenv("PAVO_RTSP_PREVIEW_QUEUE_BUFFERS", buffers.toUtf8());
        qputenv("PAVO_RTSP_PREVIEW_QUEUE_LEAKY", leaky.toUtf8());
        QCOMPARE(previewQueueBuffers(true), rtspBuffers);
        QCOMPARE(previewQueueBuffers(false), usbBuffers);
        QCOMPARE(previewQueueLeaky(), leakyMode);
        // The mode weighs as much as the depth: one buffer is Q1 when leaking downstream, Qcustom
        // upstream and Qblock when not leaking.
        QCOMPARE(queueProfileName(rtspBuffers, leakyMode), rtspProfile);
        QCOMPARE(leakyWord(leakyMode), word);
    }

    void decoderOverride()
    {
        GstElementFactory *avdec = gst_element_factory_find("avdec_h264");
        // The override can only be honoured where the element exists, so a machine without it
        // skips the test instead of failing.
        if (!avdec)
            QSKIP("avdec_h264 is not installed (gstreamer1.0-libav)");
        gst_object_unref(avdec);
        qputenv("PAVO_H264_DECODER", " avdec_h264 ");
        QCOMPARE(selectH264Decoder(), QStringLiteral("avdec_h264"));

        // The automatic choice depends on the installed plugins, so it is measured here, with the
        // override unset, and serves as the expected fallback below.
        const QString automatic = [] {
            qunsetenv("PAVO_H264_DECODER");
            return selectH264Decoder();
        }();
        QVERIFY(!automatic.isEmpty());
        qputenv("PAVO_H264_DECODER", "pavo_no_such_decoder");
        pavo::test::LogCapture log;
        QCOMPARE(selectH264Decoder(), automatic);
        // Comparing the whole list also proves that the fallback is logged exactly once.
        QCOMPARE(log.events(QStringLiteral("h264-decoder-override-unavailable")),
                 QStringList{QStringLiteral("h264-decoder-override-unavailable name=pavo_no_such_decoder fallingBack=auto")});
    }
};

PAVO_REGISTER_TEST(RtspTuningTest);
#include "tst_rtsptuning.moc"
