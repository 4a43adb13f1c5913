#pragma once

#include "PlayerFixture.h"
#include "RecordingFileCheck.h"
#include "TestCameras.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace pavo::test {

// A player whose recording signals are watched, with a folder of its own for
// the videos (in a day folder, as the camera manager names them) and for the
// metadata.
struct RecordingFixture : PlayerFixture
{
    explicit RecordingFixture(const QString &cameraId = QStringLiteral("cam_0123456789ab"),
                              const QString &root = QString())
        : PlayerFixture(cameraId),
          status(player.get(), &video::CameraPreviewPlayer::recordingStatusChanged),
          changed(player.get(), &video::CameraPreviewPlayer::recordingChanged),
          ready(player.get(), &video::CameraPreviewPlayer::recordingReady),
          finished(player.get(), &video::CameraPreviewPlayer::recordingFinished),
          busy(player.get(), &video::CameraPreviewPlayer::recordingBusyChanged),
          stopRequested(player.get(), &video::CameraPreviewPlayer::recordingStopRequested)
    {
        base = root.isEmpty() ? dir.path() : root;
        video::RecordingTimings rec;
        // A loaded machine may take long for the first encoded frame.
        rec.readinessMs = 20000;
        rec.starveWatchdogMs = 1200;
        rec.diskCheckMs = 2000;
        player->setRecordingTimings(rec);
        player->setRecordingMetadataDir(dataDir());
        video::PreviewPlayerTimings timings;
        timings.playWaitMs = 10000;
        timings.nullWaitMs = 5000;
        timings.statsIntervalMs = 500;
        timings.recordingStopWaitMs = 15000;
        player->setTimings(timings);
        QObject::connect(player.get(), &video::CameraPreviewPlayer::recordingReady, player.get(), [this] {
            if (readyAtMs < 0 && sinceStart.isValid())
                readyAtMs = sinceStart.elapsed();
        });
    }

    QString dataDir() const { return dir.path() + QStringLiteral("/data"); }
    QString videoFolder(const QString &camera = QStringLiteral("Cam")) const
    {
        return base + QStringLiteral("/rec/") + camera + QStringLiteral("/2025-03-14");
    }
    QString videoPath(const QString &name, const QString &camera = QStringLiteral("Cam")) const
    {
        return videoFolder(camera) + QLatin1Char('/') + name;
    }
    QString metaPath(const QString &video) const
    {
        return dataDir() + QStringLiteral("/recording-meta/2025-03-14/") + QFileInfo(video).fileName()
               + QStringLiteral(".json");
    }

    bool startUsb(TestCameras &cameras, const QString &device, const QString &caps)
    {
        const auto gstDevice = cameras.add(device, caps);
        if (!gstDevice || !player->startUsbPreview(gstDevice.get(), caps))
            return false;
        return QTest::qWaitFor([&] { return streaming.count() > 0; }, 20000);
    }

    bool waitStatus(const QString &wanted, int ms = 30000)
    {
        return QTest::qWaitFor([&] { return player->recordingStatus() == wanted; }, ms);
    }
    bool waitFinished(int count = 1, int ms = 30000)
    {
        return QTest::qWaitFor([&] { return finished.count() >= count; }, ms);
    }
    // Lets the recording run until the muxer has seen about this many
    // buffers.
    bool recordBuffers(qint64 buffers, int ms = 30000)
    {
        return QTest::qWaitFor([&] { return player->recordingCounters().muxIngress.load() >= buffers; }, ms);
    }

