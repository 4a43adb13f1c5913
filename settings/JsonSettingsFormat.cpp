/*
 * Converts SettingsData to a JSON object and back, under member names that differ from the INI
 * keys. The helpers in the unnamed namespace deal with types: on the way in they drop or default
 * members of the wrong type, on the way out they turn variant maps and lists into objects and
 * arrays. read uses the same normalisers and the same wireless policy as the INI reader, so both
 * sources end in the same form of data. write builds a fresh object on each call, so a member it
 * leaves out is gone from the result.
 */
#include "JsonSettingsFormat.h"

#include "RecordingOutputProfile.h"
#include "RecordingPreferences.h"
#include "SettingsFormatCommon.h"
#include "SettingsMigration.h"

#include <QJsonArray>

namespace pavo::app {
namespace {

// A member of another type reads as the default.
QString stringMember(const QJsonObject &json, const char *name, const QString &fallback = QString())
{
    // The type is tested because toString on a number or null gives an empty string, and the
    // fallback would be lost.
    const QJsonValue value = json.value(QLatin1String(name));
    return value.isString() ? value.toString() : fallback;
}

// Keeps only the members that are objects: {"a": {"x": 1}, "b": 5} gives the single entry "a". A
// missing or mistyped member reads as an empty object, so the result is an empty map and not an
// error.
QVariantMap objectsMember(const QJsonObject &json, const char *name)
{
    QVariantMap out;
    const QJsonObject object = json.value(QLatin1String(name)).toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject())
            out.insert(it.key(), it.value().toObject().toVariantMap());
    }
    return out;
}

// Reads a map of trimmed strings and leaves out blank or non-string values: {"1": " /rec ", "2":
// 5} gives only "1" with "/rec". normalize may be null, which keeps the trimmed text. It runs
// after the blank test, so an unset preference does not turn into whatever the normaliser answers
// for empty text.
QVariantMap stringsMember(const QJsonObject &json, const char *name, QString (*normalize)(const QString &))
{
    QVariantMap out;
    const QJsonObject object = json.value(QLatin1String(name)).toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString value = it.value().toString().trimmed();
        if (!value.isEmpty())
            out.insert(it.key(), normalize ? normalize(value) : value);
    }
    return out;
}

// The counterpart of objectsMember. A value that is not a map becomes an empty object, so its key
// is kept.
QJsonObject objectsOf(const QVariantMap &map)
{
    QJsonObject out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), QJsonObject::fromVariantMap(it.value().toMap()));
    return out;
}

// Keeps the order and length of the list: an entry that is not a map becomes an empty object
// instead of being skipped.
QJsonArray arrayOfObjects(const QVariantList &list)
{
    QJsonArray out;
    for (const QVariant &entry : list)
        out.append(QJsonObject::fromVariantMap(entry.toMap()));
    return out;
}

} // namespace

