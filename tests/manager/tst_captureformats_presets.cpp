/*
 * Checks the preview output presets: which frame-rate rows a source is offered, how an id finds
 * its preset, what label a preset gives for a source, and whether a preset survives its map form.
 * Qt Test runs each `_data` slot first and then its namesake once per row, so both names, and the
 * column names and types fetched, must stay in step. Whole presets are compared as one line of
 * text.
 */
#include "PreviewOutputPresets.h"
#include "TestRegistry.h"

#include <QTest>

using namespace pavo::app;

namespace {

// The dash holds the place of a flag that is off: fit720 limits the size but keeps the source
// rate, so it reads "fit720 1280x720@0 - fps".
QString presetText(const PreviewOutputPreset &preset)
{
    return QStringLiteral("%1 %2x%3@%4 %5 %6")
        .arg(preset.id)
        .arg(preset.maxWidth)
        .arg(preset.maxHeight)
        .arg(preset.targetFps)
        .arg(preset.preserveSourceSize ? QStringLiteral("size") : QStringLiteral("-"),
             preset.preserveSourceFps ? QStringLiteral("fps") : QStringLiteral("-"));
}

// Keeps the table order, so a comparison also fails when rows are merely reordered.
QStringList idsOf(const QList<PreviewOutputPreset> &table)
{
    QStringList ids;
    for (const PreviewOutputPreset &preset : table)
        ids << preset.id;
    return ids;
}

} // namespace

class PreviewOutputPresetsTest : public QObject
{
    Q_OBJECT
private slots:
    void rateRowsOfASource_data()
    {
        QTest::addColumn<int>("sourceFps");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{"source_fps", "fps_60", "fps_30", "fps_15"};
        // A rate of 0 or below counts as unknown and hides no row.
        QTest::newRow("unknown") << 0 << all;
        QTest::newRow("negative") << -1 << all;
        QTest::newRow("60") << 60 << all;
        // A fixed rate is offered only up to the source rate: 59 drops fps_60, while exactly 60
        // keeps it.
        QTest::newRow("59") << 59 << QStringList{"source_fps", "fps_30", "fps_15"};
        QTest::newRow("30") << 30 << QStringList{"source_fps", "fps_30", "fps_15"};
        QTest::newRow("25") << 25 << QStringList{"source_fps", "fps_15"};
        QTest::newRow("15") << 15 << QStringList{"source_fps", "fps_15"};
        QTest::newRow("10") << 10 << QStringList{"source_fps"};
    }

    void rateRowsOfASource()
    {
        QFETCH(int, sourceFps);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(previewFpsPresetTable(sourceFps)), ids);
    }

    void lookupById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("resolution") << "fit720" << "fit720 1280x720@0 - fps";
        QTest::newRow("60 fps whatever the source") << "fps_60" << "fps_60 0x0@60 size -";
        QTest::newRow("source rate") << "source_fps" << "source_fps 0x0@0 size fps";
        // An id without an exact match, the empty one included, yields the source preset rather
        // than an error.
        QTest::newRow("ids are case-sensitive") << "FIT720" << "source 0x0@0 size fps";
        QTest::newRow("unknown") << "fit480" << "source 0x0@0 size fps";
        QTest::newRow("empty") << "" << "source 0x0@0 size fps";
    }

    void lookupById()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(presetText(findPreviewOutputPreset(id)), expected);
    }

    void appliedLabels_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fit720 of 1080p") << "fit720" << 1920 << 1080 << 30 << "1280x720@30";
        // The height is the tighter limit: 720 / 1024 = 0.703125, and 1280 times that is 900, so
        // the aspect ratio is kept.
        QTest::newRow("fit720 of 1280x1024") << "fit720" << 1280 << 1024 << 30 << "900x720@30";
        QTest::newRow("a smaller source is never enlarged") << "fit1080" << 1280 << 720 << 30 << "1280x720@30";
        QTest::newRow("15 fps of 1080p") << "fps_15" << 1920 << 1080 << 30 << "1920x1080@15";
        QTest::newRow("60 fps shows 60 on a 30 fps source") << "fps_60" << 1920 << 1080 << 30 << "1920x1080@60";
        QTest::newRow("source") << "source" << 1920 << 1080 << 30 << "1920x1080@30";
        QTest::newRow("source rate") << "source_fps" << 1920 << 1080 << 30 << "1920x1080@30";
        // The dash replaces the whole label once a part is unknown: fps_15 brings a rate but no
        // size, and fit720 brings no rate of its own.
        QTest::newRow("unknown source size") << "fit360" << 0 << 0 << 0 << QStringLiteral("—");
        QTest::newRow("a rate limit without a size") << "fps_15" << 0 << 0 << 0 << QStringLiteral("—");
        QTest::newRow("unknown source rate") << "fit720" << 1920 << 1080 << 0 << QStringLiteral("—");
    }

    void appliedLabels()
    {
        QFETCH(QString, preset);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fps);
        QFETCH(QString, expected);
        QCOMPARE(presetAppliedLabel(findPreviewOutputPreset(preset), width, height, fps), expected);
    }

    void mapFormRoundTrips()
    {
        QList<PreviewOutputPreset> rows = previewResolutionPresetTable();
        // A source rate of 0 yields the unfiltered rate table, so the round trip covers its 60 fps
        // row too.
        rows += previewFpsPresetTable(0);
        for (const PreviewOutputPreset &row : std::as_const(rows))
            QCOMPARE(presetText(previewOutputPresetFromMap(previewOutputPresetToMap(row))), presetText(row));
        // An empty id gives the default preset, even with another field filled in.
        QCOMPARE(presetText(previewOutputPresetFromMap({{QStringLiteral("id"), QString()},
                                                        {QStringLiteral("maxWidth"), 640}})),
                 presetText(defaultPreviewOutputPreset()));
        // Fields absent from the map read as no limits with both preserve flags on, and the id
        // need not come from a table.
        QCOMPARE(presetText(previewOutputPresetFromMap({{QStringLiteral("id"), QStringLiteral("custom")}})),
                 QStringLiteral("custom 0x0@0 size fps"));
    }
};

PAVO_REGISTER_TEST(PreviewOutputPresetsTest);
#include "tst_captureformats_presets.moc"
