/*
 * Records from an RTSP server on the loopback with a real player and judges the files by decoding
 * them again. A test starts the server and the preview, waits for the streaming signal, records a
 * number of buffers and lets the recording end by a stop or a lost stream. Only after the
 * recording has finished does it read the MP4 and its metadata. Tests about loss connect the
 * player to a scripted peer, whose connections can be cut on cue.
 */
#include "RecordingFixture.h"
#include "RtspTestServer.h"
#include "ScriptedRtspPeer.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>

using pavo::test::RecordedFile;
using pavo::test::RecordingFixture;
using pavo::test::RtspTestServer;
using pavo::test::ScriptedRtspPeer;

namespace {

// Keeps every thread of the global pool busy until it goes.
class PoolHold
{
public:
    // One blocking task goes in for each thread the pool may have, and each waits for one permit.
    // Work started afterwards finds no free thread and stays queued.
    PoolHold()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        m_count = pool->maxThreadCount();
        for (int i = 0; i < m_count; ++i)
            pool->start([gate = m_gate] { gate->acquire(); });
    }
    // Gives back one permit per task. A task that has not begun by then finds its permit waiting,
    // so nothing here has to wait for the tasks.
    ~PoolHold() { m_gate->release(m_count); }
    PoolHold(const PoolHold &) = delete;
    PoolHold &operator=(const PoolHold &) = delete;

private:
    // Shared with the tasks, which copy the pointer: the destructor only releases and leaves, so a
    // task may still be using the semaphore when the hold is gone.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    int m_count = 0;
};

} // namespace

