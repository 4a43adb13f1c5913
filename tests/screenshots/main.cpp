// Renders every shared control in its states (ControlsGallery.qml), or
// another gallery page (--gallery, in a language given with --language),
// with the application's bundled fonts and style on a real X display, grabs
// the window and compares it with the committed reference picture.
//
// Run through run_screenshots.py, which starts Xvfb. To regenerate the
// reference after an intended change of look, run
//   PAVO_UPDATE_SCREENSHOTS=1 ctest -R screenshots.controls
// (or pass --update to this executable), look at the new
// reference/controls.png, and commit it. A failed comparison leaves the
// rendered picture and a difference map in the test's working folder.
#include "BundledFonts.h"
#include "FontPolicy.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QQmlContext>
#include <QSGRendererInterface>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSkip = 77;

// Tolerance. The picture is drawn by the software renderer, so shapes are
// exact; what may differ between machines is the anti-aliasing and hinting
// of glyph edges (FreeType and fontconfig settings). Those change a few
// channel levels along text edges, not the layout. A control that moved, a
// wrong colour or a missing glyph changes whole areas instead. So: a pixel
// "differs" when any channel is off by more than 48 levels; at most 0.3 % of
// the pixels may differ, and the mean absolute difference over all channels
// of all pixels must stay under 0.6 levels.
constexpr int kChannelThreshold = 48;
constexpr double kMaxDifferingShare = 0.003;
constexpr double kMaxMeanDifference = 0.6;

struct Comparison
{
    double meanDifference = 0;
    qint64 differingPixels = 0;
    QImage diffMap;
};

Comparison compareImages(const QImage &actual, const QImage &reference)
{
    Comparison result;
    result.diffMap = QImage(actual.size(), QImage::Format_RGB32);
    result.diffMap.fill(Qt::black);
    qint64 sum = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        auto *d = reinterpret_cast<QRgb *>(result.diffMap.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int dr = std::abs(qRed(a[x]) - qRed(r[x]));
            const int dg = std::abs(qGreen(a[x]) - qGreen(r[x]));
            const int db = std::abs(qBlue(a[x]) - qBlue(r[x]));
            sum += dr + dg + db;
            if (std::max({dr, dg, db}) > kChannelThreshold) {
                ++result.differingPixels;
                d[x] = qRgb(255, 0, 0);
            } else if (dr + dg + db > 0) {
                d[x] = qRgb(80, 80, 80);
            }
        }
    }
    result.meanDifference = double(sum) / (3.0 * actual.width() * actual.height());
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "SKIP: no X display (run through run_screenshots.py, which starts Xvfb)\n");
        return kSkip;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The software renderer draws the same pixels on every machine; a GPU
    // driver's rasteriser would not.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
    QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));

    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("reference"), QStringLiteral("Reference picture."), QStringLiteral("png"),
                      QStringLiteral(SCREENSHOT_SOURCE_DIR "/reference/controls.png")});
    parser.addOption({QStringLiteral("output"), QStringLiteral("Where to write the rendered picture."),
                      QStringLiteral("png"), QStringLiteral("controls-actual.png")});
    parser.addOption({QStringLiteral("update"), QStringLiteral("Write the reference instead of comparing.")});
    parser.addOption({QStringLiteral("gallery"), QStringLiteral("Gallery page in this folder."), QStringLiteral("qml"),
                      QStringLiteral("ControlsGallery.qml")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("Interface language: ko, en or ja."),
                      QStringLiteral("code"), QStringLiteral("ko")});
    parser.process(app);
    const bool update = parser.isSet(QStringLiteral("update"))
        || qEnvironmentVariableIntValue("PAVO_UPDATE_SCREENSHOTS") == 1;

    const pavo::app::FontPolicyResult fonts =
        pavo::app::loadBundledFonts([] { QCoreApplication::processEvents(); });
    if (!pavo::app::isFontPolicyUsable(fonts)) {
        std::fprintf(stderr, "FAIL: the bundled fonts did not load\n");
        return 1;
    }
    auto fontPolicy = std::make_unique<pavo::app::FontPolicy>(fonts);
    qmlRegisterSingletonInstance("PAVOCameraManager", 1, 0, "AppFonts", fontPolicy.get());

    const QString language = parser.value(QStringLiteral("language"));
    QTranslator translator;
    if (language != QLatin1String("ko")) {
        if (!translator.load(QStringLiteral(":/i18n/pavocameramanager_%1.qm").arg(language))) {
            std::fprintf(stderr, "FAIL: no catalogue for language %s\n", qPrintable(language));
            return 1;
        }
        QCoreApplication::installTranslator(&translator);
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(":/styles"));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("galleryLanguage"), language);
    engine.load(QUrl::fromLocalFile(QStringLiteral(SCREENSHOT_SOURCE_DIR "/") + parser.value(QStringLiteral("gallery"))));
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "FAIL: the gallery page did not load\n");
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        std::fprintf(stderr, "FAIL: the gallery's root is not a window\n");
        return 1;
    }

    QElapsedTimer waited;
    waited.start();
    while (!window->property("settled").toBool() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window->property("settled").toBool()) {
        std::fprintf(stderr, "FAIL: the gallery did not settle within 20 s\n");
        return 1;
    }
    const QImage actual = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    if (actual.isNull()) {
        std::fprintf(stderr, "FAIL: the window could not be grabbed\n");
        return 1;
    }

    const QString referencePath = parser.value(QStringLiteral("reference"));
    if (update) {
        QDir().mkpath(QFileInfo(referencePath).absolutePath());
        if (!actual.save(referencePath, "PNG")) {
            std::fprintf(stderr, "FAIL: could not write %s\n", qPrintable(referencePath));
            return 1;
        }
        std::printf("reference written: %s\n", qPrintable(referencePath));
        return 0;
    }

    const QString outputPath = parser.value(QStringLiteral("output"));
    actual.save(outputPath, "PNG");
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull()) {
        std::fprintf(stderr, "FAIL: no reference picture at %s (regenerate with PAVO_UPDATE_SCREENSHOTS=1)\n",
                     qPrintable(referencePath));
        return 1;
    }
    if (reference.size() != actual.size()) {
        std::fprintf(stderr, "FAIL: rendered %dx%d, reference %dx%d\n", actual.width(), actual.height(),
                     reference.width(), reference.height());
        return 1;
    }
    const Comparison result = compareImages(actual, reference);
    const double share = double(result.differingPixels) / (double(actual.width()) * actual.height());
    std::printf("mean difference %.3f levels, differing pixels %lld (%.3f %%), rendered picture %s\n",
                result.meanDifference, static_cast<long long>(result.differingPixels), share * 100,
                qPrintable(QFileInfo(outputPath).absoluteFilePath()));
    if (result.meanDifference > kMaxMeanDifference || share > kMaxDifferingShare) {
        const QString diffPath = QFileInfo(outputPath).completeBaseName() + QStringLiteral("-diff.png");
        result.diffMap.save(diffPath, "PNG");
        std::fprintf(stderr, "FAIL: the page looks different from the reference (see %s)\n", qPrintable(diffPath));
        return 1;
    }
    return 0;
}
