#pragma once

#include <QStorageInfo>
#include <QString>

// Free space on the volume a recording writes to, and the test override
// "PAVO_RECORDING_DISK_LOW". Any thread.
namespace pavo::app {

// Below this many available bytes a recording is stopped as "disk_full".
constexpr qint64 kRecordingMinFreeBytes = 64 * 1024 * 1024;

// The volume of a folder path, or of the parent folder of any other path;
// invalid for a blank path.
QStorageInfo storageInfoForPath(const QString &path);
// Bytes available to the user there; -1 when the volume is invalid or not
// ready.
qint64 availableBytesForPath(const QString &path);

// The override read as Latin-1, trimmed, in lower case; empty when unset.
QString recordingDiskLowOverride();
// "fail", "failed" or "nosave": the volume counts as low and a recording
// that ends on it is not published.
bool recordingDiskFullForcedFail();
// "1", "true", "yes", "on", "salvage" or a forced failure.
bool recordingDiskLowForced();

// Forced, or fewer than minFreeBytes available; an unknown volume is never
// low.
bool isRecordingDiskLow(const QString &path, qint64 minFreeBytes = kRecordingMinFreeBytes);

} // namespace pavo::app
