/*
 * Builds the two preset tables for a live preview, one of picture boxes and one of rate limits,
 * and turns a preset into a map, back again, or into a text with the size and rate it gives. The
 * tables are made afresh on each call, so no state is shared. An id is resolved by walking a table
 * row by row, and the source preset ends the chain when neither table has the id.
 */
#include "PreviewOutputPresets.h"

#include "FitWithin.h"

namespace pavo::app {

namespace {

// The id lookup builds the frame-rate table for a source this fast, so that
// every rate row is a candidate.
constexpr int kLookupSourceFps = 120;

} // namespace

PreviewOutputPreset defaultPreviewOutputPreset()
{
    return {QStringLiteral("source"), 0, 0, 0, true, true};
}

QList<PreviewOutputPreset> previewResolutionPresetTable()
{
    return {defaultPreviewOutputPreset(),
            {QStringLiteral("fit1080"), 1920, 1080, 0, false, true},
            {QStringLiteral("fit720"), 1280, 720, 0, false, true},
            {QStringLiteral("fit360"), 640, 360, 0, false, true}};
}

QList<PreviewOutputPreset> previewFpsPresetTable(int sourceFps)
{
    QList<PreviewOutputPreset> table{{QStringLiteral("source_fps"), 0, 0, 0, true, true}};
    // A 50 fps source gets source_fps, fps_30 and fps_15: 50 >= 60 fails, the other two
    // comparisons hold.
    for (const int fps : {60, 30, 15}) {
        // A rate above the source's own is never offered.
        if (sourceFps <= 0 || sourceFps >= fps)
            table.append({QStringLiteral("fps_%1").arg(fps), 0, 0, fps, true, false});
    }
    return table;
}

PreviewOutputPreset presetWithId(const QList<PreviewOutputPreset> &table, const QString &id,
                                 const PreviewOutputPreset &fallback)
{
    for (const PreviewOutputPreset &preset : table) {
        if (preset.id == id)
            return preset;
    }
    return fallback;
}

PreviewOutputPreset findPreviewOutputPreset(const QString &id)
{
    // The result of the rate table serves as the fallback of the resolution table, so a resolution
    // row would win if both had the id.
    return presetWithId(previewResolutionPresetTable(), id,
                        presetWithId(previewFpsPresetTable(kLookupSourceFps), id, defaultPreviewOutputPreset()));
}

QVariantMap previewOutputPresetToMap(const PreviewOutputPreset &preset)
{
    return {{QStringLiteral("id"), preset.id},
            {QStringLiteral("maxWidth"), preset.maxWidth},
            {QStringLiteral("maxHeight"), preset.maxHeight},
            {QStringLiteral("targetFps"), preset.targetFps},
            {QStringLiteral("preserveSourceSize"), preset.preserveSourceSize},
            {QStringLiteral("preserveSourceFps"), preset.preserveSourceFps}};
}

PreviewOutputPreset previewOutputPresetFromMap(const QVariantMap &map)
{
    const QString id = map.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return defaultPreviewOutputPreset();
    // The id is not checked against the tables: an unknown one is kept with the limits the map
    // gives.
    return {id,
            map.value(QStringLiteral("maxWidth")).toInt(),
            map.value(QStringLiteral("maxHeight")).toInt(),
            map.value(QStringLiteral("targetFps")).toInt(),
            map.value(QStringLiteral("preserveSourceSize"), true).toBool(),
            map.value(QStringLiteral("preserveSourceFps"), true).toBool()};
}

QString presetAppliedLabel(const PreviewOutputPreset &preset, int width, int height, int fps)
{
    if (!preset.preserveSourceSize && preset.maxWidth > 0 && preset.maxHeight > 0 && width > 0 && height > 0) {
        const QSize fitted = fitWithin(width, height, preset.maxWidth, preset.maxHeight);
        width = fitted.width();
        height = fitted.height();
    }
    // A preset with its own rate needs no known source rate: fps_15 on a 1280x720 source of
    // unknown rate gives "1280x720@15".
    if (!preset.preserveSourceFps)
        fps = preset.targetFps;
    if (width <= 0 || height <= 0 || fps <= 0)
        return QStringLiteral("—");
    return QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(fps);
}

} // namespace pavo::app
