// The recording check start-up hands the settings service, on the services
// as start-up creates them: a channel change of a wireless camera whose
// recording is still starting is refused. The camera is not registered, so
// only its own recording state can tell, and its start waits in the fetch
// of its image settings, which the camera's HTTP API holds. Runs in a
// network namespace of its own (run-with-fake-nmcli.sh --private-net),
// where the camera's access-point address is put on loopback.
#include "AppServices.h"
#include "CameraHttpApi.h"
#include "CameraManager.h"
#include "CameraPreviewPlayer.h"
#include "CameraSettingsService.h"
#include "FakeNmcli.h"
#include "FontPolicy.h"
#include "RtspTestServer.h"
#include "TestRegistry.h"
#include "WirelessCameraAddress.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gst/gst.h>

using namespace pavo::app;
using pavo::sim::CameraHttpApi;

namespace {

const QString kCameraAddress = QString::fromLatin1(kWirelessCameraAddress);

QVariantMap activeRecord(CameraManager *manager, const QString &cameraId)
{
    for (const QVariant &entry : manager->activeCameras()) {
        if (entry.toMap().value(QStringLiteral("id")).toString() == cameraId)
            return entry.toMap();
    }
    return {};
}

int postsTo(const CameraHttpApi &http, const QString &path)
{
    int count = 0;
    for (const CameraHttpApi::Request &request : http.requests())
        count += request.method == "POST" && request.path == path ? 1 : 0;
    return count;
}

} // namespace

class NetworkChangeWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString why = pavo::test::RtspTestServer::privateNetworkSkipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QProcess ip;
        ip.start(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"), kCameraAddress + QStringLiteral("/32"),
                                        QStringLiteral("dev"), QStringLiteral("lo")});
        QVERIFY(ip.waitForFinished(10000));
        QVERIFY2(ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0, ip.readAllStandardError().constData());
    }

    void aChannelChangeWaitsForAStartingRecording()
    {
        pavo::test::FakeNmcli nmcli;
        pavo::test::RtspTestServer rtsp;
        pavo::test::RtspTestServer::Stream stream;
        stream.address = kCameraAddress;
        stream.port = 554;
        QVERIFY2(rtsp.start(stream), qPrintable(rtsp.errorString()));
        CameraHttpApi http;
        QVERIFY(http.listen(kCameraAddress, 80));
        http.setSystemModel(QStringLiteral("KRT510"));
        http.setReply(QStringLiteral("/httpapi/wifi"),
                      CameraHttpApi::Reply::json(R"({"ssid":"TARK_Yard12345","channel":6})"));
        // Never complete, so that every recording start fetches them again;
        // slow enough that the start is seen waiting for them.
        CameraHttpApi::Reply display = CameraHttpApi::Reply::json(R"({"flip":0})");
        display.delayMs = 1500;
        http.setReply("GET", QStringLiteral("/httpapi/disp"), display);
        http.setReply("POST", QStringLiteral("/wifi.esp"), CameraHttpApi::Reply::json(R"({"result":"ok"})"));
        http.setReply("POST", QStringLiteral("/httpapi/system"), CameraHttpApi::Reply::json(R"({"result":"ok"})"));
        QTemporaryDir folder;

        QQmlApplicationEngine engine;
        AppServices services;
        services.create(engine, FontPolicyResult());
        CameraManager *manager = services.cameraManager();
        CameraSettingsService *settings = services.cameraSettings();
        QVERIFY(manager->setRecordingBasePath(folder.path()));

        manager->connectWirelessCamera();
        QString id;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QVariant &entry : manager->activeCameras()) {
                    const QVariantMap record = entry.toMap();
                    if (record.value(QStringLiteral("status")).toString() == QLatin1String("streaming"))
                        id = record.value(QStringLiteral("id")).toString();
                }
                return !id.isEmpty();
            },
            60000));
        QCOMPARE(manager->cameraTypeOf(id), QStringLiteral("wireless"));
        QVERIFY(activeRecord(manager, id).value(QStringLiteral("registeredCameraId")).toString().isEmpty());
        settings->bindCamera(id, QStringLiteral("wireless"), {});
        QVERIFY(QTest::qWaitFor([&] { return !settings->busy() && settings->wifiChannelKnown(); }, 15000));

        // The operator changes the channel while the start waits for the
        // camera's settings.
        bool startWaiting = false;
        QTimer::singleShot(300, settings, [&] {
            startWaiting = !manager->isRecording(id)
                           && manager->recordingInfo(id).value(QStringLiteral("recordingPending")).toBool();
            settings->applyWifiChannel(3);
        });
        manager->startRecording(id);
        QVERIFY(startWaiting);
        QCOMPARE(settings->wifiChannelApplyState(), QStringLiteral("failed"));
        QCOMPARE(settings->wifiChannelApplyMessage(), QStringLiteral("녹화 중에는 채널을 변경할 수 없습니다."));
        QVERIFY(!settings->networkChangeInFlight(id, QString()));
        QCOMPARE(postsTo(http, QStringLiteral("/wifi.esp")), 0);

        if (manager->isRecording(id)) {
            QSignalSpy finished(manager->player(id), &pavo::video::CameraPreviewPlayer::recordingFinished);
            QTRY_VERIFY_WITH_TIMEOUT(!manager->recordingInfo(id).value(QStringLiteral("recordingPending")).toBool(),
                                     20000);
            manager->stopRecording(id);
            QVERIFY(finished.wait(20000));
        }
        services.teardown(engine);
        QThreadPool::globalInstance()->waitForDone(10000);
    }
};

PAVO_REGISTER_TEST(NetworkChangeWiringTest);
#include "tst_networkchangewiring.moc"
