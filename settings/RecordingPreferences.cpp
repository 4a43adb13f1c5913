/*
 * Works out which recording folder, output profile and encoding quality apply to a slot or a
 * camera, using the maps in SettingsData. Stored text is trimmed and blank text counts as not
 * stored; profiles and qualities are then normalised or replaced by a default. On load,
 * normalizeSlotRecordingPrefs first gives both slots a value, then
 * seedCameraRecordingPrefsFromSlots copies slot values to assigned cameras that have none. Keep
 * that order, because the second pass reads what the first one wrote. Nothing here writes a file;
 * the passes only report that a save is due.
 */
#include "RecordingPreferences.h"

#include "RecordingOutputProfile.h"

namespace pavo::app::recordingprefs {
namespace {

// The recording maps use the bare number as key, so slot 2 is "2" here, while layoutSlots calls it
// "slot-2".
QString slotKey(int slotIndex)
{
    return QString::number(slotIndex);
}

// A missing key yields an invalid QVariant and so an empty string, which makes missing and
// whitespace-only entries look the same to callers.
QString storedText(const QVariantMap &map, const QString &key)
{
    return map.value(key).toString().trimmed();
}

} // namespace

// An empty result means that the slot has no folder of its own, or that the index is not valid.
QString slotBasePath(const SettingsData &data, int slotIndex)
{
    if (!isValidSlotIndex(slotIndex))
        return {};
    return storedText(data.recordingSlotBasePaths, slotKey(slotIndex));
}

QString outputProfileForSlot(const SettingsData &data, int slotIndex)
{
    // An invalid index is treated like an empty entry, so the caller gets the default profile and
    // no error.
    const QString stored = isValidSlotIndex(slotIndex)
                               ? storedText(data.recordingSlotOutputProfiles, slotKey(slotIndex))
                               : QString();
    return stored.isEmpty() ? defaultRecordingOutputProfile().id : normalizeOutputProfileId(stored);
}

QString encodingQualityForSlot(const SettingsData &data, int slotIndex)
{
    const QString stored = isValidSlotIndex(slotIndex)
                               ? storedText(data.recordingSlotEncodingQuality, slotKey(slotIndex))
                               : QString();
    return stored.isEmpty() ? QStringLiteral("standard") : normalizeQualityPreset(stored);
}

bool hasOutputProfileForCamera(const SettingsData &data, const QString &registeredCameraId)
{
    // Trimmed because the id is the map key: " cam-1 " must find the entry of "cam-1".
    const QString id = registeredCameraId.trimmed();
    return !id.isEmpty() && !storedText(data.recordingCameraOutputProfiles, id).isEmpty();
}

QString outputProfileForCamera(const SettingsData &data, const QString &registeredCameraId)
{
    if (!hasOutputProfileForCamera(data, registeredCameraId))
        return defaultRecordingOutputProfile().id;
    return normalizeOutputProfileId(
        storedText(data.recordingCameraOutputProfiles, registeredCameraId.trimmed()));
}

bool hasEncodingQualityForCamera(const SettingsData &data, const QString &registeredCameraId)
{
    const QString id = registeredCameraId.trimmed();
    return !id.isEmpty() && !storedText(data.recordingCameraEncodingQuality, id).isEmpty();
}

QString encodingQualityForCamera(const SettingsData &data, const QString &registeredCameraId)
{
    if (!hasEncodingQualityForCamera(data, registeredCameraId))
        return QStringLiteral("standard");
    return normalizeQualityPreset(
        storedText(data.recordingCameraEncodingQuality, registeredCameraId.trimmed()));
}

// Call this after the selection or a slot's preferences change, or the global copies go stale. The
// index from selectedSlotIndex is always valid, so an unusable selection copies slot 1.
void syncGlobal(SettingsData &data)
{
    data.recordingOutputProfile = outputProfileForSlot(data, data.selectedSlotIndex());
    data.recordingQualityPreset = encodingQualityForSlot(data, data.selectedSlotIndex());
}

bool normalizeSlotRecordingPrefs(SettingsData &data, const QString &fallbackProfile,
                                 const QString &fallbackQuality)
{
    // The fallbacks are copied before anything is modified, so a caller may pass fields of data
    // itself, even though syncGlobal overwrites the global ones at the end.
    const QString profileFallback =
        fallbackProfile.isEmpty() ? defaultRecordingOutputProfile().id : fallbackProfile;
    const QString qualityFallback = fallbackQuality.isEmpty() ? QStringLiteral("standard") : fallbackQuality;

    bool anyProfile = false;
    bool anyQuality = false;
    // Checked before the filling loop below, which leaves no slot empty and would hide what was
    // missing.
    for (int slot = 1; slot <= 2; ++slot) {
        anyProfile |= !storedText(data.recordingSlotOutputProfiles, slotKey(slot)).isEmpty();
        anyQuality |= !storedText(data.recordingSlotEncodingQuality, slotKey(slot)).isEmpty();
    }
    const bool needsSave = !anyProfile || !anyQuality;

    for (int slot = 1; slot <= 2; ++slot) {
        const QString profile = storedText(data.recordingSlotOutputProfiles, slotKey(slot));
        // Each slot is filled on its own: with a profile stored for slot 1 only, slot 1 keeps it
        // in normalised form and slot 2 gets the fallback.
        data.recordingSlotOutputProfiles.insert(
            slotKey(slot), profile.isEmpty() ? profileFallback : normalizeOutputProfileId(profile));
        const QString quality = storedText(data.recordingSlotEncodingQuality, slotKey(slot));
        data.recordingSlotEncodingQuality.insert(
            slotKey(slot), quality.isEmpty() ? qualityFallback : normalizeQualityPreset(quality));
    }
    syncGlobal(data);
    return needsSave;
}

// Only fills gaps and never replaces a camera's own entry. If two slots name the same camera, the
// first one in the list decides, because the second finds the entry already there.
bool seedCameraRecordingPrefsFromSlots(SettingsData &data)
{
    bool needsSave = false;
    for (const QVariant &entry : std::as_const(data.layoutSlots)) {
        const QVariantMap slot = entry.toMap();
        const QString cameraId = slot.value(QStringLiteral("registeredCameraId")).toString().trimmed();
        if (cameraId.isEmpty())
            continue;
        const int number = slotNumberOf(slot.value(QStringLiteral("slotId")).toString());
        if (!isValidSlotIndex(number))
            continue;
        // Profile and quality are tested separately, so a camera that has only a profile still
        // receives the slot's quality.
        if (!hasOutputProfileForCamera(data, cameraId)) {
            data.recordingCameraOutputProfiles.insert(cameraId, outputProfileForSlot(data, number));
            needsSave = true;
        }
        if (!hasEncodingQualityForCamera(data, cameraId)) {
            data.recordingCameraEncodingQuality.insert(cameraId, encodingQualityForSlot(data, number));
            needsSave = true;
        }
    }
    return needsSave;
}

} // namespace pavo::app::recordingprefs
