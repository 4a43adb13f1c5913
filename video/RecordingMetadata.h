#pragma once

#include "H264Encoders.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace pavo::app {

// The metadata folder of a video: "recording-meta/<day>" under dataDir, the
// day being the video's parent folder when that is named like a date, else
// today. Created (with its parents) when missing; a failure is ignored.
QString recordingMetaFolder(const QString &videoPath, const QString &dataDir);
// In the application data folder, named after the video: "<file>.json".
QString recordingMetaPath(const QString &videoPath);

// The metadata file for videoPath in dataDir: "<file>.json", unless that is
// the metadata of another video (two cameras' folders can hold videos of the
// same name), in which case the first free "<file>-N.json". The name is
// reserved on disk at once, so no later recording takes it.
QString claimRecordingMetaPath(const QString &videoPath, const QString &dataDir);

} // namespace pavo::app

namespace pavo::video {

// What a finalised recording reports about itself.
struct RecordingMetadataInput
{
    struct Rtsp
    {
        int latencyMs = 0;
        bool dropOnLatency = true;
        int pipelineWarningCount = 0;
        QString decoder;
        int previewStallCount = 0;
        int previewDeliveredFrames = 0;
        int previewSkippedFrames = 0;
    };
    struct PreviewLimits
    {
        int maxWidth = 0;
        int maxHeight = 0;
        int targetFps = 0;
        bool preserveSourceSize = true;
        bool preserveSourceFps = true;
    };

    QString cameraId;
    QString cameraType;
    QDateTime startedAt;
    QDateTime endedAt;
    QString filePath;
    QString encoder;
    QString preset;
    QString requestedPreset;
    bool fallback = false;
    QString pixelFormat;
    qint64 droppedRecordingFrames = 0;
    bool usbSource = false;
    std::optional<Rtsp> rtsp;
    bool ok = false;
    QString stopReason;
    // The text the recording ended with and, when it could not be
    // published, where its staging file was kept.
    QString message;
    QString keptStagingPath;
    QVariantMap sourceFormat;
    PreviewLimits preview;

    QString requestedOutputProfileId;
    QString outputProfileId;
    bool streamCopy = false;
    int width = 0;
    int height = 0;
    int fps = 0;
    QStringList encoderCandidates;
    QString selectedEncoder;
    QString fallbackFromEncoder;
    EncoderSettings encoderSettings;
};

QJsonObject buildRecordingMetadata(const RecordingMetadataInput &input);
// Replaces the file with a whole new one; false when that cannot be written,
// and the file is then left as it was.
bool writeRecordingMetadataFile(const QString &path, const QJsonObject &metadata);

} // namespace pavo::video
