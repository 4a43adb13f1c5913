#pragma once

#include <QString>
#include <QVariantMap>

// Keys, identifier forms and time stamps of a registered camera record.
// Pure; callable on any thread.
namespace pavo::app::record {

inline const QString kRegisteredCameraId = QStringLiteral("registeredCameraId");
inline const QString kType = QStringLiteral("type");
inline const QString kDisplayName = QStringLiteral("displayName");
inline const QString kNameUserEdited = QStringLiteral("nameUserEdited");
inline const QString kSerialNumber = QStringLiteral("serialNumber");
inline const QString kCameraModel = QStringLiteral("cameraModel");
inline const QString kModelConfidence = QStringLiteral("modelConfidence");
inline const QString kModelSource = QStringLiteral("modelSource");
inline const QString kPavoCapable = QStringLiteral("pavoCapable");
inline const QString kStableKey = QStringLiteral("stableKey");
inline const QString kPhysicalUnitId = QStringLiteral("physicalUnitId");
inline const QString kRtspUrl = QStringLiteral("rtspUrl");
inline const QString kCreatedAt = QStringLiteral("createdAt");
inline const QString kUpdatedAt = QStringLiteral("updatedAt");
inline const QString kWiredDefaultNumber = QStringLiteral("wiredDefaultNumber");
inline const QString kWiredCableSerial = QStringLiteral("wiredCableSerial");
inline const QString kLastWiredCableSerial = QStringLiteral("lastWiredCableSerial");
inline const QString kLastWiredLiveKey = QStringLiteral("lastWiredLiveKey");
inline const QString kOnline = QStringLiteral("online");
inline const QString kDeviceId = QStringLiteral("deviceId");
inline const QString kDummy = QStringLiteral("dummy");

inline const QString kWired = QStringLiteral("wired");
inline const QString kWireless = QStringLiteral("wireless");
inline const QString kUnboundWiredPrefix = QStringLiteral("unbound-wired:");
inline const QString kUserSelected = QStringLiteral("user-selected");
inline const QString kUser = QStringLiteral("user");

inline QString text(const QVariantMap &record, const QString &key)
{
    return record.value(key).toString();
}

inline bool isType(const QVariantMap &record, const QString &type)
{
    return record.value(kType).toString() == type;
}

// Current UTC time as ISO 8601 text with a trailing "Z".
QString nowUtcText();
// "reg_" + the first eight digits of a fresh UUID.
QString newRegisteredCameraId();
// "unit:" + a fresh UUID without braces.
QString newPhysicalUnitId();
// The id under which the camera manager keeps the camera's player and frames.
QString previewCameraIdOf(const QVariantMap &record);
// Sets the model keys for a known model; leaves them out otherwise.
void setUserSelectedModel(QVariantMap &record, const QString &normalizedModel);

// The keys every new registration carries; a fresh registered camera id,
// and a fresh physical unit when none is given.
struct NewRecord
{
    QString type;
    bool pavoCapable = true;
    QString displayName;
    bool nameUserEdited = false;
    QString serialNumber;
    QString stableKey;
    QString cameraModel;
    QString physicalUnitId;
    QString rtspUrl;
    QString createdAt;
    bool online = false;
    QString deviceId;
};
QVariantMap makeRecord(const NewRecord &fields);

} // namespace pavo::app::record
