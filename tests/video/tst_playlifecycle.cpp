/*
 * Runs a preview player against a test RTSP server and breaks off its start at different moments:
 * while streaming, in mid transition, by deletion and by a second start. The server is shared by
 * the whole class, while the cases build their own fixture with player, frame provider and signal
 * spies. The usual path is to start, put a FinalizeWatch on the pipeline, stop or delete, then
 * check that the worker pool is idle and wait for the pipeline to be finalized. The watch has to
 * come before the stop, after which the player no longer hands out its pipeline.
 */
#include "PlayerFixture.h"
#include "RtspTestServer.h"
#include "TestRegistry.h"

#include <QTest>

using pavo::test::FinalizeWatch;
using pavo::test::PlayerFixture;
using pavo::test::RtspTestServer;

// Starts, stops and deletion at every point of the play transition: no
// thread, pipeline reference or signal may outlive them.
class PlayLifecycleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RtspTestServer> m_server;

    // Reads the success flag from the second signal argument. With reports true, false, false,
    // asking for false gives 2; a report without that argument would count as false.
    static int countResults(const QSignalSpy &spy, bool ok)
    {
        int n = 0;
        for (const QVariantList &args : spy)
            n += args.value(1).toBool() == ok ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no case runs without a server.
        if (const QString missing = RtspTestServer::missingFactory(); !missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (gstreamer1.0-plugins-ugly / -good)").arg(missing)));
        m_server = std::make_unique<RtspTestServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }
    void cleanupTestCase() { m_server.reset(); }
    // Runs after each case, when its local fixture is already destroyed, so work left over by the
    // player's destructor is caught too.
    void cleanup() { QVERIFY(PlayerFixture::poolIdle()); }

    void stopWhilePlaying()
    {
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        FinalizeWatch pipeline(f.player->pipeline());
        f.player->stop();
        QVERIFY(!f.player->pipeline());
        QVERIFY(PlayerFixture::poolIdle());
        // stop() lets go of the pipeline at once, but the last reference may be dropped a little
        // later, hence a wait and not a plain check.
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.finalized(), 15000);
        const int frames = f.frames.count();
        // The wait runs the event loop, so a frame still queued from the old stream would raise
        // the count.
        QTest::qWait(200);
        QCOMPARE(f.frames.count(), frames);
        QCOMPARE(f.player->previewDeliveredFrames(), 0);
        QVERIFY(f.errors.isEmpty());

        // A stopped player starts again.
        f.streaming.clear();
        QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
    }

    void stopDuringTransition()
    {
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
        FinalizeWatch pipeline(f.player->pipeline());
        f.player->stop();
        QVERIFY(!f.player->isPlayTransitionPending());
        QVERIFY(PlayerFixture::poolIdle());
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.finalized(), 15000);
        // The report of the broken-off start comes through the event loop, so it is waited for; a
        // success report must not appear at all.
        QTRY_VERIFY(countResults(f.transitions, false) >= 1);
        QCOMPARE(countResults(f.transitions, true), 0);
        QVERIFY(!f.player->isPlayWorkerActive());
        QVERIFY(f.streaming.isEmpty());
        QVERIFY(f.errors.isEmpty());
    }

    // The manager deletes a retired player on its transition report; the
    // worker may still be running then.
    void deleteDuringTransition()
    {
        for (int round = 0; round < 5; ++round) {
            PlayerFixture f;
            QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
            FinalizeWatch pipeline(f.player->pipeline());
            // Even rounds delete at once, round 1 after 3 ms and round 3 after 9 ms, to hit
            // different points of the transition.
            if (round % 2)
                QTest::qWait(round * 3);
            f.player.reset();
            QVERIFY(PlayerFixture::poolIdle());
            QTRY_VERIFY_WITH_TIMEOUT(pipeline.finalized(), 15000);
            QCoreApplication::processEvents();
        }
    }

    void deleteOnTransitionReport()
    {
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
        FinalizeWatch pipeline(f.player->pipeline());
        f.player->stop();
        // Delete on the first report, as the manager does.
        auto *raw = f.player.release();
        // release() took the player from the fixture, so this deleteLater is what destroys it.
        connect(raw, &pavo::video::CameraPreviewPlayer::playTransitionFinished, raw, &QObject::deleteLater);
        QVERIFY(PlayerFixture::poolIdle());
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.finalized(), 15000);
        QCoreApplication::processEvents();
        // processEvents may leave a deferred delete pending, so it is sent explicitly while the
        // fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void twoStartsInQuickSuccession()
    {
        PlayerFixture f;
        QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
        // Must be taken between the two starts: afterwards pipeline() is that of the second one.
        FinalizeWatch first(f.player->pipeline());
        QVERIFY(f.player->startRtspPreview(m_server->url(), 8000));
        QTRY_COMPARE_WITH_TIMEOUT(countResults(f.transitions, true), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(first.finalized(), 15000);
        QVERIFY(countResults(f.transitions, false) >= 1);
        // The first start's failure has to come before the second's success, or a listener would
        // end up believing the preview failed.
        QCOMPARE(f.transitions.last().value(1).toBool(), true);
    }

    void stopTwice()
    {
        PlayerFixture f;
        // Only the size matters here: it makes the removal by stop() visible, from 4x4 to invalid.
        // The player was never started, so there is no transition to report.
        f.provider.setFrame(f.player->cameraId(), QImage(4, 4, QImage::Format_ARGB32));
        f.player->stop();
        f.player->stop();
        QCOMPARE(f.provider.frameSize(f.player->cameraId()), QSize(-1, -1));
        QVERIFY(f.transitions.isEmpty());
    }

    void missingDevice()
    {
        PlayerFixture f;
        QVERIFY(!f.player->startUsbPreview(nullptr, QString()));
        QCOMPARE(f.player->lastError(), QStringLiteral("No device provided"));
    }
};

PAVO_REGISTER_TEST(PlayLifecycleTest);
#include "tst_playlifecycle.moc"
