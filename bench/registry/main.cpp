// Cost of registering, matching and persisting 40 wired cameras through the
// registry (rules, default numbers, both settings files written at every
// registration), against a plain QVariantList walk over the same records
// (duplicate checks, number search, matching, copies without run-time keys).
#include "AppFolders.h"
#include "BenchSupport.h"
#include "CameraRegistry.h"
#include "LocalSettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCameras = 40;
constexpr int kRounds = 7;

// Keys differ only in the number after "usb-0:", so camera 3 has "usb-0:3:1.0". Registration and
// the discovered list both build their keys here, which is what lets them match.
QString stableKey(int i)
{
    return QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:%1:1.0-video-index0").arg(i);
}

// Lists each camera under the id and key it is registered with, so every record has exactly one
// matching device.
QVariantList devices()
{
    QVariantList list;
    for (int i = 0; i < kCameras; ++i)
        list << QVariantMap{{"id", QStringLiteral("cam_%1").arg(i)}, {"stableKey", stableKey(i)}};
    return list;
}

// Returns microseconds per camera. The single match and persist calls are spread over the 40
// registrations: 8 ms in total gives 200 us. A null store runs the registry without one.
double runRegistry(pavo::app::LocalSettingsStore *store, const QVariantList &found)
{
    // Empties the stored list before the registry loads it, so cameras of an earlier round do not
    // come back. Clearing and loading are not timed.
    if (store)
        store->setRegisteredCameras({});
    pavo::app::CameraRegistry registry(store);
    registry.loadFromSettingsStore();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCameras; ++i) {
        registry.registerWired(stableKey(i), QStringLiteral("KRT310 Camera"), QStringLiteral("cam_%1").arg(i),
                               QStringLiteral("KRT310"), QString::number(100000 + i));
    }
    registry.matchDiscovered(found);
    registry.persistCameras();
    return double(timer.nsecsElapsed()) / kCameras / 1000.0;
}

// Hands its result out through sink before the clock is read, so the assignment is part of the
// time. The result is in microseconds per camera, as in runRegistry.
double runBaseline(const QVariantList &found, QVariantList *sink)
{
    QElapsedTimer timer;
    timer.start();
    QVariantList records;
    for (int i = 0; i < kCameras; ++i) {
        const QString key = stableKey(i);
        const QString serial = QString::number(100000 + i);
        bool taken = false;
        QList<int> numbers;
        // Visits all earlier records for each new camera, 0 + 1 + ... + 39 = 780 visits in a run.
        // A duplicate does not end the loop, which goes on collecting numbers.
        for (const QVariant &entry : std::as_const(records)) {
            const QVariantMap record = entry.toMap();
            taken = taken || record.value("stableKey").toString() == key
                || record.value("serialNumber").toString().compare(serial, Qt::CaseInsensitive) == 0;
            numbers << record.value("wiredDefaultNumber").toInt();
        }
        // Keys and serial numbers are unique here, so no camera is skipped and 40 records result.
        if (taken)
            continue;
        // Finds the lowest free number from 1 up: with 1, 2 and 3 in use it stops at 4. Camera i
        // thus gets i + 1.
        int number = 1;
        while (numbers.contains(number))
            ++number;
        records << QVariantMap{{"registeredCameraId", QStringLiteral("reg_%1").arg(i, 8, 16, QLatin1Char('0'))},
                               {"type", "wired"},
                               {"stableKey", key},
                               {"serialNumber", serial},
                               {"displayName", QStringLiteral("Wired camera %1").arg(number)},
                               {"wiredDefaultNumber", number},
                               {"deviceId", QStringLiteral("cam_%1").arg(i)},
                               {"online", true}};
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        QVariantMap record = records.at(i).toMap();
        // The first device with the same key decides, and the record is online only if the ids
        // agree too. Record i is found after i + 1 devices.
        for (const QVariant &entry : found) {
            const QVariantMap device = entry.toMap();
            if (device.value("stableKey") == record.value("stableKey")) {
                record.insert("online", device.value("id") == record.value("deviceId"));
                break;
            }
        }
        // toMap() returned a copy, so the change has to be written back.
        records[i] = record;
    }
    QVariantList stored;
    for (const QVariant &entry : std::as_const(records)) {
        QVariantMap copy = entry.toMap();
        // Works on a copy, so the record keeps its run-time keys; six of the eight keys are
        // stored.
        copy.remove("online");
        copy.remove("deviceId");
        stored << copy;
    }
    *sink = stored;
    return double(timer.nsecsElapsed()) / kCameras / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first, so the folder is deleted only after the store is gone.
    QTemporaryDir dir;
    pavo::bench::isolateSettings(dir);
    QCoreApplication app(argc, argv);
    pavo::bench::setUpApplication();

    pavo::app::LocalSettingsStore store;
    store.load();
    const QVariantList found = devices();
    QVariantList sink;
    std::vector<double> project;
    std::vector<double> inMemory;
    std::vector<double> baseline;
    for (int round = 0; round < kRounds; ++round) {
        project.push_back(runRegistry(&store, found));
        // The same work without a store: its distance from the line above is the share of the
        // settings store.
        inMemory.push_back(runRegistry(nullptr, found));
        baseline.push_back(runBaseline(found, &sink));
    }
    const double p = pavo::bench::median(project);
    const double m = pavo::bench::median(inMemory);
    const double b = pavo::bench::median(baseline);
    std::printf("%d wired cameras, %d rounds; per camera: registry without a store %.1f us (ratio %.1f)\n", kCameras,
                kRounds, m, m / b);
    std::printf("registry-40-wired: ratio %.2f (project %.0f us, baseline %.0f us)\n", p / b, p, b);
    return 0;
}
