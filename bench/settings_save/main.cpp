// Cost of one settings change with 40 registered cameras: the store's setter
// (normalise, compare, signal, write the INI store and settings.json) against
// writing the same two files' bytes with QSaveFile alone.
#include "AppFolders.h"
#include "BenchSupport.h"
#include "LocalSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCameras = 40;
constexpr int kRounds = 7;
// An even number, so the toggled flag is false again at the end of each round.
constexpr int kSavesPerRound = 50;

// Even indexes are wireless and odd ones wired, 20 of each. The records stay fixed during the
// timed loops, where only the panel flag changes.
QVariantList cameras()
{
    QVariantList records;
    for (int i = 0; i < kCameras; ++i) {
        const QString id = QStringLiteral("reg_%1").arg(i, 8, 16, QLatin1Char('0'));
        records << QVariantMap{{"registeredCameraId", id},
                               {"type", i % 2 ? "wired" : "wireless"},
                               {"displayName", QStringLiteral("Camera %1").arg(i + 1)},
                               {"stableKey", QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:%1:1.0-video-index0").arg(i)},
                               {"physicalUnitId", QStringLiteral("unit:%1").arg(i)},
                               {"serialNumber", QStringLiteral("SN%1").arg(100000 + i)},
                               {"cameraModel", "KRT310"},
                               {"createdAt", "2025-01-01T00:00:00Z"},
                               {"updatedAt", "2025-01-01T00:00:00Z"}};
    }
    return records;
}

// A file that cannot be opened gives an empty array, which shows as 0 bytes in the printed sizes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QSaveFile writes to a temporary file, and commit() puts it in place of the target; without
// commit() the target would stay as it was.
void writeWithSaveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    pavo::bench::isolateSettings(dir);
    QCoreApplication app(argc, argv);
    pavo::bench::setUpApplication();

    pavo::app::LocalSettingsStore store;
    store.load();
    // Saved before the files are read below, so that the baseline's bytes include the 40 cameras.
    store.setRegisteredCameras(cameras());

    const QString iniPath = pavo::app::LocalSettingsStore::openIniStore(
                                pavo::app::LocalSettingsStore::kApplicationName)->fileName();
    const QString jsonPath = store.settingsJsonPath();
    // Read once, outside the timing. The baseline writes this snapshot again and again, to files
    // of its own, so the store's files are left alone.
    const QByteArray iniBytes = readAll(iniPath);
    const QByteArray jsonBytes = readAll(jsonPath);
    const QString baselineIni = dir.filePath(QStringLiteral("baseline.conf"));
    const QString baselineJson = dir.filePath(QStringLiteral("baseline.json"));

    std::vector<double> project;
    std::vector<double> baseline;
    bool collapsed = false;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kSavesPerRound; ++i) {
            // Flipped before each call, starting with true, so no call repeats the value before it
            // and each one is a real change.
            collapsed = !collapsed;
            store.setLeftPanelCollapsed(collapsed);
        }
        // Microseconds per save: 100 ms for the 50 saves gives 2000 us.
        project.push_back(double(timer.nsecsElapsed()) / kSavesPerRound / 1000.0);

        timer.restart();
        for (int i = 0; i < kSavesPerRound; ++i) {
            // One pass writes both files and so stands for one settings change; dividing by the
            // saves, not by the files, keeps the two sides comparable.
            writeWithSaveFile(baselineIni, iniBytes);
            writeWithSaveFile(baselineJson, jsonBytes);
        }
        baseline.push_back(double(timer.nsecsElapsed()) / kSavesPerRound / 1000.0);
    }

    const double p = pavo::bench::median(project);
    const double b = pavo::bench::median(baseline);
    std::printf("settings files: %lld + %lld bytes, %d cameras, %d saves per round, %d rounds\n",
                static_cast<long long>(iniBytes.size()), static_cast<long long>(jsonBytes.size()),
                kCameras, kSavesPerRound, kRounds);
    // Medians of seven rounds, so a single round slowed by the disk does not move the ratio.
    std::printf("settings-save: ratio %.2f (project %.0f us, baseline %.0f us)\n", p / b, p, b);
    return 0;
}
