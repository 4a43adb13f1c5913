// CPU time per delivered frame and time to first frame of the preview player,
// each against a bare GStreamer pipeline doing the same decode and conversion
// into an appsink. Modes: frame-cpu-rtsp, frame-cpu-usb, first-frame-rtsp.
// The RTSP stream is served by a child process so its encoder's CPU time is
// not counted.
#include "BenchSupport.h"
#include "CameraPreviewPlayer.h"
#include "RtspTestServer.h"
#include "RtspTuning.h"
#include "TestCameras.h"
#include "VideoImageProvider.h"

#include <gst/app/gstappsink.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace pavo;
using bench::median;
using bench::processCpuSeconds;
using bench::spin;

namespace {

// Size and rate of the served RTSP stream. kUsbCaps repeats the same values as text, so a change
// here has to be made there too for the two modes to stay alike.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr int kWarmMs = 2000;
constexpr int kMeasureMs = 8000;
constexpr int kRounds = 3;
// The server's start of a stream varies by tens of milliseconds from one
// connection to the next; enough rounds keep the median steady.
constexpr int kFirstFrameRounds = 15;
const char *kUsbPath = "/dev/video-bench";
const char *kUsbCaps = "video/x-raw,format=YUY2,width=1920,height=1080,framerate=30/1";

struct Sample
{
    double cpuSeconds = 0;
    int frames = 0;
};

// A pipeline with an appsink that maps each frame and lets it go.
class BarePipeline
{
public:
    explicit BarePipeline(const QString &description)
    {
        GError *error = nullptr;
        m_pipeline = video::adopt(gst_parse_launch(description.toUtf8().constData(), &error));
        if (error) {
            std::fprintf(stderr, "baseline pipeline: %s\n", error->message);
            g_clear_error(&error);
        }
        // The appsink is looked up by name, so every description given to this class must contain
        // an appsink with name=sink.
        const video::GstPtr<GstElement> sink = video::adopt(gst_bin_get_by_name(GST_BIN(m_pipeline.get()), "sink"));
        // Zeroed so that the callbacks not used here are null. GStreamer copies the structure but
        // keeps the bare this pointer, so the object must stay where it is while the pipeline
        // runs.
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &BarePipeline::onSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, this, nullptr);
    }
    ~BarePipeline()
    {
        // Stops the streaming thread before the members go, so onSample cannot touch a destroyed
        // counter. GStreamer also requires the NULL state before the last reference is dropped.
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    }
    // Only asks for the state change; the first frame arrives later, on a streaming thread.
    void play() { gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING); }
    int frames() const { return m_frames.load(); }

private:
    static GstFlowReturn onSample(GstAppSink *sink, gpointer data)
    {
        // The pulled sample belongs to the caller, and the smart pointer gives it back on return.
        // At the end of the stream the pull yields null, which is not counted.
        const video::GstPtr<GstSample> sample = video::adopt(gst_app_sink_pull_sample(sink));
        GstMapInfo map;
        // A frame counts only if its memory could be mapped for reading. Nothing looks at the
        // pixels.
        if (sample && gst_buffer_map(gst_sample_get_buffer(sample.get()), &map, GST_MAP_READ)) {
            gst_buffer_unmap(gst_sample_get_buffer(sample.get()), &map);
            ++static_cast<BarePipeline *>(data)->m_frames;
        }
        return GST_FLOW_OK;
    }

    video::GstPtr<GstElement> m_pipeline;
    // Written by the streaming thread and read by the measuring one, hence atomic.
    std::atomic<int> m_frames{0};
};

// CPU time is that of the whole process, with all its pipeline threads, so only one side may run
// at a time. Both readings are differences over the 8 s window, which leaves start-up and warm-up
// out.
template <typename Frames>
Sample measure(Frames frames)
{
    spin(kWarmMs);
    const int startFrames = frames();
    const double startCpu = processCpuSeconds();
    spin(kMeasureMs);
    return {processCpuSeconds() - startCpu, frames() - startFrames};
}

Sample projectRtsp(const QString &url)
{
    video::VideoImageProvider provider;
    video::CameraPreviewPlayer player(&provider, QStringLiteral("cam_bench"));
    player.startRtspPreview(url, 8000);
    const Sample sample = measure([&] { return player.previewDeliveredFrames(); });
    player.stop();
    // Teardown work still on the pool would otherwise use CPU during the baseline sample that
    // follows. The player's own sample was taken before stop().
    QThreadPool::globalInstance()->waitForDone();
    return sample;
}