// Recordings of the loopback RTSP camera: the received H.264 stored as it is,
// or decoded and re-encoded to a profile.
class RecordingRtspTest : public QObject
{
    Q_OBJECT

private slots:
    // A skip in initTestCase() makes Qt Test skip the whole class, so a missing GStreamer element
    // shows as a skip and not as failures.
    void initTestCase()
    {
        if (const QString missing = RtspTestServer::missingFactory(); !missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("GStreamer element '%1' is not installed").arg(missing)));
    }
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    // The camera's picture is 320x240. The copy keeps that size, while 240p30 must come out as the
    // profile's 426x240: same height, other width.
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
        // Declared before the fixture and so destroyed after it: when a failed check returns
        // early, the player goes before the server.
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
            // The copy is the first choice and the encoder its fallback. The queue holds what is
            // left to try: the candidates without the one in use.
            QCOMPARE(state.encoderCandidates, (QStringList{QStringLiteral("stream-copy"), QStringLiteral("openh264enc")}));
            QCOMPARE(state.encoderFallbackQueue, QStringList{QStringLiteral("openh264enc")});
            QCOMPARE(f.player->recordingBranchElementNames(),
                     (QStringList{QStringLiteral("q_rec"), QStringLiteral("rec_parse"), QStringLiteral("rec_h264_caps"),
                                  QStringLiteral("rec_mux"), QStringLiteral("rec_sink")}));
            QCOMPARE(state.inputPixelFormat, QStringLiteral("H264"));
        } else {
            QCOMPARE(state.encoder, QStringLiteral("openh264enc"));
        }
        // A copy branches off the received stream, a re-encoding off the decoded one, and the
        // tee's name shows which. QCOMPARE compares C strings by content, not by address.
        QCOMPARE(GST_OBJECT_NAME(state.sourceTee), streamCopy ? "tee" : "raw_tee");
        QVERIFY(f.waitStatus(QStringLiteral("recording")));
        QVERIFY(f.recordBuffers(45));
        // The stop is only a request. The file is complete once the recording reports its end, so
        // nothing reads it before waitFinished().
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
        // 2500 kbps is the plan of the high_performance preset given above. The copy encodes
        // nothing, yet its metadata carries the planned figure too.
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
        // The returned text says what is off and serves as the failure message; empty means the
        // file passed.
        const QString off = f.recordAfterPreview(f.videoPath(QStringLiteral("wireless_timed.mp4")), profile, 30, &file);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        f.player->stop();
    }

    // The camera goes away mid-recording. Whether its connection closes (the
    // stream ends) or is reset (rtspsrc's read fails) is down to timing on a
    // real camera; either way the file recorded so far stays and plays, and
    // the operator is told of a disconnection. A read error of an element
    // further down is the pipeline's fault and reported as one.
    void streamLossKeepsTheFile_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        // Reads "disconnected, recording ended". Both ways of losing the camera lead to it; only
        // the fault behind the source shows the error's own message.
        const QString disconnected = QStringLiteral("연결 해제 — 녹화 종료");
        QTest::newRow("the connection closes: the stream ends") << "close" << "pipeline_stop" << disconnected;
        QTest::newRow("the connection is reset: a read fails") << "reset" << "pipeline_stop" << disconnected;
        QTest::newRow("a read error behind the source is a fault")
            << "depay" << "pipeline_error" << QString::fromUtf8(kDepayReadError);
    }
    void streamLossKeepsTheFile()
    {
        QFETCH(QString, loss);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The player connects to this peer's address instead of the server's, so the test decides
        // when and how the connection ends.
        ScriptedRtspPeer camera(quint16(server.port()));
        QVERIFY(camera.start());
        RecordingFixture f(QStringLiteral("cam_wireless_0123456789ac"));
        // Long enough that no frame watchdog reports before the file is out.
        QVERIFY(f.player->startRtspPreview(camera.url(), 10000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 20000);
        const QString output = f.videoPath(QStringLiteral("lost.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        // The last few frames the muxer took before a loss may not make it
        // into the file.
        QVERIFY(f.recordBuffers(55));
        if (loss == QLatin1String("close"))
            camera.cutConnections(ScriptedRtspPeer::Cut::Close);
        else if (loss == QLatin1String("reset"))
            camera.cutConnections(ScriptedRtspPeer::Cut::Reset);
        else
            postReadError(f, "depay");
        QVERIFY(f.waitFinished(1, 40000));

        // Each row's loss arrived the way it says.
        if (loss == QLatin1String("close")) {
            // A closed connection ends the stream and posts no error. The other two rows carry the
            // same read error without an RTSP status, so fromSource is what tells them apart: true
            // goes with pipeline_stop, false with pipeline_error.
            QVERIFY2(f.errors.isEmpty(), qPrintable(f.errorText()));
        } else {
            QVERIFY(!f.errors.isEmpty());
            const auto code = f.errors.first().at(2).value<pavo::video::PreviewErrorCode>();
            QVERIFY(code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ));
            QCOMPARE(code.rtspStatus, 0);
            QCOMPARE(code.fromSource, loss == QLatin1String("reset"));
        }

        // Losing the stream does not make the recording a failure: ok stays true, and the message
        // and reason say why it ended.
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        QCOMPARE(f.finishedPath(), output);
        QCOMPARE(f.finishedMessage(), message);
        QCOMPARE(f.player->recordingState().lastFinalizeReason, reason);
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), reason);
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), true);
        const RecordedFile file = RecordedFile::read(output);
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        // 55 buffers were recorded, so this allows for 15 lost at the end.
        QVERIFY2(file.decodedFrames >= 40, qPrintable(QString::number(file.decodedFrames)));
        f.player->stop();
    }

    // The stream has ended and its file is closing when the frame watchdog
    // reports the silence that follows: the recording still ends as the
    // disconnection it is, not with the watchdog's text.
    void errorWhileTheEndedFileClosesChangesNothing()
    {
        RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ScriptedRtspPeer camera(quint16(server.port()));
        QVERIFY(camera.start());
        RecordingFixture f(QStringLiteral("cam_wireless_0123456789ae"));
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        // The close is held back below until the watchdog reports, which may take up to 20 s. A
        // cap of 60 s outlasts that wait.
        timings.branchCloseCapMs = 60000;
        f.player->setRecordingTimings(timings);
        // Short, so that the watchdog speaks soon after the cut; streamLossKeepsTheFile() uses
        // 10000 to keep it silent.
        QVERIFY(f.player->startRtspPreview(camera.url(), 1500));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 20000);
        const QString output = f.videoPath(QStringLiteral("ended.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(55));
        {
            // Every thread of the pool busy: the branch's close, which runs
            // there, waits until the watchdog has spoken.
            PoolHold hold;
            camera.cutConnections(ScriptedRtspPeer::Cut::Close);
            QTRY_VERIFY_WITH_TIMEOUT(!f.errors.isEmpty(), 20000);
            // The moment under test: the end of the stream is handled, the file is not finished,
            // and the error is the player's own. Without these checks the test could also pass
            // with an error that came after the file was out.
            QVERIFY(f.finished.isEmpty());
            QVERIFY(f.player->recordingState().eosProcessed);
            QVERIFY(f.errors.first().at(2).value<pavo::video::PreviewErrorCode>().isPlayer(
                pavo::video::PreviewErrorCode::ConnectTimeout));
        }
        // The hold has left its scope and freed the pool, so the close can run now. A failed check
        // inside the block frees it as well, by returning.
        QVERIFY(f.waitFinished(1, 40000));
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        QCOMPARE(f.finishedMessage(), QStringLiteral("연결 해제 — 녹화 종료"));
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("pipeline_stop"));
        QVERIFY(RecordedFile::read(output).playedToEnd);
        f.player->stop();
    }

private:
    // Both the text of the posted error and the message expected at the end, so the two cannot
    // drift apart.
    static constexpr const char *kDepayReadError = "Could not read from resource.";

    // An element behind the source fails as a read of its own would.
    static void postReadError(RecordingFixture &f, const char *element)
    {
        const pavo::video::GstPtr<GstElement> failing =
            pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), element));
        QVERIFY(failing);
        GError *error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ, kDepayReadError);
        // The message names the failing element as its origin, which sets it apart from an error
        // of rtspsrc. It copies the GError, which is therefore still freed here, while posting
        // takes over the message itself.
        gst_element_post_message(failing.get(),
                                 gst_message_new_error(GST_OBJECT(failing.get()), error, "a test's read error"));
        g_error_free(error);
    }
};

PAVO_REGISTER_TEST(RecordingRtspTest);

#include "tst_recordingrtsp.moc"