    // Lets the preview run for a while first, records for about as long and
    // reads the file back into *file. Empty when the file covers the wall
    // time the recording ran: no longer than from the start call to the stop
    // call, no shorter than from the first muxed buffer to the stop call,
    // within six frames above and ten below (a received stream arrives with
    // some jitter, and a loaded machine delays the test's own clock readings);
    // and as many frames as that time holds at fps, less those the recording
    // queue dropped. Otherwise what went wrong.
    QString recordAfterPreview(const QString &output, const QString &profile, int fps, RecordedFile *file)
    {
        constexpr int kPreviewMs = 3000;
        constexpr int kRecordMs = 3000;
        QTest::qWait(kPreviewMs);
        readyAtMs = -1;
        sinceStart.start();
        if (!player->startRecording(output, profile, QStringLiteral("auto"), 1, 0))
            return QStringLiteral("not started: ") + player->lastError();
        if (!waitStatus(QStringLiteral("recording")))
            return QStringLiteral("never recording");
        QTest::qWait(kRecordMs);
        const qint64 stopAtMs = sinceStart.elapsed();
        player->requestRecordingStop(QStringLiteral("user_stop"));
        if (!waitFinished() || !finishedOk())
            return QStringLiteral("not saved: ") + finishedMessage();
        *file = RecordedFile::read(output);
        if (!file->playedToEnd)
            return QStringLiteral("does not play: ") + file->error;

        const double frame = 1.0 / fps;
        const double most = stopAtMs / 1000.0 + 6 * frame;
        const double least = (stopAtMs - readyAtMs) / 1000.0 - 10 * frame;
        const qint64 dropped = player->droppedRecordingFrames();
        const QString seen = QStringLiteral("file %1 s, %2 frames; start to stop %3 s, first muxed buffer to stop "
                                            "%4 s, %5 dropped")
                                 .arg(file->durationSec)
                                 .arg(file->decodedFrames)
                                 .arg(stopAtMs / 1000.0)
                                 .arg((stopAtMs - readyAtMs) / 1000.0)
                                 .arg(dropped);
        if (readyAtMs < 0 || stopAtMs < readyAtMs)
            return QStringLiteral("no first muxed buffer before the stop: ") + seen;
        if (file->durationSec > most || file->durationSec < least)
            return QStringLiteral("duration off: ") + seen;
        if (file->decodedFrames > most * fps || file->decodedFrames < least * fps - dropped)
            return QStringLiteral("frame count off: ") + seen;
        return QString();
    }

    QString finishedPath(int i = 0) const { return finished.value(i).value(1).toString(); }
    bool finishedOk(int i = 0) const { return finished.value(i).value(2).toBool(); }
    QString finishedMessage(int i = 0) const { return finished.value(i).value(3).toString(); }
    QStringList statuses() const
    {
        QStringList out;
        for (const QList<QVariant> &args : status)
            out << args.value(1).toString();
        return out;
    }

    // Takes the camera's frames away at the source, as an unplugged device
    // would; optionally reports that as the device's error.
    void cutSource(bool postError)
    {
        const video::GstPtr<GstElement> source =
            video::adopt(gst_bin_get_by_name(GST_BIN(player->pipeline()), "camsrc"));
        if (!source)
            return;
        const video::GstPtr<GstPad> pad = video::adopt(gst_element_get_static_pad(source.get(), "src"));
        gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER,
                          [](GstPad *, GstPadProbeInfo *, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
        if (postError) {
            GError *error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ,
                                                "Could not read from resource.");
            gst_element_post_message(source.get(), gst_message_new_error(GST_OBJECT(source.get()), error,
                                                                         "The device was unplugged"));
            g_error_free(error);
        }
    }

    QTemporaryDir dir;
    QString base;
    // Since the start of recordAfterPreview's recording, and when its first
    // muxed buffer was reported.
    QElapsedTimer sinceStart;
    qint64 readyAtMs = -1;
    QSignalSpy status;
    QSignalSpy changed;
    QSignalSpy ready;
    QSignalSpy finished;
    QSignalSpy busy;
    QSignalSpy stopRequested;
};

// GStreamer with the test cameras in place of the V4L2 source, and their
// provider in cameras; empty when loaded, otherwise why not.
inline QString loadTestCameras(std::unique_ptr<TestCameras> &cameras)
{
    const QString why = TestCameras::load();
    if (why.isEmpty())
        cameras = std::make_unique<TestCameras>();
    return why;
}

inline const QString kUsb640 = QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate=30/1");
inline const QString kUsb320 = QStringLiteral("video/x-raw,format=YUY2,width=320,height=240,framerate=30/1");

} // namespace pavo::test