// Overwrites data from a parsed object. A missing member takes its default, so older or partial
// files still load. *needsSave is raised when a rewrite is due and is not cleared here.
void JsonSettingsFormat::read(const QJsonObject &json, SettingsData &data, bool *needsSave)
{
    // A file without a version counts as version 0, which drops its wired image settings below and
    // asks for a save at the end.
    const int version = json.value(QStringLiteral("settingsVersion")).toInt(0);
    data.language = normalizeLanguage(stringMember(json, "uiLanguage", QStringLiteral("ko")));
    data.layoutMode = normalizeLayoutMode(stringMember(json, "layoutMode", QStringLiteral("single")));
    data.recordingBasePath = stringMember(json, "recordingBasePath").trimmed();
    // The INI reader asks for slots 1 and 2 by number; here the slot keys are whatever the object
    // holds.
    data.recordingSlotBasePaths = stringsMember(json, "recordingSlotBasePaths", nullptr);
    data.recordingSlotOutputProfiles = stringsMember(json, "recordingSlotOutputProfiles", &normalizeOutputProfileId);
    data.recordingSlotEncodingQuality = stringsMember(json, "recordingSlotEncodingQuality", &normalizeQualityPreset);
    data.recordingCameraOutputProfiles = settingsformat::cleanCameraProfiles(
        json.value(QStringLiteral("recordingCameraOutputProfiles")).toObject().toVariantMap());
    data.recordingCameraEncodingQuality = settingsformat::cleanCameraQualities(
        json.value(QStringLiteral("recordingCameraEncodingQuality")).toObject().toVariantMap());
    // Presence decides, not type: if encodingQualityPreset exists but is not a string, the result
    // is "standard" and recordingQualityPreset is not looked at.
    const QString storedQuality = json.contains(QStringLiteral("encodingQualityPreset"))
                                      ? stringMember(json, "encodingQualityPreset", QStringLiteral("standard"))
                                      : stringMember(json, "recordingQualityPreset", QStringLiteral("standard"));
    const QString storedProfile = stringMember(json, "recordingOutputProfile", QStringLiteral("1080p30"));

    data.selectedSlotId = stringMember(json, "selectedSlotId", QStringLiteral("slot-1"));
    data.selectedRegisteredCameraId = stringMember(json, "selectedRegisteredCameraId");
    if (json.contains(QStringLiteral("leftPanelCollapsed"))) {
        data.leftPanelCollapsed = json.value(QStringLiteral("leftPanelCollapsed")).toBool(false);
    } else if (json.contains(QStringLiteral("devicePanelExpanded"))) {
        const QJsonValue expanded = json.value(QStringLiteral("devicePanelExpanded"));
        // The older member has the opposite sense. One that is not a boolean counts as expanded,
        // which leaves the panel open, the same outcome as having neither member.
        data.leftPanelCollapsed = !(expanded.isBool() ? expanded.toBool() : true);
    } else {
        data.leftPanelCollapsed = false;
    }
    data.lastRegisterConnectionType = normalizeConnectionType(
        stringMember(json, "lastRegisterConnectionType", QStringLiteral("wired")));
    data.lastRegisterCameraModel = normalizeRegisterCameraModel(
        stringMember(json, "lastRegisterCameraModel", QStringLiteral("KRT310")));

    data.layoutSlots.clear();
    // Each array entry yields one assignment, so the default list is used only when the array is
    // missing or empty. That default depends on layoutMode, which is read above.
    for (const QJsonValue &entry : json.value(QStringLiteral("slots")).toArray()) {
        const QJsonObject slot = entry.toObject();
        data.layoutSlots << makeSlotAssignment(slot.value(QStringLiteral("slotId")).toString(),
                                               slot.value(QStringLiteral("registeredCameraId")).toString());
    }
    if (data.layoutSlots.isEmpty())
        data.layoutSlots = defaultSlotAssignments(data.layoutMode);

    data.registeredCameras.clear();
    for (const QJsonValue &entry : json.value(QStringLiteral("registeredCameras")).toArray())
        data.registeredCameras << entry.toObject().toVariantMap();
    ensurePhysicalUnitIdKeys(data.registeredCameras);
    // The endpoint list lives only for this call: it goes to applySingleWirelessPolicy with the
    // file's version and is not kept in data. The log is cleared before that, so it holds no lines
    // of an earlier read.
    QVariantList endpoints;
    for (const QJsonValue &entry : json.value(QStringLiteral("wirelessEndpoints")).toArray())
        endpoints << entry.toObject().toVariantMap();
    data.migrationV6WirelessLog.clear();
    applySingleWirelessPolicy(version, data.registeredCameras, endpoints, data.migrationV6WirelessLog);

    data.cameraFormats = objectsMember(json, "cameraFormats");
    data.previewOutputs = objectsMember(json, "previewOutputs");
    // Settings from before version 10 are discarded, as in the INI reader: version 9 gives an
    // empty map, version 10 the stored one.
    data.wiredImageSettings = version >= 10 ? objectsMember(json, "wiredImageSettings") : QVariantMap();
    const QJsonValue rejoin = json.value(QStringLiteral("pendingWifiRejoin"));
    data.pendingWifiRejoin = rejoin.isObject() ? rejoin.toObject().toVariantMap() : QVariantMap();
    data.setDefaultWifiPasswordFromStore(stringMember(json, "defaultWifiPassword"));

    *needsSave |= settingsformat::applyGlobalRecordingPrefs(data, storedQuality, storedProfile);
    *needsSave |= version < SettingsData::kFormatVersion;
}

