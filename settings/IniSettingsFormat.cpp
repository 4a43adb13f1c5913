/*
 * Turns a QSettings store into SettingsData and back. read first tells an empty store from a
 * filled one, then fills data group by group, passing values through normalisers and accepting key
 * names of older formats; write stores the current names and removes several old ones. The two are
 * a pair: a key added to one belongs in the other. *needsSave links them by telling the caller
 * that the store should be rewritten. Neither function keeps state between calls, and syncing to
 * disk is left to the caller.
 */
#include "IniSettingsFormat.h"

#include "RecordingOutputProfile.h"
#include "RecordingPreferences.h"
#include "SettingsFormatCommon.h"
#include "SettingsMigration.h"

#include <QSettings>

namespace pavo::app {
namespace {

// Named here because read and write must agree on them; the two slot keys also take part in the
// fallback from the older name to the current one.
const QString kSlotsKey = QStringLiteral("layout/slots");
const QString kOlderSlotsKey = QStringLiteral("layout/assignments");
const QString kDefaultWifiPasswordKey = QStringLiteral("wifi/defaultPassword");

// Builds the key of one slot's preference: slot 2 with "basePath" gives
// "recording/slot/2/basePath". Reading and writing share it, so another shape would leave values
// already stored out of reach.
QString slotKey(int slot, const char *name)
{
    return QStringLiteral("recording/slot/%1/%2").arg(slot).arg(QLatin1String(name));
}

// An empty value deletes the key, so a cleared setting leaves no stale text for the next read. A
// plain setValue would store an empty string and make the key count as present.
void setOrRemove(QSettings &ini, const QString &key, const QString &value)
{
    if (value.isEmpty())
        ini.remove(key);
    else
        ini.setValue(key, value);
}

} // namespace

// Fills data from the store. *needsSave is raised here but not cleared, so the caller must
// initialise it. An EmptyStore result carries only a few defaults and leaves the flag alone, which
// lets the caller try another source.
IniSettingsFormat::ReadResult IniSettingsFormat::read(QSettings &ini, SettingsData &data, bool *needsSave)
{
    const int version = ini.value(QStringLiteral("settingsVersion"), 0).toInt();
    // Both tests count: a store that holds keys but no version is read on as version 0 and goes
    // through the older-format steps below.
    if (version < 1 && ini.allKeys().isEmpty()) {
        data.language = QStringLiteral("ko");
        data.layoutMode = QStringLiteral("single");
        data.layoutSlots = defaultSlotAssignments(QStringLiteral("single"));
        data.leftPanelCollapsed = false;
        data.recordingBasePath = ini.value(QStringLiteral("recording/basePath")).toString().trimmed();
        data.setDefaultWifiPasswordFromStore(QString());
        return ReadResult::EmptyStore;
    }

    data.language = normalizeLanguage(ini.value(QStringLiteral("ui/language"), QStringLiteral("ko")).toString());
    data.layoutMode = normalizeLayoutMode(ini.value(QStringLiteral("layout/mode"), QStringLiteral("single")).toString());
    data.recordingBasePath = ini.value(QStringLiteral("recording/basePath")).toString().trimmed();

    // The slot loop only inserts, so without clearing first an entry from an earlier read would
    // survive after its key has gone.
    data.recordingSlotBasePaths.clear();
    data.recordingSlotOutputProfiles.clear();
    data.recordingSlotEncodingQuality.clear();
    data.recordingCameraOutputProfiles.clear();
    data.recordingCameraEncodingQuality.clear();
    for (int slot = 1; slot <= 2; ++slot) {
        const QString number = QString::number(slot);
        const QString path = ini.value(slotKey(slot, "basePath")).toString().trimmed();
        if (!path.isEmpty())
            data.recordingSlotBasePaths.insert(number, path);
        // contains keeps an unset preference apart from a set one. Without it the normaliser would
        // be handed an empty string and its answer stored as if the slot had a choice of its own.
        if (ini.contains(slotKey(slot, "outputProfile")))
            data.recordingSlotOutputProfiles.insert(
                number, normalizeOutputProfileId(ini.value(slotKey(slot, "outputProfile")).toString()));
        if (ini.contains(slotKey(slot, "encodingQualityPreset")))
            data.recordingSlotEncodingQuality.insert(
                number, normalizeQualityPreset(ini.value(slotKey(slot, "encodingQualityPreset")).toString()));
    }
    data.recordingCameraOutputProfiles =
        settingsformat::cleanCameraProfiles(ini.value(QStringLiteral("recording/cameraOutputProfiles")).toMap());
    data.recordingCameraEncodingQuality =
        settingsformat::cleanCameraQualities(ini.value(QStringLiteral("recording/cameraEncodingQuality")).toMap());
    // Prefers encodingQualityPreset, then qualityPreset, then "standard". The value stays local
    // until applyGlobalRecordingPrefs at the end, when the slot and camera maps in data are
    // filled.
    const QString storedQuality =
        ini.value(QStringLiteral("recording/encodingQualityPreset"),
                  ini.value(QStringLiteral("recording/qualityPreset"), QStringLiteral("standard")))
            .toString();
    const QString storedProfile =
        ini.value(QStringLiteral("recording/outputProfile"), QStringLiteral("1080p30")).toString();

    data.selectedSlotId = ini.value(QStringLiteral("selection/slotId"), QStringLiteral("slot-1")).toString();
    data.selectedRegisteredCameraId = ini.value(QStringLiteral("selection/registeredCameraId")).toString();
    // The older key has the opposite sense, hence the negation: devicePanelExpanded=true becomes
    // leftPanelCollapsed=false. It counts only while the newer key is absent.
    if (ini.contains(QStringLiteral("ui/leftPanelCollapsed")))
        data.leftPanelCollapsed = ini.value(QStringLiteral("ui/leftPanelCollapsed")).toBool();
    else if (ini.contains(QStringLiteral("ui/devicePanelExpanded")))
        data.leftPanelCollapsed = !ini.value(QStringLiteral("ui/devicePanelExpanded")).toBool();
    else
        data.leftPanelCollapsed = false;
    data.lastRegisterConnectionType = normalizeConnectionType(
        ini.value(QStringLiteral("ui/lastRegisterConnectionType"), QStringLiteral("wired")).toString());
    data.lastRegisterCameraModel = normalizeRegisterCameraModel(
        ini.value(QStringLiteral("ui/lastRegisterCameraModel"), QStringLiteral("KRT310")).toString());

    data.layoutSlots.clear();
    // Earlier builds kept the slots under another key; it is read only while
    // the current one is absent and goes at the next save.
    const QString slotsKey = ini.contains(kSlotsKey) ? kSlotsKey : kOlderSlotsKey;
    // The older key alone is enough to ask for a save, even when the current key wins, because
    // write is what removes it.
    if (ini.contains(kOlderSlotsKey))
        *needsSave = true;
    // Entries that are not maps or have no slotId are dropped. If none is left, the defaults for
    // the layout mode step in, so layoutMode has to be read before this point.
    for (const QVariant &entry : ini.value(slotsKey).toList()) {
        if (entry.metaType().id() != QMetaType::QVariantMap)
            continue;
        const QVariantMap slot = entry.toMap();
        const QString slotId = slot.value(QStringLiteral("slotId")).toString();
        if (!slotId.isEmpty())
            data.layoutSlots << makeSlotAssignment(slotId, slot.value(QStringLiteral("registeredCameraId")).toString());
    }
    if (data.layoutSlots.isEmpty())
        data.layoutSlots = defaultSlotAssignments(data.layoutMode);

    data.registeredCameras = ini.value(QStringLiteral("cameras/registered")).toList();
    ensurePhysicalUnitIdKeys(data.registeredCameras);
    const QVariantList endpoints = ini.value(QStringLiteral("cameras/wirelessEndpoints")).toList();
    data.migrationV6WirelessLog.clear();
    applySingleWirelessPolicy(version, data.registeredCameras, endpoints, data.migrationV6WirelessLog);
    data.cameraFormats = ini.value(QStringLiteral("cameras/formats")).toMap();
    data.previewOutputs = ini.value(QStringLiteral("cameras/previewOutputs")).toMap();

    // Wired image settings count only from version 10 on: a version 7 store gets an empty map even
    // if the key is there. For version 5 and below this read also changes the store itself,
    // removing the endpoint list, which was copied into endpoints above.
    if (version < 10) {
        data.wiredImageSettings.clear();
        if (version <= 5)
            ini.remove(QStringLiteral("cameras/wirelessEndpoints"));
    } else {
        data.wiredImageSettings = ini.value(QStringLiteral("cameras/wiredImageSettings")).toMap();
    }

    data.pendingWifiRejoin = ini.value(QStringLiteral("wifi/pendingRejoin")).toMap();
    // A rejoin that names a network but no camera is dropped whole. Both texts are trimmed for the
    // test, so an id of spaces counts as missing.
    if (!data.pendingWifiRejoin.value(QStringLiteral("targetSsid")).toString().trimmed().isEmpty()
        && data.pendingWifiRejoin.value(QStringLiteral("registeredCameraId")).toString().trimmed().isEmpty())
        data.pendingWifiRejoin.clear();
    data.setDefaultWifiPasswordFromStore(ini.value(kDefaultWifiPasswordKey).toString());

    *needsSave |= settingsformat::applyGlobalRecordingPrefs(data, storedQuality, storedProfile);
    *needsSave |= version < SettingsData::kFormatVersion;
    return ReadResult::Read;
}

void IniSettingsFormat::write(QSettings &ini, const SettingsData &data)
{
    ini.setValue(QStringLiteral("settingsVersion"), SettingsData::kFormatVersion);
    ini.setValue(QStringLiteral("ui/language"), data.language);
    ini.setValue(QStringLiteral("layout/mode"), data.layoutMode);
    ini.setValue(kSlotsKey, data.layoutSlots);
    ini.remove(kOlderSlotsKey);
    ini.setValue(QStringLiteral("selection/slotId"), data.selectedSlotId);
    ini.setValue(QStringLiteral("selection/registeredCameraId"), data.selectedRegisteredCameraId);
    ini.setValue(QStringLiteral("cameras/registered"), data.registeredCameras);
    ini.remove(QStringLiteral("cameras/wirelessEndpoints"));
    ini.setValue(QStringLiteral("cameras/formats"), data.cameraFormats);
    ini.setValue(QStringLiteral("cameras/previewOutputs"), data.previewOutputs);
    ini.setValue(QStringLiteral("cameras/wiredImageSettings"), data.wiredImageSettings);
    ini.setValue(QStringLiteral("ui/leftPanelCollapsed"), data.leftPanelCollapsed);
    ini.remove(QStringLiteral("ui/devicePanelExpanded"));
    ini.setValue(QStringLiteral("ui/lastRegisterConnectionType"), data.lastRegisterConnectionType);
    ini.setValue(QStringLiteral("ui/lastRegisterCameraModel"), data.lastRegisterCameraModel);
    setOrRemove(ini, QStringLiteral("recording/basePath"), data.recordingBasePath);
    // Profile and quality are written for both slots as recordingprefs answers them, so after one
    // save the next read finds these keys present. The loop bounds must match those in read.
    for (int slot = 1; slot <= 2; ++slot) {
        setOrRemove(ini, slotKey(slot, "basePath"), recordingprefs::slotBasePath(data, slot));
        ini.setValue(slotKey(slot, "outputProfile"), recordingprefs::outputProfileForSlot(data, slot));
        ini.setValue(slotKey(slot, "encodingQualityPreset"), recordingprefs::encodingQualityForSlot(data, slot));
    }
    ini.setValue(QStringLiteral("recording/cameraOutputProfiles"), data.recordingCameraOutputProfiles);
    ini.setValue(QStringLiteral("recording/cameraEncodingQuality"), data.recordingCameraEncodingQuality);
    // Slot 1 supplies the store-wide values. Quality goes out under both names with the same text;
    // read prefers encodingQualityPreset.
    ini.setValue(QStringLiteral("recording/qualityPreset"), recordingprefs::encodingQualityForSlot(data, 1));
    ini.setValue(QStringLiteral("recording/encodingQualityPreset"), recordingprefs::encodingQualityForSlot(data, 1));
    ini.setValue(QStringLiteral("recording/outputProfile"), recordingprefs::outputProfileForSlot(data, 1));
    // Removing the key for an empty map keeps a finished rejoin from coming back at the next
    // start.
    if (data.pendingWifiRejoin.isEmpty())
        ini.remove(QStringLiteral("wifi/pendingRejoin"));
    else
        ini.setValue(QStringLiteral("wifi/pendingRejoin"), data.pendingWifiRejoin);
    setOrRemove(ini, kDefaultWifiPasswordKey, data.defaultWifiPasswordForStore());
}

} // namespace pavo::app