QString bareRtspDescription(const QString &url)
{
    // Both values go into one arg() call, which fills them in a single pass, so a percent sequence
    // in the URL is not taken for a place marker. With sync=false frames are not held back for the
    // clock, and the sink keeps only the newest.
    return QStringLiteral("rtspsrc location=%1 latency=200 protocols=tcp ! rtph264depay ! h264parse ! %2 ! "
                          "videoconvert ! video/x-raw,format=BGRA ! appsink name=sink sync=false max-buffers=1 drop=true")
        .arg(url, video::selectH264Decoder());
}

Sample baselineRtsp(const QString &url)
{
    BarePipeline bare(bareRtspDescription(url));
    bare.play();
    // The sample is complete before bare is destroyed, so stopping the pipeline is not measured.
    return measure([&] { return bare.frames(); });
}

// Borrows the device; main holds the reference for all rounds.
Sample projectUsb(GstDevice *device)
{
    video::VideoImageProvider provider;
    video::CameraPreviewPlayer player(&provider, QStringLiteral("cam_bench"));
    player.startUsbPreview(device, QString::fromLatin1(kUsbCaps));
    const Sample sample = measure([&] { return player.previewDeliveredFrames(); });
    player.stop();
    QThreadPool::globalInstance()->waitForDone();
    return sample;
}

Sample baselineUsb()
{
    // Opens the camera by its path, so main must have loaded the plug-in and added the camera
    // first.
    BarePipeline bare(QStringLiteral("pavotestcamsrc device=%1 ! %2 ! decodebin ! videoconvert ! "
                                     "video/x-raw,format=BGRA ! appsink name=sink sync=false max-buffers=1 drop=true")
                          .arg(QLatin1String(kUsbPath), QLatin1String(kUsbCaps)));
    bare.play();
    return measure([&] { return bare.frames(); });
}

// An empty sample gives 0.0 instead of a division by zero. For example, 1.2 s over 240 frames is 5
// ms.
double msPerFrame(const Sample &sample)
{
    return sample.frames > 0 ? sample.cpuSeconds * 1000.0 / sample.frames : 0.0;
}

// Takes the two sides as callables that each return a Sample, so the RTSP and USB modes share the
// rounds, the check and the output.
template <typename Project, typename Baseline>
int frameCpu(const char *name, Project project, Baseline baseline)
{
    std::vector<double> projectMs, baselineMs;
    for (int round = 0; round < kRounds; ++round) {
        const Sample p = project();
        const Sample b = baseline();
        std::printf("round %d: project %.3f ms/frame (%d frames), baseline %.3f ms/frame (%d frames)\n", round,
                    msPerFrame(p), p.frames, msPerFrame(b), b.frames);
        // Ends the run before the 0.0 of an empty sample can reach the medians or divide the
        // ratio.
        if (p.frames == 0 || b.frames == 0) {
            std::printf("%s: no frames delivered\n", name);
            return 1;
        }
        projectMs.push_back(msPerFrame(p));
        baselineMs.push_back(msPerFrame(b));
    }
    const double p = median(projectMs);
    const double b = median(baselineMs);
    std::printf("%s: ratio %.3f (project %.3f ms CPU/frame, baseline %.3f ms CPU/frame)\n", name, p / b, p, b);
    return 0;
}

