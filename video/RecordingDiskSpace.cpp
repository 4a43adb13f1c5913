/*
 * Tells whether the volume behind a path has too little room for a recording. The environment
 * override is read anew on each check and wins when it forces a low state; otherwise the path is
 * reduced to a folder, its volume is queried and the free bytes are compared with the limit.
 */
#include "RecordingDiskSpace.h"

#include <QFileInfo>

namespace pavo::app {

QStorageInfo storageInfoForPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QStorageInfo();
    const QFileInfo info(trimmed);
    // The file need not exist yet: "/rec/a.mp4", being no folder, is looked up through "/rec".
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (folder.isEmpty())
        return QStorageInfo();
    return QStorageInfo(folder);
}

qint64 availableBytesForPath(const QString &path)
{
    const QStorageInfo volume = storageInfoForPath(path);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}

QString recordingDiskLowOverride()
{
    return QString::fromLatin1(qgetenv("PAVO_RECORDING_DISK_LOW")).trimmed().toLower();
}

bool recordingDiskFullForcedFail()
{
    const QString value = recordingDiskLowOverride();
    return value == QLatin1String("fail") || value == QLatin1String("failed") || value == QLatin1String("nosave");
}

bool recordingDiskLowForced()
{
    const QString value = recordingDiskLowOverride();
    for (const char *word : {"1", "true", "yes", "on", "salvage"}) {
        if (value == QLatin1String(word))
            return true;
    }
    return recordingDiskFullForcedFail();
}

bool isRecordingDiskLow(const QString &path, qint64 minFreeBytes)
{
    if (recordingDiskLowForced())
        return true;
    const qint64 available = availableBytesForPath(path);
    // Strictly below: with the default limit, 67108863 bytes are low and 67108864 are not.
    return available >= 0 && available < minFreeBytes;
}

} // namespace pavo::app
