#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// One entry of the discovered device list, and its one conversion to the
// string-keyed row that QML and the registry read. Plain value; any thread.
namespace pavo::app {

struct DiscoveredDevice
{
    QString id;
    QString name;
    QString stableKey;
    QString deviceApi;
    QString devicePath;
    QString usbVid;
    QString usbPid;
    QString cameraModel;
    QString modelConfidence;
    QString modelSource;
    bool wiredSettingsCandidate = false;
    // Empty when the cable's serial is unknown; the row then has no such key.
    QString wiredCableSerial;
    bool registered = false;
    QString registeredCameraId;
    int wiredDefaultNumber = 0;
    // Unset until the list is first numbered; the row then has no such key.
    std::optional<int> discoveryOrdinal;

    bool operator==(const DiscoveredDevice &other) const = default;
};

using DiscoveredDeviceList = QList<DiscoveredDevice>;

QVariantMap toVariantMap(const DiscoveredDevice &device);
QVariantList toVariantList(const DiscoveredDeviceList &devices);

} // namespace pavo::app
