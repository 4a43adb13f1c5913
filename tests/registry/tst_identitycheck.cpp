/*
 * Tests the check that a wireless camera must pass before it is registered: an HTTP request that
 * has to return a model name. CheckFixture joins a registry to a simulated camera, begin() starts
 * the check, and finished() runs the event loop until the registry reports the outcome. The tests
 * set the camera's reply before begin() and afterwards compare the number of requests, the log
 * lines, the signals and the records. A check makes up to three attempts with a pause between
 * them, and cancelling it ends it without a finished signal.
 */
#include "CameraHttpApi.h"
#include "LogCapture.h"
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace pavo::app;
using pavo::sim::CameraHttpApi;
using pavo::test::LogCapture;

// QTest columns and QFETCH carry a Reply inside the meta-type system, so the type must be declared
// to it. The macro specializes a Qt template and has to stand outside any other namespace.
Q_DECLARE_METATYPE(pavo::sim::CameraHttpApi::Reply)

namespace {

const QString kSystem = QString::fromLatin1(CameraHttpApi::kSystemPath);
// The limit for one attempt, not for the whole check. With it and the pause below, a camera that
// stays silent costs about 3 * 300 + 2 * 50 = 1000 ms.
constexpr int kTimeoutMs = 300;
constexpr int kRetryMs = 50;

// A registry whose identity check talks to a simulated camera on loopback,
// with shortened time-out and pause.
struct CheckFixture
{
    CheckFixture()
    {
        QVERIFY(camera.listen());
        fixture.registry->setWirelessRegisterTiming(kTimeoutMs, kRetryMs);
    }

    // Returns what the registry returns: true when a check has been started, false when it was
    // refused. The outcome of a started check comes later, through the signal.
    bool begin(const QString &serial = QStringLiteral("42"), const QString &ssid = QStringLiteral("Camera01"))
    {
        return fixture.registry->beginRegisterWireless(serial, camera.rtspUrl(), QString(), QStringLiteral("KRT510"),
                                                       ssid, QString());
    }

    // Waits for the finished signal and returns its arguments.
    QList<QVariant> finished(int timeoutMs = 5000)
    {
        // The signal may have arrived before this call, and wait() would then wait for another
        // one, so the spy is looked at first. On a time-out the list is empty; callers read it
        // with value(), which allows that.
        if (spy.isEmpty() && !spy.wait(timeoutMs))
            return {};
        // Taking the entry out lets a later call wait for the outcome of the next check.
        return spy.takeFirst();
    }

    // The order of the members matters: the spy is initialised from the registry and must come
    // after the fixture. It listens from construction on, so an outcome that arrives early is not
    // lost.
    RegistryFixture fixture;
    CameraHttpApi camera;
    QSignalSpy spy{fixture.registry.get(), &CameraRegistry::wirelessRegisterFinished};
};

} // namespace

class IdentityCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void aCameraWithAModelIsRegistered()
    {
        CheckFixture check;
        RegistrySignalLog log(check.fixture.registry.get());
        LogCapture lines;
        // The check only starts here. The registry stays pending until the event loop runs inside
        // finished(), so the next line can test that state without a race.
        QVERIFY(check.begin());
        QVERIFY(check.fixture.registry->wirelessRegisterPending());
        const QList<QVariant> result = check.finished();
        QCOMPARE(result.value(0), QVariant(true));
        QCOMPARE(result.value(1).toString(), QStringLiteral("무선 카메라가 등록되었습니다."));
        QVERIFY(!check.fixture.registry->wirelessRegisterPending());
        QCOMPARE(check.camera.requestCount(kSystem), 1);
        const CameraHttpApi::Request request = check.camera.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("PAVOCameraManager/0.1"));

        const QString id = check.fixture.record(0).value("registeredCameraId").toString();
        // Pending is switched off before the record is added, and the finished signal comes last.
        // A listener to that signal thus finds the camera registered, the status text set and the
        // registry ready for another check.
        QCOMPARE(log.events, (QStringList{"wirelessRegisterPendingChanged", "wirelessRegisterPendingChanged",
                                          "camerasChanged", "cameraRegistered:" + id, "statusChanged",
                                          "wirelessRegisterFinished:true:무선 카메라가 등록되었습니다."}));
        QCOMPARE(check.fixture.record(0).value("rtspUrl").toString(), check.camera.rtspUrl());
        // The network was given as "Camera01", but the key holds it with the TARK_ prefix,
        // followed by the serial number.
        QCOMPARE(check.fixture.record(0).value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_Camera01#sn:42"));
        QCOMPARE(lines.events(QStringLiteral("wireless-register-http-start")),
                 QStringList{QStringLiteral("wireless-register-http-start attempt= 1 maxAttempts= 3 timeoutMs= %1 url= "
                                            "\"http://127.0.0.1:%2/httpapi/system\"")
                                 .arg(kTimeoutMs)
                                 .arg(check.camera.port())});
        QCOMPARE(lines.events(QStringLiteral("wireless-register-http-result")),
                 QStringList{QStringLiteral("wireless-register-http-result attempt= 1 netError= 0 httpStatus= 200 "
                                            "modelEmpty= false success= true")});
    }

    // A reply that arrives without a usable model name gives one message, an error status or
    // silence gives the other. Both kinds are tried three times, so even a well-formed reply with
    // a blank model is asked for again.
    void failuresAfterThreeAttempts_data()
    {
        QTest::addColumn<CameraHttpApi::Reply>("reply");
        QTest::addColumn<QString>("message");
        const QString unreachable = QStringLiteral("무선 카메라에 연결하지 못했습니다. 네트워크를 확인한 뒤 다시 시도하세요.");
        const QString noModel = QStringLiteral("카메라가 모델 이름을 반환하지 않았습니다.");
        QTest::newRow("blank model") << CameraHttpApi::Reply::json(R"({"model":"   "})") << noModel;
        QTest::newRow("no model key") << CameraHttpApi::Reply::json(R"({"firmware":"1"})") << noModel;
        QTest::newRow("not json") << CameraHttpApi::Reply::json("model=KRT510") << noModel;
        QTest::newRow("401") << CameraHttpApi::Reply::withStatus(401) << unreachable;
        QTest::newRow("403") << CameraHttpApi::Reply::withStatus(403) << unreachable;
        QTest::newRow("404") << CameraHttpApi::Reply::withStatus(404) << unreachable;
        QTest::newRow("500") << CameraHttpApi::Reply::withStatus(500) << unreachable;
        QTest::newRow("silent past the time-out") << CameraHttpApi::Reply::silence() << unreachable;
    }
    void failuresAfterThreeAttempts()
    {
        QFETCH(CameraHttpApi::Reply, reply);
        QFETCH(QString, message);
        CheckFixture check;
        check.camera.setReply(kSystem, reply);
        LogCapture lines;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(check.begin());
        // The longest row needs about one second by the values above; the wide limit leaves room
        // for a slow machine.
        const QList<QVariant> result = check.finished(10000);
        QCOMPARE(result.value(0), QVariant(false));
        QCOMPARE(result.value(1).toString(), message);
        QCOMPARE(check.fixture.registry->statusMessage(), message);
        QCOMPARE(check.camera.requestCount(kSystem), 3);
        QCOMPARE(check.fixture.registry->count(), 0);
        QVERIFY(!check.fixture.registry->wirelessRegisterPending());
        // There are three attempts but two retry lines, for attempts 2 and 3: no pause follows the
        // last failure.
        QCOMPARE(lines.events(QStringLiteral("wireless-register-http-retry")),
                 (QStringList{QStringLiteral("wireless-register-http-retry nextAttempt= 2 delayMs= %1").arg(kRetryMs),
                              QStringLiteral("wireless-register-http-retry nextAttempt= 3 delayMs= %1").arg(kRetryMs)}));
        // Two pauses lie between the three attempts.
        QVERIFY(clock.elapsed() >= 2 * kRetryMs);
    }

    void aCameraThatFailsTwiceThenAnswersIsRegistered()
    {
        CheckFixture check;
        // Queued replies are used up in order, one for each request. The first attempt runs into
        // the time-out, the second gets status 500, and the third gets the camera's normal answer.
        check.camera.queueReply(kSystem, CameraHttpApi::Reply::silence());
        check.camera.queueReply(kSystem, CameraHttpApi::Reply::withStatus(500));
        QSignalSpy status(check.fixture.registry.get(), &CameraRegistry::statusChanged);
        QVERIFY(check.begin());
        const QList<QVariant> result = check.finished(10000);
        QCOMPARE(result.value(0), QVariant(true));
        QCOMPARE(check.camera.requestCount(kSystem), 3);
        // Failed attempts never show in the status line.
        QCOMPARE(status.size(), 1);
        QCOMPARE(check.fixture.registry->statusMessage(), QStringLiteral("무선 카메라가 등록되었습니다."));
    }

    // A redirect is followed only within the same host and port. The target in the other row
    // differs in nothing but the port, which is enough to refuse it.
    void redirects_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same host and port") << true;
        QTest::newRow("another port") << false;
    }
    void redirects()
    {
        QFETCH(bool, sameOrigin);
        CheckFixture check;
        CameraHttpApi elsewhere;
        QVERIFY(elsewhere.listen());
        const QString moved = QStringLiteral("/httpapi/system2");
        check.camera.setReply(moved, CameraHttpApi::Reply::json(R"({"model":"KRT510"})"));
        const quint16 port = sameOrigin ? check.camera.port() : elsewhere.port();
        // The same-origin row adds "2" to the path, which leads to the reply set up above. The
        // other row keeps the path and names the port of the second camera.
        check.camera.setReply(kSystem, CameraHttpApi::Reply::redirect(
                                           QStringLiteral("http://127.0.0.1:%1/httpapi/system").arg(port)
                                           + (sameOrigin ? QStringLiteral("2") : QString())));
        QVERIFY(check.begin());
        const QList<QVariant> result = check.finished(10000);
        QCOMPARE(result.value(0), QVariant(sameOrigin));
        // Holds for both rows: the second camera must not receive a single request, whatever the
        // first one answers.
        QCOMPARE(elsewhere.requests().size(), 0);
        if (sameOrigin) {
            QCOMPARE(check.camera.requestCount(moved), 1);
        } else {
            QCOMPARE(result.value(1).toString(), QStringLiteral("카메라에서 이름 정보를 읽지 못했습니다."));
            // A refused redirect counts as a failed attempt, so it is tried three times like the
            // other failures.
            QCOMPARE(check.camera.requestCount(kSystem), 3);
        }
    }

    void cancelWhileWaitingForTheRetry()
    {
        // A pause long enough that a loaded machine still cancels inside it.
        constexpr int pauseMs = 400;
        CheckFixture check;
        check.fixture.registry->setWirelessRegisterTiming(kTimeoutMs, pauseMs);
        check.camera.setReply(kSystem, CameraHttpApi::Reply::withStatus(500));
        QSignalSpy pending(check.fixture.registry.get(), &CameraRegistry::wirelessRegisterPendingChanged);
        LogCapture lines;
        QVERIFY(check.begin());
        // The retry line is written once the first attempt has failed and the pause has been set
        // up. Waiting for it makes the cancel fall into the pause and not into the request.
        QTRY_COMPARE(lines.events(QStringLiteral("wireless-register-http-retry")).size(), 1);
        check.fixture.registry->cancelWirelessRegisterRequest();
        QVERIFY(!check.fixture.registry->wirelessRegisterPending());
        // Waits for 800 ms, twice the pause, so a retry timer left running would have sent its
        // request by then.
        QTest::qWait(pauseMs * 2);
        QCOMPARE(check.camera.requestCount(kSystem), 1);
        QCOMPARE(check.spy.size(), 0);
        // One change when the check started and one when it was cancelled; the absence of a
        // finished signal is checked above.
        QCOMPARE(pending.size(), 2);
    }

    void aSecondBeginWhilePendingChangesNothing()
    {
        CheckFixture check;
        // Silence keeps the first check open while the second begin() is tried.
        check.camera.setReply(kSystem, CameraHttpApi::Reply::silence());
        QVERIFY(check.begin());
        // A known text is set first, because the refused call must not even touch the status
        // message.
        check.fixture.registry->setStatusMessage(QStringLiteral("before"));
        QVERIFY(!check.begin(QStringLiteral("43")));
        QCOMPARE(check.fixture.registry->statusMessage(), QStringLiteral("before"));
        check.fixture.registry->cancelWirelessRegisterRequest();
    }

    // The rows spoil one input each, so the message shows which rule refused it. The checks are
    // made before anything is sent, and the call returns false at once with no finished signal to
    // wait for.
    void refusalsBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("rtsp");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("message");
        QTest::newRow("serial letters") << "4a" << "" << "" << "Camera01" << "시리얼 번호는 숫자만 입력할 수 있습니다.";
        QTest::newRow("krt310") << "42" << "KRT310" << "" << "Camera01" << "KRT310은 유선으로만 등록할 수 있습니다.";
        QTest::newRow("bad url") << "42" << "" << "rtsp://" << "Camera01" << "올바른 RTSP 주소를 입력하세요.";
        QTest::newRow("not a camera network") << "42" << "" << "" << "Home\nWiFi"
                                              << "이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.";
    }
    void refusalsBeforeAnyRequest()
    {
        QFETCH(QString, serial);
        QFETCH(QString, model);
        QFETCH(QString, rtsp);
        QFETCH(QString, ssid);
        QFETCH(QString, message);
        RegistryFixture fixture;
        LogCapture lines;
        QVERIFY(!fixture.registry->beginRegisterWireless(serial, rtsp, QString(), model, ssid));
        QCOMPARE(fixture.registry->statusMessage(), message);
        QVERIFY(!fixture.registry->wirelessRegisterPending());
        QVERIFY(lines.events(QStringLiteral("wireless-register-http-start")).isEmpty());
        // The line break in the network name is logged as a blank, which keeps the log entry on
        // one line.
        if (ssid.contains(QLatin1Char('\n')))
            QCOMPARE(lines.events(QStringLiteral("wireless-register-rejected")),
                     QStringList{QStringLiteral("wireless-register-rejected reason=ssid ssid= \"Home WiFi\"")});
    }

    void aLateReplyOfACancelledCheckIsIgnored()
    {
        CheckFixture check;
        check.camera.setReply(kSystem, CameraHttpApi::Reply::silence());
        QVERIFY(check.begin());
        // The request must have reached the camera before the cancel, otherwise there would be no
        // open exchange that could disturb the second check.
        QTRY_COMPARE(check.camera.requestCount(kSystem), 1);
        check.fixture.registry->cancelWirelessRegisterRequest();
        check.camera.setSystemModel(QStringLiteral("KRT510"));
        QVERIFY(check.begin(QStringLiteral("43")));
        const QList<QVariant> result = check.finished();
        QCOMPARE(result.value(0), QVariant(true));
        // The one record carries serial 43, so nothing of the cancelled check for 42 reached the
        // registry.
        QCOMPARE(check.fixture.record(0).value("serialNumber").toString(), QStringLiteral("43"));
        QCOMPARE(check.fixture.registry->count(), 1);
    }
};

PAVO_REGISTER_TEST(IdentityCheckTest);
#include "tst_identitycheck.moc"
