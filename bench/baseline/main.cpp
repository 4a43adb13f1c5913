// Prints wall-clock epoch milliseconds at the two moments the start-up
// benchmark compares, then quits by itself:
//   first-frame <ms>   the window's first frame was swapped
//   loaded <ms>        the page in the Loader is ready
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

void stamp(const char *what)
{
    std::printf("%s %lld\n", what, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
}

class PageWatcher : public QObject
{
    Q_OBJECT
public slots:
    void pageReady()
    {
        stamp("loaded");
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/PavoBenchBare/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "bare window failed to load\n");
        return 1;
    }

    PageWatcher watcher;
    QObject::connect(window, SIGNAL(pageReady()), &watcher, SLOT(pageReady()));
    // frameSwapped comes from the render thread; with the window as context
    // the stamp is taken on the GUI thread, as the application does.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            stamp("first-frame");
            QMetaObject::invokeMethod(window, "loadPage");
        },
        Qt::SingleShotConnection);
    if (!window->isVisible())
        window->show();
    return app.exec();
}

#include "main.moc"
