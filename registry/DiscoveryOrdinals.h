#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

// Numbers the discovered devices so that a device keeps its number while it
// stays listed, a registered device shows its own default number and an
// unregistered one avoids the numbers registrations use. GUI thread.
namespace pavo::app {

using DiscoveryOrdinalMap = QHash<QString, int>;

// Writes "discoveryOrdinal" into every device map; does nothing when either
// pointer is missing. reserved: the default numbers in use (may be null).
void assignDiscoveryOrdinals(QVariantList *devices, DiscoveryOrdinalMap *ordinalsByStableKey,
                             const QSet<int> *reserved = nullptr);

} // namespace pavo::app
