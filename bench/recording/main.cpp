// Recording benchmarks. Modes:
//  cpu-usb       process CPU time per recorded frame while the player
//                previews and records a 1080p30 test camera (re-encoded with
//                the first available encoder), against a bare pipeline with
//                the same source, preview conversion, clock overlay, encoder
//                and muxer;
//  stop-publish  time from the stop request to the published file, for
//                recordings of growing size, against copying the same bytes.
#include "BenchSupport.h"
#include "CameraPreviewPlayer.h"
#include "H264Encoders.h"
#include "TestCameras.h"
#include "VideoImageProvider.h"

#include <gst/app/gstappsink.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace pavo;
using bench::median;
using bench::processCpuSeconds;
using bench::spin;

namespace {

// Each sample costs 3 s of warm-up and 8 s of measuring, so one cpu-usb round of player and bare
// pipeline spends at least 22 s here. At 30 frames per second the measured window holds about 240
// frames.
constexpr int kWarmMs = 3000;
constexpr int kMeasureMs = 8000;
constexpr int kRounds = 3;
const char *kUsbPath = "/dev/video-rec-bench";
const char *kUsbCaps = "video/x-raw,format=YUY2,width=1920,height=1080,framerate=30/1";

// Polls done between slices of spin(10) for about ms milliseconds. The condition is evaluated once
// more for the result, so one that came true during the last slice still counts; done must
// therefore bear being called repeatedly.
bool spinUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        spin(10);
    return done();
}

struct Sample
{
    double cpuSeconds = 0;
    qint64 frames = 0;
    // Without frames the result is 0.0 instead of a division by zero, which is why cpuUsb tests
    // the frame count itself. For example, 2.4 s of CPU over 240 frames gives 10 ms.
    double msPerFrame() const { return frames > 0 ? cpuSeconds * 1000.0 / double(frames) : 0.0; }
};

// Takes a callable that returns a running total and subtracts two readings, so the count need not
// start at zero. What happens during the warm-up is in neither difference.
template <typename Frames>
Sample measure(Frames frames)
{
    spin(kWarmMs);
    const qint64 startFrames = frames();
    const double startCpu = processCpuSeconds();
    spin(kMeasureMs);
    return {processCpuSeconds() - startCpu, frames() - startFrames};
}

// The player with its preview, recording into folder.
class RecordingPlayer
{
public:
    RecordingPlayer(GstDevice *device, const QString &preset)
        : m_player(&m_provider, QStringLiteral("cam_bench"))
    {
        video::RecordingTimings timings;
        timings.readinessMs = 30000;
        m_player.setRecordingTimings(timings);
        m_player.setRecordingMetadataDir(m_dir.filePath(QStringLiteral("data")));
        m_player.startUsbPreview(device, QString::fromLatin1(kUsbCaps));
        // Waits up to 20 s for the first preview frame. If none came, start() refuses every
        // recording, and the callers report the failure.
        m_streaming = spinUntil([&] { return m_player.previewDeliveredFrames() > 0; }, 20000);
        m_preset = preset;
        // A failed recording clears the path, so that of an earlier one is not taken for it. The
        // path is stored before m_finished is raised, because stopToPublished() reads it once it
        // sees the flag.
        QObject::connect(&m_player, &video::CameraPreviewPlayer::recordingFinished,
                         [this](const QString &, const QString &path, bool ok, const QString &) {
                             m_published = ok ? path : QString();
                             m_finished = true;
                         });
    }
    ~RecordingPlayer()
    {
        // The preview ends first, then the wait lets everything on the global pool run out, so no
        // task there is still running when the player, the provider and the temporary folder are
        // destroyed.
        m_player.stop();
        QThreadPool::globalInstance()->waitForDone();
    }

    bool start()
    {
        // Cleared before the recording starts: left over from the previous one, the flag would
        // make stopToPublished() return at once.
        m_finished = false;
        // The counter advances only when the preview streams, and gives each recording a path of
        // its own: rec/1.mp4, then rec/2.mp4.
        return m_streaming
               && m_player.startRecording(m_dir.filePath(QStringLiteral("rec/%1.mp4").arg(++m_count)),
                                          QStringLiteral("original"), m_preset, 1, 0);
    }
    qint64 muxed() const { return m_player.recordingCounters().muxIngress.load(); }
    // Milliseconds from the stop request to the published file; -1 when it
    // was not published.
    double stopToPublished()
    {
        QElapsedTimer clock;
        clock.start();
        m_player.requestRecordingStop(QStringLiteral("user_stop"));
        spinUntil([&] { return m_finished; }, 30000);
        // Read before the wait below, so the time covers only the stop request up to the finished
        // signal. That wait, at most 10 s, gives the player time to become idle for the next
        // start().
        const double ms = clock.nsecsElapsed() / 1e6;
        spinUntil([&] { return !m_player.isRecordingBusy(); }, 10000);
        return m_published.isEmpty() ? -1 : ms;
    }
    QString published() const { return m_published; }
    QString folder() const { return m_dir.path(); }

private:
    // The order of these members matters. They are destroyed from the bottom up, so the player
    // goes before the provider it points to, and the folder is deleted last.
    QTemporaryDir m_dir;
    video::VideoImageProvider m_provider;
    video::CameraPreviewPlayer m_player;
    QString m_preset;
    QString m_published;
    bool m_streaming = false;
    // Cleared by start(), raised by the recordingFinished handler and polled by stopToPublished().
    bool m_finished = false;
    int m_count = 0;
};

