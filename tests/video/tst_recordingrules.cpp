/*
 * Checks the rules behind a recording without running one: ids and presets resolved to plans,
 * buffer times rebased for the muxer, files staged, checked, published and described. Many checks
 * are tables: a _data() function fills the rows, and the function it is named after runs once per
 * row. The three classes do not depend on each other. File tests work in temporary folders, and
 * the environment variable they set is cleared after each test.
 */
#include "H264Encoders.h"
#include "PreviewError.h"
#include "RecordingDiskSpace.h"
#include "RecordingFiles.h"
#include "RecordingMetadata.h"
#include "RecordingOutputProfile.h"
#include "RecordingTimestampRepair.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using pavo::video::RecordingTimestampRepair;

namespace {

// Nanoseconds per millisecond and per second, the unit of GStreamer's clock times.
constexpr quint64 kMs = 1000000;
constexpr quint64 kS = 1000000000;

// Creates missing parent folders and truncates an existing file, so a staging path can be filled
// again with another size. The content is filler without MP4 structure: tests that use it rest on
// names and sizes alone.
void writeBytes(const QString &path, int bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'v'));
}

// One MP4 box: its 32-bit size (or 1 and a 64-bit size when large), its
// type and payload bytes. declared, when not -1, is the size written in
// place of the true one.
QByteArray box(const char *type, int payload, qint64 declared = -1, bool large = false)
{
    QByteArray out;
    // The true size counts the header: a payload of 700 bytes makes 708, or 716 in the 64-bit
    // form. A declared size changes the header only, so a box can claim more or less than it
    // holds.
    const qint64 size = declared >= 0 ? declared : payload + (large ? 16 : 8);
    // MP4 numbers have their most significant byte first: 708 in four bytes is 00 00 02 C4.
    const auto putBigEndian = [&](quint64 value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.append(char((value >> (8 * i)) & 0xff));
    };
    // A 32-bit size of 1 announces that the real size follows the type in 64 bits, so the order of
    // these writes is part of the format.
    putBigEndian(large ? 1 : quint64(size), 4);
    out.append(type, 4);
    if (large)
        putBigEndian(quint64(size), 8);
    out.append(QByteArray(payload, 'm'));
    return out;
}

} // namespace

