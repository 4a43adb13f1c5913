/*
 * Runs the preview player against simulated cameras and follows a wired preview from device to
 * image provider. Each test adds a camera under its own path, starts a preview through a fresh
 * fixture and then waits on signal counts, because the start call returns before the worker
 * reports and before frames arrive. The tests cover frames with and without given caps, output
 * limits, bad caps, a removed device, and a pipeline that does not reach PLAYING in time. The
 * camera set is shared by all tests, so each removes what it added, and the worker pool must be
 * idle after every one.
 */
#include "LogCapture.h"
#include "PlayerFixture.h"
#include "TestCameras.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QTest>

using pavo::test::PlayerFixture;
using pavo::test::TestCameras;

// A wired preview from the device provider's device to the image provider,
// on the simulated cameras.
class UsbPreviewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCameras> m_cameras;

    // Returns an empty string when the pipeline has no element of that name, which lets a test
    // check for absence too. The lookup hands over a reference, released by the smart pointer; the
    // factory is only borrowed.
    static QString elementFactory(GstElement *pipeline, const char *name)
    {
        const pavo::video::GstPtr<GstElement> element = pavo::video::adopt(gst_bin_get_by_name(GST_BIN(pipeline), name));
        if (!element)
            return QString();
        return QLatin1String(GST_OBJECT_NAME(gst_element_get_factory(element.get())));
    }

