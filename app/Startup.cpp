#include "Startup.h"

#include "AppFolders.h"
#include "AppServices.h"
#include "CameraManager.h"
#include "DesktopIntegration.h"
#include "FileLog.h"
#include "FontDiagnostics.h"
#include "FontPolicy.h"
#include "LocalSettingsStore.h"
#include "RuntimeGate.h"
#include "ShellWindows.h"
#include "SingleInstanceGuard.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <gst/gst.h>

#include <chrono>
#include <future>
#include <memory>

namespace pavo::app {
namespace {

constexpr int kPumpMs = 16;
constexpr int kWaitSliceMs = 50;
constexpr qint64 kFirstFrameLimitMs = 4999;
constexpr qint64 kMainLoadLimitMs = 14999;
constexpr int kExitRefused = 64;
// How long teardown waits for pipelines still stopping on the global pool.
constexpr int kPoolDrainLimitMs = 10000;

const QString kModuleUrl = QStringLiteral("qrc:/qt/qml/PAVOCameraManager/qml/shell/");

void pump(int ms = kPumpMs)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

QUrl componentUrl(const QString &name)
{
    return QUrl(kModuleUrl + name + QStringLiteral(".qml"));
}

// Every engine finds the interface module and the style in the resources.
std::unique_ptr<QQmlApplicationEngine> createEngine()
{
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral(":/styles"));
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    return engine;
}

QObject *firstRoot(QQmlApplicationEngine &engine)
{
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : roots.first();
}

QQuickWindow *firstWindow(QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            return window;
    }
    return nullptr;
}

void setGateTexts(QObject *root, const RuntimeSupportVerdict &verdict)
{
    root->setProperty("gateTitle", verdict.title);
    root->setProperty("gateMessage", verdict.message);
    root->setProperty("gateConfirmLabel", verdict.confirmLabel);
}

// Plug-ins shipped beside the executable win over the system's, so a
// packaged build plays the same on every desktop.
void announceBundledGstPlugins()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    QString candidate = appDir.filePath(QStringLiteral("lib/gstreamer-1.0"));
    if (!QFileInfo(candidate).isDir())
        candidate = appDir.filePath(QStringLiteral("../lib/gstreamer-1.0"));
    if (!QFileInfo(candidate).isDir())
        return;
    const QByteArray path =
        QDir::toNativeSeparators(QFileInfo(candidate).absoluteFilePath()).toUtf8();
    qputenv("GST_PLUGIN_PATH", path);
    qputenv("GST_PLUGIN_PATH_1_0", path);
    qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", path);
}

// gst_init reads the plug-in registry: a tenth of a second when it is warm,
// seconds when it has to be rebuilt. It runs on a thread of its own from
// the moment this process knows it is the one instance, alongside the
// splash and the fonts, which do not touch GStreamer.
std::unique_ptr<QThread> startGstreamerInitialisation()
{
    announceBundledGstPlugins();
    std::unique_ptr<QThread> thread(QThread::create([] { gst_init(nullptr, nullptr); }));
    thread->start(QThread::InheritPriority);
    return thread;
}

// The GUI thread keeps the splash turning while it waits.
void awaitGstreamerInitialisation(std::unique_ptr<QThread> &thread)
{
    while (!thread->wait(QDeadlineTimer(kPumpMs, Qt::CoarseTimer)))
        pump();
    thread.reset();
    pump();
}

void logStartupTiming(const char *stage, const QElapsedTimer &sinceStart)
{
    qInfo().noquote() << QStringLiteral("startup-timing stage=%1 elapsedMs=%2")
                             .arg(QLatin1String(stage), QString::number(sinceStart.elapsed()));
}

// Shows the splash and waits, pumping events, until its first frame is on
// screen or five seconds have gone by.
void showSplash(QQuickWindow *window, const QElapsedTimer &sinceStart)
{
    auto firstFrame = std::make_shared<bool>(false);
    // frameSwapped comes from the render thread; the window as context makes
    // the handler run on the GUI thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [firstFrame, &sinceStart] {
            *firstFrame = true;
            logStartupTiming("shell-first-frame", sinceStart);
        },
        Qt::SingleShotConnection);
    if (!window->isVisible())
        window->show();

    QElapsedTimer waited;
    waited.start();
    while (!*firstFrame) {
        if (waited.elapsed() > kFirstFrameLimitMs) {
            qWarning().noquote() << "AppShell first frame timed out; continuing startup";
            break;
        }
        pump(kWaitSliceMs);
    }
}

bool waitForMainPage(QObject *shellRoot)
{
    QMetaObject::invokeMethod(shellRoot, "loadMain");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() <= kMainLoadLimitMs) {
        if (shellRoot->property("mainLoaded").toBool())
            return true;
        pump(kWaitSliceMs);
    }
    return shellRoot->property("mainLoaded").toBool();
}

