#pragma once

#include <QString>
#include <QtGlobal>

namespace pavo::app {

// The daily log file. Process-wide: every Qt message of every thread is also
// appended to the file of the day the run started, under one mutex.
class FileLog
{
public:
    FileLog() = delete;

    static void start();
    static void stop();
    static void messageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);

    static QString logFilePath(const QString &logsDirectory);
    static QString currentLogFilePath();
    static QString logsDirectory();
    static void writeRawLine(const QString &text);
};

} // namespace pavo::app
