/*
 * Brings the settings values into a consistent state: defaults, the two-slot layout, the selected
 * slot, the access-point password and the keys of camera records. These functions change data in
 * memory only, so the caller has to save the result.
 */
#include "SettingsData.h"

#include <QMap>

namespace pavo::app {

void SettingsData::resetToDefaults()
{
    // Copied first because the assignment below replaces the whole object. These two record work
    // around the cameras' Wi-Fi and not preferences, so a reset keeps them.
    const QVariantMap rejoin = pendingWifiRejoin;
    const QStringList log = migrationV6WirelessLog;
    *this = SettingsData();
    pendingWifiRejoin = rejoin;
    migrationV6WirelessLog = log;
}

void SettingsData::normalizeLayoutAndSlots()
{
    layoutMode = normalizeLayoutMode(layoutMode);
    QMap<QString, QString> cameraBySlot;
    // If a slot id occurs twice, the later entry wins. Ids other than "slot-1" and "slot-2" are
    // dropped when the list is rebuilt.
    for (const QVariant &entry : std::as_const(layoutSlots)) {
        const QVariantMap slot = entry.toMap();
        const QString slotId = slot.value(QStringLiteral("slotId")).toString();
        if (!slotId.isEmpty())
            cameraBySlot.insert(slotId, slot.value(QStringLiteral("registeredCameraId")).toString());
    }
    const QString first = cameraBySlot.value(QStringLiteral("slot-1"));
    QString second = cameraBySlot.value(QStringLiteral("slot-2"));
    // One camera may fill only one slot: with "cam-a" in both, slot 1 keeps it and slot 2 becomes
    // empty.
    if (!second.isEmpty() && second == first)
        second.clear();
    layoutSlots = {makeSlotAssignment(QStringLiteral("slot-1"), first),
                   makeSlotAssignment(QStringLiteral("slot-2"), second)};

    if (selectedSlotId.isEmpty()) {
        selectedSlotId = QStringLiteral("slot-1");
        return;
    }
    bool ok = false;
    // Skips the five characters of "slot-", so "slot-3" gives 3, which is above 2 and falls back
    // to "slot-1".
    const int number = selectedSlotId.mid(5).toInt(&ok, 10);
    if (ok && number > 2)
        selectedSlotId = QStringLiteral("slot-1");
}

int SettingsData::selectedSlotIndex() const
{
    bool ok = false;
    const int number = selectedSlotId.mid(5).toInt(&ok, 10);
    return ok && isValidSlotIndex(number) ? number : 1;
}

void SettingsData::setDefaultWifiPasswordFromStore(const QString &stored)
{
    defaultWifiPassword = stored.isEmpty() ? QString::fromLatin1(kFactoryWifiPassword) : stored;
}

// Counterpart of setDefaultWifiPasswordFromStore: the factory value is stored as empty and
// expanded again on load, so an unchanged setting follows the constant.
QString SettingsData::defaultWifiPasswordForStore() const
{
    return defaultWifiPassword == QLatin1String(kFactoryWifiPassword) ? QString() : defaultWifiPassword;
}

void ensurePhysicalUnitIdKeys(QVariantList &records)
{
    for (QVariant &record : records) {
        QVariantMap map = record.toMap();
        // An existing key is left alone, whatever its value.
        if (map.contains(QStringLiteral("physicalUnitId")))
            continue;
        map.insert(QStringLiteral("physicalUnitId"), QString(QLatin1String("")));
        // toMap returned a copy, so the extended map must be put back into the list.
        record = map;
    }
}

} // namespace pavo::app
