#pragma once

#include "SettingsData.h"

namespace pavo::app::recordingprefs {

// Effective values: normalised on every read, with the defaults
// "1080p30" and "standard" where nothing usable is stored.
QString slotBasePath(const SettingsData &data, int slotIndex);
QString outputProfileForSlot(const SettingsData &data, int slotIndex);
QString encodingQualityForSlot(const SettingsData &data, int slotIndex);
bool hasOutputProfileForCamera(const SettingsData &data, const QString &registeredCameraId);
QString outputProfileForCamera(const SettingsData &data, const QString &registeredCameraId);
bool hasEncodingQualityForCamera(const SettingsData &data, const QString &registeredCameraId);
QString encodingQualityForCamera(const SettingsData &data, const QString &registeredCameraId);

// The global copies follow the selected slot.
void syncGlobal(SettingsData &data);

// Load passes; each returns true when the settings must be written back.
bool normalizeSlotRecordingPrefs(SettingsData &data, const QString &fallbackProfile,
                                 const QString &fallbackQuality);
bool seedCameraRecordingPrefsFromSlots(SettingsData &data);

} // namespace pavo::app::recordingprefs
