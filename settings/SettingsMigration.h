#pragma once

#include <QStringList>
#include <QVariantList>

class QSettings;

namespace pavo::app {

// Moves the store of the older application name into an empty current
// store and removes the older store either way. True when keys were copied,
// which the caller must write back in the current form.
bool absorbLegacySettingsStore(QSettings &current, QSettings &legacy);

// Stores of version 5 and below may hold several wireless registrations, or
// wireless cameras as a separate endpoint list: keep one wireless camera,
// the oldest, and record each decision in log.
void applySingleWirelessPolicy(int storedVersion, QVariantList &registeredCameras,
                               const QVariantList &endpoints, QStringList &log);

} // namespace pavo::app
