#include "LogCapture.h"
#include "PlayerFixture.h"
#include "RtspTestServer.h"
#include "ScriptedRtspPeer.h"
#include "TestRegistry.h"

#include <QTest>

using pavo::test::PlayerFixture;
using pavo::test::RtspTestServer;
using pavo::test::ScriptedRtspPeer;

// A wireless preview against real peers on loopback.
class RtspPreviewTest : public QObject
{
    Q_OBJECT

    void requireStreamElements()
    {
        if (const QString missing = RtspTestServer::missingFactory(); !missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (gstreamer1.0-plugins-ugly / -good)").arg(missing)));
    }

private slots:
    void cleanup() { QVERIFY(PlayerFixture::poolIdle()); }

    void firstFrameReachesProvider()
    {
        requireStreamElements();
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        PlayerFixture f;
        pavo::test::LogCapture log;
        QVERIFY2(f.player->startRtspPreview(server.url(), 8000), qPrintable(f.player->lastError()));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        // The first frame (streaming thread) and the worker's report come
        // through separate queued calls; either may arrive first.
        QTRY_COMPARE_WITH_TIMEOUT(f.transitions.count(), 1, 10000);
        QCOMPARE(f.transitions.value(0), (QVariantList{f.player->cameraId(), true}));
        QVERIFY(f.frames.count() >= 1);
        QCOMPARE(f.provider.frameSize(f.player->cameraId() + QStringLiteral("?1")), QSize(320, 240));
        const QImage image = f.provider.requestImage(f.player->cameraId(), nullptr, QSize());
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(f.player->sourceFormat().value(QStringLiteral("width")).toInt(), 320);
        QCOMPARE(f.player->sourceFormat().value(QStringLiteral("fps")).toInt(), 30);
        QCOMPARE(f.player->sourceCameraType(), QStringLiteral("wireless"));
        QVERIFY(f.player->previewDeliveredFrames() >= 1);

        QCOMPARE(log.events(QStringLiteral("startRtsp rtspsrc")).size(), 1);
        QVERIFY(log.events(QStringLiteral("startRtsp rtspsrc")).first().contains(QStringLiteral(" host=127.0.0.1 ")));
        QCOMPARE(log.events(QStringLiteral("rtsp-first-frame")).size(), 1);

        // A second's worth of 30 fps frames gives at most about 30 notices,
        // and never more notices than frames delivered. A frame is counted
        // before its notice is posted, so the notices are counted first.
        const int before = f.frames.count();
        QTest::qWait(1000);
        const int notices = f.frames.count();
        QVERIFY2(notices <= f.player->previewDeliveredFrames(),
                 qPrintable(QStringLiteral("%1 notices, %2 frames").arg(notices).arg(f.player->previewDeliveredFrames())));
        QVERIFY(notices - before <= 32);

        f.player->stop();
        QVERIFY(f.provider.frameSize(f.player->cameraId()).width() < 0);
        const QStringList stats = log.events(QStringLiteral("rtsp-stats"));
        QVERIFY(!stats.isEmpty());
        QVERIFY(stats.last().contains(QStringLiteral(" reason=pipeline-stop ")));
        QVERIFY(f.errors.isEmpty());
    }

    void outputLimitsApply()
    {
        requireStreamElements();
        RtspTestServer server;
        QVERIFY2(server.start({640, 480, 30}), qPrintable(server.errorString()));
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(server.url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        f.player->setPreviewOutputLimits(320, 200, 5, false, false);
        GstElement *rate = gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "preview_rate");
        QVERIFY(rate);
        int maxRate = 0;
        g_object_get(rate, "max-rate", &maxRate, nullptr);
        gst_object_unref(rate);
        QCOMPARE(maxRate, 5);
        // 640x480 fitted into 320x200 keeps 4:3.
        QTRY_COMPARE_WITH_TIMEOUT(f.provider.frameSize(f.player->cameraId()), QSize(267, 200), 15000);
        const int delivered = f.player->previewDeliveredFrames();
        QTest::qWait(2000);
        // 30 fps in, at most 5 fps out (with a little slack for the edges).
        QVERIFY2(f.player->previewDeliveredFrames() - delivered <= 14,
                 qPrintable(QString::number(f.player->previewDeliveredFrames() - delivered)));
        QVERIFY(f.player->previewSkippedFrames() > 0);
        // Frames 200 ms apart are the limit at work, not stalls.
        QCOMPARE(f.player->previewStallCount(), 0);
    }

    // Buffers held 250 ms on their way to the sink look like a stalling
    // network to the player.
    void stallsCountedAndLogSpaced()
    {
        requireStreamElements();
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(server.url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        pavo::test::LogCapture log;
        const auto bgra = pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "bgra"));
        GstPad *pad = gst_element_get_static_pad(bgra.get(), "sink");
        const gulong id = gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad *, GstPadProbeInfo *, gpointer) {
                g_usleep(250 * 1000);
                return GST_PAD_PROBE_OK;
            },
            nullptr, nullptr);
        pavo::video::PadProbeGuard hold(pavo::video::adopt(pad), id);
        QTRY_VERIFY_WITH_TIMEOUT(f.player->previewStallCount() >= 6, 10000);
        hold.reset();
        const int stalls = f.player->previewStallCount();
        const int logged = log.events(QStringLiteral("rtsp-preview-stall")).size();
        // One log per 500 ms at most: about every second 250 ms gap.
        QVERIFY2(logged >= 2 && logged <= stalls / 2 + 1, qPrintable(QStringLiteral("%1 of %2").arg(logged).arg(stalls)));
        QVERIFY(log.events(QStringLiteral("rtsp-preview-stall")).first().contains(QStringLiteral(" thresholdMs=200 ")));
    }

    // Each report carries, besides its text, what the error is: the GError's
    // domain and code with the RTSP status it is about, or the player's own.
    void errorTexts_data()
    {
        using pavo::video::PreviewErrorCode;
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rtspStatus");
        const QString resource = QString::fromLatin1(g_quark_to_string(GST_RESOURCE_ERROR));
        QTest::newRow("refused") << int(ScriptedRtspPeer::Behaviour::Refuse) << QStringLiteral("Could not open resource")
                                 << resource << int(GST_RESOURCE_ERROR_OPEN_READ_WRITE) << 0;
        QTest::newRow("403") << int(ScriptedRtspPeer::Behaviour::Forbidden) << QStringLiteral("Forbidden (403)")
                             << resource << int(GST_RESOURCE_ERROR_READ) << 403;
        QTest::newRow("silent") << int(ScriptedRtspPeer::Behaviour::Silent) << QStringLiteral("연결 시간 초과")
                                << QString::fromLatin1(PreviewErrorCode::kPlayerDomain)
                                << int(PreviewErrorCode::ConnectTimeout) << 0;
    }
    void errorTexts()
    {
        QFETCH(int, behaviour);
        QFETCH(QString, expected);
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(int, rtspStatus);
        ScriptedRtspPeer peer{ScriptedRtspPeer::Behaviour(behaviour)};
        QVERIFY(peer.start());
        PlayerFixture f;
        pavo::test::LogCapture log;
        // Silence must end in the player's own time-out, before rtspsrc's.
        QVERIFY(f.player->startRtspPreview(peer.url(), 1500));
        QTRY_VERIFY_WITH_TIMEOUT(!f.errors.isEmpty(), 10000);
        const QString text = f.errorText();
        QVERIFY(!text.isEmpty());
        if (!expected.isEmpty())
            QVERIFY2(text.contains(expected), qPrintable(text));
        QCOMPARE(f.player->lastError(), text);
        const auto reported = f.errors.first().at(2).value<pavo::video::PreviewErrorCode>();
        QCOMPARE(reported.domain, domain);
        QCOMPARE(reported.code, code);
        QCOMPARE(reported.rtspStatus, rtspStatus);
        QTest::qWait(300);
        QVERIFY2(f.errors.count() == 1, qPrintable(log.messages().join(QLatin1Char('\n')))); // one report per session
        QVERIFY(f.streaming.isEmpty());
    }

    void serverStopMidStream()
    {
        requireStreamElements();
        auto server = std::make_unique<RtspTestServer>();
        QVERIFY2(server->start(), qPrintable(server->errorString()));
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(server->url(), 2000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        server->stopStreaming();
        // rtspsrc only warns and waits; the player's frame watchdog reports.
        QTRY_COMPARE_WITH_TIMEOUT(f.errors.count(), 1, 10000);
        QCOMPARE(f.errorText(), QStringLiteral("연결 시간 초과"));
        server.reset();
    }
};

PAVO_REGISTER_TEST(RtspPreviewTest);
#include "tst_rtsppreview.moc"
