#include "RecordingFiles.h"
#include "RecordingFixture.h"
#include "TestRegistry.h"

#include <QStorageInfo>

using pavo::test::RecordedFile;
using pavo::test::RecordingFixture;
using pavo::test::TestCameras;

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
        m_root = QString::fromLocal8Bit(qgetenv("PAVO_TEST_RECORDING_TMPFS"));
        if (m_root.isEmpty() || QStorageInfo(m_root).fileSystemType() != "tmpfs")
            QSKIP("needs a tmpfs of its own: run through run-in-tmpfs.sh as root");
        const QString why = TestCameras::load();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_cameras = std::make_unique<TestCameras>();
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

    // The disk fills faster than the watch looks: the file sink's error ends
    // the recording. A file the muxer could finish is published and plays;
    // one whose end never reached the muxer stays the ".part" it is, is
    // reported not saved, and is what the report and the metadata name.
    void fullDiskEndsTheRecording()
    {
        RecordingFixture f(QStringLiteral("cam_00000000dd02"), m_root);
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        timings.minFreeBytes = 0;
        timings.stopConfirmMs = 1500;
        timings.branchCloseCapMs = 3000;
        f.player->setRecordingTimings(timings);
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video91"), pavo::test::kUsb640));
        QDir().mkpath(f.videoFolder());
        {
            QFile filler(m_root + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const qint64 leave = 400 * 1024;
            const QByteArray block(1 << 20, '\0');
            while (QStorageInfo(m_root).bytesAvailable() > leave + block.size())
                QVERIFY(filler.write(block) == block.size() && filler.flush());
        }
        const QString output = f.videoPath(QStringLiteral("overflow.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QStringLiteral("lossless"), 1, 0));
        QVERIFY(f.waitFinished(1, 40000));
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

PAVO_REGISTER_TEST(RecordingDiskFullTest);

#include "tst_recordingdiskfull.moc"