// The vocabularies of a recording: output profiles, quality presets and the
// plans they give the encoder.
class RecordingProfileRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Ids are trimmed and lower-cased first. Three words stand for original, while an empty or
    // unknown id falls back to 1080p30 instead of failing.
    void normalizesProfileIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and capitals") << " 720P30 " << "720p30";
        QTest::newRow("native") << "Native" << "original";
        QTest::newRow("auto") << "AUTO" << "original";
        QTest::newRow("source") << "source" << "original";
        QTest::newRow("empty") << "" << "1080p30";
        QTest::newRow("outside the table") << "4k" << "1080p30";
        QTest::newRow("480p30") << "480p30" << "480p30";
    }
    void normalizesProfileIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(pavo::app::normalizeOutputProfileId(id), expected);
        // The lookup accepts raw ids as well and resolves them by the same rules, so a caller need
        // not normalize first.
        QCOMPARE(pavo::app::findRecordingOutputProfile(id).id, expected);
    }

    // On the rate, 22 is 7 away from 15 and 8 from 30; for 23 it is the other way round. The size
    // rows fit a comparison of pixel counts: 640x480 has 307200, which is 76800 above 640x360 but
    // 102720 below 854x480, so 360p wins although the height is that of 480p.
    void closestProfile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1080p60") << 1920 << 1080 << 60 << "1080p30";
        QTest::newRow("1080p22 is nearer 15") << 1920 << 1080 << 22 << "1080p15";
        QTest::newRow("1080p23 is nearer 30") << 1920 << 1080 << 23 << "1080p30";
        QTest::newRow("1080p15") << 1920 << 1080 << 15 << "1080p15";
        QTest::newRow("720p60") << 1280 << 720 << 60 << "720p30";
        QTest::newRow("640x480 is nearer 360p") << 640 << 480 << 30 << "360p30";
        QTest::newRow("800x600") << 800 << 600 << 30 << "540p30";
        QTest::newRow("4k") << 3840 << 2160 << 30 << "1080p30";
        QTest::newRow("320x240") << 320 << 240 << 30 << "240p30";
        QTest::newRow("854x480p60") << 854 << 480 << 60 << "480p30";
        QTest::newRow("1280x960") << 1280 << 960 << 30 << "720p30";
        // One unknown value is enough for the default: the known 1280x720 is not used to pick
        // 720p30.
        QTest::newRow("unknown rate") << 1280 << 720 << 0 << "1080p30";
        QTest::newRow("unknown width") << 0 << 720 << 30 << "1080p30";
    }
    void closestProfile()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fps);
        QFETCH(QString, expected);
        QCOMPARE(pavo::app::closestRecordingOutputProfile(width, height, fps), expected);
    }

    // The lower of the two rates wins: under 720p30 a source of 25 stays 25 and one of 60 becomes
    // 30. A source rate of 0 means unknown and gives the profile's own. The original profile
    // passes the source's rate on, with a negative one turned into 0.
    void recordingRate_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("sourceFps");
        QTest::addColumn<int>("expected");
        QTest::newRow("720p30 of 25") << "720p30" << 25 << 25;
        QTest::newRow("720p30 of 60") << "720p30" << 60 << 30;
        QTest::newRow("720p30 of unknown") << "720p30" << 0 << 30;
        QTest::newRow("1080p15 of 30") << "1080p15" << 30 << 15;
        QTest::newRow("original follows the source") << "original" << 60 << 60;
        QTest::newRow("original of a negative rate") << "original" << -1 << 0;
    }
    void recordingRate()
    {
        QFETCH(QString, profile);
        QFETCH(int, sourceFps);
        QFETCH(int, expected);
        QCOMPARE(pavo::app::recordingFpsForSource(pavo::app::findRecordingOutputProfile(profile), sourceFps), expected);
    }

    // Trimmed and lower-cased like the profile ids, but here the fallback for an empty or unknown
    // word is standard.
    void normalizesPresets_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capitals") << "Lossless" << "lossless";
        QTest::newRow("auto") << "auto" << "standard";
        QTest::newRow("empty") << "" << "standard";
        QTest::newRow("other word") << "turbo" << "standard";
        QTest::newRow("high performance") << " HIGH_PERFORMANCE " << "high_performance";
    }
    void normalizesPresets()
    {
        QFETCH(QString, preset);
        QFETCH(QString, expected);
        QCOMPARE(pavo::app::normalizeQualityPreset(preset), expected);
    }

    // The plan lookup normalizes too, so auto and an empty preset get standard's numbers. A
    // quantizer of -1 means that none is planned.
    void presetPlans()
    {
        const pavo::video::EncoderPlan standard = pavo::video::qualityPresetPlan(QStringLiteral("standard"));
        QCOMPARE(standard.bitrateKbps, 8000);
        QCOMPARE(standard.maxBitrateKbps, 16000);
        QCOMPARE(standard.quantizer, -1);
        QCOMPARE(pavo::video::qualityPresetPlan(QStringLiteral("auto")).speedPreset, standard.speedPreset);
        QCOMPARE(pavo::video::qualityPresetPlan(QString()).bitrateKbps, 8000);
        const pavo::video::EncoderPlan lossless = pavo::video::qualityPresetPlan(QStringLiteral("lossless"));
        QCOMPARE(lossless.keyIntMax, 10);
        QCOMPARE(lossless.quantizer, 15);
        QVERIFY(lossless.constantQuantizer);
        QVERIFY(!lossless.lowLatency);
        const pavo::video::EncoderPlan fast = pavo::video::qualityPresetPlan(QStringLiteral("high_performance"));
        QCOMPARE(fast.bitrateKbps, 2500);
        QCOMPARE(fast.maxBitrateKbps, 0);
        QCOMPARE(fast.tune, QStringLiteral("zerolatency"));

        pavo::video::EncoderSettings settings;
        settings.plan(QStringLiteral("standard"));
        // The plan's -1 turns into an invalid variant here, not into a number. Planning again on
        // the same object replaces the earlier plan, as the 15 below shows.
        QVERIFY(!settings.plannedQuantizer.isValid());
        settings.plan(QStringLiteral("lossless"));
        QCOMPARE(settings.plannedQuantizer.toInt(), 15);
    }

    // Only the software encoder is installed in this process.
    void softwareEncoderOnly()
    {
        // The RTSP tests expect openh264enc by name, as the encoder and as the copy's fallback, so
        // they rest on this list having just this entry.
        QCOMPARE(pavo::video::availableH264Encoders(), QStringList{QStringLiteral("openh264enc")});
        QCOMPARE(pavo::video::firstAvailableH264Encoder(), QStringLiteral("openh264enc"));
        QVERIFY(!pavo::video::hasHardwareEncoder());
    }
};

