/*
 * Gives each discovered device a display number and remembers it by stable key in a map that the
 * caller keeps between calls. Numbers of devices that have gone are released first, then the list
 * is walked in order, so earlier devices choose first. The same map must be passed each time for
 * numbers to stay put.
 */
#include "DiscoveryOrdinals.h"

#include <QVariantMap>

namespace pavo::app {

namespace {

constexpr int kMaxOrdinal = 9999;

} // namespace

void assignDiscoveryOrdinals(QVariantList *devices, DiscoveryOrdinalMap *ordinalsByStableKey,
                             const QSet<int> *reserved)
{
    if (!devices || !ordinalsByStableKey)
        return;
    DiscoveryOrdinalMap &map = *ordinalsByStableKey;

    QSet<QString> present;
    for (const QVariant &device : std::as_const(*devices)) {
        const QString key = device.toMap().value(QStringLiteral("stableKey")).toString().trimmed();
        if (!key.isEmpty())
            present.insert(key);
    }
    for (auto it = map.begin(); it != map.end();) {
        if (present.contains(it.key()))
            ++it;
        else
            it = map.erase(it);
    }
    // With no default number in use, the devices are numbered afresh.
    if (reserved && reserved->isEmpty())
        map.clear();

    const auto isReserved = [reserved](int n) { return reserved && reserved->contains(n); };
    // The device's own entry is left out, so its present number does not block it.
    const auto heldByOther = [&map](const QString &key) {
        QSet<int> held;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key() != key)
                held.insert(it.value());
        }
        return held;
    };
    // Finds the lowest number that no other key holds and no registration uses. The preferred
    // number is exempt from the reserved test only; 0 exempts none.
    const auto nextFreeDiscoveryOrdinal = [&](const QString &key, int preferred) {
        const QSet<int> held = heldByOther(key);
        for (int i = 1; i <= kMaxOrdinal; ++i) {
            if (held.contains(i))
                continue;
            if (isReserved(i) && i != preferred)
                continue;
            return i;
        }
        // Reached only when the whole range is taken, so this 1 may repeat a number in use.
        return 1;
    };

    for (int position = 0; position < devices->size(); ++position) {
        QVariantMap device = devices->at(position).toMap();
        const QString key = device.value(QStringLiteral("stableKey")).toString().trimmed();
        // A device without a key shows its list position and is not remembered.
        int ordinal = position + 1;
        if (!key.isEmpty()) {
            const bool registered = device.value(QStringLiteral("registered")).toBool();
            const int wanted = device.value(QStringLiteral("wiredDefaultNumber")).toInt();
            const int held = map.value(key, 0);
            if (registered && wanted > 0) {
                // If another key holds the wanted number, the device keeps its own or takes a free
                // one.
                if (!heldByOther(key).contains(wanted)) {
                    map.insert(key, wanted);
                    ordinal = wanted;
                } else if (held > 0) {
                    ordinal = held;
                } else {
                    ordinal = nextFreeDiscoveryOrdinal(key, wanted);
                    map.insert(key, ordinal);
                }
            } else if (held <= 0) {
                ordinal = nextFreeDiscoveryOrdinal(key, 0);
                map.insert(key, ordinal);
            } else if (registered || !isReserved(held)) {
                ordinal = held;
            } else {
                // With 1 held elsewhere, an unregistered device holding 2 moves to 3 once 2 is
                // reserved, provided 3 is free.
                map.remove(key);
                ordinal = nextFreeDiscoveryOrdinal(key, 0);
                map.insert(key, ordinal);
            }
        }
        // toMap returned a copy, so the changed map has to be written back into the list.
        device.insert(QStringLiteral("discoveryOrdinal"), ordinal);
        (*devices)[position] = device;
    }
}

} // namespace pavo::app
