#include "CameraHttpApi.h"
#include "CameraReachabilityPoll.h"
#include "LocalSettingsStore.h"
#include "LogCapture.h"
#include "ScriptedPlatformAdapter.h"
#include "TestRegistry.h"
#include "WifiConnectService.h"

#include <QElapsedTimer>
#include <QTranslator>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

using pavo::app::WifiConnectService;
using pavo::platform::WifiNetworkInfo;
using pavo::platform::WifiStatus;
using pavo::test::ScriptedPlatformAdapter;

namespace {

WifiStatus statusOf(bool connected, const QString &ssid, bool known = true, bool radioOn = true)
{
    WifiStatus status;
    status.connected = connected;
    status.statusKnown = known;
    status.radioOn = radioOn;
    status.ssid = ssid;
    return status;
}

} // namespace

// The Wi-Fi connect service over a scripted adapter: scan, join, status,
// radio and resets; the camera check against the simulated camera's HTTP
// API.
class WifiConnectServiceTest : public QObject
{
    Q_OBJECT

    ScriptedPlatformAdapter m_adapter;
    std::unique_ptr<pavo::sim::CameraHttpApi> m_camera;
    std::unique_ptr<WifiConnectService> m_service;

    void quickPoll()
    {
        m_service->reachabilityPoll()->setTimings({1000, 20, 3});
        m_service->setCameraUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_camera->port()));
    }

    // Joins TARK_CAM with the given password and waits for the camera check.
    void joinAndVerify(const QString &password)
    {
        QSignalSpy reachable(m_service.get(), &WifiConnectService::cameraReachabilityFinished);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_CAM"), password));
        QVERIFY(reachable.wait(20000));
        QCOMPARE(reachable.first().first().toBool(), true);
    }