// The timestamps given to the muxer.
class TimestampRepairTest : public QObject
{
    Q_OBJECT

    using Pair = QPair<quint64, quint64>;

private slots:
    // Pairs are PTS and DTS. The first buffer sets the base that is subtracted from the times. A
    // large jump right after it moves the base so that the second buffer lands one frame after the
    // first. The base and jump columns hold what remains at the end of the row.
    void rebases_data()
    {
        QTest::addColumn<quint64>("frameNs");
        QTest::addColumn<QList<Pair>>("in");
        QTest::addColumn<QList<Pair>>("out");
        QTest::addColumn<quint64>("base");
        QTest::addColumn<quint64>("jump");
        QTest::addColumn<int>("repairs");
        const quint64 none = GST_CLOCK_TIME_NONE;
        // One frame at 30 fps, 33333333 ns, as the integer division drops the rest.
        const quint64 step30 = kS / 30;
        // The base is the PTS, 12.5 s. The DTS lies 0.1 s below it and is held at 0, as an
        // unsigned subtraction would wrap round to a huge time.
        QTest::newRow("late first buffer, DTS below its PTS")
            << quint64(0) << QList<Pair>{{12500 * kMs, 12400 * kMs}} << QList<Pair>{{0, 0}} << 12500 * kMs << quint64(0)
            << 0;
        // A missing DTS takes the value of the PTS, in this row and the next ones.
        QTest::newRow("from zero stays")
            << quint64(40 * kMs) << QList<Pair>{{0, none}, {40 * kMs, none}, {80 * kMs, none}}
            << QList<Pair>{{0, 0}, {40 * kMs, 40 * kMs}, {80 * kMs, 80 * kMs}} << quint64(0) << quint64(0) << 0;
        // The buffer at 5 s has to come out at one frame, so the base becomes 5 s less 33333333
        // ns. The jump keeps the full 5 s.
        QTest::newRow("zero then five seconds")
            << step30 << QList<Pair>{{0, none}, {5 * kS, none}} << QList<Pair>{{0, 0}, {step30, step30}}
            << 5 * kS - step30 << 5 * kS << 1;
        // The base ends at 12 s - 40 ms = 11.96 s, so 12.04 s gives 80 ms and 12.12 s gives 160
        // ms. The 3 s gap before the last buffer stays in the output: 15.12 - 11.96 = 3.16 s.
        QTest::newRow("ten then twelve seconds; later gaps stay")
            << quint64(40 * kMs)
            << QList<Pair>{{10 * kS, none}, {12 * kS, none}, {12040 * kMs, none}, {12080 * kMs, none},
                           {12120 * kMs, none}, {15120 * kMs, none}}
            << QList<Pair>{{0, 0}, {40 * kMs, 40 * kMs}, {80 * kMs, 80 * kMs}, {120 * kMs, 120 * kMs},
                           {160 * kMs, 160 * kMs}, {3160 * kMs, 3160 * kMs}}
            << 12 * kS - 40 * kMs << 2 * kS << 1;
        QTest::newRow("unknown rate steps by 1/30 s")
            << quint64(0) << QList<Pair>{{0, none}, {5 * kS, none}} << QList<Pair>{{0, 0}, {33333333, 33333333}}
            << 5 * kS - 33333333 << 5 * kS << 1;
        // A gap one nanosecond longer than a second is already repaired. The third buffer has
        // neither time and gets the last output plus one frame: 40 + 40 = 80 ms.
        QTest::newRow("a buffer without times follows the last one")
            << quint64(40 * kMs) << QList<Pair>{{kS, none}, {2 * kS + 1, none}, {none, none}}
            << QList<Pair>{{0, 0}, {40 * kMs, 40 * kMs}, {80 * kMs, 80 * kMs}} << 2 * kS + 1 - 40 * kMs
            << kS + 1 << 1;
        // The DTS stands in for the PTS before the base is subtracted: 1.04 s - 1 s = 40 ms.
        QTest::newRow("a buffer with only a DTS takes it as PTS")
            << quint64(40 * kMs) << QList<Pair>{{kS, kS}, {none, kS + 40 * kMs}}
            << QList<Pair>{{0, 0}, {40 * kMs, 40 * kMs}} << kS << quint64(0) << 0;
    }
    void rebases()
    {
        QFETCH(quint64, frameNs);
        QFETCH(QList<Pair>, in);
        // The alias Pair is needed because QFETCH is a macro: the comma in QPair<quint64, quint64>
        // would split its arguments.
        QFETCH(QList<Pair>, out);
        QFETCH(quint64, base);
        QFETCH(quint64, jump);
        QFETCH(int, repairs);
        // One object serves the whole row and carries its base and last time from buffer to
        // buffer, so the buffers must go in by order.
        RecordingTimestampRepair repair(frameNs);
        int repaired = 0;
        for (int i = 0; i < in.size(); ++i) {
            const RecordingTimestampRepair::Result r = repair.rebase(in[i].first, in[i].second);
            QCOMPARE(Pair(r.pts, r.dts), out[i]);
            repaired += r.repaired ? 1 : 0;
        }
        QCOMPARE(repair.ptsBaseNs(), base);
        QCOMPARE(repair.jumpNs(), jump);
        QCOMPARE(repaired, repairs);
        // The duration is reported as it was given, 0 included; the 1/30 s used in its place does
        // not show here.
        QCOMPARE(repair.frameDurationNs(), frameNs);
    }
};

