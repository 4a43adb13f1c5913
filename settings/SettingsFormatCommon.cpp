/*
 * Converts recording preferences between the stored text and the values SettingsData works with.
 * On load, the global pair is normalised and passed to the slot preferences, and the per-camera
 * maps are filtered; on save, each slot's value is resolved to a concrete one.
 */
#include "SettingsFormatCommon.h"

#include "RecordingOutputProfile.h"
#include "RecordingPreferences.h"

namespace pavo::app::settingsformat {
namespace {

QVariantMap cleaned(const QVariantMap &map, QString (*normalize)(const QString &))
{
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString key = it.key().trimmed();
        const QString value = it.value().toString().trimmed();
        // Keys that become equal once trimmed collapse into one entry, and the later in map order
        // wins: of " a" and "a", the value of "a" stays.
        if (!key.isEmpty() && !value.isEmpty())
            out.insert(key, normalize(value));
    }
    return out;
}

} // namespace

bool applyGlobalRecordingPrefs(SettingsData &data, const QString &storedQuality,
                               const QString &storedProfile)
{
    const QString quality = normalizeQualityPreset(storedQuality);
    const QString profile = normalizeOutputProfileId(storedProfile);
    bool needsSave = quality != storedQuality.trimmed().toLower()
                     || profile != storedProfile.trimmed().toLower();
    // The |= has no short circuit, so the slots are normalised even when needsSave is already
    // true.
    needsSave |= recordingprefs::normalizeSlotRecordingPrefs(data, profile, quality);
    return needsSave;
}

QVariantMap cleanCameraProfiles(const QVariantMap &map)
{
    return cleaned(map, &normalizeOutputProfileId);
}

QVariantMap cleanCameraQualities(const QVariantMap &map)
{
    return cleaned(map, &normalizeQualityPreset);
}

QVariantMap slotPrefsForWrite(const SettingsData &data, bool quality)
{
    QVariantMap out;
    // Both slots are written whatever the layout mode is.
    for (int slot = 1; slot <= 2; ++slot)
        out.insert(QString::number(slot), quality ? recordingprefs::encodingQualityForSlot(data, slot)
                                                  : recordingprefs::outputProfileForSlot(data, slot));
    return out;
}

} // namespace pavo::app::settingsformat