private slots:
    void init()
    {
        m_adapter.setScript(ScriptedPlatformAdapter().script());
        m_camera = std::make_unique<pavo::sim::CameraHttpApi>();
        QVERIFY(m_camera->listen());
        m_service = std::make_unique<WifiConnectService>();
        m_service->setPlatformAdapter(&m_adapter);
        quickPoll();
    }
    void cleanup()
    {
        m_service.reset();
        m_camera.reset();
    }

    void withoutAnAdapterNothingRuns()
    {
        WifiConnectService service;
        QSignalSpy available(&service, &WifiConnectService::availableChanged);
        QVERIFY(!service.available());
        QVERIFY(!service.connectToNetwork(QStringLiteral("TARK_A")));
        QVERIFY(!service.enableWifiRadio());
        service.scanNetworks();
        QVERIFY(!service.scanning());
        QVERIFY(service.statusTrSource().isEmpty());
        service.refreshConnectionStatus();
        QCOMPARE(service.statusTrSource(), QStringLiteral("wifi_unavailable"));
        service.setPlatformAdapter(&m_adapter);
        QCOMPARE(available.size(), 1);
    }

    void scanKeepsStrongestCameraNetworks()
    {
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.networks = {{"TARK_A", 40, true}, {"Home", 90, true}, {"TARK_A", 70, false},
                           {" TARK_B", 55, true}, {"TARK_B", 55, false}, {"TARK_C", 10, true}};
        m_adapter.setScript(script);
        QSignalSpy scanning(m_service.get(), &WifiConnectService::scanningChanged);
        m_service->scanNetworks();
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_scanning"));
        m_service->scanNetworks();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->scanning(), 20000);
        QCOMPARE(m_adapter.scans(), 1);
        QCOMPARE(scanning.size(), 2);
        const QVariantList networks = m_service->tarkNetworks();
        QCOMPARE(networks.size(), 4);
        QCOMPARE(networks.at(0).toMap().value("ssid").toString(), QStringLiteral("TARK_A"));
        QCOMPARE(networks.at(0).toMap().value("signalQuality").toInt(), 70);
        QCOMPARE(networks.at(0).toMap().value("securityEnabled").toBool(), false);
        QCOMPARE(networks.at(3).toMap().value("ssid").toString(), QStringLiteral("TARK_C"));
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_select_network"));
    }

    void scanErrorsAreShownVerbatim()
    {
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.scanError = QStringLiteral("Wi-Fi scan failed: nmcli timed out");
        m_adapter.setScript(script);
        m_service->scanNetworks();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->scanning(), 20000);
        QCOMPARE(m_service->statusMessage(), script.scanError);
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_scan_error"));
        QVERIFY(m_service->tarkNetworks().isEmpty());

        m_adapter.setScript(ScriptedPlatformAdapter().script());
        m_service->scanNetworks();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->scanning(), 20000);
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_no_tark_networks"));
    }

    void refusesNamesThatAreNoCameraNetwork()
    {
        pavo::test::LogCapture log;
        QSignalSpy finished(m_service.get(), &WifiConnectService::osConnectFinished);
        QVERIFY(!m_service->connectToNetwork(QStringLiteral("   ")));
        QVERIFY(m_service->statusTrSource().isEmpty());
        QVERIFY(!m_service->connectToNetwork(QStringLiteral("MyNetwork")));
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_invalid_ssid"));
        QCOMPARE(log.events(QStringLiteral("wifi-invalid-ssid ssid= MyNetwork")).size(), 1);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_adapter.joins(), 0);
    }

    void joinsThenChecksTheCamera()
    {
        QSignalSpy os(m_service.get(), &WifiConnectService::osConnectFinished);
        bool sawConnectingAtOk = false;
        connect(m_service.get(), &WifiConnectService::osConnectFinished, this, [&] {
            sawConnectingAtOk = m_service->connecting() && !m_service->verifyingCamera();
        });
        qint64 now = 1234;
        m_service->setMonotonicClock([&now] { return now; });
        joinAndVerify(QStringLiteral("secret99"));
        QCOMPARE(os.size(), 1);
        QVERIFY(sawConnectingAtOk);
        QCOMPARE(m_adapter.lastJoin(), qMakePair(QStringLiteral("TARK_CAM"), QStringLiteral("secret99")));
        QCOMPARE(m_service->connectedSsid(), QStringLiteral("TARK_CAM"));
        QCOMPARE(m_service->connectedSsidSinceMs(), 1234);
        QVERIFY(m_service->cameraReachable() && m_service->connectCompletedThisSession());
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_camera_ready"));
        QCOMPARE(m_camera->requests().last().headers.value("user-agent"), QByteArray("PAVOCameraManager/0.1"));
    }

    void aNewJoinStartsTheSessionOver()
    {
        joinAndVerify(QStringLiteral("secret99"));
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.holdJoin = true;
        m_adapter.setScript(script);
        QSignalSpy completed(m_service.get(), &WifiConnectService::connectCompletedThisSessionChanged);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_NEXT"), QStringLiteral("secret99")));
        QVERIFY(!m_service->connectCompletedThisSession());
        QCOMPARE(completed.size(), 1);
        QVERIFY(!m_service->cameraReachable());
        QVERIFY(m_service->connectedSsid().isEmpty());
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_connecting"));
        m_adapter.releaseJoin();
        QTRY_VERIFY_WITH_TIMEOUT(m_service->connectCompletedThisSession(), 20000);
    }

    // A password is handed to the join and kept nowhere the interface can
    // read it.
    void noMemberHandsOutAPassword()
    {
        const QMetaObject *meta = m_service->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i)
            QVERIFY2(!QByteArray(meta->property(i).name()).contains("assword"), meta->property(i).name());
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QByteArray name = meta->method(i).name();
            QVERIFY2(name == "connectToNetwork" || !name.contains("assword"), name.constData());
        }
    }

    void aFailedJoinKeepsTheAdapterTextInTheLog()
    {
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.joinOk = false;
        script.joinError = QStringLiteral("Wi-Fi connection failed.");
        m_adapter.setScript(script);
        pavo::test::LogCapture log;
        QSignalSpy os(m_service.get(), &WifiConnectService::osConnectFinished);
        const QString password = QStringLiteral("pw-never-logged");
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_CAM"), password));
        QVERIFY(!m_service->connectToNetwork(QStringLiteral("TARK_CAM"), password));
        QVERIFY(os.wait(20000));
        QCOMPARE(os.first().first().toBool(), false);
        QVERIFY(!m_service->connecting());
        QVERIFY(m_service->connectedSsid().isEmpty());
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_connect_failed"));
        QCOMPARE(log.events(QStringLiteral("wifi-os-connect-fail ssid= TARK_CAM detail= Wi-Fi connection failed.")).size(),
                 1);
        QVERIFY(!log.messages().join(QLatin1Char('\n')).contains(password));
    }

    void aJoinResultOutlivesAReset()
    {
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.holdJoin = true;
        m_adapter.setScript(script);
        QSignalSpy os(m_service.get(), &WifiConnectService::osConnectFinished);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_CAM"), QStringLiteral("pw123456")));
        QTRY_VERIFY_WITH_TIMEOUT(m_adapter.joinRunning(), 20000);
        // A status without an association while the join runs changes
        // nothing.
        script.status = statusOf(false, QString());
        m_adapter.setScript(script);
        QSignalSpy refreshed(m_service.get(), &WifiConnectService::connectionStatusRefreshed);
        m_service->refreshConnectionStatus();
        QVERIFY(refreshed.wait(20000));
        QVERIFY(m_service->connecting());
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_connecting"));
        m_service->reset();
        m_adapter.releaseJoin();
        QVERIFY(os.wait(20000));
        QCOMPARE(os.first().first().toBool(), true);
        QCOMPARE(m_service->connectedSsid(), QStringLiteral("TARK_CAM"));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->cameraReachable(), 20000);
    }

    // A reset lets a second join start beside the first; both results are
    // applied, and a quit while both run waits for both, so neither is
    // still inside the adapter when start-up deletes it.
    void overlappingJoins_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("both complete") << false;
        QTest::newRow("quit during both") << true;
    }
    void overlappingJoins()
    {
        QFETCH(bool, quit);
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.holdJoin = true;
        script.cancelWindDownMs = 300;
        m_adapter.setScript(script);
        QSignalSpy os(m_service.get(), &WifiConnectService::osConnectFinished);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_ONE"), QStringLiteral("pw-one-1")));
        QTRY_COMPARE_WITH_TIMEOUT(m_adapter.joinsRunning(), 1, 20000);
        // The wizard opening again.
        m_service->resetWizardSession();
        QVERIFY(!m_service->connecting());
        // The later join stops at once, the earlier one only after a while.
        script.cancelWindDownMs = 0;
        m_adapter.setScript(script);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_TWO"), QStringLiteral("pw-two-2")));
        QTRY_COMPARE_WITH_TIMEOUT(m_adapter.joinsRunning(), 2, 20000);
        if (quit) {
            m_service.reset();
            QCOMPARE(m_adapter.joinsRunning(), 0);
            return;
        }
        m_adapter.releaseJoin();
        m_adapter.releaseJoin();
        QTRY_COMPARE_WITH_TIMEOUT(os.size(), 2, 20000);
        QCOMPARE(os.at(0).first().toBool(), true);
        QCOMPARE(os.at(1).first().toBool(), true);
        QVERIFY(!m_service->connecting());
        QVERIFY(m_service->connectedSsid() == QLatin1String("TARK_ONE")
                || m_service->connectedSsid() == QLatin1String("TARK_TWO"));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->cameraReachable(), 20000);
    }

    void followsTheStatus()
    {
        joinAndVerify(QString());
        pavo::test::LogCapture log;
        QSignalSpy ssid(m_service.get(), &WifiConnectService::connectedSsidChanged);
        auto apply = [&](const WifiStatus &status) {
            ScriptedPlatformAdapter::Script script = m_adapter.script();
            script.status = status;
            m_adapter.setScript(script);
            QSignalSpy refreshed(m_service.get(), &WifiConnectService::connectionStatusRefreshed);
            m_service->refreshConnectionStatus();
            QVERIFY(refreshed.wait(20000));
        };
        apply(statusOf(true, QStringLiteral("TARK_CAM")));
        QCOMPARE(ssid.size(), 0);
        apply(statusOf(false, QString(), false));
        QCOMPARE(m_service->connectedSsid(), QStringLiteral("TARK_CAM"));
        QVERIFY(m_service->cameraReachable());
        QCOMPARE(log.events(QStringLiteral("wifi-status-unknown keep-ssid= TARK_CAM radioOn= true")).size(), 1);
        apply(statusOf(true, QStringLiteral("Home")));
        QVERIFY(m_service->connectedSsid().isEmpty());
        QCOMPARE(m_service->connectedSsidSinceMs(), 0);
        QVERIFY(!m_service->cameraReachable());
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_select_network"));
        QCOMPARE(log.events(QStringLiteral("wifi-not-connected")).size(), 0);
        apply(statusOf(true, QStringLiteral("TARK_OTHER")));
        QCOMPARE(m_service->connectedSsid(), QStringLiteral("TARK_OTHER"));
        apply(statusOf(false, QString(), true, false));
        QVERIFY(!m_service->radioOn());
        QVERIFY(m_service->connectedSsid().isEmpty());
        QCOMPARE(log.events(QStringLiteral("wifi-radio-off clear-ssid prior= TARK_OTHER")).size(), 1);
    }

    // Losing the association while the camera is being checked ends the
    // check and sends the operator back to picking a network.
    void losingTheNetworkDuringTheCameraCheck()
    {
        m_camera->setReply(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath),
                           pavo::sim::CameraHttpApi::Reply::silence());
        m_service->reachabilityPoll()->setTimings({5000, 1000, 20});
        QSignalSpy os(m_service.get(), &WifiConnectService::osConnectFinished);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_CAM")));
        QVERIFY(os.wait(20000));
        QVERIFY(m_service->verifyingCamera());
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_checking_camera"));

        pavo::test::LogCapture log;
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.status = statusOf(false, QString());
        m_adapter.setScript(script);
        QSignalSpy finished(m_service.get(), &WifiConnectService::cameraReachabilityFinished);
        QSignalSpy refreshed(m_service.get(), &WifiConnectService::connectionStatusRefreshed);
        m_service->refreshConnectionStatus();
        QVERIFY(refreshed.wait(20000));
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_select_network"));
        QVERIFY(!m_service->verifyingCamera());
        QVERIFY(m_service->connectedSsid().isEmpty());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(log.events(QStringLiteral("wifi-not-connected clear-ssid prior= TARK_CAM")).size(), 1);
    }

    void switchesTheRadioOn()
    {
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        QSignalSpy radio(m_service.get(), &WifiConnectService::wifiRadioEnableFinished);
        QVERIFY(m_service->enableWifiRadio());
        QVERIFY(!m_service->enableWifiRadio());
        QVERIFY(radio.wait(20000));
        QCOMPARE(radio.first().first().toBool(), true);
        QCOMPARE(m_adapter.radioOnCalls(), 0);
        QVERIFY(m_service->statusTrSource().isEmpty());

        script.status = statusOf(false, QString(), true, false);
        script.statusAfterRadioOn = statusOf(false, QString());
        m_adapter.setScript(script);
        QVERIFY(m_service->enableWifiRadio());
        QVERIFY(radio.wait(20000));
        QCOMPARE(radio.last().first().toBool(), true);
        QCOMPARE(m_adapter.radioOnCalls(), 1);
        QVERIFY(m_service->radioOn());

        script.status = statusOf(false, QString(), true, false);
        script.radioOnOk = false;
        m_adapter.setScript(script);
        QSignalSpy refreshed(m_service.get(), &WifiConnectService::connectionStatusRefreshed);
        QVERIFY(m_service->enableWifiRadio());
        QVERIFY(radio.wait(20000));
        QCOMPARE(radio.last().first().toBool(), false);
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_radio_enable_failed"));
        QVERIFY(!m_service->radioOn());
    }

    void resetsAndSessions()
    {
        joinAndVerify(QStringLiteral("pw123456"));
        m_service->clearSessionConnect();
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_select_network"));
        QCOMPARE(m_service->connectedSsid(), QStringLiteral("TARK_CAM"));

        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.status = statusOf(true, QStringLiteral("TARK_CAM"));
        m_adapter.setScript(script);
        QSignalSpy refreshed(m_service.get(), &WifiConnectService::connectionStatusRefreshed);
        m_service->resetWizardSession();
        QVERIFY(m_service->statusRefreshInFlight());
        QCOMPARE(m_service->connectedSsid(), QStringLiteral("TARK_CAM"));
        QVERIFY(refreshed.wait(20000));

        m_service->reset();
        QVERIFY(m_service->connectedSsid().isEmpty());
        QVERIFY(m_service->statusTrSource().isEmpty());
    }

    void followsALanguageChange()
    {
        pavo::app::LocalSettingsStore store;
        m_service->setSettingsStore(&store);
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.holdJoin = true;
        m_adapter.setScript(script);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_CAM")));
        QCOMPARE(m_service->statusMessage(), QStringLiteral("Wi-Fi에 연결하는 중…"));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/pavocameramanager_en.qm")));
        QCoreApplication::installTranslator(&english);
        QSignalSpy message(m_service.get(), &WifiConnectService::statusMessageChanged);
        emit store.languageChanged();
        QCOMPARE(message.size(), 1);
        QCOMPARE(m_service->statusMessage(), QStringLiteral("Connecting to Wi-Fi…"));
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_connecting"));
        // The adapter's texts are in the catalogue too.
        QCOMPARE(QCoreApplication::translate("QObject", "Wi-Fi 연결 시간이 초과되었습니다."),
                 QStringLiteral("Wi-Fi connection timed out."));
        QCOMPARE(QCoreApplication::translate("QObject", "로컬 Wi-Fi 채널 조회에 실패했습니다."),
                 QStringLiteral("Failed to query local Wi-Fi channels."));
        QCoreApplication::removeTranslator(&english);
        m_adapter.releaseJoin();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->connecting(), 20000);
    }

    void quittingDuringAHeldJoinEndsPromptly()
    {
        ScriptedPlatformAdapter::Script script = m_adapter.script();
        script.holdJoin = true;
        m_adapter.setScript(script);
        QVERIFY(m_service->connectToNetwork(QStringLiteral("TARK_CAM"), QStringLiteral("pw123456")));
        // A queued scan behind a running status refresh is dropped.
        m_service->refreshConnectionStatus();
        m_service->scanNetworks();
        QTRY_VERIFY_WITH_TIMEOUT(m_adapter.joinRunning(), 20000);
        QElapsedTimer clock;
        clock.start();
        m_service.reset();
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!m_adapter.joinRunning());
    }
};

