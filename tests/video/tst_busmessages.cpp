#include "LogCapture.h"
#include "RecordingFixture.h"
#include "RtspTestServer.h"
#include "TestRegistry.h"

#include <QTest>

using pavo::test::PlayerFixture;
using pavo::test::RecordingFixture;
using pavo::test::RtspTestServer;

// Warnings and errors posted into a playing RTSP preview, as its elements
// would post them from their streaming threads.
class BusMessagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RtspTestServer> m_server;
    std::unique_ptr<RecordingFixture> m_f;

    // flow: an error as an element reports a stream stopped on a flow
    // return, with the flow return in its details.
    void post(const char *elementName, bool error, const char *text, const char *debug, bool flow = false)
    {
        const auto element = pavo::video::adopt(gst_bin_get_by_name(GST_BIN(m_f->player->pipeline()), elementName));
        QVERIFY(element);
        GError *gerror = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, text);
        GstStructure *details =
            flow ? gst_structure_new("details", "flow-return", G_TYPE_INT, int(GST_FLOW_NOT_NEGOTIATED), nullptr)
                 : nullptr;
        GstMessage *message = error ? gst_message_new_error_with_details(GST_OBJECT(element.get()), gerror, debug,
                                                                         details)
                                    : gst_message_new_warning(GST_OBJECT(element.get()), gerror, debug);
        g_error_free(gerror);
        gst_element_post_message(element.get(), message);
    }

private slots:
    void initTestCase()
    {
        if (const QString missing = RtspTestServer::missingFactory(); !missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (gstreamer1.0-plugins-ugly / -good)").arg(missing)));
        m_server = std::make_unique<RtspTestServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }
    void init()
    {
        m_f = std::make_unique<RecordingFixture>(QStringLiteral("cam_wireless_0123456789ab"));
        QVERIFY(m_f->player->startRtspPreview(m_server->url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->streaming.count(), 1, 10000);
    }
    void cleanup()
    {
        m_f.reset();
        QVERIFY(PlayerFixture::poolIdle());
    }
    void cleanupTestCase() { m_server.reset(); }

    void warningsCountedAndSampled()
    {
        pavo::test::LogCapture log;
        for (int i = 0; i < 50; ++i)
            post("q_preview", false, "jitter buffer overrun", "");
        post("q_preview", false, "something else", "");
        QCOMPARE(m_f->player->pipelineWarningCount(), 50);
        const QStringList logged = log.events(QStringLiteral("rtsp-pipeline-warning"));
        QCOMPARE(logged.size(), 3);
        QVERIFY(logged.at(0).contains(QStringLiteral(" count=1 src=q_preview msg=\"jitter buffer overrun\"")));
        QVERIFY(logged.at(1).contains(QStringLiteral(" count=25 ")));
        QVERIFY(logged.at(2).contains(QStringLiteral(" count=50 ")));
    }

    void firstErrorOfSessionReported()
    {
        pavo::test::LogCapture log;
        const QByteArray debug(300, 'x');
        post("decoder", true, "Internal data stream error.", "streaming stopped, reason not-negotiated (-4)", true);
        post("depay", true, "second failure", debug.constData());
        QTRY_COMPARE(m_f->errors.count(), 1);
        QCOMPARE(m_f->errorText(), QStringLiteral("streaming stopped, reason not-negotiated (-4)"));
        QCOMPARE(m_f->player->lastError(), m_f->errorText());
        QCOMPARE(log.events(QStringLiteral("preview-bus-error camera=")).size(), 1);
        QCOMPARE(log.events(QStringLiteral("preview-bus-error-suppressed")).size(), 1);
        QTest::qWait(100);
        QCOMPARE(m_f->errors.count(), 1);
    }

    // stop() detaches the bus handler, but while a recording is finalised
    // it still takes the pipeline's messages from the bus itself, with the
    // player stopping: a preview error then is no failure of the preview,
    // while the recording's end-of-stream still finishes the file.
    void errorWhileStoppingIgnored()
    {
        const QString output = m_f->videoPath(QStringLiteral("stopping.mp4"));
        QVERIFY2(m_f->player->startRecording(output, QStringLiteral("original"), QString(), 1, 0),
                 qPrintable(m_f->player->lastError()));
        QVERIFY(m_f->waitStatus(QStringLiteral("recording")));
        QVERIFY(m_f->recordBuffers(10));

        pavo::test::LogCapture log;
        bool posted = false;
        // Emitted from inside stop(), before it waits for the recording.
        connect(m_f->player.get(), &pavo::video::CameraPreviewPlayer::recordingStopRequested, this, [&] {
            post("decoder", true, "late failure", "raised while the preview stops");
            posted = true;
        });
        m_f->player->stop();
        QVERIFY(posted);
        QCOMPARE(m_f->finished.count(), 1);
        QVERIFY2(m_f->finishedOk(), qPrintable(m_f->finishedMessage()));
        QTest::qWait(100);
        QVERIFY(m_f->errors.isEmpty());
        QVERIFY(log.events(QStringLiteral("preview-bus-error")).isEmpty());
        QVERIFY(m_f->player->lastError().isEmpty());
    }

    // A preview error while a full disk stops the recording: the stop goes
    // on, so the recording reports the full disk, and the error is reported
    // after it (a camera whose server went away must not stay "streaming"
    // on its last frame).
    void errorDuringADiskFullStopIsReportedAfterTheRecording()
    {
        const QString output = m_f->videoPath(QStringLiteral("full.mp4"));
        QVERIFY2(m_f->player->startRecording(output, QStringLiteral("original"), QString(), 1, 0),
                 qPrintable(m_f->player->lastError()));
        QVERIFY(m_f->waitStatus(QStringLiteral("recording")));
        QVERIFY(m_f->recordBuffers(10));

        // Queued ahead of anything of the stop.
        connect(m_f->player.get(), &pavo::video::CameraPreviewPlayer::recordingStopRequested, this,
                [&] { post("depay", true, "server went away", "connection closed"); });
        int errorsAtFinish = -1;
        connect(m_f->player.get(), &pavo::video::CameraPreviewPlayer::recordingFinished, this,
                [&] { errorsAtFinish = int(m_f->errors.count()); });
        m_f->player->requestRecordingStop(QStringLiteral("disk_full"));
        QVERIFY(m_f->waitFinished());
        QCOMPARE(errorsAtFinish, 0);
        QCOMPARE(m_f->finishedMessage(), QStringLiteral("disk_full_salvaged"));
        QTRY_COMPARE(m_f->errors.count(), 1);
        QCOMPARE(m_f->errorText(), QStringLiteral("server went away"));
    }

    // An error handled just before stop() reaches the GUI thread only after
    // it: it belongs to the stopped session and must not fail the next one.
    void errorOfStoppedSessionDropped()
    {
        post("depay", true, "failure of the old session", "");
        m_f->player->stop();
        QVERIFY(m_f->player->startRtspPreview(m_server->url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->streaming.count(), 2, 10000);
        QTest::qWait(100);
        QVERIFY(m_f->errors.isEmpty());
        QVERIFY(m_f->player->lastError().isEmpty());
    }
};

PAVO_REGISTER_TEST(BusMessagesTest);
#include "tst_busmessages.moc"
