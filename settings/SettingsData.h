#pragma once

#include "SettingsNormalizers.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace pavo::app {

// Everything the settings store persists, as plain data, so the file
// formats, the migrations and the recording preferences can work on it
// without the store's signals.
struct SettingsData
{
    static constexpr int kFormatVersion = 11;
    // The cameras' access-point password as they leave the factory. A site
    // whose cameras ship with another one sets it in the settings file; the
    // files hold the value only when it differs from this one.
    static constexpr char kFactoryWifiPassword[] = "90817263";

    QString language = QStringLiteral("ko");
    QString recordingBasePath;
    QVariantMap recordingSlotBasePaths;
    QVariantMap recordingSlotOutputProfiles;
    QVariantMap recordingSlotEncodingQuality;
    QVariantMap recordingCameraOutputProfiles;
    QVariantMap recordingCameraEncodingQuality;
    QString recordingQualityPreset = QStringLiteral("standard");
    QString recordingOutputProfile = QStringLiteral("1080p30");
    QString layoutMode = QStringLiteral("single");
    QVariantList layoutSlots = defaultSlotAssignments(QStringLiteral("single"));
    QString selectedSlotId = QStringLiteral("slot-1");
    QString selectedRegisteredCameraId;
    QVariantList registeredCameras;
    QStringList migrationV6WirelessLog;
    QVariantMap cameraFormats;
    QVariantMap previewOutputs;
    QVariantMap wiredImageSettings;
    bool leftPanelCollapsed = false;
    QString lastRegisterConnectionType = QStringLiteral("wired");
    QString lastRegisterCameraModel = QStringLiteral("KRT310");
    QVariantMap pendingWifiRejoin;
    QString defaultWifiPassword = QString::fromLatin1(kFactoryWifiPassword);

    // Resets what a failed load resets; the pending rejoin and the
    // migration log keep what they hold.
    void resetToDefaults();
    // Two slots "slot-1" and "slot-2", one camera in one slot at most, and a
    // selection that names an existing slot.
    void normalizeLayoutAndSlots();
    int selectedSlotIndex() const;
    // A stored password, or the factory one when none (or an empty one) is
    // stored.
    void setDefaultWifiPasswordFromStore(const QString &stored);
    // What the files hold: nothing while the factory password is in use.
    QString defaultWifiPasswordForStore() const;
};

// Gives every record a "physicalUnitId" key (empty when it had none).
void ensurePhysicalUnitIdKeys(QVariantList &records);

} // namespace pavo::app
