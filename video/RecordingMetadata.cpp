/*
 * Builds the JSON description of a recording and finds the place where it is stored. Descriptions
 * lie in one folder per day below the data folder, under the video's file name plus ".json", with
 * a number added when another video already holds that name. Claiming a path creates an empty file
 * there, the builder turns the input into a JSON object, and the writer replaces the file at the
 * path with that object's text. The "filePath" value in the stored object is what later ties a
 * description back to its video.
 */
#include "RecordingMetadata.h"

#include "AppFolders.h"
#include "RtspTuning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace pavo::app {

// The day comes from the video's parent folder when its name has the form of a date:
// "/rec/2024-03-05/a.mp4" leads to "recording-meta/2024-03-05". Only the digits and dashes are
// checked, not whether the date exists. For any other parent today's date is used, so the result
// for the same video can change at midnight.
QString recordingMetaFolder(const QString &videoPath, const QString &dataDir)
{
    static const QRegularExpression dayName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString parent = QFileInfo(videoPath).dir().dirName();
    const QString day = dayName.match(parent).hasMatch() ? parent
                                                          : QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString folder = QDir(dataDir).filePath(QStringLiteral("recording-meta/%1").arg(day));
    // Created here because neither QFile nor QSaveFile makes missing parent folders when it opens
    // a file for writing.
    QDir().mkpath(folder);
    return folder;
}

// Gives the unnumbered name without claiming it or looking at what it holds, though the day folder
// is created on the way. A video that was given a numbered name by claimRecordingMetaPath is not
// found through this path.
QString recordingMetaPath(const QString &videoPath)
{
    return QDir(recordingMetaFolder(videoPath, appDataDir())).filePath(QFileInfo(videoPath).fileName()
                                                                        + QStringLiteral(".json"));
}

namespace {

// Compares the stored "filePath" as plain text, so the same file spelled differently does not
// match. Content that is not a JSON object parses to an empty one and does not match a non-empty
// path; that includes a file that was claimed but not written yet.
bool describesVideo(const QString &metaPath, const QString &videoPath)
{
    QFile file(metaPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    return object.value(QStringLiteral("filePath")).toString() == videoPath;
}

} // namespace

// Two videos named "a.mp4" from different folders can share a day folder: the first gets
// "a.mp4.json", the second "a.mp4-2.json". Since a claimed file stays empty until it is written, a
// second claim for the same video before that takes another number; claim once and keep the path.
QString claimRecordingMetaPath(const QString &videoPath, const QString &dataDir)
{
    const QDir folder(recordingMetaFolder(videoPath, dataDir));
    const QString name = QFileInfo(videoPath).fileName();
    for (int n = 1; n <= 9999; ++n) {
        const QString candidate =
            folder.filePath(n == 1 ? name + QStringLiteral(".json") : name + QStringLiteral("-%1.json").arg(n));
        QFile file(candidate);
        // NewOnly makes the test for existence and the creation one step, so two callers cannot
        // both claim the same name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // A file that already describes this video is reused, and writing the metadata again then
        // replaces it instead of adding a numbered one.
        if (describesVideo(candidate, videoPath))
            return candidate;
    }
    return folder.filePath(name + QStringLiteral(".json"));
}

} // namespace pavo::app

namespace pavo::video {

namespace {

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// An invalid or null variant becomes JSON null, which lets a reader tell a value that was not set
// from a real 0.
QJsonValue variantValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    // Fractions need their own case: a rate of 29.97 sent through the default branch would lose
    // its decimals.
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return QJsonValue(value.toLongLong());
    }
}

// Drops the milliseconds and writes no zone offset, so the text is to be read in the time zone of
// the given value. An invalid time gives an empty string, not null.
QString isoSeconds(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

} // namespace

