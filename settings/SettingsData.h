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

    // Resets what a failed load resets; the pending rejoin and the
    // migration log keep what they hold.
    void resetToDefaults();
    // Two slots "slot-1" and "slot-2", one camera in one slot at most, and a
    // selection that names an existing slot.
    void normalizeLayoutAndSlots();
    int selectedSlotIndex() const;
};

// Gives every record a "physicalUnitId" key (empty when it had none).
void ensurePhysicalUnitIdKeys(QVariantList &records);

} // namespace pavo::app
