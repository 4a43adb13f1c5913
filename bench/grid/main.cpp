// GUI-thread CPU time per displayed video frame of the real video grid: the
// services as start-up creates them, two registered wired cameras of the
// test plug-in at 1080p30 in the two slots (paired with their devices as
// the operator pairs them after a start), and the grid with its slot cells
// and camera tiles in a window. The baseline, in the same run, is a window
// with two bare Image items that show the same cameras from the same image
// provider, following the same frame ticks of the camera manager. The
// cameras stream throughout, so the camera manager's own work on the GUI
// thread is in both; the difference is what the grid and the tiles add.
// A displayed frame is one new source of a live image (one fetch from the
// provider for the screen); windows are created fresh for each phase so that
// the other one's bindings do not run meanwhile.
#include "AppServices.h"
#include "BenchSupport.h"
#include "BundledFonts.h"
#include "CameraManager.h"
#include "FontPolicy.h"
#include "TestCameras.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace pavo;
using bench::spin;

namespace {

// Counts the new sources of the window's live images.
class FrameCounter : public QObject
{
    Q_OBJECT
public:
    int frames = 0;
public slots:
    void sourceChanged(const QUrl &source)
    {
        if (!source.isEmpty())
            ++frames;
    }
};

constexpr int kRounds = 3;
constexpr int kWarmMs = 2000;
constexpr int kMeasureMs = 8000;
constexpr int kStreamingWaitMs = 30000;
const char *kCaps = "video/x-raw,format=YUY2,width=1920,height=1080,framerate=30/1";
const char *kPaths[] = {"/dev/video41", "/dev/video42"};

// The window is the video area of a 1280 x 800 main window with the side
// panel collapsed, and the grid is bound as the video area binds it.
const char *kGridWindow = R"(
import QtQuick
import PAVOCameraManager
Window {
    width: 1280
    height: 744
    color: Theme.background
    VideoGrid {
        activeCameras: camera.activeCameras ? camera.activeCameras : []
        layoutMode: layout.layoutModeInt
        zoomedCameraId: layout.zoomedCameraId ? String(layout.zoomedCameraId) : ""
        settingsOpen: false
        frameTicks: camera.frameTicks ? camera.frameTicks : ({})
    }
}
)";

// The least a QML window does to show the two previews at the size of the
// tiles' video surfaces in that grid (628 x 353.25, centred in the cells).
const char *kBareWindow = R"(
import QtQuick
Window {
    property var cameraIds: []
    width: 1280
    height: 744
    color: "#1f2327"
    Row {
        x: 8
        y: 8 + 185
        spacing: 8
        Repeater {
            model: cameraIds
            Image {
                required property string modelData
                objectName: "videoImage"
                width: 628
                height: 353.25
                source: "image://preview/" + modelData + "?" + (camera.frameTicks[modelData] || 0)
                cache: false
                asynchronous: false
                smooth: true
                fillMode: Image.PreserveAspectCrop
            }
        }
    }
}
)";

QString cameraIdFor(const QString &path)
{
    const QByteArray key = QStringLiteral("v4l2:%1").arg(path).toUtf8();
    return QStringLiteral("cam_")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().left(12));
}

QString registeredIdFor(int index)
{
    return QStringLiteral("reg_bench%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

QString serialFor(int index)
{
    return QStringLiteral("2025000%1").arg(index + 1);
}

// The JSON mirror alone: with an empty INI store it is what the store reads.
bool writeSettings(const QTemporaryDir &dir)
{
    QJsonArray cameras;
    QJsonArray slotList;
    for (int i = 0; i < 2; ++i) {
        const QString regId = registeredIdFor(i);
        cameras.append(QJsonObject{{"registeredCameraId", regId},
                                   {"type", "wired"},
                                   {"displayName", QStringLiteral("Bench %1").arg(i + 1)},
                                   {"nameUserEdited", true},
                                   {"serialNumber", serialFor(i)},
                                   {"cameraModel", "KRT310"},
                                   {"stableKey", QStringLiteral("v4l2:%1").arg(QLatin1String(kPaths[i]))},
                                   {"createdAt", "2025-01-01T00:00:00Z"}});
        slotList.append(QJsonObject{{"slotId", QStringLiteral("slot-%1").arg(i + 1)}, {"registeredCameraId", regId}});
    }
    const QJsonObject settings{{"settingsVersion", 11},  {"uiLanguage", "en"},     {"layoutMode", "dual"},
                               {"leftPanelCollapsed", true}, {"registeredCameras", cameras}, {"slots", slotList}};
    const QString folder = dir.filePath(QStringLiteral("config/PAVO/CameraManager"));
    QFile file(folder + QStringLiteral("/settings.json"));
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly)
           && file.write(QJsonDocument(settings).toJson()) > 0;
}

double guiThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

bool bothStreaming(const app::CameraManager &manager, const QStringList &ids)
{
    int streaming = 0;
    for (const QVariant &entry : manager.activeCameras()) {
        const QVariantMap record = entry.toMap();
        if (ids.contains(record.value(QStringLiteral("id")).toString())
            && record.value(QStringLiteral("status")).toString() == QLatin1String("streaming"))
            ++streaming;
    }
    return streaming == ids.size();
}

// Pairs every device with the registration written for it, once all of
// them are offered; the last pairing starts the slots' previews. False while
// a device is not offered yet or a pairing was refused.
bool pairWithRegistrations(app::CameraManager &manager, const QStringList &ids)
{
    const QVariantList candidates = manager.wiredReconnectCandidates();
    QList<QVariantMap> offered;
    for (const QString &id : ids) {
        QVariantMap found;
        for (const QVariant &entry : candidates) {
            if (entry.toMap().value(QStringLiteral("deviceId")).toString() == id)
                found = entry.toMap();
        }
        if (found.isEmpty())
            return false;
        offered << found;
    }
    for (int i = 0; i < offered.size(); ++i) {
        const QVariantMap &candidate = offered.at(i);
        if (!manager.confirmWiredReconnectCandidate(registeredIdFor(i), serialFor(i),
                                                    candidate.value(QStringLiteral("stableKey")).toString(),
                                                    candidate.value(QStringLiteral("deviceId")).toString(),
                                                    candidate.value(QStringLiteral("wiredCableSerial")).toString(),
                                                    i == offered.size() - 1))
            return false;
    }
    return true;
}

struct Sample
{
    double cpuSeconds = 0;
    int frames = 0;
    int images = 0;
};

// Walks the visual tree: a repeater's delegates have it as their parent item
// but no QObject parent, so findChildren would miss them.
void collectItems(QQuickItem *item, const QString &name, QList<QQuickItem *> *found)
{
    if (item->objectName() == name)
        found->append(item);
    for (QQuickItem *child : item->childItems())
        collectItems(child, name, found);
}

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collectItems(root, name, &found);
    return found;
}

