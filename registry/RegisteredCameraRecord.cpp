/*
 * Creates registered camera records as plain variant maps and derives the identifiers they carry.
 * makeRecord is the entry point for a new record and calls the id and model helpers;
 * previewCameraIdOf later computes an id from the stored keys without changing the record.
 */
#include "RegisteredCameraRecord.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUuid>

namespace pavo::app::record {

QString nowUtcText()
{
    // This format has whole seconds, so two calls within one second can give equal text.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString newRegisteredCameraId()
{
    // Without braces, the first eight characters are hexadecimal digits.
    return QStringLiteral("reg_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

QString newPhysicalUnitId()
{
    return QStringLiteral("unit:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString previewCameraIdOf(const QVariantMap &record)
{
    // A wireless id depends on the stable key alone, so it changes with that key. Other types use
    // the device id, or a pending id built from the registered id while no device is known.
    if (isType(record, kWireless)) {
        const QByteArray digest =
            QCryptographicHash::hash(text(record, kStableKey).toUtf8(), QCryptographicHash::Sha256).toHex();
        return QStringLiteral("cam_wireless_") + QString::fromLatin1(digest.left(12));
    }
    const QString deviceId = text(record, kDeviceId).trimmed();
    if (!deviceId.isEmpty())
        return deviceId;
    return QStringLiteral("cam_pending_") + text(record, kRegisteredCameraId);
}

void setUserSelectedModel(QVariantMap &record, const QString &normalizedModel)
{
    // An empty model leaves the three model keys as they were.
    if (normalizedModel.isEmpty())
        return;
    record.insert(kCameraModel, normalizedModel);
    record.insert(kModelConfidence, kUserSelected);
    record.insert(kModelSource, kUser);
}

QVariantMap makeRecord(const NewRecord &fields)
{
    QVariantMap record;
    record.insert(kRegisteredCameraId, newRegisteredCameraId());
    record.insert(kType, fields.type);
    record.insert(kPavoCapable, fields.pavoCapable);
    record.insert(kDisplayName, fields.displayName);
    record.insert(kNameUserEdited, fields.nameUserEdited);
    record.insert(kSerialNumber, fields.serialNumber);
    record.insert(kStableKey, fields.stableKey);
    setUserSelectedModel(record, fields.cameraModel);
    record.insert(kPhysicalUnitId, fields.physicalUnitId.isEmpty() ? newPhysicalUnitId() : fields.physicalUnitId);
    record.insert(kRtspUrl, fields.rtspUrl);
    record.insert(kCreatedAt, fields.createdAt);
    // A new record starts with equal creation and update times.
    record.insert(kUpdatedAt, fields.createdAt);
    record.insert(kOnline, fields.online);
    record.insert(kDeviceId, fields.deviceId);
    return record;
}

} // namespace pavo::app::record
