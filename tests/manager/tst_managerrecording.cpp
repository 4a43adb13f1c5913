/*
 * Records test cameras through the manager into a temporary folder and checks what a user is told
 * against the files on disk. RecordingWorld brings two cameras to streaming in two slots; a
 * recording then goes from pending to recording when buffers arrive, and after a stop to idle or
 * error when the player reports its file. The tests cover one camera, starts that are refused,
 * both cameras at once, a full disk, and encoders that break down midway. Files are judged by
 * isRecordingFileUsable(), not by the status text alone.
 */
#include "FakeH264Encoders.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "RecordingFiles.h"
#include "TestRegistry.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pavo::app;
using pavo::test::FakeH264Encoders;
using pavo::test::LogCapture;
using pavo::test::ManagerFixture;

namespace {

// Two streaming cameras in the two slots of the dual layout, recording
// under a folder of their own.
struct RecordingWorld
{
    RecordingWorld()
    {
        f.layout.setLayoutMode(QStringLiteral("dual"));
        for (int i = 0; i < 2; ++i) {
            const QString path = QStringLiteral("/dev/video9%1").arg(i);
            f.cameras.add(path, pavo::test::kCaps);
            paths << path;
        }
    }

    // Returns false instead of using QVERIFY, which leaves a function without a value and so does
    // not fit one that returns bool; callers wrap the call in QVERIFY. The cameras are assigned
    // first and waited for afterwards, so that they can start side by side.
    bool start()
    {
        if (!f.refresh() || !f.manager->setRecordingBasePath(folder.path()))
            return false;
        for (int i = 0; i < paths.size(); ++i) {
            const QString regId = f.registerDevice(paths.at(i), QStringLiteral("Cam %1").arg(i + 1));
            if (regId.isEmpty() || !f.layout.assignCamera(QStringLiteral("slot-%1").arg(i + 1), regId))
                return false;
            ids << pavo::test::idOf(paths.at(i));
        }
        for (const QString &id : std::as_const(ids)) {
            if (!QTest::qWaitFor([&] { return f.statusOf(id) == QLatin1String("streaming"); }, 20000))
                return false;
        }
        // Slot syncing may still run after both cameras stream; waiting for its end gives the
        // tests a settled start.
        return QTest::qWaitFor([&] { return !f.manager->slotSyncRunning(); }, 10000);
    }

    // Reads the manager's list afresh on every call, so it can be polled. It needs ids, which
    // start() fills. A camera that is not in the list yields an empty map, and thus false, 0 or an
    // empty string for each key.
    QVariantMap record(int i) const { return f.manager->activeCameras().value(f.indexOf(ids.at(i))).toMap(); }

    ManagerFixture f;
    QTemporaryDir folder;
    QStringList paths;
    QStringList ids;
};

} // namespace

class ManagerRecordingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // QtTest calls this after each test function and data row, failed ones included. The variable
    // belongs to the whole process and would otherwise reach later recordings.
    void cleanup() { qunsetenv("PAVO_RECORDING_DISK_LOW"); }

    void aCameraIsRecordedAndSavedUnderItsFolder()
    {
        RecordingWorld w;
        QVERIFY(w.start());
        const QString id = w.ids.at(0);
        QCOMPARE(w.f.manager->eligibleRecordingStartCount(), 2);
        w.f.manager->toggleRecording(id);
        QVERIFY2(w.f.manager->statusMessage().startsWith(QStringLiteral("녹화 시작: wired_")),
                 qPrintable(w.f.manager->statusMessage()));
        QTRY_COMPARE_WITH_TIMEOUT(w.record(0).value("recordingStatus").toString(), QStringLiteral("recording"), 20000);
        QCOMPARE(w.record(0).value("recording").toBool(), true);
        QCOMPARE(w.record(0).value("recordingPending").toBool(), false);
        QVERIFY(w.record(0).value("recordingStartedAtMs").toLongLong() > 0);
        QCOMPARE(w.f.manager->activeRecordingCount(), 1);
        QVERIFY(w.f.manager->isRegisteredCameraRecording(w.record(0).value("registeredCameraId").toString()));
        const QVariantMap info = w.f.manager->recordingInfo(id);
        QCOMPARE(info.value("recording").toBool(), true);
        QCOMPARE(info.value("slotIndex").toInt(), 1);
        QCOMPARE(info.value("basePath").toString(), QDir(w.folder.path()).absolutePath());
        const QString cameraFolder = w.f.world.registry->displayNameForUiOf(w.record(0).value("registeredCameraId").toString());
        QVERIFY(info.value("filePath").toString().startsWith(QDir(w.folder.path()).filePath(cameraFolder + "/")));

        QTest::qWait(1500);
        // The spy is made before the stop, as the signal may come at any time after it. Its
        // arguments are read by position: 1 is the file path, and 2, used in the encoder test,
        // tells whether the recording ended well.
        QSignalSpy finished(w.f.manager->player(id), &pavo::video::CameraPreviewPlayer::recordingFinished);
        w.f.manager->toggleRecording(id);
        QCOMPARE(w.f.manager->statusMessage(), QStringLiteral("녹화 저장 중…"));
        QVERIFY(finished.wait(20000));
        const QString file = finished.first().value(1).toString();
        QVERIFY(isRecordingFileUsable(file));
        QCOMPARE(w.f.manager->statusMessage(), QStringLiteral("녹화 저장 완료: ") + QFileInfo(file).fileName());
        QTRY_COMPARE(w.record(0).value("recordingStatus").toString(), QStringLiteral("idle"));
        QCOMPARE(w.record(0).value("recording").toBool(), false);
        QCOMPARE(w.record(0).value("recordingStartedAtMs").toLongLong(), 0);
    }

    void startsAreRefusedWithTheirReason()
    {
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/pavo-stalled9");
        f.cameras.add(path, pavo::test::kCaps);
        QVERIFY(f.refresh());
        f.manager->startRecording(QStringLiteral("cam_nothing"));
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("녹화할 카메라가 없습니다"));
        const QString id = f.listedId(path);
        f.manager->toggleCamera(id); // opens, never delivers a frame: stays connecting
        // Made after toggleCamera(), so that lines from opening the camera are not in it. With no
        // matching line, value(0) is empty and the check fails.
        LogCapture lines;
        f.manager->startRecording(id);
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("스트리밍 중인 카메라만 녹화할 수 있습니다"));
        QVERIFY(lines.events("recording-start-failed cameraId=").value(0).endsWith(
            QLatin1String("reason=not-streaming status= connecting")));
        QCOMPARE(f.manager->eligibleRecordingStartCount(), 0);
        QCOMPARE(f.manager->startRecordingAllEligible(), 0);
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("녹화 가능한 슬롯이 없습니다"));
        QVERIFY(!f.manager->canStopRecordingAll());
        QCOMPARE(f.manager->stopRecordingAll(), 0);
    }

    void recordAllStartsEveryStreamingCameraAndStopAllWaitsForPendingStarts()
    {
        RecordingWorld w;
        QVERIFY(w.start());
        QCOMPARE(w.f.manager->startRecordingAllEligible(), 2);
        QCOMPARE(w.f.manager->statusMessage(), QStringLiteral("전체 녹화 시작: 2대"));
        // The starts wait for their first buffers, which are reported
        // through the event loop: until then stop-all is held back.
        QVERIFY(w.record(0).value("recordingPending").toBool());
        QVERIFY(w.record(1).value("recordingPending").toBool());
        QVERIFY(!w.f.manager->canStopRecordingAll());
        // A stop for all during that time returns 0 and changes nothing: pending starts already
        // count as active, so the count stays 2.
        QCOMPARE(w.f.manager->stopRecordingAll(), 0);
        QCOMPARE(w.f.manager->activeRecordingCount(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(w.f.manager->canStopRecordingAll(), 20000);
        QCOMPARE(w.f.manager->activeRecordingCount(), 2);
        QTest::qWait(1000);
        // Returns how many stops were asked for; the active count reaches 0 later, which is why it
        // is waited for.
        QCOMPARE(w.f.manager->stopRecordingAll(), 2);
        QCOMPARE(w.f.manager->statusMessage(), QStringLiteral("전체 녹화 종료: 2대"));
        QTRY_COMPARE_WITH_TIMEOUT(w.f.manager->activeRecordingCount(), 0, 20000);
    }

    // One camera finds the volume full: the other recording on that volume
    // is stopped with it, and one notice tells of both. "fail" keeps both
    // files as their staging files: large enough, but not saved, and the
    // notice says so.
    void aFullDiskStopsEveryRecordingOnTheVolumeAndRaisesOneNotice_data()
    {
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<bool>("salvaged");
        QTest::newRow("salvaged") << QByteArray() << true;
        QTest::newRow("not saved") << QByteArray("fail") << false;
    }
    void aFullDiskStopsEveryRecordingOnTheVolumeAndRaisesOneNotice()
    {
        QFETCH(QByteArray, override);
        QFETCH(bool, salvaged);
        RecordingWorld w;
        QVERIFY(w.start());
        QSignalSpy notice(w.f.manager.get(), &CameraManager::diskFullDialogRequested);
        QCOMPARE(w.f.manager->startRecordingAllEligible(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(w.f.manager->canStopRecordingAll(), 20000);
        QTest::qWait(1000);
        pavo::video::CameraPreviewPlayer *first = w.f.manager->player(w.ids.at(0));
        pavo::video::CameraPreviewPlayer *second = w.f.manager->player(w.ids.at(1));
        QSignalSpy finished(first, &pavo::video::CameraPreviewPlayer::recordingFinished);
        // The first camera's free-space watch finds the volume low, as it
        // does when it checks; the second one's has not looked yet.
        first->requestRecordingStop(QStringLiteral("disk_full"));
        // No wait is needed: the second recording is stopped within the first one's
        // requestRecordingStop() call.
        QVERIFY(second->recordingStopping());
        // The variable is set once both stops are under way, so it affects how the files are
        // finished and not why the recordings end.
        if (!override.isEmpty())
            qputenv("PAVO_RECORDING_DISK_LOW", override);
        QVERIFY(notice.wait(30000));
        // The extra half second gives a second notice the chance to arrive; the count is 1 only if
        // both stops were merged.
        QTest::qWait(500);
        QCOMPARE(notice.size(), 1);
        const QVariantMap payload = notice.first().first().toMap();
        QCOMPARE(payload.value("anySalvaged").toBool(), salvaged);
        const QVariantList rows = payload.value("rows").toList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value("slotIndex").toInt(), 1);
        QCOMPARE(rows.at(1).toMap().value("slotIndex").toInt(), 2);
        for (const QVariant &row : rows) {
            const QVariantMap r = row.toMap();
            QCOMPARE(r.value("salvaged").toBool(), salvaged);
            // The row splits the path into folder and file name. Both are empty for a file that
            // was not saved, so the notice does not name a path that is not final.
            if (salvaged)
                QVERIFY(isRecordingFileUsable(QDir(r.value("folderPath").toString()).filePath(r.value("fileName").toString())));
            else
                QVERIFY(r.value("fileName").toString().isEmpty() && r.value("folderPath").toString().isEmpty());
        }
        if (salvaged) {
            QVERIFY(payload.value("folderPath").toString().startsWith(QDir(w.folder.path()).absolutePath()));
        } else {
            QVERIFY(payload.value("folderPath").toString().isEmpty());
            // Kept, and named by the player as the file that exists.
            QCOMPARE(finished.size(), 1);
            const QString kept = finished.first().value(1).toString();
            QVERIFY(kept.endsWith(QLatin1String(".mp4.part")));
            // Usable even under its staging name: it is the saving that failed, not the video.
            QVERIFY(isRecordingFileUsable(kept));
        }
        // A full disk is no error by itself: with the file saved the status returns to idle, and
        // it reads error when the save failed.
        QCOMPARE(w.record(0).value("recordingStatus").toString(), salvaged ? QStringLiteral("idle") : QStringLiteral("error"));
        QCOMPARE(w.f.manager->activeRecordingCount(), 0);
        w.f.manager->acknowledgeDiskFullDialog();
    }
};

// Encoders that fail after some video: the file of the first is saved while
// the camera records on (told in the status line, not as the recording's
// end), and the failure of the last one ends the recording as an error.
class ManagerEncoderFallbackTest : public QObject
{
    Q_OBJECT
private slots:
    // Both names are registered as failing encoders, so the switch after the first failure meets a
    // second one, and then the recording has to end. The names are registered for the whole
    // process, which is why cleanupTestCase() must give them back.
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        FakeH264Encoders::setFailAfter(40);
        for (const char *name : {"qsvh264enc", "openh264enc"})
            QVERIFY(FakeH264Encoders::registerAs(QLatin1String(name), FakeH264Encoders::Kind::Failing));
    }
    void cleanupTestCase()
    {
        for (const char *name : {"qsvh264enc", "openh264enc"})
            FakeH264Encoders::unregister(QLatin1String(name));
    }

    void eachFileIsToldAndTheLastFailureIsAnError()
    {
        // Declared before the fixture and the receiver: locals are destroyed in reverse order, so
        // listening goes first and cuts the connection while texts, which the lambda writes to,
        // still exists.
        QStringList texts;
        RecordingWorld w;
        QVERIFY(w.start());
        const QString id = w.ids.at(0);
        QSignalSpy finished(w.f.manager->player(id), &pavo::video::CameraPreviewPlayer::recordingFinished);
        QSignalSpy segments(w.f.manager->player(id), &pavo::video::CameraPreviewPlayer::recordingSegmentFinished);
        const QObject listening;
        connect(w.f.manager.get(), &CameraManager::statusChanged, &listening,
                [&] { texts << w.f.manager->statusMessage(); });
        w.f.manager->startRecording(id);
        // The first encoder's failure closes a segment, not the recording: the segment signal
        // arrives, recordingFinished has not, and the camera still counts as recording.
        QVERIFY(segments.wait(30000));
        const QString first = segments.first().value(1).toString();
        QCOMPARE(w.f.manager->statusMessage(), w.record(0).value("name").toString()
                                                   + QStringLiteral(": 인코더 전환 전까지의 녹화를 저장했습니다: ")
                                                   + QFileInfo(first).fileName());
        QVERIFY(finished.isEmpty());
        QCOMPARE(w.record(0).value("recording").toBool(), true);

        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().value(2).toBool(), false);
        QVERIFY2(w.f.manager->statusMessage().startsWith(QStringLiteral("녹화 종료: ")),
                 qPrintable(w.f.manager->statusMessage()));
        // The whole message log is searched, since a wrong message about a completed save could
        // have been overwritten by a later one.
        QVERIFY(!texts.join(QLatin1Char('\n')).contains(QStringLiteral("녹화 저장 완료")));
        QCOMPARE(w.record(0).value("recordingStatus").toString(), QStringLiteral("error"));
        QCOMPARE(w.record(0).value("recording").toBool(), false);
        QVERIFY(isRecordingFileUsable(first));
        // The last failure leaves a usable file too, although its recording is reported as an
        // error.
        QVERIFY(isRecordingFileUsable(finished.first().value(1).toString()));
    }
};

PAVO_REGISTER_TEST(ManagerRecordingTest);
PAVO_REGISTER_TEST(ManagerEncoderFallbackTest);
#include "tst_managerrecording.moc"
