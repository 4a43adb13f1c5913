#pragma once

#include <QString>

// The files of a recording: the ".part" staging file the branch writes, the
// final MP4 it is published as, and the tests on their names and contents.
// Any thread; they touch only the file system.
namespace pavo::app {

// outputPath + ".part"; empty for a blank output path.
QString stagingPathFor(const QString &outputPath);

// A regular file of at least 2048 bytes: anything smaller holds no more than
// the container's headers.
bool isRecordingFileUsable(const QString &path);

// True when the file's top-level boxes, read by their sizes (64-bit ones
// included), reach a "moov" box that lies whole within the file. "mp4mux"
// writes that index only once it has seen the end of the stream; without it
// no demuxer finds the video, however much of it the file holds.
bool hasCompleteMovieIndex(const QString &path);

// True when nothing exists at path nor at its staging path: no finished and
// no running recording holds the name.
bool isRecordingPathFree(const QString &path);

// folder/baseName + suffix when that name is free, else the first free of
// folder/baseName + "-2" + suffix up to "-9999", else a name with the
// current milliseconds, unchecked.
QString firstFreeRecordingPath(const QString &folder, const QString &baseName,
                               const QString &suffix = QStringLiteral(".mp4"));

// path itself when free, else the next free name built from it.
QString nextFreeRecordingPath(const QString &path);

// Moves (or, when moving fails, copies) the staging file to targetPath. A
// file already at targetPath is never replaced: the recording goes under
// the next free name, which publishedPath receives. True when the published
// file holds the recording and the staging file is gone. On failure the
// staging file stays and no partial copy is left behind.
bool publishStagingFile(const QString &stagingPath, const QString &targetPath, QString *publishedPath = nullptr,
                        int renameAttempts = 10, int renameRetryMs = 50);

} // namespace pavo::app