// A recording that cannot start gives an empty sample, whose zero frames cpuUsb treats as a
// failure. The sample is taken before the stop, so finishing the file is not charged to the
// frames.
Sample projectCpu(GstDevice *device)
{
    RecordingPlayer recording(device, QStringLiteral("standard"));
    if (!recording.start())
        return {};
    const Sample sample = measure([&] { return recording.muxed(); });
    recording.stopToPublished();
    return sample;
}

// Runs on the pipeline's streaming thread while measure() reads the total from the main thread,
// hence the atomic. Returning OK passes the buffer on and keeps the probe installed.
GstPadProbeReturn countBuffer(GstPad *, GstPadProbeInfo *, gpointer count)
{
    ++*static_cast<std::atomic<qint64> *>(count);
    return GST_PAD_PROBE_OK;
}

Sample baselineCpu()
{
    QTemporaryDir dir;
    const QString encoder = video::firstAvailableH264Encoder();
    // Each tee branch needs its queue to run on a thread of its own. The recording queue is
    // bounded by count alone: 120 buffers, 4 s at 30 frames per second, with 0 switching the byte
    // and time limits off; when full, leaky=2 drops the oldest. The preview sink keeps one buffer
    // and drops older ones, so it can go without a reader. The names enc and parse are looked up
    // below.
    const QString description =
        QStringLiteral("pavotestcamsrc device=%1 ! %2 ! decodebin ! tee name=t "
                       "t. ! queue ! videoconvert ! video/x-raw,format=BGRA ! appsink name=preview sync=false "
                       "max-buffers=1 drop=true "
                       "t. ! queue max-size-buffers=120 max-size-bytes=0 max-size-time=0 leaky=2 ! videoconvert ! "
                       "clockoverlay ! videoconvert ! %3 name=enc ! h264parse name=parse ! mp4mux ! filesink "
                       "location=%4 sync=false")
            .arg(QLatin1String(kUsbPath), QLatin1String(kUsbCaps), encoder, dir.filePath(QStringLiteral("bare.mp4")));
    GError *error = nullptr;
    const video::GstPtr<GstElement> pipeline = video::adopt(gst_parse_launch(description.toUtf8().constData(), &error));
    // gst_parse_launch can set an error and still return a pipeline, so the error is tested and
    // not the pointer. The empty sample then ends cpuUsb.
    if (error) {
        std::fprintf(stderr, "baseline pipeline: %s\n", error->message);
        g_clear_error(&error);
        return {};
    }
    {
        // Configures the encoder with the same preset name that projectCpu gives the player, and
        // does so before the pipeline starts.
        const video::GstPtr<GstElement> enc = video::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "enc"));
        video::EncoderSettings settings;
        video::applyEncoderSettings(settings, enc.get(), encoder, QStringLiteral("standard"));
    }
    std::atomic<qint64> frames{0};
    const video::GstPtr<GstElement> parse = video::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "parse"));
    const video::GstPtr<GstPad> src = video::adopt(gst_element_get_static_pad(parse.get(), "src"));
    // Counts buffers as they leave the parser for the muxer. The probe keeps a bare pointer to
    // frames, so the pipeline must be stopped before this function returns.
    gst_pad_add_probe(src.get(), GST_PAD_PROBE_TYPE_BUFFER, countBuffer, &frames, nullptr);
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    const Sample sample = measure([&] { return frames.load(); });
    // The end-of-stream event lets mp4mux complete its file. The wait ends on the end-of-stream
    // message, on an error or after 10 s, and the sample has already been taken by then.
    gst_element_send_event(pipeline.get(), gst_event_new_eos());
    const video::GstPtr<GstBus> bus = video::adopt(gst_element_get_bus(pipeline.get()));
    const video::GstPtr<GstMessage> done = video::adopt(
        gst_bus_timed_pop_filtered(bus.get(), 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return sample;
}

// Measures both sides back to back in each round, so a slow change in machine load falls on both
// medians.
int cpuUsb(GstDevice *device)
{
    std::vector<double> project, baseline;
    for (int round = 0; round < kRounds; ++round) {
        const Sample p = projectCpu(device);
        const Sample b = baselineCpu();
        std::printf("round %d: project %.3f ms/frame (%lld frames), baseline %.3f ms/frame (%lld frames)\n", round,
                    p.msPerFrame(), p.frames, b.msPerFrame(), b.frames);
        // Checked before the values are stored, so the 0.0 of an empty sample reaches neither the
        // medians nor the ratio's divisor.
        if (p.frames == 0 || b.frames == 0) {
            std::printf("recording-cpu-usb: no frames recorded\n");
            return 1;
        }
        project.push_back(p.msPerFrame());
        baseline.push_back(b.msPerFrame());
    }
    const double p = median(project);
    const double b = median(baseline);
    // A ratio above 1 means the player needs more CPU per frame: 12 ms against 10 ms prints 1.200.
    std::printf("recording-cpu-usb: ratio %.3f (project %.3f ms CPU/frame, baseline %.3f ms CPU/frame)\n", p / b, p, b);
    return 0;
}

// Copies the published file next to itself, as a muxer that rewrites its
// file at the end (or a publish by copying) would have to.
double copyMs(const QString &path)
{
    const QString target = path + QStringLiteral(".copy");
    // QFile::copy does not overwrite an existing file, so a leftover target has to go first. Both
    // removals lie outside the timed part.
    QFile::remove(target);
    QElapsedTimer clock;
    clock.start();
    QFile::copy(path, target);
    const double ms = clock.nsecsElapsed() / 1e6;
    QFile::remove(target);
    return ms;
}

// One player with one running preview serves all the recordings. Each length is three times the
// one before, which shows whether the stop time grows with the file; the recordings alone take 3 *
// (2 + 6 + 18) = 78 s.
int stopPublish(GstDevice *device)
{
    RecordingPlayer recording(device, QStringLiteral("lossless"));
    double lastRatio = 0;
    double lastStop = 0;
    double lastCopy = 0;
    for (const int seconds : {2, 6, 18}) {
        std::vector<double> stops, copies;
        qint64 bytes = 0;
        for (int round = 0; round < kRounds; ++round) {
            if (!recording.start()) {
                std::printf("recording-stop-publish: the recording did not start\n");
                return 1;
            }
            spin(seconds * 1000);
            const double stop = recording.stopToPublished();
            if (stop < 0) {
                std::printf("recording-stop-publish: the recording was not published\n");
                return 1;
            }
            stops.push_back(stop);
            // Size and copy time are taken while the published file still exists; it is removed at
            // the end of the round. The size printed for a length is that of its last round.
            bytes = QFileInfo(recording.published()).size();
            copies.push_back(copyMs(recording.published()));
            QFile::remove(recording.published());
        }
        lastStop = median(stops);
        lastCopy = median(copies);
        lastRatio = lastStop / lastCopy;
        std::printf("%2d s, %lld bytes: stop to published %.1f ms, copying %.1f ms\n", seconds, bytes, lastStop,
                    lastCopy);
    }
    // The variables are overwritten for each length, so this line reports the 18 s recordings
    // only.
    std::printf("recording-stop-publish: ratio %.3f (project %.1f ms, baseline %.1f ms)\n", lastRatio, lastStop,
                lastCopy);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    // Drops all Qt log output; the benchmark's own lines go through printf and are unaffected.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode != QLatin1String("cpu-usb") && mode != QLatin1String("stop-publish")) {
        std::fprintf(stderr, "usage: %s cpu-usb|stop-publish\n", argv[0]);
        return 2;
    }
    const char *name = mode == QLatin1String("cpu-usb") ? "recording-cpu-usb" : "recording-stop-publish";
    if (const QString why = test::TestCameras::load(); !why.isEmpty()) {
        std::printf("%s: test camera plug-in unavailable: %s\n", name, qPrintable(why));
        return 1;
    }
    if (video::firstAvailableH264Encoder().isEmpty()) {
        std::printf("%s: no H.264 encoder installed\n", name);
        return 1;
    }
    test::TestCameras cameras;
    // Holds a reference for the whole run, while the modes borrow the bare pointer. The bare
    // pipeline names the same camera by its path instead.
    const video::GstPtr<GstDevice> device = cameras.add(QLatin1String(kUsbPath), QLatin1String(kUsbCaps));
    return mode == QLatin1String("cpu-usb") ? cpuUsb(device.get()) : stopPublish(device.get());
}