QJsonObject JsonSettingsFormat::write(const SettingsData &data)
{
    QJsonObject json;
    json.insert(QStringLiteral("settingsVersion"), SettingsData::kFormatVersion);
    json.insert(QStringLiteral("uiLanguage"), data.language);
    json.insert(QStringLiteral("layoutMode"), data.layoutMode);
    json.insert(QStringLiteral("recordingBasePath"), data.recordingBasePath);
    // Trims and drops blanks just as stringsMember does on the way in, so a path of spaces does
    // not reach the file.
    QJsonObject slotPaths;
    for (auto it = data.recordingSlotBasePaths.cbegin(); it != data.recordingSlotBasePaths.cend(); ++it) {
        const QString path = it.value().toString().trimmed();
        if (!path.isEmpty())
            slotPaths.insert(it.key(), path);
    }
    json.insert(QStringLiteral("recordingSlotBasePaths"), slotPaths);
    // The flag picks the preference: false for output profiles, true for encoding quality.
    json.insert(QStringLiteral("recordingSlotOutputProfiles"),
                QJsonObject::fromVariantMap(settingsformat::slotPrefsForWrite(data, false)));
    json.insert(QStringLiteral("recordingSlotEncodingQuality"),
                QJsonObject::fromVariantMap(settingsformat::slotPrefsForWrite(data, true)));
    json.insert(QStringLiteral("recordingCameraOutputProfiles"),
                QJsonObject::fromVariantMap(settingsformat::cleanCameraProfiles(data.recordingCameraOutputProfiles)));
    json.insert(QStringLiteral("recordingCameraEncodingQuality"),
                QJsonObject::fromVariantMap(settingsformat::cleanCameraQualities(data.recordingCameraEncodingQuality)));
    // Slot 1 supplies the file-wide values, as in the INI store. Both quality names carry the same
    // text, so a reader that knows either one gets it.
    json.insert(QStringLiteral("recordingQualityPreset"), recordingprefs::encodingQualityForSlot(data, 1));
    json.insert(QStringLiteral("encodingQualityPreset"), recordingprefs::encodingQualityForSlot(data, 1));
    json.insert(QStringLiteral("recordingOutputProfile"), recordingprefs::outputProfileForSlot(data, 1));
    json.insert(QStringLiteral("selectedSlotId"), data.selectedSlotId);
    json.insert(QStringLiteral("selectedRegisteredCameraId"), data.selectedRegisteredCameraId);
    json.insert(QStringLiteral("leftPanelCollapsed"), data.leftPanelCollapsed);
    json.insert(QStringLiteral("lastRegisterConnectionType"), data.lastRegisterConnectionType);
    json.insert(QStringLiteral("lastRegisterCameraModel"), data.lastRegisterCameraModel);
    json.insert(QStringLiteral("slots"), arrayOfObjects(data.layoutSlots));
    json.insert(QStringLiteral("registeredCameras"), arrayOfObjects(data.registeredCameras));
    // read starts with an empty log instead of loading this member, so the lines drop out at the
    // first save after a later load that logs nothing new.
    if (!data.migrationV6WirelessLog.isEmpty())
        json.insert(QStringLiteral("migrationV6WirelessLog"),
                    QJsonArray::fromStringList(data.migrationV6WirelessLog));
    json.insert(QStringLiteral("cameraFormats"), objectsOf(data.cameraFormats));
    json.insert(QStringLiteral("previewOutputs"), objectsOf(data.previewOutputs));
    json.insert(QStringLiteral("wiredImageSettings"), objectsOf(data.wiredImageSettings));
    if (!data.pendingWifiRejoin.isEmpty())
        json.insert(QStringLiteral("pendingWifiRejoin"), QJsonObject::fromVariantMap(data.pendingWifiRejoin));
    // The password passes through defaultWifiPasswordForStore here and
    // setDefaultWifiPasswordFromStore in read; the two must stay a pair. Without a password the
    // member is absent, and read passes on an empty string.
    const QString wifiPassword = data.defaultWifiPasswordForStore();
    if (!wifiPassword.isEmpty())
        json.insert(QStringLiteral("defaultWifiPassword"), wifiPassword);
    return json;
}

} // namespace pavo::app
