#include "LogCapture.h"
#include "RecordingFiles.h"
#include "RecordingFixture.h"
#include "RecordingMetadata.h"
#include "TestRegistry.h"

#include <QStorageInfo>

#include <limits>

using pavo::test::LogCapture;
using pavo::test::RecordedFile;
using pavo::test::RecordingFixture;
using pavo::test::TestCameras;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tmpfs run-in-tmpfs.sh made for this process; empty without one.
QString recordingTmpfs()
{
    const QString root = QString::fromLocal8Bit(qgetenv("PAVO_TEST_RECORDING_TMPFS"));
    return !root.isEmpty() && QStorageInfo(root).fileSystemType() == "tmpfs" ? root : QString();
}

// Records onto a volume filled to its last 400 KiB, with the free-space
// watch out of the way: the file sink's own error has to end the recording.
// The recording has ended on return unless a check failed.
void recordOntoFullVolume(RecordingFixture &f, TestCameras &cameras, const QString &root, const QString &device,
                          const QString &output)
{
    pavo::video::RecordingTimings timings;
    timings.readinessMs = 20000;
    timings.minFreeBytes = 0;
    timings.stopConfirmMs = 1500;
    timings.branchCloseCapMs = 3000;
    f.player->setRecordingTimings(timings);
    QVERIFY(f.startUsb(cameras, device, pavo::test::kUsb640));
    QDir().mkpath(f.videoFolder());
    {
        QFile filler(root + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const qint64 leave = 400 * 1024;
        const QByteArray block(1 << 20, '\0');
        while (QStorageInfo(root).bytesAvailable() > leave + block.size())
            QVERIFY(filler.write(block) == block.size() && filler.flush());
    }
    QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QStringLiteral("lossless"), 1, 0));
    QVERIFY(f.waitFinished(1, 40000));
}

} // namespace

// Recording onto a small tmpfs of the test's own mount namespace (see
// run-in-tmpfs.sh): the recording ends, what it wrote is not lost, and only
// a file that plays is published and reported saved.
class RecordingDiskFullTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCameras> m_cameras;
    QString m_root;