// Several values are stored under two or more keys, in snake case and camel case or both nested
// and flat. Keep the copies in step when changing one. QJsonObject sorts its keys, so the order of
// the inserts does not show in the file.
QJsonObject buildRecordingMetadata(const RecordingMetadataInput &in)
{
    QJsonObject root;
    root.insert(QStringLiteral("cameraId"), in.cameraId);
    root.insert(QStringLiteral("cameraType"), in.cameraType);
    root.insert(QStringLiteral("startedAt"), isoSeconds(in.startedAt));
    root.insert(QStringLiteral("endedAt"), isoSeconds(in.endedAt));
    // secsTo gives 0 when the end time is invalid and a negative number when the clock was set
    // back: from 10:00:00 to 09:59:58 is -2, which is stored as 0.
    const qint64 duration = in.startedAt.isValid() ? in.startedAt.secsTo(in.endedAt) : 0;
    root.insert(QStringLiteral("durationSec"), qMax<qint64>(duration, 0));
    root.insert(QStringLiteral("filePath"), in.filePath);
    root.insert(QStringLiteral("codec"), QStringLiteral("h264"));
    root.insert(QStringLiteral("encoder"), in.encoder);
    root.insert(QStringLiteral("preset"), in.preset);
    root.insert(QStringLiteral("requestedPreset"), in.requestedPreset);
    root.insert(QStringLiteral("fallback"), in.fallback);
    root.insert(QStringLiteral("pixelFormat"), in.pixelFormat);
    root.insert(QStringLiteral("queue_dropped_frame_count"), in.droppedRecordingFrames);
    root.insert(QStringLiteral("droppedRecordingFrames"), in.droppedRecordingFrames);
    // Without RTSP data the whole key is left out rather than set to null.
    if (in.rtsp) {
        const RecordingMetadataInput::Rtsp &r = *in.rtsp;
        root.insert(QStringLiteral("rtsp"),
                    QJsonObject{{QStringLiteral("latency_ms"), r.latencyMs},
                                {QStringLiteral("drop_on_latency"), r.dropOnLatency},
                                {QStringLiteral("jitter_profile"), jitterProfileName(r.latencyMs, r.dropOnLatency)},
                                {QStringLiteral("pipeline_warning_count"), r.pipelineWarningCount},
                                {QStringLiteral("decoder"), r.decoder},
                                {QStringLiteral("preview_stall_count"), r.previewStallCount},
                                {QStringLiteral("preview_delivered_frames"), r.previewDeliveredFrames},
                                {QStringLiteral("preview_skipped_frames"), r.previewSkippedFrames},
                                {QStringLiteral("os"), QStringLiteral("linux")}});
    }
    root.insert(QStringLiteral("ok"), in.ok);
    root.insert(QStringLiteral("stop_reason"), in.stopReason);
    root.insert(QStringLiteral("stopReason"), in.stopReason);
    root.insert(QStringLiteral("message"), in.message);
    root.insert(QStringLiteral("keptStagingPath"), textOrNull(in.keptStagingPath));
    const QFileInfo file(in.filePath);
    // Read from the disk during this call, so the file must already have its final name and
    // length. A missing file or an empty path gives 0.
    root.insert(QStringLiteral("fileSizeBytes"), !in.filePath.isEmpty() && file.isFile() ? file.size() : 0);

    // A key absent from sourceFormat yields an invalid variant and thus null, so an unknown size
    // or rate is not stored as 0.
    const auto field = [&](const char *key) { return variantValue(in.sourceFormat.value(QLatin1String(key))); };
    // "format" here is the pixel format of the source; the one in in.pixelFormat is stored
    // separately, at the top level and as the recording's input.
    const QJsonObject capture{
        {QStringLiteral("media"), textOrNull(in.sourceFormat.value(QStringLiteral("media")).toString())},
        {QStringLiteral("format"), textOrNull(in.sourceFormat.value(QStringLiteral("pixelFormat")).toString())},
        {QStringLiteral("width"), field("width")},
        {QStringLiteral("height"), field("height")},
        {QStringLiteral("fps"), field("fps")}};
    root.insert(QStringLiteral("captureSource"), capture);
    root.insert(QStringLiteral("decode"), QJsonObject{{QStringLiteral("outputFormat"), QStringLiteral("BGRA")}});
    const QJsonObject preview{{QStringLiteral("outputFormat"), QStringLiteral("BGRA")},
                              {QStringLiteral("maxWidth"), in.preview.maxWidth},
                              {QStringLiteral("maxHeight"), in.preview.maxHeight},
                              {QStringLiteral("targetFps"), in.preview.targetFps},
                              {QStringLiteral("preserveSourceSize"), in.preview.preserveSourceSize},
                              {QStringLiteral("preserveSourceFps"), in.preview.preserveSourceFps}};
    root.insert(QStringLiteral("preview"), preview);

    const EncoderSettings &s = in.encoderSettings;
    QJsonObject rec;
    rec.insert(QStringLiteral("requestedPreset"), in.requestedPreset);
    rec.insert(QStringLiteral("appliedPreset"), in.preset);
    rec.insert(QStringLiteral("requested_output_profile"), in.requestedOutputProfileId);
    rec.insert(QStringLiteral("applied_output_profile"), in.outputProfileId);
    rec.insert(QStringLiteral("stream_copy"), in.streamCopy);
    rec.insert(QStringLiteral("planned_output_width"), in.width);
    rec.insert(QStringLiteral("planned_output_height"), in.height);
    rec.insert(QStringLiteral("planned_output_fps"), in.fps);
    rec.insert(QStringLiteral("planned_encoder_candidates"), QJsonArray::fromStringList(in.encoderCandidates));
    rec.insert(QStringLiteral("planned_encoder"), textOrNull(in.selectedEncoder));
    // The planned_ keys take the planned settings and the actual_ keys further down the applied
    // ones, so a reader can see where the two differ. Quantizer and qp are the same number under
    // two names.
    rec.insert(QStringLiteral("planned_bitrate_kbps"), variantValue(s.plannedBitrateKbps));
    rec.insert(QStringLiteral("planned_quantizer"), variantValue(s.plannedQuantizer));
    rec.insert(QStringLiteral("planned_qp"), variantValue(s.plannedQuantizer));
    rec.insert(QStringLiteral("planned_speed_preset"), textOrNull(s.plannedSpeedPreset));
    rec.insert(QStringLiteral("planned_tune"), textOrNull(s.plannedTune));
    rec.insert(QStringLiteral("planned_key_int_max"), variantValue(s.plannedKeyIntMax));
    // The nested object keeps an empty encoder name as an empty string, while the flat actual_
    // keys below turn it into null.
    rec.insert(QStringLiteral("encoder"), QJsonObject{{QStringLiteral("actual"), in.encoder},
                                                      {QStringLiteral("fallback"), in.fallback},
                                                      {QStringLiteral("fallbackFrom"), in.fallbackFromEncoder}});
    rec.insert(QStringLiteral("actual_encoder"), textOrNull(in.encoder));
    rec.insert(QStringLiteral("fallback"), in.fallback);
    rec.insert(QStringLiteral("actual_fallback_from"), textOrNull(in.fallbackFromEncoder));
    rec.insert(QStringLiteral("encoderSettings"),
               QJsonObject{{QStringLiteral("bitrateKbps"), variantValue(s.appliedBitrateKbps)},
                           {QStringLiteral("quantizer"), variantValue(s.appliedQuantizer)},
                           {QStringLiteral("speedPreset"), textOrNull(s.appliedSpeedPreset)},
                           {QStringLiteral("tune"), textOrNull(s.appliedTune)},
                           {QStringLiteral("keyIntMax"), variantValue(s.appliedKeyIntMax)}});
    rec.insert(QStringLiteral("actual_bitrate_kbps"), variantValue(s.appliedBitrateKbps));
    rec.insert(QStringLiteral("actual_quantizer"), variantValue(s.appliedQuantizer));
    rec.insert(QStringLiteral("actual_qp"), variantValue(s.appliedQuantizer));
    rec.insert(QStringLiteral("actual_speed_preset"), textOrNull(s.appliedSpeedPreset));
    rec.insert(QStringLiteral("actual_tune"), textOrNull(s.appliedTune));
    rec.insert(QStringLiteral("actual_key_int_max"), variantValue(s.appliedKeyIntMax));
    rec.insert(QStringLiteral("input"), QJsonObject{{QStringLiteral("pixelFormat"), in.pixelFormat}});
    // Width, height and rate are the same input values as in the planned_output_ keys, not
    // measured from the finished file.
    rec.insert(QStringLiteral("output"), QJsonObject{{QStringLiteral("codec"), QStringLiteral("H.264")},
                                                     {QStringLiteral("width"), in.width},
                                                     {QStringLiteral("height"), in.height},
                                                     {QStringLiteral("fps"), in.fps},
                                                     {QStringLiteral("profileId"), in.outputProfileId}});
    rec.insert(QStringLiteral("planned_input_format"), in.usbSource ? QStringLiteral("NV12") : QStringLiteral("H.264"));
    rec.insert(QStringLiteral("actual_input_format"), textOrNull(in.pixelFormat));
    rec.insert(QStringLiteral("output_codec"), QStringLiteral("H.264"));
    // The same objects as "captureSource" and "preview" at the top level, repeated so that the
    // recording section can be read by itself.
    rec.insert(QStringLiteral("planned_capture_source"), capture);
    rec.insert(QStringLiteral("planned_preview_policy"), preview);
    root.insert(QStringLiteral("recording"), rec);
    return root;
}

// The folder must exist already; recordingMetaFolder creates it. False means that the new text did
// not take the place of the file at path.
bool writeRecordingMetadataFile(const QString &path, const QJsonObject &metadata)
{
    // Written beside the old file and renamed over it once whole: a write
    // that fails (a full disk, most of all) leaves the old one as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(metadata).toJson(QJsonDocument::Indented);
    // A short write counts as failure too, since part of a JSON text could not be parsed later.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    // The new text appears under path only here; without the commit QSaveFile discards it.
    return file.commit();
}

} // namespace pavo::video
