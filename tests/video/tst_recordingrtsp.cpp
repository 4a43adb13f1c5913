#include "RecordingFixture.h"
#include "RtspTestServer.h"
#include "TestRegistry.h"

#include <QJsonArray>

using pavo::test::RecordedFile;
using pavo::test::RecordingFixture;
using pavo::test::RtspTestServer;

// Recordings of the loopback RTSP camera: the received H.264 stored as it is,
// or decoded and re-encoded to a profile.
class RecordingRtspTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString missing = RtspTestServer::missingFactory(); !missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("GStreamer element '%1' is not installed").arg(missing)));
    }
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    void records_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("streamCopy");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("original is a stream copy") << "original" << true << 320 << 240;
        QTest::newRow("240p30 re-encodes the decoded stream") << "240p30" << false << 426 << 240;
    }
    void records()
    {
        QFETCH(QString, profile);
        QFETCH(bool, streamCopy);
        QFETCH(int, width);
        QFETCH(int, height);
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RecordingFixture f(QStringLiteral("cam_wireless_0123456789ab"));
        QVERIFY2(f.player->startRtspPreview(server.url(), 8000), qPrintable(f.player->lastError()));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 20000);

        const QString output = f.videoPath(QStringLiteral("wireless_20250314-093005.mp4"));
        QVERIFY2(f.player->startRecording(output, profile, QStringLiteral("high_performance"), 1, 0),
                 qPrintable(f.player->lastError()));
        const pavo::video::RecordingState &state = f.player->recordingState();
        QCOMPARE(state.streamCopy, streamCopy);
        if (streamCopy) {
            QCOMPARE(state.encoder, QStringLiteral("stream-copy"));
            QCOMPARE(state.selectedEncoder, QStringLiteral("stream-copy"));
            QCOMPARE(state.encoderCandidates, (QStringList{QStringLiteral("stream-copy"), QStringLiteral("openh264enc")}));
            QCOMPARE(state.encoderFallbackQueue, QStringList{QStringLiteral("openh264enc")});
            QCOMPARE(f.player->recordingBranchElementNames(),
                     (QStringList{QStringLiteral("q_rec"), QStringLiteral("rec_parse"), QStringLiteral("rec_h264_caps"),
                                  QStringLiteral("rec_mux"), QStringLiteral("rec_sink")}));
            QCOMPARE(state.inputPixelFormat, QStringLiteral("H264"));
        } else {
            QCOMPARE(state.encoder, QStringLiteral("openh264enc"));
        }
        QCOMPARE(GST_OBJECT_NAME(state.sourceTee), streamCopy ? "tee" : "raw_tee");
        QVERIFY(f.waitStatus(QStringLiteral("recording")));
        QVERIFY(f.recordBuffers(45));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QVERIFY(f.finishedOk());

        const RecordedFile file = RecordedFile::read(output);
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        QCOMPARE(file.width, width);
        QCOMPARE(file.height, height);
        QVERIFY(file.decodedFrames >= 30);
        QVERIFY2(file.indexFollowsMedia(), qPrintable(file.boxes.join(QLatin1Char(' '))));
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("cameraType")).toString(), QStringLiteral("wireless"));
        const QJsonObject rtsp = meta.value(QStringLiteral("rtsp")).toObject();
        QCOMPARE(rtsp.value(QStringLiteral("os")).toString(), QStringLiteral("linux"));
        QCOMPARE(rtsp.value(QStringLiteral("decoder")).toString(), f.player->decoderName());
        const QJsonObject rec = meta.value(QStringLiteral("recording")).toObject();
        QCOMPARE(rec.value(QStringLiteral("stream_copy")).toBool(), streamCopy);
        QCOMPARE(rec.value(QStringLiteral("planned_input_format")).toString(), QStringLiteral("H.264"));
        QCOMPARE(rec.value(QStringLiteral("planned_bitrate_kbps")).toInt(), 2500);
        f.player->stop();
    }

    // A recording started after some seconds of preview covers the time it
    // ran, not the preview's time before it as well.
    void fileCoversTheWallTimeItRan_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("original stores the stream as it is") << "original";
        QTest::newRow("240p30 re-encodes at a fixed rate") << "240p30";
    }
    void fileCoversTheWallTimeItRan()
    {
        QFETCH(QString, profile);
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RecordingFixture f(QStringLiteral("cam_wireless_0123456789ad"));
        QVERIFY2(f.player->startRtspPreview(server.url(), 8000), qPrintable(f.player->lastError()));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 20000);
        RecordedFile file;
        const QString off = f.recordAfterPreview(f.videoPath(QStringLiteral("wireless_timed.mp4")), profile, 30, &file);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        f.player->stop();
    }

    // The camera goes away mid-recording: the file recorded so far stays
    // and plays.
    void streamLossKeepsTheFile()
    {
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RecordingFixture f(QStringLiteral("cam_wireless_0123456789ac"));
        QVERIFY(f.player->startRtspPreview(server.url(), 2000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 20000);
        const QString output = f.videoPath(QStringLiteral("lost.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(45));
        server.stopStreaming();
        QVERIFY(f.waitFinished(1, 40000));
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("pipeline_stop"));
        QCOMPARE(f.finishedMessage(), QStringLiteral("연결 해제 — 녹화 종료"));
        const RecordedFile file = RecordedFile::read(f.finishedPath());
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        QVERIFY(file.decodedFrames >= 40);
        f.player->stop();
    }
};

PAVO_REGISTER_TEST(RecordingRtspTest);

#include "tst_recordingrtsp.moc"
