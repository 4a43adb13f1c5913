#pragma once

#include "SettingsData.h"

// Rules both settings files share.
namespace pavo::app::settingsformat {

// The global preferences are not assigned directly: they are the fallbacks
// of every slot without a preference of its own.
bool applyGlobalRecordingPrefs(SettingsData &data, const QString &storedQuality,
                               const QString &storedProfile);

// Per-camera preference maps: keys trimmed, values normalised, entries with
// either side empty left out.
QVariantMap cleanCameraProfiles(const QVariantMap &map);
QVariantMap cleanCameraQualities(const QVariantMap &map);

QVariantMap slotPrefsForWrite(const SettingsData &data, bool quality);

} // namespace pavo::app::settingsformat
