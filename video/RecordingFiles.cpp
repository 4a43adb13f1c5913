/*
 * Names, checks and publishes the files of a recording. A name counts as taken when either the
 * final file or its staging file exists, and the numbering builds on that test. Publishing settles
 * on a target, tries to rename the staging file to it, and falls back to a copy whose size is
 * checked before the source is removed. The only state is the file system itself, so a name found
 * free is not reserved.
 */
#include "RecordingFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

namespace pavo::app {

namespace {

constexpr qint64 kMinUsableBytes = 2048;
constexpr int kMaxNumberedName = 9999;

bool existsAt(const QString &path)
{
    // A dangling link still takes the name.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString stagingPathFor(const QString &outputPath)
{
    if (outputPath.trimmed().isEmpty())
        return QString();
    return outputPath + QStringLiteral(".part");
}

bool isRecordingFileUsable(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() >= kMinUsableBytes;
}

bool hasCompleteMovieIndex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = file.size();
    qint64 offset = 0;
    // Each box starts with a 4-byte big-endian size, which counts the header too, and a 4-byte
    // type. A 32-byte "ftyp" at 0 moves the offset to 32, where the next header is read.
    while (fileSize - offset >= 8) {
        uchar header[16];
        if (!file.seek(offset) || file.read(reinterpret_cast<char *>(header), 8) != 8)
            return false;
        quint64 size = qFromBigEndian<quint32>(header);
        const QByteArray type(reinterpret_cast<const char *>(header + 4), 4);
        qint64 headerSize = 8;
        // Size 1 means the real size follows as 64 bits; the read goes on from offset + 8, and the
        // header is then 16 bytes long.
        if (size == 1) {
            if (fileSize - offset < 16 || file.read(reinterpret_cast<char *>(header + 8), 8) != 8)
                return false;
            size = qFromBigEndian<quint64>(header + 8);
            headerSize = 16;
        } else if (size == 0) {
            // Runs to the end of the file: how the muxer leaves its media
            // box until it writes the index. Nothing follows it.
            return false;
        }
        // A 64-bit size of 0 would keep the loop at the same offset forever, and a size past the
        // end means a cut file. The upper bound also keeps the cast to qint64 below in range.
        if (size < quint64(headerSize) || size > quint64(fileSize - offset))
            return false;
        if (type == "moov")
            return true;
        offset += qint64(size);
    }
    return false;
}

bool isRecordingPathFree(const QString &path)
{
    return !existsAt(path) && !existsAt(stagingPathFor(path));
}

QString firstFreeRecordingPath(const QString &folder, const QString &baseName, const QString &suffix)
{
    const QDir dir(folder);
    const QString first = dir.filePath(baseName + suffix);
    if (isRecordingPathFree(first))
        return first;
    for (int n = 2; n <= kMaxNumberedName; ++n) {
        const QString candidate = dir.filePath(baseName + QStringLiteral("-%1").arg(n) + suffix);
        if (isRecordingPathFree(candidate))
            return candidate;
    }
    return dir.filePath(baseName + QStringLiteral("-") + QDateTime::currentDateTime().toString(QStringLiteral("zzz"))
                        + suffix);
}

QString nextFreeRecordingPath(const QString &path)
{
    if (isRecordingPathFree(path))
        return path;
    const QFileInfo info(path);
    // The dot goes with the suffix so that the number lands before it: a taken "/rec/a.mp4" splits
    // into "a" and ".mp4" and can become "/rec/a-2.mp4".
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString name = info.fileName();
    return firstFreeRecordingPath(info.path(), name.left(name.size() - suffix.size()), suffix);
}

bool publishStagingFile(const QString &stagingPath, const QString &targetPath, QString *publishedPath,
                        int renameAttempts, int renameRetryMs)
{
    if (!isRecordingFileUsable(stagingPath) || targetPath.trimmed().isEmpty())
        return false;
    // The staging file of this very recording does not hold the name.
    const QString target = existsAt(targetPath) ? nextFreeRecordingPath(targetPath) : targetPath;
    if (existsAt(target))
        return false;
    // Set before the move, so the caller learns the chosen name even when the move then fails.
    if (publishedPath)
        *publishedPath = target;

    const qint64 size = QFileInfo(stagingPath).size();
    for (int attempt = 0; attempt < renameAttempts; ++attempt) {
        // QFile::rename never replaces an existing file.
        if (QFile::rename(stagingPath, target))
            return isRecordingFileUsable(target);
        if (existsAt(target))
            break;
        // Blocks the calling thread: with the defaults, ten failed tries take about 500 ms.
        QThread::msleep(renameRetryMs);
    }
    if (existsAt(target))
        return false;
    // QFile::copy does not overwrite either, so the removal below can only hit a copy made here.
    if (QFile::copy(stagingPath, target)) {
        if (isRecordingFileUsable(target) && QFileInfo(target).size() == size) {
            QFile::remove(stagingPath);
            return true;
        }
        // A short copy is no recording; the staging file still is.
        QFile::remove(target);
    }
    return false;
}

} // namespace pavo::app