Sample measure(QQmlApplicationEngine &engine, const char *qml, const QVariantMap &properties)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(qml), QUrl(QStringLiteral("qrc:/bench/Window.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    window->show();
    spin(kWarmMs);

    FrameCounter counter;
    Sample sample;
    for (QQuickItem *item : itemsNamed(window->contentItem(), QStringLiteral("videoImage"))) {
        QObject::connect(item, SIGNAL(sourceChanged(QUrl)), &counter, SLOT(sourceChanged(QUrl)));
        if (!item->property("source").toUrl().isEmpty())
            ++sample.images;
    }
    const double start = guiThreadCpuSeconds();
    spin(kMeasureMs);
    sample.cpuSeconds = guiThreadCpuSeconds() - start;
    sample.frames = counter.frames;
    window->hide();
    root.reset();
    spin(200);
    return sample;
}

double msPerFrame(const Sample &sample)
{
    return sample.frames > 0 ? sample.cpuSeconds * 1000.0 / sample.frames : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    bench::isolateSettings(dir);
    if (!dir.isValid() || !writeSettings(dir)) {
        std::printf("grid-frame-cpu: cannot write the settings\n");
        return 1;
    }
    gst_init(&argc, &argv);
    // Before the application object, as start-up does.
    QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
    QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    QGuiApplication application(argc, argv);
    bench::setUpApplication();

    if (const QString why = test::TestCameras::load(); !why.isEmpty()) {
        std::printf("grid-frame-cpu: test camera plug-in unavailable: %s\n", qPrintable(why));
        return 1;
    }
    test::TestCameras cameras;
    QStringList ids;
    for (const char *path : kPaths) {
        cameras.add(QLatin1String(path), QLatin1String(kCaps));
        ids << cameraIdFor(QLatin1String(path));
    }

    const app::FontPolicyResult fonts = app::loadBundledFonts([] {});
    app::FontPolicy fontPolicy(fonts);
    qmlRegisterSingletonInstance("PAVOCameraManager", 1, 0, "AppFonts", &fontPolicy);
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral(":/styles"));
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    app::AppServices services;
    services.create(*engine, fonts);
    services.startInitialDeviceScan();

    QElapsedTimer waited;
    waited.start();
    app::CameraManager &manager = *services.cameraManager();
    // Registered wired cameras come back only through pairing: the operator
    // pairs each offered device with its registration, as the reconnect
    // dialog does.
    bool paired = false;
    while (!(paired = pairWithRegistrations(manager, ids)) && waited.elapsed() < kStreamingWaitMs)
        spin(50);
    while (paired && !bothStreaming(manager, ids) && waited.elapsed() < kStreamingWaitMs)
        spin(50);
    int result = 0;
    if (!paired) {
        std::printf("grid-frame-cpu: the two test cameras were not paired within %d ms\n", kStreamingWaitMs);
        result = 1;
    } else if (!bothStreaming(manager, ids)) {
        std::printf("grid-frame-cpu: the two test cameras did not stream within %d ms\n", kStreamingWaitMs);
        result = 1;
    } else {
        std::vector<double> projectMs, baselineMs;
        const QVariantMap bareProperties{{QStringLiteral("cameraIds"), ids}};
        for (int round = 0; round < kRounds && result == 0; ++round) {
            const Sample p = measure(*engine, kGridWindow, {});
            const Sample b = measure(*engine, kBareWindow, bareProperties);
            std::printf("round %d: project %.3f ms/frame (%d frames, %d live images), "
                        "baseline %.3f ms/frame (%d frames, %d live images)\n",
                        round, msPerFrame(p), p.frames, p.images, msPerFrame(b), b.frames, b.images);
            if (p.frames == 0 || b.frames == 0 || p.images != 2 || b.images != 2) {
                std::printf("grid-frame-cpu: the windows did not show the two live cameras\n");
                result = 1;
            }
            projectMs.push_back(msPerFrame(p));
            baselineMs.push_back(msPerFrame(b));
        }
        if (result == 0) {
            const double p = bench::median(projectMs);
            const double b = bench::median(baselineMs);
            std::printf("grid-frame-cpu: ratio %.3f (project %.3f ms GUI-thread CPU/frame, "
                        "baseline %.3f ms GUI-thread CPU/frame)\n",
                        p / b, p, b);
        }
    }
    std::fflush(stdout);
    services.teardown(*engine);
    engine.reset();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}

#include "main.moc"
