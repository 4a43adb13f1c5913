#pragma once

#include "AppFolders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <vector>

// What the settings benchmarks share: a settings world of their own in a
// temporary folder, and the median of the rounds.
namespace pavo::bench {

// Points the configuration, data and INI folders into dir; call before the
// application object exists.
inline void isolateSettings(const QTemporaryDir &dir)
{
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("PAVO_TEST_SETTINGS_DIR", dir.filePath(QStringLiteral("ini")).toUtf8());
}

// Identity and settings folder of the application; silences the log so it
// costs nothing in the timed loops.
inline void setUpApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("PAVO"));
    QCoreApplication::setApplicationName(QStringLiteral("CameraManager"));
    pavo::app::applyTestSettingsFolder();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// CPU time this process has used so far, in seconds (all its threads).
inline double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs the event loop for ms milliseconds.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace pavo::bench