private slots:
    // Loading has to succeed before the camera set is built. A failure here makes Qt Test skip the
    // remaining tests.
    void initTestCase()
    {
        const QString why = TestCameras::load();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_cameras = std::make_unique<TestCameras>();
        QVERIFY(m_cameras->isValid());
    }
    // Runs once the test's locals, including its fixture, are destroyed, so work left behind fails
    // the test that caused it.
    void cleanup() { QVERIFY(PlayerFixture::poolIdle()); }

    void rawDeviceWithCaps()
    {
        const QString caps = QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate=30/1");
        const auto device = m_cameras->add(QStringLiteral("/dev/video42"), caps);
        QVERIFY(device);
        PlayerFixture f(QStringLiteral("cam_00000000aaaa"));
        // The spy has to be connected before the start, or early frames would be missed.
        QSignalSpy sourceFrames(f.player.get(), &pavo::video::CameraPreviewPlayer::sourceFrameReceived);
        pavo::test::LogCapture log;
        QVERIFY2(f.player->startUsbPreview(device.get(), caps), qPrintable(f.player->lastError()));
        QCOMPARE(log.events(QStringLiteral("wired-source")),
                 QStringList{QStringLiteral("wired-source v4l2src device=/dev/video42 io-mode=mmap")});
        // "v4l2src" is the stand-in here, whose type carries its own factory name.
        QCOMPARE(elementFactory(f.player->pipeline(), "camsrc"), QStringLiteral("pavotestcamsrc"));
        {
            // The inner block drops this reference early, so the test does not keep the source
            // alive past the stop below.
            const auto source = pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "camsrc"));
            gchar *path = nullptr;
            int ioMode = 0;
            g_object_get(source.get(), "device", &path, "io-mode", &ioMode, nullptr);
            QCOMPARE(QString::fromUtf8(path), QStringLiteral("/dev/video42"));
            // In v4l2src, io-mode 2 is mmap, matching the log line checked above.
            QCOMPARE(ioMode, 2);
            g_free(path);
        }
        QCOMPARE(elementFactory(f.player->pipeline(), "src_caps"), QStringLiteral("capsfilter"));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        // First frame and worker report arrive through separate queued calls.
        QTRY_COMPARE_WITH_TIMEOUT(f.transitions.count(), 1, 10000);
        QCOMPARE(f.transitions.value(0).value(1).toBool(), true);
        // The part from "?" on does not take part in the lookup: the same frame is found with "?3"
        // here and without it below.
        QCOMPARE(f.provider.frameSize(QStringLiteral("cam_00000000aaaa?3")), QSize(640, 480));
        const QVariantMap format = f.player->sourceFormat();
        QCOMPARE(format.value(QStringLiteral("pixelFormat")).toString(), QStringLiteral("YUY2"));
        QCOMPARE(format.value(QStringLiteral("fps")).toInt(), 30);
        QCOMPARE(f.player->sourceCameraType(), QStringLiteral("wired"));
        QTRY_VERIFY(sourceFrames.count() >= 3);
        // Source times are on the monotonic clock, as QElapsedTimer's.
        const qint64 sourceMs = sourceFrames.last().value(1).toLongLong();
        QElapsedTimer now;
        now.start();
        // The 5 seconds only allow for a slow machine. A wall-clock time, counted from 1970, would
        // miss by far more.
        QVERIFY(qAbs(now.msecsSinceReference() - sourceMs) < 5000);

        // Size limits apply to a source whose format is known.
        f.player->setPreviewOutputLimits(320, 180, 0, false, true);
        // The scale is the smaller of 320/640 = 0.5 and 180/480 = 0.375, so 640x480 becomes
        // 240x180 and keeps its 4:3 shape.
        QTRY_COMPARE_WITH_TIMEOUT(f.provider.frameSize(QStringLiteral("cam_00000000aaaa")), QSize(240, 180), 15000);
        // A frame the interface still shows outlives the pipeline it came
        // from: it keeps its buffer until the last copy goes.
        const QImage shown = f.provider.requestImage(QStringLiteral("cam_00000000aaaa"), nullptr, QSize());
        // The last pixel, (239, 179), lies at the far end of the image data, so reading it again
        // after the stop shows that the whole buffer is still there. The image has to be fetched
        // before the stop.
        const QRgb corner = shown.pixel(shown.width() - 1, shown.height() - 1);
        f.player->stop();
        QVERIFY(PlayerFixture::poolIdle());
        QCOMPARE(shown.size(), QSize(240, 180));
        QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), corner);
        m_cameras->remove(QStringLiteral("/dev/video42"));
        QVERIFY(f.errors.isEmpty());
    }

    void mjpegDeviceWithoutCaps()
    {
        const auto device = m_cameras->add(QStringLiteral("/dev/video43"),
                                           QStringLiteral("image/jpeg,width=320,height=240,framerate=15/1"));
        QVERIFY(device);
        PlayerFixture f;
        QVERIFY2(f.player->startUsbPreview(device.get(), QStringLiteral("  \t")), qPrintable(f.player->lastError()));
        // Caps made only of blanks count as none, so no caps filter is put into the pipeline.
        QVERIFY(elementFactory(f.player->pipeline(), "src_caps").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        QCOMPARE(f.provider.frameSize(f.player->cameraId()), QSize(320, 240));
        QVERIFY(f.player->sourceFormat().isEmpty());
        // Without a known source size the limits leave the size alone.
        f.player->setPreviewOutputLimits(160, 120, 0, false, true);
        // At 15 fps, 300 ms lets about four more frames through, enough for a wrongly applied
        // limit to show in the frame size.
        QTest::qWait(300);
        QCOMPARE(f.provider.frameSize(f.player->cameraId()), QSize(320, 240));
        m_cameras->remove(QStringLiteral("/dev/video43"));
    }

    void deviceOwnElementWhenNotV4l2()
    {
        const auto device = m_cameras->add(QStringLiteral("/dev/video44"),
                                           QStringLiteral("video/x-raw,format=I420,width=160,height=120,framerate=30/1"),
                                           QStringLiteral("libcamera"));
        PlayerFixture f;
        pavo::test::LogCapture log;
        QVERIFY(f.player->startUsbPreview(device.get(), QString()));
        // The simulated source has the same factory name on both paths, so the absent log line is
        // what shows that the v4l2src path was not taken.
        QVERIFY(log.events(QStringLiteral("wired-source")).isEmpty());
        QCOMPARE(elementFactory(f.player->pipeline(), "camsrc"), QStringLiteral("pavotestcamsrc"));
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 1, 10000);
        m_cameras->remove(QStringLiteral("/dev/video44"));
    }

    void invalidCaps()
    {
        const auto device = m_cameras->add(QStringLiteral("/dev/video45"),
                                           QStringLiteral("video/x-raw,format=I420,width=160,height=120,framerate=30/1"));
        PlayerFixture f;
        const QString caps = QStringLiteral(" video/x-raw,width=( ");
        // Bad caps are refused within the start call itself, so there is no signal to wait for.
        // The error repeats the caps as given, blanks included, and no pipeline remains.
        QVERIFY(!f.player->startUsbPreview(device.get(), caps));
        QCOMPARE(f.player->lastError(), QStringLiteral("Invalid source caps: ") + caps);
        QVERIFY(!f.player->pipeline());
        m_cameras->remove(QStringLiteral("/dev/video45"));
    }

    void unpluggedDevice()
    {
        const auto device = m_cameras->add(QStringLiteral("/dev/video46"),
                                           QStringLiteral("video/x-raw,format=I420,width=160,height=120,framerate=30/1"));
        // The device object stays valid after the camera is gone, as when a camera is unplugged
        // between listing and starting.
        m_cameras->remove(QStringLiteral("/dev/video46"));
        QVERIFY(!m_cameras->find(QStringLiteral("/dev/video46")));
        PlayerFixture f;
        // The start still succeeds; the missing device only shows up later, as one error and one
        // transition carrying false.
        QVERIFY(f.player->startUsbPreview(device.get(), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(f.errors.count(), 1, 10000);
        QVERIFY2(f.errorText().contains(QStringLiteral("Cannot identify device '/dev/video46'")),
                 qPrintable(f.errorText()));
        QTRY_COMPARE(f.transitions.count(), 1);
        QCOMPARE(f.transitions.value(0).value(1).toBool(), false);
        // Leaves time for a second report of the same failure, which the count would reveal.
        QTest::qWait(200);
        QCOMPARE(f.errors.count(), 1);
    }

    void playingWaitExpires()
    {
        const auto device = m_cameras->add(QStringLiteral("/dev/pavo-stalled0"),
                                           QStringLiteral("video/x-raw,format=I420,width=160,height=120,framerate=30/1"));
        PlayerFixture f;
        // Declared empty because the pipeline to watch exists only after the start.
        FinalizeWatchHolder watch;
        QVERIFY(f.player->startUsbPreview(device.get(), QString()));
        watch.watch = std::make_unique<pavo::test::FinalizeWatch>(f.player->pipeline());
        QTRY_COMPARE_WITH_TIMEOUT(f.transitions.count(), 1, 10000);
        QCOMPARE(f.transitions.value(0).value(1).toBool(), false);
        QCOMPARE(f.player->lastError(), QStringLiteral("PLAYING wait expired"));
        QTRY_COMPARE(f.errors.count(), 1);
        QCOMPARE(f.errorText(), QStringLiteral("PLAYING wait expired"));
        f.player->stop();
        QVERIFY(PlayerFixture::poolIdle());
        // With the player stopped and the pool idle, a pipeline that is not finalized means that
        // somebody still holds a reference to it.
        QTRY_VERIFY(watch.watch->finalized());
        m_cameras->remove(QStringLiteral("/dev/pavo-stalled0"));
    }

    // The worker is deep in its PLAYING wait when the player goes away.
    void deleteDuringPlayingWait()
    {
        const auto device = m_cameras->add(QStringLiteral("/dev/pavo-stalled1"),
                                           QStringLiteral("video/x-raw,format=I420,width=160,height=120,framerate=30/1"));
        PlayerFixture f;
        // A wait long enough that a loaded machine still stops inside it.
        pavo::video::PreviewPlayerTimings timings;
        timings.playWaitMs = 8000;
        timings.nullWaitMs = 3000;
        // The timings are set before the start so that this preview's worker runs with them.
        f.player->setTimings(timings);
        QVERIFY(f.player->startUsbPreview(device.get(), QString()));
        pavo::test::FinalizeWatch pipeline(f.player->pipeline());
        // Without this wait, the stop could come before the worker has begun, and the test would
        // pass without exercising the case.
        QTRY_VERIFY(f.player->isPlayWorkerActive());
        f.player->stop();
        QVERIFY(f.transitions.isEmpty()); // the worker reports, not stop
        f.player.reset();
        // The limit has to exceed both waits together, 8000 + 3000 = 11000 ms, since the worker
        // may use them up after the player is deleted.
        QVERIFY(PlayerFixture::poolIdle(20000));
        QTRY_VERIFY(pipeline.finalized());
        m_cameras->remove(QStringLiteral("/dev/pavo-stalled1"));
    }

private:
    // Lets a test declare its watch before the pipeline exists and fill it in later.
    struct FinalizeWatchHolder
    {
        std::unique_ptr<pavo::test::FinalizeWatch> watch;
    };
};

PAVO_REGISTER_TEST(UsbPreviewTest);
#include "tst_usbpreview.moc"
