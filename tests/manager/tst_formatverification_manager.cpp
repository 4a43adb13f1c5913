/*
 * Runs the camera manager against test cameras and follows a capture mode from listing to use. A
 * device's caps are expanded into modes; applyFormat() either refuses at once or restarts the
 * player in the new mode, measures its frames and ends in ready or failed, going back to the
 * earlier mode on failure. Verified modes and preview choices are stored under the registered
 * camera id, not the device id, which is why the fixture keeps both. State is read back through
 * outputStatus(), and checks that depend on frames wait with a timeout.
 */
#include "CameraPreviewPlayer.h"
#include "FormatText.h"
#include "ManagerFixture.h"
#include "TestRegistry.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using namespace pavo::app;
using pavo::test::formatText;
using pavo::test::formatTexts;
using pavo::test::idOf;
using pavo::test::ManagerFixture;

namespace {

// Two JPEG and five raw modes, and a range that describes no mode.
const QString kModes = QStringLiteral(
    "image/jpeg,width=320,height=240,framerate={30/1,15/1}; "
    "video/x-raw,format=YUY2,width=320,height=240,framerate=30/1; "
    "video/x-raw,format={NV12,YUY2},width=160,height=120,framerate={30/1,15/1}; "
    "image/jpeg,width=[160,1920],height=[120,1080],framerate=[1/1,60/1]");
const QString kVga = QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate=30/1");
constexpr int kWaitMs = 20000;

// A missing key and an empty value both come back as an empty string, so tests that need a key to
// be absent ask contains() instead.
QString text(const QVariantMap &map, const char *key)
{
    return map.value(QString::fromLatin1(key)).toString();
}

// Every status message the manager shows, in order.
struct StatusLog
{
    explicit StatusLog(CameraManager *manager)
    {
        QObject::connect(manager, &CameraManager::statusChanged, &context,
                         [this, manager] { messages << manager->statusMessage(); });
    }
    // Receiver of the connection. It is destroyed with the log and takes the connection along, so
    // the lambda is not called with a dangling this.
    QObject context;
    QStringList messages;
};

// start() hands back the device id, or an empty string if a step failed, so callers check it
// before they wait for a state. registeredId stays empty for a camera started on its own.
struct FormatFixture : ManagerFixture
{
    // A device under path, listed; registered into slot 1 and streaming
    // when a name is given, else started on its own.
    QString start(const QString &path, const QString &caps, const QString &name = QString())
    {
        cameras.add(path, caps);
        if (!refresh())
            return QString();
        const QString id = listedId(path);
        if (name.isEmpty()) {
            manager->toggleCamera(id);
        } else {
            registeredId = registerDevice(path, name);
            if (registeredId.isEmpty() || !layout.assignCamera(QStringLiteral("slot-1"), registeredId))
                return QString();
        }
        return id;
    }

    // Only "/dev/video*" nodes get the "v4l2:" key, so the id is looked up.
    QString listedId(const QString &path) const
    {
        for (const QVariant &device : manager->devices()) {
            if (text(device.toMap(), "devicePath") == path)
                return text(device.toMap(), "id");
        }
        return QString();
    }

    QVariantMap status(const QString &id) const { return manager->outputStatus(id); }
    QString applyState(const QString &id) const { return text(status(id), "applyState"); }
    // Zero until a size is known for the camera, since a missing entry yields an empty map and
    // then an empty value; callers can therefore wait for a side to reach its expected number.
    int frameSide(const QString &id, const char *side) const
    {
        return manager->frameSizes().value(id).toMap().value(QString::fromLatin1(side)).toInt();
    }

    QString registeredId;
};

} // namespace

class CaptureFormatManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void aDeviceListsItsModesAndOptions()
    {
        FormatFixture f;
        f.cameras.add(QStringLiteral("/dev/video90"), kModes);
        QVERIFY(f.refresh());
        const QString id = idOf(QStringLiteral("/dev/video90"));
        // Seven modes come out of the entries: 2 JPEG, then 1 and 2 x 2 raw, while the range adds
        // none. The larger size comes first, then the higher rate, and at the same size and rate
        // raw comes before JPEG.
        const QVariantList formats = f.manager->supportedFormats(id);
        QCOMPARE(formatTexts(formats),
                 (QStringList{"YUY2 320x240@30", "image/jpeg 320x240@30", "image/jpeg 320x240@15", "NV12 160x120@30",
                              "YUY2 160x120@30", "NV12 160x120@15", "YUY2 160x120@15"}));
        QCOMPARE(text(formats.at(1).toMap(), "label"), QStringLiteral("320×240 @ 30fps (MJPEG)"));
        QCOMPARE(text(formats.at(1).toMap(), "caps"), QStringLiteral("image/jpeg,width=320,height=240,framerate=30/1"));

        // Not started and nothing stored: the largest mode is the current one.
        QCOMPARE(formatText(f.manager->currentFormat(id)), QStringLiteral("YUY2 320x240@30"));
        QStringList sizes;
        for (const QVariant &option : f.manager->supportedResolutionOptions(id))
            sizes << text(option.toMap(), "label");
        QCOMPARE(sizes, (QStringList{QStringLiteral("320×240"), QStringLiteral("160×120")}));
        QStringList rates;
        for (const QVariant &option : f.manager->supportedFpsOptions(id, 320, 240))
            rates << text(option.toMap(), "label") + QLatin1Char(' ') + text(option.toMap(), "pixelFormat");
        // At 320×240 two modes run at 30 fps; they become one option, which carries the raw
        // format. 15 fps exists there as JPEG only.
        QCOMPARE(rates, (QStringList{"30 fps YUY2", "15 fps image/jpeg"}));

        for (const QString &none : {QString(), QStringLiteral("cam_wireless"), idOf(QStringLiteral("/dev/video99"))})
            QVERIFY(f.manager->supportedFormats(none).isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("cameraId");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("message");
        const QString device = idOf(QStringLiteral("/dev/video91"));
        const QString wireless = QStringLiteral("무선 카메라는 해상도/FPS를 변경할 수 없습니다");
        const QString unsupported = QStringLiteral("지원하지 않는 해상도/FPS 조합입니다");
        QTest::newRow("no id") << QString() << 160 << 120 << 30 << wireless;
        QTest::newRow("the default wireless camera") << QStringLiteral("cam_wireless") << 160 << 120 << 30 << wireless;
        QTest::newRow("no device") << idOf(QStringLiteral("/dev/video98")) << 160 << 120 << 30
                                   << QStringLiteral("장치를 찾을 수 없습니다");
        QTest::newRow("a rate the device lacks") << device << 160 << 120 << 25 << unsupported;
        // 1920×1080 at 30 fps lies inside the range entry, but ranges yield no modes, so it cannot
        // be picked.
        QTest::newRow("a size only a range covers") << device << 1920 << 1080 << 30 << unsupported;
    }

    void refusals()
    {
        QFETCH(QString, cameraId);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fps);
        QFETCH(QString, message);
        FormatFixture f;
        f.cameras.add(QStringLiteral("/dev/video91"), kModes);
        QVERIFY(f.refresh());
        QSignalSpy formats(f.manager.get(), &CameraManager::formatsChanged);
        f.manager->applyFormat(cameraId, width, height, fps, QString());
        QCOMPARE(f.manager->statusMessage(), message);
        // A refusal must leave nothing behind: no player, no signal, and an apply state that still
        // reads ready rather than failed.
        QVERIFY(!f.manager->player(cameraId));
        QCOMPARE(formats.size(), 0);
        QCOMPARE(f.applyState(cameraId), QStringLiteral("ready"));
        f.cameras.remove(QStringLiteral("/dev/video91"));
    }

    void anAppliedModeIsVerifiedStoredAndUsedAtTheNextStart()
    {
        FormatFixture f;
        const QString path = QStringLiteral("/dev/video92");
        const QString id = f.start(path, kModes, QStringLiteral("Cam A"));
        QVERIFY(!id.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), kWaitMs);
        // The second number is the wait for a new mode's first frame. It is long here, so that a
        // slow start does not end the apply, and short in the test of the stalled camera.
        f.manager->setFormatVerificationTimings(1500, 15000);
        // Started in the device's default mode: nothing requested or applied.
        QVERIFY(!f.status(id).contains(QStringLiteral("requested")));
        QVERIFY(!f.status(id).contains(QStringLiteral("applied")));

        StatusLog log(f.manager.get());
        QSignalSpy formats(f.manager.get(), &CameraManager::formatsChanged);
        // A QPointer turns null when the old player is deleted. A new player that happened to
        // reuse its address would therefore still compare as different.
        const QPointer<pavo::video::CameraPreviewPlayer> before = f.manager->player(id);
        f.manager->applyFormat(id, 160, 120, 15, QStringLiteral("NV12"));
        const QString label = QStringLiteral("160×120 @ 15fps (NV12)");
        // These checks run without returning to the event loop: applyFormat() sets the message,
        // the state and the new player before it returns.
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("카메라 입력 모드 적용 중: ") + label);
        QCOMPARE(f.applyState(id), QStringLiteral("applying"));
        QVERIFY(f.manager->player(id) && f.manager->player(id) != before.data());
        QVERIFY(formats.size() >= 1);
        QCOMPARE(text(f.status(id), "requestedLabel"), label);

        QTRY_COMPARE_WITH_TIMEOUT(f.applyState(id), QStringLiteral("ready"), kWaitMs);
        QCOMPARE(text(f.status(id), "errorCode"), QString());
        QVERIFY2(log.messages.contains(QStringLiteral("실측 FPS 검증 중 (3초): ") + label),
                 qPrintable(log.messages.join('|')));
        // A loaded machine may deliver a little less than asked.
        const QString verdict = log.messages.last();
        // With 15 fps asked for, 80 % is 12.0 and 95 % is 14.25: a rate from 14.25 up gives the
        // first message, one between the two limits the second, and anything lower would have
        // failed above.
        QVERIFY2(verdict == QStringLiteral("카메라 입력 모드 적용 완료: ") + label
                     || verdict == QStringLiteral("적용됨 (성능 저하): ") + label,
                 qPrintable(verdict));

        const QVariantMap output = f.status(id);
        QCOMPARE(text(output, "negotiatedLabel"), label);
        QCOMPARE(formatText(output.value(QStringLiteral("applied")).toMap()), QStringLiteral("NV12 160x120@15"));
        QVERIFY(output.value(QStringLiteral("receivedFrames")).toULongLong() > 0);
        QVERIFY(output.value(QStringLiteral("measuredFps")).toDouble() > 0.0);
        // Stored under the registered id, so the mode is still there after the slot is cleared,
        // and the next start below picks it up.
        const QVariantMap stored = f.world.store->formatForCamera(f.registeredId);
        QCOMPARE(stored, (QVariantMap{{"width", 160}, {"height", 120}, {"fps", 15}, {"pixelFormat", "NV12"}}));

        // The mode it runs in again changes nothing; MJPEG and image/jpeg
        // would be the same pixel format, an empty one matches any.
        const QPointer<pavo::video::CameraPreviewPlayer> running = f.manager->player(id);
        // The count is taken first, so an unchanged size shows that the repeated apply wrote no
        // status message, and the same player pointer shows that nothing was restarted.
        const qsizetype shown = log.messages.size();
        f.manager->applyFormat(id, 160, 120, 15, QString());
        QCOMPARE(f.manager->player(id), running.data());
        QCOMPARE(log.messages.size(), shown);

        // The next activation starts in the stored mode, and with nothing
        // requested anew the applied mode is the requested one.
        QVERIFY(f.layout.clearSlot(QStringLiteral("slot-1")));
        // Wait until the camera has left the active list. Otherwise the streaming check below
        // could pass on the old session, before a new one started.
        QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(id), -1, kWaitMs);
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), f.registeredId));
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), kWaitMs);
        QCOMPARE(formatText(f.manager->currentFormat(id)), QStringLiteral("NV12 160x120@15"));
        QTRY_COMPARE_WITH_TIMEOUT(f.applyState(id), QStringLiteral("ready"), kWaitMs);
        const QVariantMap again = f.status(id);
        QCOMPARE(text(again, "negotiatedLabel"), label);
        QCOMPARE(again.value(QStringLiteral("requested")), again.value(QStringLiteral("applied")));
    }

    void tooFewFramesRollBackToTheModeThatRanBefore()
    {
        FormatFixture f;
        // Not a /dev/video path, so start() has to find the id in the device list. This camera
        // sends fewer frames than its mode promises, which the rate check below depends on.
        const QString id = f.start(QStringLiteral("/dev/pavo-slow0"), kModes);
        QVERIFY(!id.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), kWaitMs);
        f.manager->setFormatVerificationTimings(1500, 15000);

        // The second apply comes before the first was verified: the mode to
        // go back to is the first one, not the one before both.
        f.manager->applyFormat(id, 160, 120, 30, QStringLiteral("YUY2"));
        f.manager->applyFormat(id, 320, 240, 15, QStringLiteral("image/jpeg"));
        QTRY_COMPARE_WITH_TIMEOUT(f.applyState(id), QStringLiteral("failed"), kWaitMs);
        QCOMPARE(text(f.status(id), "errorCode"), QStringLiteral("SYSTEM_PERFORMANCE_INSUFFICIENT"));
        static const QRegularExpression message(
            QStringLiteral("^실측 FPS 부족 \\((\\d+\\.\\d) fps, 요청 15\\) — 이전 모드로 복구$"));
        const QRegularExpressionMatch match = message.match(f.manager->statusMessage());
        QVERIFY2(match.hasMatch(), qPrintable(f.manager->statusMessage()));
        // The limit is 80 % of the requested 15 fps, which is 12.0.
        QVERIFY(match.captured(1).toDouble() < 12.0);
        // This is the first apply's mode, although it was replaced before it could be verified;
        // had the start mode been kept as the fallback, it would be 320×240.
        QCOMPARE(formatText(f.manager->currentFormat(id)), QStringLiteral("YUY2 160x120@30"));

        // The restored mode streams again; the failure stays reported.
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(f.status(id), "negotiatedLabel"), QStringLiteral("160×120 @ 30fps (YUY2)"),
                                  kWaitMs);
        QCOMPARE(f.applyState(id), QStringLiteral("failed"));
    }

    void aModeThatNeverDeliversRollsBackAtItsFirstFrameDeadline()
    {
        FormatFixture f;
        // The players' own wait for PLAYING ends well after the deadline.
        f.timings.playerPlayWaitMs = 5000;
        // Set before start() brings up the first player. With 5000 ms against a deadline of 1000
        // ms, the apply has failed before a player could give up by itself.
        f.manager->setTimings(f.timings);
        f.manager->setFormatVerificationTimings(1500, 1000);
        const QString id = f.start(QStringLiteral("/dev/pavo-stalled9"), kModes);
        QVERIFY(!id.isEmpty());
        QCOMPARE(f.statusOf(id), QStringLiteral("connecting"));

        f.manager->applyFormat(id, 160, 120, 15, QStringLiteral("NV12"));
        QCOMPARE(f.applyState(id), QStringLiteral("applying"));
        QTRY_COMPARE_WITH_TIMEOUT(f.applyState(id), QStringLiteral("failed"), kWaitMs);
        QCOMPARE(text(f.status(id), "errorCode"), QStringLiteral("FIRST_FRAME_TIMEOUT"));
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("첫 프레임 수신 시간 초과 — 이전 모드로 복구"));
        // The mode to go back to had not delivered a frame either. It is the default, the largest
        // mode, since nothing was applied before.
        QCOMPARE(formatText(f.manager->currentFormat(id)), QStringLiteral("YUY2 320x240@30"));
    }

    void previewPresetsAreStoredPerRegisteredCameraAndShapeThePreview()
    {
        FormatFixture f;
        const QString path = QStringLiteral("/dev/video93");
        f.cameras.add(path, kVga);
        QVERIFY(f.refresh());
        const QString id = idOf(path);
        // The stored mode is keyed by the registered id, so registration has to come first, and
        // the slot is assigned last because that starts the camera.
        f.registeredId = f.registerDevice(path, QStringLiteral("Cam P"));
        // Stored, so that the preview starts with source caps and knows them.
        f.world.store->setFormatForCamera(f.registeredId,
                                          {{"width", 640}, {"height", 480}, {"fps", 30}, {"pixelFormat", "YUY2"}});
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), f.registeredId));
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), kWaitMs);

        QStringList labels;
        for (const QVariant &preset : f.manager->previewResolutionPresets())
            labels << text(preset.toMap(), "label");
        QCOMPARE(labels, (QStringList{QStringLiteral("원본"), "1080", "720", "360"}));
        // Labels are translated when the presets are asked for, without a restart, while
        // applyPreviewOutput() takes the ids, which are what is compared below.
        f.world.store->setLanguageAndRetranslate(QStringLiteral("en"));
        QCOMPARE(text(f.manager->previewResolutionPresets().first().toMap(), "label"), QStringLiteral("Original"));
        QCOMPARE(text(f.manager->previewFpsPresets(id).first().toMap(), "label"), QStringLiteral("Original FPS"));
        f.world.store->setLanguageAndRetranslate(QStringLiteral("ko"));
        QStringList rates;
        for (const QVariant &preset : f.manager->previewFpsPresets(id))
            rates << text(preset.toMap(), "id");
        QCOMPARE(rates, (QStringList{"source_fps", "fps_30", "fps_15"}));

        f.manager->applyPreviewOutput(id, QStringLiteral("fit360"), QStringLiteral("fps_15"));
        const QVariantMap choice{{"resolutionPreset", "fit360"}, {"fpsPreset", "fps_15"}};
        QCOMPARE(f.world.store->previewOutputForCamera(f.registeredId), choice);
        QCOMPARE(f.manager->previewOutput(id), choice);
        QTRY_COMPARE_WITH_TIMEOUT(f.frameSide(id, "h"), 360, kWaitMs);
        // Fitting 640×480 to a height of 360 keeps the aspect ratio: 360 x 640 / 480 = 480.
        QCOMPARE(f.frameSide(id, "w"), 480);
        QCOMPARE(text(f.status(id), "previewAppliedLabel"), QStringLiteral("480x360@30 / 640x480@15"));

        // A new player gets the stored choice again.
        QVERIFY(f.layout.clearSlot(QStringLiteral("slot-1")));
        QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(id), -1, kWaitMs);
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), f.registeredId));
        QTRY_COMPARE_WITH_TIMEOUT(f.frameSide(id, "h"), 360, kWaitMs);

        // A camera without a registration cannot store a choice and keeps
        // the source size.
        const QString other = idOf(QStringLiteral("/dev/video94"));
        f.cameras.add(QStringLiteral("/dev/video94"), kVga);
        QVERIFY(f.refresh());
        f.manager->toggleCamera(other);
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(other), QStringLiteral("streaming"), kWaitMs);
        f.manager->applyPreviewOutput(other, QStringLiteral("fit360"), QStringLiteral("source_fps"));
        // The choice that could not be stored does not linger: the defaults are read back, not
        // fit360.
        QCOMPARE(f.manager->previewOutput(other),
                 (QVariantMap{{"resolutionPreset", "source"}, {"fpsPreset", "source_fps"}}));
        // The width alone proves little, as it was 640 before the apply. Waiting for more than
        // five further frames gives a wrong rescale the time to show up as a width of 480.
        const int tick = f.manager->frameTicks().value(other).toInt();
        QTRY_VERIFY_WITH_TIMEOUT(f.manager->frameTicks().value(other).toInt() > tick + 5, kWaitMs);
        QCOMPARE(f.frameSide(other, "w"), 640);
    }

    void anUnknownCameraReportsTheDefaults()
    {
        FormatFixture f;
        const QVariantMap status = f.manager->outputStatus(QStringLiteral("cam_000000000000"));
        // The whole map is compared, so an additional key such as requested would fail the test.
        // Health is normal here, where outputHealth() answers error for a target or a rate of
        // zero, so an unknown camera does not look broken.
        const QVariantMap expected{{"cameraId", "cam_000000000000"},
                                   {"health", "normal"},
                                   {"measuredFps", 0.0},
                                   {"receivedFrames", quint64(0)},
                                   {"previewSkippedFrames", quint64(0)},
                                   {"estimatedSourceDroppedFrames", quint64(0)},
                                   {"errorCode", QString()},
                                   {"applyState", "ready"},
                                   {"previewResolutionPreset", "source"},
                                   {"previewFpsPreset", "source_fps"},
                                   {"previewAppliedLabel", QStringLiteral("— / —")}};
        QCOMPARE(status, expected);
    }
};

PAVO_REGISTER_TEST(CaptureFormatManagerTest);
#include "tst_formatverification_manager.moc"