private slots:
    void initTestCase()
    {
        m_root = recordingTmpfs();
        if (m_root.isEmpty())
            QSKIP("needs a tmpfs of its own: run through run-in-tmpfs.sh as root");
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanup()
    {
        QVERIFY(RecordingFixture::poolIdle());
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
    }

    // Less than the minimum left: the free-space watch stops the recording
    // while the muxer can still write its index.
    void watchStopsInTime()
    {
        RecordingFixture f(QStringLiteral("cam_00000000dd01"), m_root);
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        timings.diskCheckMs = 1500;
        f.player->setRecordingTimings(timings);
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video90"), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("full.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.waitFinished());
        QCOMPARE(f.stopRequested.value(0).value(1).toString(), QStringLiteral("disk_full"));
        QVERIFY(f.finishedOk());
        QCOMPARE(f.finishedMessage(), QStringLiteral("disk_full_salvaged"));
        QCOMPARE(f.finishedPath(), output);
        const RecordedFile file = RecordedFile::read(output);
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        QVERIFY(file.decodedFrames > 0);
        QCOMPARE(pavo::test::readJson(f.metaPath(output)).value(QStringLiteral("stop_reason")).toString(),
                 QStringLiteral("disk_full"));
        f.player->stop();
    }

    // The description of a recording written onto a full disk: the one it
    // had stays whole until a new one can be written in full.
    void metadataStaysWholeOnAFullDisk()
    {
        const QString path = m_root + QStringLiteral("/meta.json");
        pavo::video::RecordingMetadataInput first;
        first.filePath = QStringLiteral("/rec/first.mp4");
        QVERIFY(pavo::video::writeRecordingMetadataFile(path, pavo::video::buildRecordingMetadata(first)));
        const QByteArray before = readAll(path);
        QVERIFY(!before.isEmpty());

        {
            QFile filler(m_root + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            for (const qint64 size : {qint64(1) << 20, qint64(4096), qint64(1)}) {
                const QByteArray block(size, '\0');
                while (filler.write(block) == block.size()) {
                }
            }
        }
        QCOMPARE(QStorageInfo(m_root).bytesAvailable(), 0);
        pavo::video::RecordingMetadataInput second;
        second.filePath = QStringLiteral("/rec/second.mp4");
        second.message = QString(64 * 1024, QLatin1Char('x'));
        const QJsonObject secondMeta = pavo::video::buildRecordingMetadata(second);
        QVERIFY(!pavo::video::writeRecordingMetadataFile(path, secondMeta));
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden).size(), 2);

        QVERIFY(QFile::remove(m_root + QStringLiteral("/filler")));
        QVERIFY(pavo::video::writeRecordingMetadataFile(path, secondMeta));
        QCOMPARE(pavo::test::readJson(path), secondMeta);
    }

    // The disk fills faster than the watch looks: the file sink's error ends
    // the recording. A file the muxer could finish is published and plays;
    // one whose end never reached the muxer stays the ".part" it is, is
    // reported not saved, and is what the report and the metadata name.
    void fullDiskEndsTheRecording()
    {
        RecordingFixture f(QStringLiteral("cam_00000000dd02"), m_root);
        const QString output = f.videoPath(QStringLiteral("overflow.mp4"));
        recordOntoFullVolume(f, *m_cameras, m_root, QStringLiteral("/dev/video91"), output);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("disk_full"));
        const QString staging = output + QStringLiteral(".part");
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("disk_full"));
        if (QFileInfo::exists(output)) {
            const RecordedFile file = RecordedFile::read(output);
            QVERIFY2(file.playedToEnd, qPrintable(file.error));
            QVERIFY(file.decodedFrames > 0);
            QVERIFY(f.finishedOk());
            QCOMPARE(f.finishedMessage(), QStringLiteral("disk_full_salvaged"));
            QCOMPARE(f.finishedPath(), output);
            QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), true);
            QVERIFY(!QFileInfo::exists(staging));
        } else {
            QVERIFY(pavo::app::isRecordingFileUsable(staging));
            QVERIFY(!pavo::app::hasCompleteMovieIndex(staging));
            QVERIFY(!f.finishedOk());
            QCOMPARE(f.finishedMessage(), QStringLiteral("disk_full_failed"));
            QCOMPARE(f.finishedPath(), staging);
            QCOMPARE(f.player->recordingStatus(), QStringLiteral("error"));
            QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), false);
            QCOMPARE(meta.value(QStringLiteral("filePath")).toString(), staging);
            QCOMPARE(meta.value(QStringLiteral("keptStagingPath")).toString(), staging);
            QCOMPARE(meta.value(QStringLiteral("fileSizeBytes")).toInteger(), QFileInfo(staging).size());
        }
        f.player->stop();
    }
};

// The same full disk on a system whose language is Korean (run through
// run-in-locale.sh): GStreamer's message says so in Korean, and the
// recording still ends as a full disk.
class TranslatedDiskFullTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCameras> m_cameras;
    QString m_root;
    QString m_translated;

private slots:
    void initTestCase()
    {
        const char *english = "No space left on the resource.";
        m_translated = QString::fromUtf8(g_dgettext("gstreamer-1.0", english));
        QVERIFY2(m_translated != QLatin1String(english),
                 "GStreamer speaks English here: the system language is not in effect (run-in-locale.sh)");
        m_root = recordingTmpfs();
        if (m_root.isEmpty())
            QSKIP("needs a tmpfs of its own: run through run-in-tmpfs.sh as root");
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    void fullDiskIsRecognisedInAnyLanguage()
    {
        RecordingFixture f(QStringLiteral("cam_00000000dd03"), m_root);
        const QString output = f.videoPath(QStringLiteral("overflow.mp4"));
        LogCapture log;
        recordOntoFullVolume(f, *m_cameras, m_root, QStringLiteral("/dev/video92"), output);
        if (QTest::currentTestFailed())
            return;
        // What the branch was told is the translated text...
        const QStringList sinkErrors = log.events(QStringLiteral("recording-bus-error camera=cam_00000000dd03 src=rec_sink"));
        QVERIFY2(!sinkErrors.isEmpty(), qPrintable(log.messages().join(QLatin1Char('\n'))));
        QVERIFY2(sinkErrors.first().contains(QStringLiteral("msg=\"") + m_translated + QLatin1Char('"')),
                 qPrintable(sinkErrors.first()));
        // ...and it still stopped for a full disk.
        QCOMPARE(log.events(QStringLiteral("recording-disk-full camera=cam_00000000dd03")).size(), 1);
        QCOMPARE(f.stopRequested.value(0).value(1).toString(), QStringLiteral("disk_full"));
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("disk_full"));
        QVERIFY(f.finishedMessage() == QLatin1String("disk_full_salvaged")
                || f.finishedMessage() == QLatin1String("disk_full_failed"));
        f.player->stop();
    }
};