// Staging, publishing, free space and the metadata file.
class RecordingFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // The variable belongs to the process, so a value left by diskLowOverride() would reach the
    // tests after it.
    void cleanup() { qunsetenv("PAVO_RECORDING_DISK_LOW"); }

    // A blank path has no staging name. Otherwise the suffix is added to the path as it stands,
    // outer blanks included. A file is usable from 2048 bytes on; a folder or a missing file is
    // not.
    void stagingAndUsability()
    {
        QCOMPARE(pavo::app::stagingPathFor(QStringLiteral("  ")), QString());
        QCOMPARE(pavo::app::stagingPathFor(QStringLiteral(" a.mp4 ")), QStringLiteral(" a.mp4 .part"));
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("small.mp4"));
        const QString enough = dir.filePath(QStringLiteral("enough.mp4"));
        writeBytes(small, 2047);
        writeBytes(enough, 2048);
        QVERIFY(!pavo::app::isRecordingFileUsable(small));
        QVERIFY(pavo::app::isRecordingFileUsable(enough));
        QVERIFY(!pavo::app::isRecordingFileUsable(dir.path()));
        QVERIFY(!pavo::app::isRecordingFileUsable(dir.filePath(QStringLiteral("missing.mp4"))));
    }

    // Only a file whose top-level boxes lead to a whole "moov" is finished.
    void movieIndex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        // 16 bytes of payload and 8 of header: the box after this one starts at offset 24.
        const QByteArray ftyp = box("ftyp", 16);
        const QByteArray mdat = box("mdat", 5000);
        QTest::newRow("index after the media") << ftyp + box("free", 0) + mdat + box("moov", 700) << true;
        QTest::newRow("index before the media") << ftyp + box("moov", 700) + mdat << true;
        // The header is 16 bytes long here and the box 5016, so the index is found only if the
        // 64-bit size is followed.
        QTest::newRow("media with a 64-bit size") << ftyp + box("mdat", 5000, -1, true) + box("moov", 700) << true;
        QTest::newRow("no index") << ftyp + mdat << false;
        // Size 0 means that the box runs to the end of the file, so the index bytes behind it
        // count as media.
        QTest::newRow("media still open (size 0)") << ftyp + box("mdat", 5000, 0) + box("moov", 700) << false;
        // The box claims 708 bytes and 500 are there: finding its type is not enough. In the next
        // row even the 8-byte header is incomplete.
        QTest::newRow("index cut short") << ftyp + mdat + box("moov", 700).left(500) << false;
        QTest::newRow("index header cut short") << ftyp + mdat + box("moov", 700).left(6) << false;
        // The file has 24 + 5008 + 708 = 5740 bytes, so a box of 9000 starting at offset 24 would
        // end beyond it.
        QTest::newRow("media larger than the file") << ftyp + box("mdat", 5000, 9000) + box("moov", 700) << false;
        QTest::newRow("64-bit size larger than the file")
            << ftyp + box("mdat", 5000, qint64(1) << 40, true) + box("moov", 700) << false;
        // The first size and the type are whole, but only 4 of the 8 bytes of the real size are
        // left.
        QTest::newRow("64-bit header cut short") << ftyp + box("mdat", 0, 16, true).left(12) << false;
        // A size of 4 cannot even cover the 8-byte header; a step by it would land inside that
        // header, at offset 28.
        QTest::newRow("size below its header") << ftyp + box("mdat", 5000, 4) + box("moov", 700) << false;
        // The media box holds 16 bytes but claims 5016, and the 5000 bytes of index fill that
        // claim. The walk goes from 24 to 5040, exactly the end of the file, and meets no index on
        // the top level. A search for the word "moov" would be fooled.
        QTest::newRow("index only inside another box") << ftyp + box("mdat", 8, 5016) + box("moov", 5000).left(5000) << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void movieIndex()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.mp4.part"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // QFile buffers its writes, so the file is closed before it is read again through its
        // path.
        file.close();
        QCOMPARE(pavo::app::hasCompleteMovieIndex(path), complete);
        QVERIFY(!pavo::app::hasCompleteMovieIndex(dir.filePath(QStringLiteral("missing.mp4"))));
    }

    // The name x.mp4 is taken by a finished file and x-2.mp4 by its staging file alone, as that
    // recording will need the name when it is published. Number 3 is the first one free, whether
    // the search starts from a base name or from a full path.
    void freeNamesSkipRunningRecordings()
    {
        QTemporaryDir dir;
        QCOMPARE(pavo::app::firstFreeRecordingPath(dir.path(), QStringLiteral("x")), dir.filePath(QStringLiteral("x.mp4")));
        writeBytes(dir.filePath(QStringLiteral("x.mp4")), 1);
        writeBytes(dir.filePath(QStringLiteral("x-2.mp4.part")), 1);
        QCOMPARE(pavo::app::firstFreeRecordingPath(dir.path(), QStringLiteral("x")),
                 dir.filePath(QStringLiteral("x-3.mp4")));
        QCOMPARE(pavo::app::nextFreeRecordingPath(dir.filePath(QStringLiteral("x.mp4"))),
                 dir.filePath(QStringLiteral("x-3.mp4")));
    }

    void publishing()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("r.mp4"));
        const QString staging = pavo::app::stagingPathFor(target);
        writeBytes(staging, 4096);
        QString published;
        // The path actually used comes back through the pointer. It can differ from the requested
        // target, as the second publication shows.
        QVERIFY(pavo::app::publishStagingFile(staging, target, &published));
        QCOMPARE(published, target);
        QVERIFY(!QFileInfo::exists(staging));

        // The name is taken by now: the next recording goes beside it.
        writeBytes(staging, 5000);
        QVERIFY(pavo::app::publishStagingFile(staging, target, &published));
        QCOMPARE(published, dir.filePath(QStringLiteral("r-2.mp4")));
        // The sizes tell the two recordings apart: the first still has its name and its 4096
        // bytes, so it was not overwritten.
        QCOMPARE(QFileInfo(target).size(), 4096);
        QCOMPARE(QFileInfo(published).size(), 5000);

        // Headers only: nothing is published.
        writeBytes(staging, 100);
        QVERIFY(!pavo::app::publishStagingFile(staging, dir.filePath(QStringLiteral("s.mp4")), &published));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("s.mp4"))));

        // Neither moved nor copied: the staging file stays, no partial
        // target is left.
        writeBytes(staging, 4096);
        const QString unreachable = dir.filePath(QStringLiteral("no-such-folder/t.mp4"));
        QVERIFY(!pavo::app::publishStagingFile(staging, unreachable, &published, 2, 1));
        QCOMPARE(QFileInfo(staging).size(), 4096);
        QVERIFY(!QFileInfo::exists(unreachable));
    }

    // What the error is decides, never its text: GStreamer translates that.
    void diskFullErrors_data()
    {
        QTest::addColumn<bool>("resource");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("volumeLow");
        QTest::addColumn<bool>("full");
        // No space left is decisive even with room reported on the volume. Failed writes, opens
        // for writing and syncs count only while the volume is low; reads and settings do not
        // count even then.
        QTest::newRow("no space left") << true << int(GST_RESOURCE_ERROR_NO_SPACE_LEFT) << false << true;
        QTest::newRow("write, volume low") << true << int(GST_RESOURCE_ERROR_WRITE) << true << true;
        QTest::newRow("write, room left") << true << int(GST_RESOURCE_ERROR_WRITE) << false << false;
        QTest::newRow("open for writing, volume low") << true << int(GST_RESOURCE_ERROR_OPEN_WRITE) << true << true;
        QTest::newRow("sync, volume low") << true << int(GST_RESOURCE_ERROR_SYNC) << true << true;
        QTest::newRow("read, volume low") << true << int(GST_RESOURCE_ERROR_READ) << true << false;
        QTest::newRow("settings, volume low") << true << int(GST_RESOURCE_ERROR_SETTINGS) << true << false;
        QTest::newRow("muxer's stream error, volume low") << false << int(GST_STREAM_ERROR_FAILED) << true << false;
        // An error number has a meaning only within its domain, so the same number from the stream
        // domain must not count.
        QTest::newRow("stream error of the no-space number") << false << int(GST_RESOURCE_ERROR_NO_SPACE_LEFT) << false
                                                            << false;
    }
    void diskFullErrors()
    {
        QFETCH(bool, resource);
        QFETCH(int, code);
        QFETCH(bool, volumeLow);
        QFETCH(bool, full);
        // Each row gets the same no-space text, including those that expect false, so a decision
        // based on the text would fail here.
        GError *error = g_error_new_literal(resource ? GST_RESOURCE_ERROR : GST_STREAM_ERROR, code,
                                            "No space left on the resource.");
        // The code is used after the GError is freed, so it has to hold what it needs itself.
        const auto errorCode = pavo::video::PreviewErrorCode::fromGError(error, 0, QStringLiteral("detail"));
        g_error_free(error);
        QCOMPARE(pavo::video::isDiskFullError(errorCode, volumeLow), full);
    }

    // The words for failing force a low disk as well, while the others force only that. Case and
    // outer blanks are ignored, and a value outside both lists has no effect.
    void diskLowOverride_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("fail");
        for (const char *v : {"1", "true", "yes", "on", " Salvage "})
            QTest::newRow(v) << QByteArray(v) << true << false;
        for (const char *v : {"fail", "FAILED", "nosave"})
            QTest::newRow(v) << QByteArray(v) << true << true;
        QTest::newRow("other") << QByteArray("0") << false << false;
        QTest::newRow("unset") << QByteArray() << false << false;
    }
    void diskLowOverride()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, low);
        QFETCH(bool, fail);
        // A null array stands for the unset variable, which is a different case from a value that
        // is set but ignored.
        if (value.isNull())
            qunsetenv("PAVO_RECORDING_DISK_LOW");
        else
            qputenv("PAVO_RECORDING_DISK_LOW", value);
        QCOMPARE(pavo::app::recordingDiskLowForced(), low);
        QCOMPARE(pavo::app::recordingDiskFullForcedFail(), fail);
        QTemporaryDir dir;
        // No disk has less than 0 bytes free, so with a need of 0 the override alone decides.
        QCOMPARE(pavo::app::isRecordingDiskLow(dir.filePath(QStringLiteral("a.mp4.part")), 0), low);
    }

    void freeSpaceThreshold()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mp4.part"));
        // The staging file does not exist yet, so the query has to answer for the volume that
        // would hold it.
        const qint64 available = pavo::app::availableBytesForPath(path);
        QVERIFY(available > 0);
        QVERIFY(pavo::app::availableBytesForPath(dir.path()) > 0);
        // The extra 1 GiB keeps the result steady if some space is freed between the two readings.
        QVERIFY(pavo::app::isRecordingDiskLow(path, available + (qint64(1) << 30)));
        QVERIFY(!pavo::app::isRecordingDiskLow(path, 0));
        // Without a path the free space is unknown, reported as -1 below, and unknown does not
        // count as low, even with 2^60 bytes asked for.
        QVERIFY(!pavo::app::isRecordingDiskLow(QString(), qint64(1) << 60));
        QCOMPARE(pavo::app::availableBytesForPath(QString()), qint64(-1));
    }

    // The day comes from the video's parent folder when its name has the form of four, two and two
    // digits; the calendar is not consulted. Other folders get today's date.
    void metadataFolders_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("dated");
        QTest::newRow("a day folder") << "2024-02-29" << true;
        QTest::newRow("not a calendar day, still the pattern") << "2025-99-99" << true;
        QTest::newRow("another folder") << "Cam 1" << false;
        QTest::newRow("nearly a date") << "2025-1-01" << false;
    }
    void metadataFolders()
    {
        QFETCH(QString, parent);
        QFETCH(bool, dated);
        QTemporaryDir dir;
        const QString video = dir.filePath(QStringLiteral("rec/") + parent + QStringLiteral("/wired_1.mp4"));
        const QString folder = pavo::app::recordingMetaFolder(video, dir.filePath(QStringLiteral("data")));
        const QString day = dated ? parent : QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(folder, dir.filePath(QStringLiteral("data/recording-meta/") + day));
        // Asking for the folder also creates it.
        QVERIFY(QFileInfo(folder).isDir());
    }

    void metadataNamesAreClaimed()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        // Two cameras with the same file name on the same day. Metadata folders go by day and not
        // by camera, so both claims meet in one folder.
        const QString a = dir.filePath(QStringLiteral("Cam 1/2025-03-14/wired_1.mp4"));
        const QString b = dir.filePath(QStringLiteral("Cam 12/2025-03-14/wired_1.mp4"));
        const QString first = pavo::app::claimRecordingMetaPath(a, data);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("wired_1.mp4.json"));
        QVERIFY(QFileInfo::exists(first));
        // Claimed but not written yet: another video never gets the name.
        QCOMPARE(QFileInfo(pavo::app::claimRecordingMetaPath(b, data)).fileName(), QStringLiteral("wired_1.mp4-2.json"));
        pavo::video::RecordingMetadataInput input;
        // The input describes the video of the first claim, so the claim repeated at the end must
        // come back to this file.
        input.filePath = a;
        QVERIFY(pavo::video::writeRecordingMetadataFile(first, pavo::video::buildRecordingMetadata(input)));
        // What is in the file: the description, its keys in order, indented
        // four spaces a level for a person to read.
        QFile written(first);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // The object is built a second time from the same input, so the description may depend on
        // the input alone and not on the time of the call.
        QCOMPARE(QJsonDocument::fromJson(text).object(), pavo::video::buildRecordingMetadata(input));
        // Every key on a line of its own, four spaces a level; the top
        // level's keys sorted.
        QSet<qsizetype> indents;
        QStringList topKeys;
        for (const QByteArray &line : text.split('\n')) {
            // The column of the first quote is the indent. Lines without a quote, such as a
            // closing brace, or with text before it are passed over.
            const qsizetype indent = line.indexOf('"');
            if (indent < 0 || !line.left(indent).trimmed().isEmpty())
                continue;
            QCOMPARE(indent % 4, 0);
            indents.insert(indent);
            // With "codec" indented by four, the name starts at column 5 and its closing quote
            // stands at 10, so 10 - 5 = 5 characters are taken.
            if (indent == 4)
                topKeys << QString::fromUtf8(line.mid(5, line.indexOf('"', 5) - 5));
        }
        QVERIFY(indents.contains(4) && indents.contains(8));
        QStringList sorted = topKeys;
        sorted.sort();
        QCOMPARE(topKeys, sorted);
        // An empty list would pass the order check as well; this makes sure that keys were found.
        QVERIFY(topKeys.size() > 10);
        // The same video's metadata is written over in place.
        QCOMPARE(pavo::app::claimRecordingMetaPath(a, data), first);
    }

    void metadataContent()
    {
        pavo::video::RecordingMetadataInput in;
        in.cameraId = QStringLiteral("cam_wireless_0123");
        in.cameraType = QStringLiteral("wireless");
        in.startedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5));
        // 61.9 s: the duration written below drops the fraction and is 61, not 62.
        in.endedAt = in.startedAt.addMSecs(61900);
        // The file does not exist, and the metadata is still built, with a size of 0.
        in.filePath = QStringLiteral("/nowhere/wireless_1.mp4");
        in.encoder = QStringLiteral("stream-copy");
        // The values are given by position, so they must follow the order in which Rtsp takes
        // them.
        in.rtsp = pavo::video::RecordingMetadataInput::Rtsp{200, false, 3, QStringLiteral("avdec_h264"), 1, 90, 2};
        in.sourceFormat = {{QStringLiteral("media"), QStringLiteral("video/x-h264")}, {QStringLiteral("width"), 1920}};
        in.stopReason = QStringLiteral("disk_full");
        in.ok = true;
        in.encoderCandidates = {QStringLiteral("stream-copy"), QStringLiteral("openh264enc")};
        in.encoderSettings.plan(QStringLiteral("standard"));
        in.encoderSettings.appliedQuantizer = QStringLiteral("unsupported");
        const QJsonObject meta = pavo::video::buildRecordingMetadata(in);
        QCOMPARE(meta.value(QStringLiteral("startedAt")).toString(), QStringLiteral("2025-03-14T09:30:05"));
        QCOMPARE(meta.value(QStringLiteral("durationSec")).toInt(), 61);
        // The reason is written under two keys, which must agree. It can go together with ok: a
        // recording ended by a full disk may still be good.
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("disk_full"));
        QCOMPARE(meta.value(QStringLiteral("stopReason")).toString(), QStringLiteral("disk_full"));
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(meta.value(QStringLiteral("fileSizeBytes")).toInt(), 0);
        QCOMPARE(meta.value(QStringLiteral("codec")).toString(), QStringLiteral("h264"));
        const QJsonObject rtsp = meta.value(QStringLiteral("rtsp")).toObject();
        QCOMPARE(rtsp.value(QStringLiteral("jitter_profile")).toString(), QStringLiteral("B2"));
        QCOMPARE(rtsp.value(QStringLiteral("os")).toString(), QStringLiteral("linux"));
        const QJsonObject capture = meta.value(QStringLiteral("captureSource")).toObject();
        QCOMPARE(capture.value(QStringLiteral("width")).toInt(), 1920);
        // A key that is not there reads as undefined, for which isNull() is false. Checks like
        // this one demand the key itself, with null as its value.
        QVERIFY(capture.value(QStringLiteral("height")).isNull());
        QVERIFY(capture.value(QStringLiteral("format")).isNull());
        const QJsonObject rec = meta.value(QStringLiteral("recording")).toObject();
        // The standard preset plans no quantizer, hence the nulls. The applied value is kept as it
        // came and may be a word instead of a number.
        QVERIFY(rec.value(QStringLiteral("planned_quantizer")).isNull());
        QVERIFY(rec.value(QStringLiteral("planned_qp")).isNull());
        QCOMPARE(rec.value(QStringLiteral("actual_qp")).toString(), QStringLiteral("unsupported"));
        QCOMPARE(rec.value(QStringLiteral("planned_encoder_candidates")).toArray().size(), 2);
        QCOMPARE(rec.value(QStringLiteral("planned_capture_source")).toObject(), capture);
        QCOMPARE(rec.value(QStringLiteral("planned_input_format")).toString(), QStringLiteral("H.264"));
        QVERIFY(rec.value(QStringLiteral("actual_fallback_from")).isNull());

        // With only the USB source set, the rtsp section is left out altogether and the planned
        // input is NV12. Missing times give a duration of 0 and an empty start, not an error.
        pavo::video::RecordingMetadataInput wired;
        wired.usbSource = true;
        const QJsonObject wiredMeta = pavo::video::buildRecordingMetadata(wired);
        QVERIFY(!wiredMeta.contains(QStringLiteral("rtsp")));
        QCOMPARE(wiredMeta.value(QStringLiteral("recording")).toObject().value(QStringLiteral("planned_input_format")).toString(),
                 QStringLiteral("NV12"));
        QCOMPARE(wiredMeta.value(QStringLiteral("durationSec")).toInt(), 0);
        QCOMPARE(wiredMeta.value(QStringLiteral("startedAt")).toString(), QString());
    }
};

// The classes are declared in a .cpp, so the .moc include below has to bring in their meta-object
// code; without it the program does not link.
PAVO_REGISTER_TEST(RecordingProfileRulesTest);
PAVO_REGISTER_TEST(TimestampRepairTest);
PAVO_REGISTER_TEST(RecordingFilesTest);

#include "tst_recordingrules.moc"