int runRefusalGate(QGuiApplication &app, const RuntimeSupportVerdict &verdict)
{
    auto gate = createEngine();
    QObject::connect(
        gate.get(), &QQmlApplicationEngine::objectCreationFailed, &app,
        [&app] { app.exit(kExitRefused); }, Qt::QueuedConnection);
    gate->load(componentUrl(QStringLiteral("CompatibilityGate")));
    int code = kExitRefused;
    if (QObject *root = firstRoot(*gate)) {
        applyWindowIcons(*gate, appIcon());
        setGateTexts(root, verdict);
        code = app.exec();
        if (code == 0)
            code = kExitRefused;
    } else {
        qCritical().noquote() << "CompatibilityGate failed to load";
    }
    return code;
}

void runSupportWarning(const RuntimeSupportVerdict &verdict)
{
    auto warning = createEngine();
    warning->load(componentUrl(QStringLiteral("SupportWarning")));
    QObject *root = firstRoot(*warning);
    if (!root) {
        qWarning().noquote() << "SupportWarning failed to load; continuing with best-effort start";
        return;
    }
    applyWindowIcons(*warning, appIcon());
    setGateTexts(root, verdict);
    QEventLoop loop;
    QObject::connect(root, SIGNAL(continued()), &loop, SLOT(quit()));
    loop.exec();
}

} // namespace

bool drainThreadPool(QThreadPool &pool, int limitMs)
{
    if (pool.waitForDone(limitMs))
        return true;
    qWarning().noquote() << QStringLiteral("teardown-thread-pool-busy waitedMs=%1 activeThreads=%2 action=skip-gst-deinit")
                                .arg(QString::number(limitMs), QString::number(pool.activeThreadCount()));
    return false;
}

