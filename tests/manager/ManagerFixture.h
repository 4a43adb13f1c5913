#pragma once

#include "CameraManager.h"
#include "CameraPreviewPlayer.h"
#include "DeviceIdentity.h"
#include "RegistryFixture.h"
#include "SlotLayoutController.h"
#include "TestCameras.h"
#include "VideoImageProvider.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace pavo::test {

inline const QString kCaps = QStringLiteral("video/x-raw,format=YUY2,width=320,height=240,framerate=30/1");

inline QString keyOf(const QString &path)
{
    return QStringLiteral("v4l2:") + path;
}

inline QString idOf(const QString &path)
{
    return app::cameraIdForStableKey(keyOf(path));
}

// GStreamer with the test cameras in place of the V4L2 source; empty when
// loaded, otherwise why not.
inline QString loadTestCameras()
{
    gst_init(nullptr, nullptr);
    return TestCameras::load();
}

// A manager wired as start-up wires it, over a settings world of its own,
// with the test cameras as its only video devices and its timers shortened.
struct ManagerFixture
{
    ManagerFixture()
    {
        timings.deviceRefreshDebounceMs = 100;
        timings.deviceRefreshPeriodMs = 60000;
        timings.reconnectTickMs = 60000;
        timings.refreshingMinimumMs = 200;
        timings.startRetryDelaysMs = {30, 70, 150, 300};
        manager = std::make_unique<app::CameraManager>(&provider);
        manager->setTimings(timings);
        manager->setLocalSettingsStore(world.store.get());
        manager->setRegistry(world.registry.get());
        manager->setSlotLayoutController(&layout);
    }

    ~ManagerFixture()
    {
        manager.reset();
        QThreadPool::globalInstance()->waitForDone(10000);
    }

    // Lists the devices and waits for the result to be applied.
    bool refresh()
    {
        QSignalSpy applied(manager.get(), &app::CameraManager::devicesChanged);
        manager->refreshDevices(true);
        return applied.wait(10000);
    }

    int indexOf(const QString &cameraId) const
    {
        const QVariantList active = manager->activeCameras();
        for (int i = 0; i < active.size(); ++i) {
            if (active.at(i).toMap().value(QStringLiteral("id")).toString() == cameraId)
                return i;
        }
        return -1;
    }

    QString statusOf(const QString &cameraId) const
    {
        const int index = indexOf(cameraId);
        return index < 0 ? QString() : manager->activeCameras().at(index).toMap().value(QStringLiteral("status")).toString();
    }

    // The camera id under which a listed device is kept.
    QString listedId(const QString &path) const
    {
        for (const QVariant &entry : manager->devices()) {
            if (entry.toMap().value(QStringLiteral("devicePath")).toString() == path)
                return entry.toMap().value(QStringLiteral("id")).toString();
        }
        return QString();
    }

    QString registerDevice(const QString &path, const QString &name)
    {
        const QString serial = QStringLiteral("10%1").arg(path.right(2));
        return world.registry->registerWired(keyOf(path), name, idOf(path), QStringLiteral("KRT310"), serial);
    }

    // Plugs a device in and registers it under the key and id it is listed
    // with (the test plug-in's own device paths are keyed by the bare path);
    // the registration's id, empty when either failed.
    QString plugInRegistered(const QString &path, const QString &serial)
    {
        cameras.add(path, kCaps);
        const QString id = refresh() ? listedId(path) : QString();
        if (id.isEmpty())
            return QString();
        return world.registry->registerWired(manager->stableKeyForDevice(id), QStringLiteral("Line A"), id,
                                             QStringLiteral("KRT310"), serial);
    }

    // The reconnect candidate of a listed device; empty while there is none.
    QVariantMap candidateFor(const QString &deviceId) const
    {
        for (const QVariant &entry : manager->wiredReconnectCandidates()) {
            if (entry.toMap().value(QStringLiteral("deviceId")).toString() == deviceId)
                return entry.toMap();
        }
        return {};
    }

    // Pairs a registration with its device once the device is offered, as
    // the operator does in the reconnect dialog.
    bool pairAgain(const QString &registeredCameraId, const QString &path)
    {
        QVariantMap candidate;
        const bool offered = QTest::qWaitFor(
            [&]() {
                candidate = candidateFor(idOf(path));
                return !candidate.isEmpty();
            },
            15000);
        if (!offered)
            return false;
        const QString serial = world.registry->cameraById(registeredCameraId).value(QStringLiteral("serialNumber")).toString();
        return manager->confirmWiredReconnectCandidate(registeredCameraId, serial,
                                                       candidate.value(QStringLiteral("stableKey")).toString(),
                                                       candidate.value(QStringLiteral("deviceId")).toString(),
                                                       candidate.value(QStringLiteral("wiredCableSerial")).toString());
    }

    app::CameraManagerTimings timings;
    RegistryFixture world;
    app::SlotLayoutController layout{world.store.get(), world.registry.get()};
    video::VideoImageProvider provider;
    TestCameras cameras;
    std::unique_ptr<app::CameraManager> manager;
};

} // namespace pavo::test
