#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// What the live preview of a camera may show: a box the picture is scaled
// down into and a rate it is limited to, chosen as one resolution preset and
// one frame-rate preset. Pure functions, any thread.
namespace pavo::app {

struct PreviewOutputPreset
{
    // Unique across both tables.
    QString id;
    // 0: no limit.
    int maxWidth = 0;
    int maxHeight = 0;
    // 0: none.
    int targetFps = 0;
    // True: the limit above is ignored and the source's own is kept.
    bool preserveSourceSize = true;
    bool preserveSourceFps = true;
};

// {"source", 0, 0, 0, true, true}: what an unknown id stands for.
PreviewOutputPreset defaultPreviewOutputPreset();
// "source", "fit1080", "fit720", "fit360".
QList<PreviewOutputPreset> previewResolutionPresetTable();
// "source_fps", then fps_60, fps_30, fps_15 as far as a source of that rate
// offers them (all of them when the rate is unknown, 0 or less).
QList<PreviewOutputPreset> previewFpsPresetTable(int sourceFps);
// The row of the table with exactly that id; the fallback when none has it.
PreviewOutputPreset presetWithId(const QList<PreviewOutputPreset> &table, const QString &id,
                                 const PreviewOutputPreset &fallback);
// Looked up in both tables, ids compared exactly; the default when none has it.
PreviewOutputPreset findPreviewOutputPreset(const QString &id);

QVariantMap previewOutputPresetToMap(const PreviewOutputPreset &preset);
// Missing numbers read as 0, missing flags as true; an empty id gives the default.
PreviewOutputPreset previewOutputPresetFromMap(const QVariantMap &map);

// What the preset makes of a source of that size and rate: "%1x%2@%3", or
// "—" when a value is unknown.
QString presetAppliedLabel(const PreviewOutputPreset &preset, int width, int height, int fps);

} // namespace pavo::app
