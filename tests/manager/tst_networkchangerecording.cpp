#include "CameraHttpApi.h"
#include "CameraSettingsService.h"
#include "ManagerFixture.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pavo::app;
using pavo::sim::CameraHttpApi;
using pavo::test::ManagerFixture;

// While the settings service changes a camera's network name or channel,
// and until the restart after it is answered, the manager starts no
// recording of that camera. The manager asks the service by the camera's
// ids only, so a streaming test camera stands in for a wireless one, and
// the service is bound to it as to a wireless camera.
class NetworkChangeRecordingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void noRecordingStartsDuringANetworkChange()
    {
        ManagerFixture f;
        QTemporaryDir folder;
        const QString path = QStringLiteral("/dev/video97");
        f.cameras.add(path, pavo::test::kCaps);
        QVERIFY(f.refresh());
        QVERIFY(f.manager->setRecordingBasePath(folder.path()));
        const QString regId = f.registerDevice(path, QStringLiteral("Yard"));
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
        const QString id = pavo::test::idOf(path);
        QVERIFY(QTest::qWaitFor([&] { return f.statusOf(id) == QLatin1String("streaming"); }, 20000));

        CameraHttpApi api;
        QVERIFY(api.listen());
        api.setReply(QStringLiteral("/httpapi/disp"),
                     CameraHttpApi::Reply::json(R"({"flip":0,"mirror":0,"showgrid":0,"shading":2,"sense":3})"));
        api.setReply(QStringLiteral("/httpapi/wifi"), CameraHttpApi::Reply::json(R"({"ssid":"TARK_Camera001","channel":6})"));
        CameraHttpApi::Reply slow = CameraHttpApi::Reply::json(R"({"result":"ok"})");
        slow.delayMs = 400;
        api.setReply("POST", QStringLiteral("/wifi.esp"), slow);
        api.setReply("POST", QStringLiteral("/httpapi/system"), slow);
        CameraSettingsService::Options options;
        options.cameraBaseUrl = api.baseUrl();
        options.serialPorts = [] { return QList<SerialPortFacts>(); };
        CameraSettingsService settings(options);
        f.manager->setCameraSettingsService(&settings);
        settings.bindCamera(id, QStringLiteral("wireless"), {{QStringLiteral("registeredCameraId"), regId}});
        QVERIFY(QTest::qWaitFor([&] { return !settings.busy(); }, 15000));
        QVERIFY(settings.wifiChannelKnown());

        const QString refused = QStringLiteral("카메라의 네트워크 설정을 변경하는 중에는 녹화를 시작할 수 없습니다");
        settings.applyWifiChannel(3);
        f.manager->startRecording(id);
        QCOMPARE(f.manager->statusMessage(), refused);
        QVERIFY(!f.manager->isRegisteredCameraRecording(regId));
        // The form post is answered; the restart after it is still on its way.
        QVERIFY(QTest::qWaitFor([&] { return settings.wifiChannelApplyState() == QLatin1String("success"); }, 5000));
        QVERIFY(settings.networkChangeInFlight(id, regId));
        f.manager->toggleRecording(id);
        QCOMPARE(f.manager->statusMessage(), refused);
        QVERIFY(!f.manager->isRegisteredCameraRecording(regId));

        // Over once the restart is answered.
        QVERIFY(QTest::qWaitFor([&] { return !settings.networkChangeInFlight(id, regId); }, 5000));
        f.manager->startRecording(id);
        QVERIFY2(f.manager->statusMessage().startsWith(QStringLiteral("녹화 시작: ")),
                 qPrintable(f.manager->statusMessage()));
        QVERIFY(f.manager->isRegisteredCameraRecording(regId));
        QSignalSpy finished(f.manager->player(id), &pavo::video::CameraPreviewPlayer::recordingFinished);
        const auto recordingStatus = [&] {
            return f.manager->activeCameras().value(f.indexOf(id)).toMap().value(QStringLiteral("recordingStatus"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(recordingStatus().toString(), QStringLiteral("recording"), 20000);
        f.manager->stopRecording(id);
        QVERIFY(finished.wait(20000));
        f.manager->setCameraSettingsService(nullptr);
    }
};

PAVO_REGISTER_TEST(NetworkChangeRecordingTest);

#include "tst_networkchangerecording.moc"