// The camera check on its own, against the simulated camera's HTTP API.
class ReachabilityPollTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pavo::sim::CameraHttpApi> m_camera;
    std::unique_ptr<WifiConnectService> m_service;
    ScriptedPlatformAdapter m_adapter;

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_camera->port()); }

    bool runPoll(int timeoutMs = 20000)
    {
        QSignalSpy finished(m_service.get(), &WifiConnectService::cameraReachabilityFinished);
        m_service->startCameraReachabilityCheck();
        if (!finished.wait(timeoutMs))
            return false;
        return finished.first().first().toBool();
    }

private slots:
    void init()
    {
        m_camera = std::make_unique<pavo::sim::CameraHttpApi>();
        QVERIFY(m_camera->listen());
        m_service = std::make_unique<WifiConnectService>();
        m_service->setPlatformAdapter(&m_adapter);
        m_service->reachabilityPoll()->setTimings({600, 20, 3});
        m_service->setCameraUrl(base());
    }
    void cleanup()
    {
        m_service.reset();
        m_camera.reset();
    }

    void buildsTheUrl()
    {
        pavo::app::CameraReachabilityPoll *poll = m_service->reachabilityPoll();
        poll->setCameraUrl(QString());
        QCOMPARE(poll->reachabilityUrl(), QStringLiteral("http://192.168.10.1/httpapi/system"));
        poll->setCameraUrl(QStringLiteral(" http://10.0.0.5/ "));
        QCOMPARE(poll->reachabilityUrl(), QStringLiteral("http://10.0.0.5/httpapi/system"));
        poll->setCameraUrl(QStringLiteral("http://10.0.0.5:81/other"));
        QCOMPARE(poll->reachabilityUrl(), QStringLiteral("http://10.0.0.5:81/other"));
        m_service->setOverallTimeoutMs(0);
        QCOMPARE(poll->overallTimeoutMs(), 80000);
        m_service->setOverallTimeoutMs(-5);
        QCOMPARE(poll->overallTimeoutMs(), 80000);
    }

    void anUnparsableUrlEndsWithoutASignal()
    {
        m_service->setCameraUrl(QStringLiteral("http://[::1"));
        QSignalSpy finished(m_service.get(), &WifiConnectService::cameraReachabilityFinished);
        m_service->startCameraReachabilityCheck();
        QCOMPARE(m_service->statusTrSource(), QStringLiteral("wifi_camera_url_invalid"));
        QVERIFY(!m_service->verifyingCamera());
        QCOMPARE(finished.size(), 0);
    }

    void answersCount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("200") << 200 << true;
        // The server is up: a 4xx counts as the camera answering.
        QTest::newRow("404") << 404 << true;
        QTest::newRow("401") << 401 << true;
        QTest::newRow("500") << 500 << false;
    }
    void answersCount()
    {
        QFETCH(int, status);
        QFETCH(bool, reachable);
        m_camera->setReply(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath),
                           pavo::sim::CameraHttpApi::Reply::withStatus(status));
        QCOMPARE(runPoll(), reachable);
        QCOMPARE(m_camera->requestCount(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath)),
                 reachable ? 1 : 3);
        QCOMPARE(m_service->statusTrSource(),
                 reachable ? QStringLiteral("wifi_camera_ready") : QStringLiteral("wifi_camera_unreachable"));
    }

    void retriesUntilTheCameraAnswers()
    {
        const QString path = QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath);
        m_camera->queueReply(path, pavo::sim::CameraHttpApi::Reply::silence(), 2);
        pavo::test::LogCapture log;
        QVERIFY(runPoll());
        QCOMPARE(m_camera->requestCount(path), 3);
        QCOMPARE(log.events(QStringLiteral("wifi-reachability-ok attempt= 3")).size(), 1);
        QCOMPARE(log.events(QStringLiteral("wifi-reachability-http-start attempt=")).size(), 3);
        // Known reachable: answered at once, no request.
        QSignalSpy finished(m_service.get(), &WifiConnectService::cameraReachabilityFinished);
        m_service->startCameraReachabilityCheck();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_camera->requestCount(path), 3);
    }

    void givesUpOnSilence()
    {
        m_camera->setReply(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath),
                           pavo::sim::CameraHttpApi::Reply::silence());
        pavo::test::LogCapture log;
        QVERIFY(!runPoll());
        QCOMPARE(log.events(QStringLiteral("wifi-reachability-fail reason= max_attempts attempts= 3")).size(), 1);

        m_service->reachabilityPoll()->setTimings({5000, 20, 20});
        m_service->setOverallTimeoutMs(300);
        QVERIFY(!runPoll());
        QCOMPARE(log.events(QStringLiteral("wifi-reachability-fail reason= overall_timeout")).size(), 1);
    }

    void followsRedirectsOnlyToTheSameOrigin()
    {
        const QString path = QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath);
        m_camera->setReply(path, pavo::sim::CameraHttpApi::Reply::redirect(QStringLiteral("/httpapi/moved")));
        m_camera->setReply(QStringLiteral("/httpapi/moved"), pavo::sim::CameraHttpApi::Reply::withStatus(200));
        QVERIFY(runPoll());
        QCOMPARE(m_camera->requestCount(QStringLiteral("/httpapi/moved")), 1);

        m_service->clearSessionConnect();
        pavo::sim::CameraHttpApi elsewhere;
        QVERIFY(elsewhere.listen());
        m_camera->setReply(path, pavo::sim::CameraHttpApi::Reply::redirect(
                                     QStringLiteral("http://127.0.0.1:%1/portal").arg(elsewhere.port())));
        QVERIFY(!runPoll());
        QCOMPARE(elsewhere.requests().size(), 0);
        m_camera->setReply(path, pavo::sim::CameraHttpApi::Reply::redirect(
                                     QStringLiteral("https://127.0.0.1:%1/httpapi/system").arg(m_camera->port())));
        QVERIFY(!runPoll());
    }

    void stoppingIsSilent()
    {
        m_camera->setReply(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath),
                           pavo::sim::CameraHttpApi::Reply::silence());
        QSignalSpy finished(m_service.get(), &WifiConnectService::cameraReachabilityFinished);
        m_service->startCameraReachabilityCheck();
        QVERIFY(m_service->verifyingCamera());
        m_service->stopReachabilityPoll();
        QVERIFY(!m_service->verifyingCamera());
        QTest::qWait(300);
        QCOMPARE(finished.size(), 0);
    }
};

PAVO_REGISTER_TEST(WifiConnectServiceTest);
PAVO_REGISTER_TEST(ReachabilityPollTest);
#include "tst_wificonnect.moc"
