#pragma once

#include "DiscoveredDevice.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace pavo::app {

// One active camera as the manager keeps it; the interface gets it as a
// map (`toMap`), built only there, so that a misspelt field is a compile
// error rather than a silently empty value.
struct ActiveCameraRecord
{
    QString id;
    QString name;
    // "wired" or "wireless".
    QString type;
    // "connecting", "streaming" or "error".
    QString status;
    QString registeredCameraId;
    bool recording = false;
    // A recording start or stop is in flight.
    bool recordingPending = false;
    QString recordingStatus = QStringLiteral("idle");
    // Set with the first change of the recording state.
    std::optional<qint64> recordingStartedAtMs;
    // Wireless: the network the camera is expected on, and whether that
    // link is up; absent on a wired camera.
    std::optional<QString> expectedSsid;
    std::optional<bool> wifiLinkOk;
    // What is known of the camera's identity, as the device list or the
    // registration gives it; an invalid value is not known and not shown.
    QVariant deviceApi;
    QVariant devicePath;
    QVariant usbVid;
    QVariant usbPid;
    QVariant cameraModel;
    QVariant modelConfidence;
    QVariant modelSource;
    QVariant stableKey;

    bool isWireless() const { return type == QLatin1String("wireless"); }
    bool isStreaming() const { return status == QLatin1String("streaming"); }
    // Takes the identity fields of the discovered device.
    void copyIdentityFrom(const DiscoveredDevice &device);
    QVariantMap toMap() const;

    bool operator==(const ActiveCameraRecord &) const = default;
};

} // namespace pavo::app
