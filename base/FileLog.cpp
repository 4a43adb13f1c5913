/*
 * Copies Qt's messages into a day-named file between start and stop by taking the place of the
 * installed message handler. Each message is formatted first, written under the mutex, then passed
 * on to the previous handler after the lock is released. The mutex is not recursive, so code that
 * holds it must not log through Qt while the handler is installed.
 */
#include "FileLog.h"

#include "AppFolders.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace pavo::app {
namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Guarded by mutex(); the previous handler is called outside it so that the
// terminal or journal never runs under our lock.
struct LogState
{
    std::unique_ptr<QFile> device;
    bool active = false;
    QtMessageHandler previousHandler = nullptr;
};

QMutex &mutex()
{
    static QMutex instance;
    return instance;
}

LogState &state()
{
    static LogState instance;
    return instance;
}

QString now()
{
    return QDateTime::currentDateTime().toString(kTimeFormat);
}

QString levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("DEBUG");
    case QtWarningMsg: return QStringLiteral("WARN");
    case QtCriticalMsg: return QStringLiteral("ERROR");
    case QtFatalMsg: return QStringLiteral("FATAL");
    case QtInfoMsg: break;
    }
    return QStringLiteral("INFO");
}

// Caller holds the mutex.
void writeLine(const QString &line)
{
    LogState &s = state();
    // Without an open device the line is dropped; this covers a handler that was waiting for the
    // lock while stop() ran.
    if (!s.device || !s.device->isOpen())
        return;
    s.device->write(line.toUtf8());
    s.device->write("\n", 1);
    // Flushing each line keeps it from being lost in the buffer when the process aborts, as it
    // does after a fatal message.
    s.device->flush();
}

} // namespace

QString FileLog::logFilePath(const QString &logsDirectory)
{
    // On 5 March 2025 this gives pavo-camera-manager-20250305.log.
    const QString name = QStringLiteral("pavo-camera-manager-%1.log")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    return QDir(logsDirectory).filePath(name);
}

QString FileLog::currentLogFilePath()
{
    return logFilePath(logsDir());
}

QString FileLog::logsDirectory()
{
    return logsDir();
}

void FileLog::start()
{
    QMutexLocker lock(&mutex());
    LogState &s = state();
    if (s.active)
        return;

    const QString path = logFilePath(logsDir());
    auto file = std::make_unique<QFile>(path);
    // On failure active stays false and no handler is installed, so messages go on as before and a
    // later start() can try again.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;

    s.device = std::move(file);
    s.active = true;
    s.previousHandler = qInstallMessageHandler(&FileLog::messageHandler);

    // Empty unless the application version was set before start().
    QString version = QCoreApplication::applicationVersion().trimmed();
    if (version.isEmpty())
        version = QStringLiteral("unknown");
    writeLine(QStringLiteral("%1 [INFO] pavo.log: session start version=%2 file=%3")
                  .arg(now(), version, QFileInfo(path).fileName()));
}

void FileLog::stop()
{
    QMutexLocker lock(&mutex());
    LogState &s = state();
    if (!s.active)
        return;
    writeLine(QStringLiteral("%1 [INFO] pavo.log: session end").arg(now()));
    // The old handler goes back in before the device is closed, so new messages no longer come
    // here.
    qInstallMessageHandler(s.previousHandler);
    s.previousHandler = nullptr;
    if (s.device)
        s.device->close();
    s.device.reset();
    s.active = false;
}

void FileLog::messageHandler(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    QString category = context.category ? QString::fromUtf8(context.category) : QString();
    if (category.isEmpty())
        category = QStringLiteral("default");
    // The multi-argument arg() substitutes in one pass, so a "%1" inside the message stays as it
    // is.
    const QString line =
        QStringLiteral("%1 [%2] %3: %4").arg(now(), levelName(type), category, message);

    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&mutex());
        writeLine(line);
        // Copied under the lock because stop() clears it.
        previous = state().previousHandler;
    }
    if (previous)
        previous(type, context, message);
}

void FileLog::writeRawLine(const QString &text)
{
    // Goes to the file alone, without level or category, and is not passed to the previous
    // handler.
    QMutexLocker lock(&mutex());
    if (!state().active)
        return;
    writeLine(QStringLiteral("%1 %2").arg(now(), text));
}

} // namespace pavo::app
