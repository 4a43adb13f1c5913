#pragma once

#include <QString>

namespace pavo::app {

// The application data folder ("PAVO/CameraManager" under the user's data
// location), after moving in what an older product folder layout left behind.
QString appDataDir();

// The logs folder inside the data folder, created when asked for.
QString logsDir();

// Moves the entries of "PAVO/PAVO Camera Manager" under base into
// "PAVO/CameraManager" under base, keeping whatever already exists there.
void migrateLegacyDataDir(const QString &base);

// PAVO_TEST_SETTINGS_DIR, trimmed, when set: the INI files of the user
// scope move into that folder (the settings.json mirror does not).
void applyTestSettingsFolder();

} // namespace pavo::app
