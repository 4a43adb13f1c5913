#pragma once

#include <QString>
#include <QVariantMap>

// The keys of the camera manager's string-keyed records, shared by the files
// that read and write them.
namespace pavo::app::keys {

// ActiveCameraRecord (and the "id" of every record).
inline const QString kId = QStringLiteral("id");
inline const QString kName = QStringLiteral("name");
inline const QString kType = QStringLiteral("type");
inline const QString kStatus = QStringLiteral("status");
inline const QString kRegisteredCameraId = QStringLiteral("registeredCameraId");
inline const QString kRecording = QStringLiteral("recording");
inline const QString kRecordingPending = QStringLiteral("recordingPending");
inline const QString kRecordingStatus = QStringLiteral("recordingStatus");

// CaptureFormat.
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kFps = QStringLiteral("fps");
inline const QString kPixelFormat = QStringLiteral("pixelFormat");
inline const QString kLabel = QStringLiteral("label");
inline const QString kVerified = QStringLiteral("verified");

// A registered or active record of a wireless camera ("type" exactly
// "wireless").
inline bool isWirelessRecord(const QVariantMap &record)
{
    return record.value(kType).toString() == QLatin1String("wireless");
}

} // namespace pavo::app::keys
