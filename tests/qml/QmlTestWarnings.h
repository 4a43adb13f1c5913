#pragma once

#include <QHash>
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQuickTest>

#include <atomic>
#include <cstdio>
#include <memory>

#ifndef PAVO_SOURCE_DIR
#error "PAVO_SOURCE_DIR names the source tree, so that product QML loaded from it is told from the tests' own"
#endif

// Every warning, critical message or error that a file of the application's
// own QML modules logs while a QML test runs. A stand-in that lacks what the
// interface reads, a binding on a property that does not exist or a
// TypeError in a product file would otherwise pass as a line in a long log;
// the test's own files may warn as they like. Messages reach the watch from
// any thread, so it keeps them under a mutex.
//
// It chains to the handler that was there before it: the messages stay in
// the test log, in the test function they arose in. It sits above Qt Test's
// own handler, which passes nothing on; a message a test hands to
// ignoreWarning() therefore still counts here, as a product file should not
// warn on purpose.
class ProductQmlWarnings
{
public:
    static ProductQmlWarnings &instance()
    {
        static ProductQmlWarnings watch;
        return watch;
    }

    // Once per process, after Qt Test has installed its handler.
    void install()
    {
        QMutexLocker lock(&m_mutex);
        if (m_installed)
            return;
        m_installed = true;
        m_previous = qInstallMessageHandler(&ProductQmlWarnings::handle);
    }

    // "<count> x <message>" for each distinct message, in the order they came.
    QStringList report() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList lines;
        for (const QString &message : m_order)
            lines.append(QStringLiteral("%1 x %2").arg(m_counts.value(message)).arg(message));
        return lines;
    }

    // The exit status of a Qt Quick Test run: its failures, or 1 when it
    // failed nothing but a product file warned.
    int exitCode(int failures) const
    {
        const QStringList lines = report();
        if (lines.isEmpty())
            return failures;
        std::fprintf(stderr, "FAIL!  : %d distinct warning(s) from the application's QML files:\n",
                     int(lines.size()));
        for (const QString &line : lines)
            std::fprintf(stderr, "   %s\n", qPrintable(line));
        std::fflush(stderr);
        return failures > 0 ? failures : 1;
    }

    // Where a message comes from: the file of its context, or else the QML
    // location it starts with ("qrc:/…/Main.qml:12:5: …").
    static QString origin(const QMessageLogContext &context, const QString &message)
    {
        if (context.file && *context.file)
            return QString::fromUtf8(context.file);
        static const QRegularExpression leading(QStringLiteral("^(\\S+?\\.qml)(?::\\d+)*:\\s"));
        const QRegularExpressionMatch match = leading.match(message);
        return match.hasMatch() ? match.captured(1) : QString();
    }

    // A file of the PAVOCameraManager module or of the style, compiled in
    // (qrc) or read from the source tree.
    static bool isProductQml(const QString &where)
    {
        if (!where.endsWith(QLatin1String(".qml")))
            return false;
        static const QStringList resources = {
            QStringLiteral("qrc:/qt/qml/PAVOCameraManager/"), QStringLiteral(":/qt/qml/PAVOCameraManager/"),
            QStringLiteral("qrc:/styles/PAVOStyle/"), QStringLiteral(":/styles/PAVOStyle/"),
        };
        for (const QString &prefix : resources) {
            if (where.startsWith(prefix))
                return true;
        }
        const QString path = where.startsWith(QLatin1String("file:")) ? QUrl(where).toLocalFile() : where;
        static const QStringList sources = {
            QStringLiteral(PAVO_SOURCE_DIR "/qt/qml/PAVOCameraManager/"),
            QStringLiteral(PAVO_SOURCE_DIR "/styles/PAVOStyle/"),
        };
        for (const QString &prefix : sources) {
            if (path.startsWith(prefix))
                return true;
        }
        return false;
    }

private:
    ProductQmlWarnings() = default;

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        ProductQmlWarnings &self = instance();
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
            const QString where = origin(context, message);
            if (isProductQml(where)) {
                // console.warn() and its kin give their place only in the context.
                self.record(message.startsWith(where) ? message
                                                      : QStringLiteral("%1:%2: %3").arg(where).arg(context.line).arg(message));
            }
        }
        if (const QtMessageHandler previous = self.m_previous.load())
            previous(type, context, message);
    }

    void record(const QString &message)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_counts.contains(message))
            m_order.append(message);
        ++m_counts[message];
    }

    mutable QMutex m_mutex;
    bool m_installed = false;
    // Read on any thread that logs.
    std::atomic<QtMessageHandler> m_previous{nullptr};
    QStringList m_order;
    QHash<QString, int> m_counts;
};

// Qt Quick Test installs its message handler only when the first test case
// of the file starts, after the page under test may already have warned,
// and keeps it on top until the run ends. Starting its log here, through
// the result object its test cases use (a second start is a no-op), lets
// the watch go above it before the test file is loaded.
inline void watchProductQmlWarnings(QQmlEngine *engine)
{
    QQmlComponent component(engine);
    component.setData("import QtTest\nTestResult {}\n", QUrl());
    const std::unique_ptr<QObject> results(component.create());
    if (!results || !QMetaObject::invokeMethod(results.get(), "startLogging"))
        qFatal("the QML test log could not be started: %s", qPrintable(component.errorString()));
    ProductQmlWarnings::instance().install();
}

// QUICK_TEST_MAIN_WITH_SETUP, failing the run when a product QML file warned.
#define PAVO_QUICK_TEST_MAIN_WITH_SETUP(name, QuickTestSetupClass) \
    int main(int argc, char **argv) \
    { \
        QTEST_SET_MAIN_SOURCE_PATH \
        QuickTestSetupClass setup; \
        const int failures = quick_test_main_with_setup(argc, argv, #name, QUICK_TEST_SOURCE_DIR, &setup); \
        return ProductQmlWarnings::instance().exitCode(failures); \
    }