// Errors posted by a recording branch's elements, as they would post them:
// whether one means a full disk is decided by its code, never by its text.
class BranchErrorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCameras> m_cameras;

private slots:
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    void fullDiskIsToldByTheCode_data()
    {
        QTest::addColumn<bool>("resource");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("volumeLow");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("no space left, in another language")
            << true << int(GST_RESOURCE_ERROR_NO_SPACE_LEFT) << QStringLiteral("Kein Platz mehr") << false << true;
        QTest::newRow("a write that failed on a low volume")
            << true << int(GST_RESOURCE_ERROR_WRITE) << QStringLiteral("書き込めません") << true << true;
        QTest::newRow("a write that failed with room left")
            << true << int(GST_RESOURCE_ERROR_WRITE) << QStringLiteral("Could not write to resource.") << false
            << false;
        QTest::newRow("English words of a full disk, another error")
            << false << int(GST_STREAM_ERROR_FAILED) << QStringLiteral("No space left on device (ENOSPC)") << true
            << false;
    }
    void fullDiskIsToldByTheCode()
    {
        QFETCH(bool, resource);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, volumeLow);
        QFETCH(bool, diskFull);
        RecordingFixture f(QStringLiteral("cam_00000000dd04"));
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        // The watch would stop a low volume's recording on its own first.
        timings.diskCheckMs = 600000;
        timings.minFreeBytes = volumeLow ? std::numeric_limits<qint64>::max() : 0;
        f.player->setRecordingTimings(timings);
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video93"), pavo::test::kUsb320));
        QVERIFY(f.player->startRecording(f.videoPath(QStringLiteral("errors.mp4")), QStringLiteral("original"),
                                         QString(), 1, 0));
        QVERIFY(f.waitStatus(QStringLiteral("recording")));

        LogCapture log;
        const auto sink = pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "rec_sink"));
        QVERIFY(sink);
        GError *error = g_error_new_literal(resource ? GST_RESOURCE_ERROR : GST_STREAM_ERROR, code,
                                            text.toUtf8().constData());
        gst_element_post_message(sink.get(), gst_message_new_error(GST_OBJECT(sink.get()), error,
                                                                    "gstfilesink.c(700): write ():\nsecond line"));
        g_error_free(error);
        // Either way the recording ends (a full disk stops it, any other
        // error of the last encoder fails it) or falls back to the next.
        QVERIFY(QTest::qWaitFor([&] { return !f.finished.isEmpty() || f.player->recordingState().encoderFallbackUsed; },
                                30000));
        QCOMPARE(f.player->recordingState().lastFinalizeReason == QLatin1String("disk_full"), diskFull);
        QCOMPARE(log.events(QStringLiteral("recording-disk-full camera=")).size(), diskFull ? 1 : 0);
        QCOMPARE(!f.stopRequested.isEmpty() && f.stopRequested.value(0).value(1).toString() == QLatin1String("disk_full"),
                 diskFull);

        // GStreamer's texts are outside values: one line each, quoted.
        const QStringList lines = log.events(QStringLiteral("recording-bus-error camera="));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(QStringLiteral("msg=\"%1\" dbg=\"gstfilesink.c(700): write (): second line\"")
                                            .arg(text)),
                 qPrintable(lines.first()));
        f.player->stop();
    }
};

PAVO_REGISTER_TEST(RecordingDiskFullTest);
PAVO_REGISTER_TEST(TranslatedDiskFullTest);
PAVO_REGISTER_TEST(BranchErrorTest);

#include "tst_recordingdiskfull.moc"
