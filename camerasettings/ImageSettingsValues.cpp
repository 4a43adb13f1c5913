/*
 * Reads, filters and normalises the integer entries of a settings map. Three tests of a key are in
 * play and are not interchangeable: it is present, it is known (converts to an integer of 0 or
 * more), or it is simply read, where a missing or non-numeric value counts as 0. The toggle copies
 * and the trace text go by known values, the level copies and the completeness check by presence
 * alone.
 */
#include "ImageSettingsValues.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace pavo::app {

int clampShading(int level)
{
    return std::clamp(level, 0, kShadingMax);
}

int clampSense(int level)
{
    return std::clamp(level, 0, kSenseMax);
}

int intValue(const QVariantMap &map, const QString &key)
{
    return map.value(key).toInt();
}

bool hasKnownValue(const QVariantMap &map, const QString &key)
{
    if (!map.contains(key))
        return false;
    // ok tells text such as "abc", which converts to 0 with ok false, from a real 0.
    bool ok = false;
    const int value = map.value(key).toInt(&ok);
    return ok && value >= 0;
}

bool hasKnownToggle(const QVariantMap &map)
{
    return hasKnownValue(map, QLatin1String(kFlipKey)) || hasKnownValue(map, QLatin1String(kMirrorKey))
        || hasKnownValue(map, QLatin1String(kFocusKey));
}

void copyKnownToggle(const QVariantMap &source, QVariantMap &target, const QString &key)
{
    // An unknown source value leaves the target's entry as it was; a known 5 is stored as 1.
    if (hasKnownValue(source, key))
        target.insert(key, intValue(source, key) != 0 ? 1 : 0);
}

void copyKnownToggleIfMissing(QVariantMap &target, const QVariantMap &source, const QString &key)
{
    if (!hasKnownValue(target, key))
        copyKnownToggle(source, target, key);
}

void copyClampedLevels(const QVariantMap &from, QVariantMap &to)
{
    const QString shading = QLatin1String(kShadingKey);
    const QString sense = QLatin1String(kSenseKey);
    // A negative level is clamped, not skipped: shading -1 becomes 0 and 12 becomes 9.
    if (from.contains(shading))
        to.insert(shading, clampShading(intValue(from, shading)));
    if (from.contains(sense))
        to.insert(sense, clampSense(intValue(from, sense)));
}

QVariantMap dropNegativeToggles(QVariantMap map)
{
    for (const char *key : kToggleKeys) {
        const QString name = QLatin1String(key);
        // Non-numeric text reads as 0 here, so it stays in the map.
        if (map.contains(name) && map.value(name).toInt() < 0)
            map.remove(name);
    }
    return map;
}

bool isCompleteImageSettings(const QVariantMap &map)
{
    return std::all_of(std::cbegin(kImageSettingKeys), std::cend(kImageSettingKeys),
                       [&map](const char *key) { return map.contains(QLatin1String(key)); });
}

QVariantMap imageSettingsOf(const QVariantMap &map)
{
    QVariantMap settings;
    for (const char *key : kImageSettingKeys) {
        // Values are converted but not clamped, so a negative one passes through.
        if (map.contains(QLatin1String(key)))
            settings.insert(QLatin1String(key), map.value(QLatin1String(key)).toInt());
    }
    return settings;
}

QString formatSettingsForTrace(const QVariantMap &map)
{
    QStringList parts;
    for (const char *key : {kFlipKey, kMirrorKey, kFocusKey, kShowGridKey, kShadingKey, kSenseKey}) {
        if (hasKnownValue(map, QLatin1String(key)))
            parts.append(QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(intValue(map, QLatin1String(key))));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace pavo::app