int runApplication(int &argc, char **argv, const StartupOptions &options)
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    // 1. Pre-flight, before any Qt object.
    if (debianWrapperPreflight(argc, argv))
        return 1;

    // 2. Identity.
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CameraManager"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QCoreApplication::setOrganizationName(QStringLiteral("PAVO"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("PAVO Camera Manager"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pavo-camera-manager"));
    auto icon = std::make_unique<QIcon>(appIcon());
    QGuiApplication::setWindowIcon(*icon);

    // 3. Desktop integration.
    auto executablePath = std::make_unique<QString>(resolveExecutablePath(argc > 0 ? argv[0] : nullptr));
    {
        const QString appImage = qEnvironmentVariable("APPIMAGE");
        const InstallKind kind = !appImage.isEmpty()
                                     ? InstallKind::AppImage
                                     : detectInstallKind(*executablePath, isPackagedLauncherPresent());
        integrateWithDesktop(kind, appImage, *executablePath);
    }

    // 4. Daily log.
    FileLog::start();

    // 5. Single instance.
    auto guard = std::make_unique<SingleInstanceGuard>();
    QObject::connect(guard.get(), &SingleInstanceGuard::raiseRequested, app.get(), &raiseAllWindows);
    std::unique_ptr<QThread> gstInitialisation;
    auto finish = [&](int code) {
        // An exit before the services still lets gst_init run to its end:
        // the thread object must not go while the thread runs.
        if (gstInitialisation)
            gstInitialisation->wait();
        gstInitialisation.reset();
        guard.reset();
        executablePath.reset();
        icon.reset();
        app.reset();
        return code;
    };
    if (!guard->tryBecomePrimary()) {
        FileLog::stop();
        return finish(0);
    }

    // 11. GStreamer plug-in path and 12. GStreamer itself, started early;
    // the services wait for it below.
    gstInitialisation = startGstreamerInitialisation();
    // The font files are read and hashed meanwhile as well; they are
    // checked and registered on this thread in step 7.
    std::future<FontAssetFiles> fontFiles =
        std::async(std::launch::async, [assets = options.fontAssets] { return readFontAssetFiles(assets); });

    // 6. Splash shell.
    QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
    QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    auto shell = createEngine();
    QObject::connect(
        shell.get(), &QQmlApplicationEngine::objectCreationFailed, app.get(),
        [] { qWarning().noquote() << "AppShell failed to create"; }, Qt::QueuedConnection);
    shell->load(componentUrl(QStringLiteral("AppShell")));
    QQuickWindow *shellWindow = firstWindow(*shell);
    QObject *shellRoot = firstRoot(*shell);
    if (shellWindow) {
        applyWindowIcons(*shell, *icon);
        showSplash(shellWindow, sinceStart);
    } else {
        qWarning().noquote() << "AppShell failed to load; continuing without splash shell";
    }

    // 7. Fonts. The AppFonts instance is handed to QML engines, so it is
    // destroyed only after the last of them.
    while (fontFiles.wait_for(std::chrono::milliseconds(kPumpMs)) != std::future_status::ready)
        pump();
    auto fontResult = std::make_unique<FontPolicyResult>(
        resolveFontPolicy(fontFiles.get(), [] { pump(); }, options.fontAssets));
    std::unique_ptr<FontPolicy> fontPolicy;
    // Writes the font-env block once its digests are in; every later exit
    // flushes it before the log ends.
    std::unique_ptr<FontEnvironmentLog> fontEnvironmentLog;
    auto flushFontEnvironment = [&] { fontEnvironmentLog.reset(); };
    auto finishAfterShell = [&](int code) {
        flushFontEnvironment();
        shell.reset();
        fontPolicy.reset();
        fontResult.reset();
        return finish(code);
    };
    if (!isFontPolicyUsable(*fontResult)) {
        deleteRootObjects(*shell);
        FileLog::stop();
        return finishAfterShell(1);
    }
    pump();
    fontPolicy = std::make_unique<FontPolicy>(*fontResult);
    qmlRegisterSingletonInstance("PAVOCameraManager", 1, 0, "AppFonts", fontPolicy.get());
    fontEnvironmentLog = std::make_unique<FontEnvironmentLog>(*fontResult);
    pump();

    // 8. Test settings folder.
    applyTestSettingsFolder();

    // 9. Operating-system verdict.
    const RuntimeEnvironment environment = detectRuntimeEnvironment();
    const RuntimeSupportVerdict verdict = evaluateRuntimeEnvironment(environment);
    qInfo().noquote() << verdict.logLine;

    // 10. Operating-system gate.
    if (!verdict.allowed) {
        deleteRootObjects(*shell);
        qWarning().noquote() << verdict.logLine;
        return finishAfterShell(runRefusalGate(*app, verdict));
    }
    if (!shellRoot) {
        qCritical().noquote() << "AppShell missing; cannot host UI";
        deleteRootObjects(*shell);
        flushFontEnvironment();
        FileLog::stop();
        return finishAfterShell(1);
    }
    if (verdict.showWarning) {
        qWarning().noquote() << verdict.logLine;
        runSupportWarning(verdict);
    }

    // 12. GStreamer, which has been starting meanwhile.
    pump();
    awaitGstreamerInitialisation(gstInitialisation);

    // 13. Services.
    auto services = std::make_unique<AppServices>();
    services->create(*shell, *fontResult);

    // 14. Main page; 16. event loop.
    int code = 1;
    if (waitForMainPage(shellRoot)) {
        logStartupTiming("main-loaded", sinceStart);
        if (shellWindow)
            qInfo().noquote() << interfaceFontLine(services->settingsStore()->language(),
                                                   shellWindow->property("font").value<QFont>());
        QMetaObject::invokeMethod(shellRoot, "hideSplash");
        pump(kWaitSliceMs);
        applyWindowIcons(*shell, *icon);
        // Closing the splash while start-up pumps events happens before the
        // event loop runs, so the quit that the last window's close asks for
        // is lost; without this the process would run on with no window,
        // holding the single-instance lock.
        if (shellWindow && !shellWindow->isVisible()) {
            qInfo().noquote() << "AppShell closed during start-up; ending";
            code = 0;
        } else {
            // 15. The first device scan, after the first frame of the page.
            AppServices *owner = services.get();
            if (shellWindow) {
                QObject::connect(
                    shellWindow, &QQuickWindow::frameSwapped, owner->cameraManager(),
                    [owner] { owner->startInitialDeviceScan(); },
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            } else {
                QTimer::singleShot(0, owner->cameraManager(), [owner] { owner->startInitialDeviceScan(); });
            }
            code = app->exec();
        }
    } else {
        qCritical().noquote() << "AppShell failed to load Main into Loader";
    }

    // Teardown of the normal end and of a main page that never loaded.
    deleteRootObjects(*shell);
    services->teardown(*shell);
    services.reset();
    // Nothing is left to raise: a later start must become primary rather
    // than ask this process, which may still wait below, and end unseen.
    guard->release();
    shell.reset();
    fontPolicy.reset();
    fontResult.reset();
    // Pipelines still going to NULL on the global pool hold GStreamer
    // objects; de-initialising under them would pull the rug out, so a pool
    // that does not drain in time leaves GStreamer as it is.
    if (drainThreadPool(*QThreadPool::globalInstance(), kPoolDrainLimitMs))
        gst_deinit();
    flushFontEnvironment();
    FileLog::stop();
    return finish(code);
}

} // namespace pavo::app
