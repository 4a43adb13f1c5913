#include "FakeNmcli.h"
#include "LinuxPlatformAdapter.h"
#include "LogCapture.h"
#include "TestRegistry.h"
#include "WifiConnectService.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using pavo::app::WifiConnectService;
using pavo::test::FakeNmcli;

// The connect service over the real Linux adapter and the fake tool: the
// key stays on standard input, and quitting while the tool hangs in a
// connect ends in bounded time with the tool killed.
class NetworkShutdownTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase makes Qt Test skip the other test functions too.
        if (!FakeNmcli::present())
            QSKIP("needs the fake nmcli of run-with-fake-nmcli.sh");
    }

    void joinsWithTheKeyOnlyOnStandardInput()
    {
        FakeNmcli fake;
        fake.setScenario(QJsonObject{{"radio", "enabled"}, {"devices", "wifi:disconnected\n"}, {"active", ""}}, {});
        pavo::platform::NmcliTimings timings;
        timings.connectConfirmWaitMs = 20;
        pavo::platform::LinuxPlatformAdapter adapter(timings);
        pavo::test::LogCapture log;
        const QString secret = QStringLiteral("camera-key-42");
        {
            // The inner scope destroys the service before the records and the log are read, so
            // output from its teardown is searched as well.
            WifiConnectService service;
            service.setPlatformAdapter(&adapter);
            service.setCameraUrl(QStringLiteral("http://127.0.0.1:9/"));
            QSignalSpy os(&service, &WifiConnectService::osConnectFinished);
            QVERIFY(service.connectToNetwork(QStringLiteral("TARK_E2E"), secret));
            QVERIFY(os.wait(30000));
            QCOMPARE(os.first().first().toBool(), true);
            QCOMPARE(service.connectedSsid(), QStringLiteral("TARK_E2E"));
        }
        // The first recorded call must already be the one that receives the key, ended by a
        // newline.
        QCOMPARE(fake.calls().first().value("stdin").toString(), secret + QLatin1Char('\n'));
        QVERIFY(!fake.recordsOutsideSecrets().contains(secret.toUtf8()));
        QVERIFY(!log.messages().join(QLatin1Char('\n')).contains(secret));
    }

    void quittingDuringAHangingConnectIsBounded()
    {
        FakeNmcli fake;
        // Only commands matching these arguments hang; others follow the scenario.
        QJsonObject hang = FakeNmcli::rule({"device", "wifi", "connect"});
        hang.insert(QStringLiteral("hang"), 120);
        fake.setScenario(QJsonObject{{"radio", "enabled"}, {"devices", "wifi:disconnected\n"}, {"active", ""}},
                         {hang});
        pavo::platform::LinuxPlatformAdapter adapter;
        // Held by pointer so the test can choose and time the moment of destruction.
        auto service = std::make_unique<WifiConnectService>();
        service->setPlatformAdapter(&adapter);
        QVERIFY(service->connectToNetwork(QStringLiteral("TARK_HANG"), QStringLiteral("pw123456")));
        // Asks for a status while the connect is under way, so teardown also has to deal with this
        // request.
        service->refreshConnectionStatus();
        auto connectStarted = [&fake] {
            const QList<QStringList> argvs = fake.argvs();
            return std::any_of(argvs.cbegin(), argvs.cend(),
                               [](const QStringList &argv) { return argv.contains(QStringLiteral("connect")); });
        };
        // Without this wait the service could be destroyed before the tool was running, and the
        // hang would go untested.
        QTRY_VERIFY_WITH_TIMEOUT(connectStarted(), 20000);
        QElapsedTimer clock;
        clock.start();
        // The destructor runs inside this call, so the clock covers all of its blocking time.
        service.reset();
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        // No further command ran after the hanging one was stopped.
        const int calls = fake.calls().size();
        // Gives a late command time to be recorded; comparing at once could miss it.
        QTest::qWait(500);
        QCOMPARE(fake.calls().size(), calls);
    }
};

PAVO_REGISTER_TEST(NetworkShutdownTest);
#include "tst_networkshutdown.moc"