double projectFirstFrameMs(const QString &url)
{
    video::VideoImageProvider provider;
    video::CameraPreviewPlayer player(&provider, QStringLiteral("cam_bench"));
    QEventLoop loop;
    // Connected before the preview starts, so the first frame finds the loop already attached. The
    // timer ends the wait after 15 s; the result is then about 15000 ms and not an error value.
    QObject::connect(&player, &video::CameraPreviewPlayer::frameReady, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    player.startRtspPreview(url, 8000);
    loop.exec();
    // Read before stop(), so the teardown and the wait for the pool are not part of the result.
    const double ms = elapsed.nsecsElapsed() / 1e6;
    player.stop();
    QThreadPool::globalInstance()->waitForDone();
    return ms;
}

double baselineFirstFrameMs(const QString &url)
{
    QElapsedTimer elapsed;
    // Started before the pipeline is built, so parsing the description and creating its elements
    // count as well.
    elapsed.start();
    BarePipeline bare(bareRtspDescription(url));
    bare.play();
    // Frames are counted on the streaming thread, so this loop needs no event loop. Sleeping 200
    // us between looks delays the result by a fraction of a millisecond in the usual case.
    while (bare.frames() == 0 && elapsed.elapsed() < 15000)
        QThread::usleep(200);
    return elapsed.nsecsElapsed() / 1e6;
}

int firstFrame(const QString &url)
{
    // The first start in the process loads the RTSP, decoder and conversion
    // plug-ins and the server prepares its first stream; the untimed warm-up
    // takes that off both. The order alternates so that neither side always
    // follows the other's teardown on the shared server.
    projectFirstFrameMs(url);
    baselineFirstFrameMs(url);
    std::vector<double> projectMs, baselineMs;
    for (int round = 0; round < kFirstFrameRounds; ++round) {
        // With 15 rounds the player goes first in 8 and the bare pipeline in 7.
        if (round % 2 == 0) {
            projectMs.push_back(projectFirstFrameMs(url));
            baselineMs.push_back(baselineFirstFrameMs(url));
        } else {
            baselineMs.push_back(baselineFirstFrameMs(url));
            projectMs.push_back(projectFirstFrameMs(url));
        }
        std::printf("round %d: project %.1f ms, baseline %.1f ms\n", round, projectMs.back(), baselineMs.back());
    }
    const double p = median(projectMs);
    const double b = median(baselineMs);
    std::printf("video-first-frame-rtsp: ratio %.3f (project %.1f ms, baseline %.1f ms)\n", p / b, p, b);
    return 0;
}

// Child mode: serve 1080p30 until stdin closes; the first line is the URL.
int serve()
{
    test::RtspTestServer server;
    if (!server.start({kWidth, kHeight, kFps})) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.url()));
    // Output to a pipe is buffered in full; without the flush the URL would stay in this process
    // and the parent would give up after 10 s.
    std::fflush(stdout);
    char buffer[64];
    // Input is read and ignored. The loop ends when the parent closes its end of the pipe, which
    // also happens if the parent dies.
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    // Tested first, because the RTSP modes below start this same program again with this argument.
    if (mode == QLatin1String("serve"))
        return serve();

    if (mode == QLatin1String("frame-cpu-usb")) {
        if (const QString why = test::TestCameras::load(); !why.isEmpty()) {
            std::printf("video-frame-cpu-usb: test camera plug-in unavailable: %s\n", qPrintable(why));
            return 1;
        }
        test::TestCameras cameras;
        const video::GstPtr<GstDevice> device = cameras.add(QLatin1String(kUsbPath), QLatin1String(kUsbCaps));
        return frameCpu("video-frame-cpu-usb", [&] { return projectUsb(device.get()); }, [] { return baselineUsb(); });
    }

    if (mode != QLatin1String("frame-cpu-rtsp") && mode != QLatin1String("first-frame-rtsp")) {
        std::fprintf(stderr, "usage: %s frame-cpu-rtsp|frame-cpu-usb|first-frame-rtsp\n", argv[0]);
        return 2;
    }
    QProcess server;
    // Runs this executable as the server.
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("serve")});
    if (!server.waitForReadyRead(10000)) {
        std::printf("%s: RTSP server did not start: %s\n", qPrintable(mode), server.readAllStandardError().constData());
        return 1;
    }
    // readLine() keeps the line break, which must not become part of the stream's address.
    const QString url = QString::fromUtf8(server.readLine()).trimmed();
    // Other modes were turned away above, so whatever is not first-frame-rtsp is frame-cpu-rtsp
    // here.
    const int result = mode == QLatin1String("first-frame-rtsp")
                           ? firstFrame(url)
                           : frameCpu("video-frame-cpu-rtsp", [&] { return projectRtsp(url); },
                                      [&] { return baselineRtsp(url); });
    // Closing the child's input ends the loop in serve(). It has 5 s to leave; the QProcess
    // destructor kills it if it is still running then.
    server.closeWriteChannel();
    server.waitForFinished(5000);
    return result;
}
