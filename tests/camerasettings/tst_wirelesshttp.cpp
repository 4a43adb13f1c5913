/*
 * Runs the camera settings service against an in-process HTTP peer and checks both the requests it
 * sends and the state it then shows. A test scripts the peer's replies, binds a camera, which
 * starts a load, waits for the service to go idle, and then compares the recorded requests with
 * the service's properties. Network changes outlive the idle state: a form post is followed by a
 * restart command, so those tests wait for signals or request counts instead. Replies have to be
 * scripted before the bind or change that asks for them, and delays in them hold a request open
 * while the test acts.
 */
#include "CameraHttpApi.h"
#include "ImageSettingsValues.h"
#include "LogCapture.h"
#include "SettingsFixture.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace pavo::app;
using pavo::sim::CameraHttpApi;
using pavo::test::LogCapture;
using pavo::test::SettingsFixture;
using Reply = CameraHttpApi::Reply;

// QTest keeps the cells of a data table as QVariants, so Reply must be a known metatype before
// addColumn<Reply> and QFETCH can carry it.
Q_DECLARE_METATYPE(CameraHttpApi::Reply)

namespace {

const QString kDisp = QStringLiteral("/httpapi/disp");
const QString kWifi = QStringLiteral("/httpapi/wifi");
// Serves two purposes: a GET during the load can supply the channel, and a POST carries a name or
// channel change. Tests that script one of them pass the method so that the other keeps its reply.
const QString kPage = QStringLiteral("/wifi.esp");
// Read once at the end of a load and posted to for the restart, so a request count on this path
// mixes both. After one load and one change it stands at 2.
const QString kSystem = QStringLiteral("/httpapi/system");

// The camera's "showgrid" is what the service shows as "focus". "extra" is a key the service does
// not show, there to prove that a POST hands it back unchanged.
const QByteArray kDisplay = R"({"flip":1,"mirror":0,"showgrid":1,"shading":4,"sense":6,"extra":3})";

// A camera whose display settings are a state that its POSTs change; it
// keeps brightness at 5 at most.
struct StatefulCamera
{
    // The handler keeps a pointer to this object, so the object must stay where it is for as long
    // as the peer may be asked for the display path.
    explicit StatefulCamera(CameraHttpApi &api)
    {
        api.setHandler(kDisp, [this](const CameraHttpApi::Request &request) {
            if (request.method == "POST") {
                // A body that is not a JSON object becomes an empty one here, so such a POST would
                // change no key and still be answered with ok.
                const QJsonObject posted = QJsonDocument::fromJson(request.body).object();
                for (auto it = posted.begin(); it != posted.end(); ++it)
                    state.insert(it.key(), it.value());
                // Clamps after the merge, so the reply to the POST says ok while the stored value
                // differs from the posted one: 8 becomes 5, and a value of 4 stays 4. Only a later
                // GET reveals it.
                state.insert("shading", std::min(state.value("shading").toInt(), 5));
                return Reply::json(R"({"ok":1})");
            }
            // Anything but a POST returns the whole current state, including keys that the last
            // POST left out.
            return Reply::json(QJsonDocument(state).toJson(QJsonDocument::Compact));
        });
    }
    // Initialised before the constructor body runs, so the handler finds a full state from its
    // first request on.
    QJsonObject state = QJsonDocument::fromJson(kDisplay).object();
};

// Joins one HTTP peer and one service pointed at it. Its defaults describe a healthy camera on
// channel 6; a test overrides single replies before it calls load().
struct WirelessFixture
{
    WirelessFixture()
    {
        QVERIFY(api.listen());
        // The peer already listens when its base URL is passed on, so the service is built with an
        // address that can be reached. The empty list means that no serial ports are offered.
        fixture = std::make_unique<SettingsFixture>(QList<SerialPortFacts>{}, api.baseUrl());
        api.setReply(kDisp, Reply::json(kDisplay));
        // Channel 6 given here is what later makes a request for channel 6 a repeat and a request
        // for 0, 3 or 11 a real change.
        api.setReply(kWifi, Reply::json(R"({"ssid":"TARK_Camera001","channel":6})"));
    }
    CameraSettingsService &service() { return *fixture->service; }
    // True means that the service went idle, not that the load succeeded: a failed load returns
    // true as well. Callers check settingsReady() or lastError() for the result.
    bool load(const QString &id = QStringLiteral("rtsp-1"))
    {
        // The two ids, the bound one and the registered one, come back in signals, in cache
        // lookups and in the recording predicate. Tests that expect "reg_w0000001" rely on this
        // line.
        service().bindCamera(id, "wireless", {{"registeredCameraId", "reg_w0000001"}});
        return fixture->waitIdle();
    }

    CameraHttpApi api;
    // Declared after the peer so that it is destroyed first: the service is gone before the server
    // it talks to.
    std::unique_ptr<SettingsFixture> fixture;
};

// The camera takes its time to answer a network change, so the caller can
// act while the change is on its way.
void answerFormPostLate(CameraHttpApi &api)
{
    Reply slow = Reply::json(R"({"result":"ok"})");
    // Long enough for the caller to rebind or clear results before the answer, and far below the
    // 5000 ms that the tests wait for the outcome.
    slow.delayMs = 300;
    // Limited to POST, so a load that reads the same page meanwhile is not slowed down.
    api.setReply("POST", kPage, slow);
}

// Turns the recorded requests into "METHOD path" strings in order of arrival, so that one
// comparison covers both the set of requests and their sequence.
QStringList paths(const CameraHttpApi &api)
{
    QStringList out;
    for (const CameraHttpApi::Request &request : api.requests())
        out.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return out;
}

} // namespace

// The wireless side of the service against the camera HTTP peer.
class WirelessHttpTest : public QObject
{
    Q_OBJECT

private slots:
    void loadChain()
    {
        WirelessFixture camera;
        // The name arrives percent-encoded under "wifiSsid" instead of "ssid", and the reply has
        // no channel. The service must accept this key, decode the UTF-8 and look for the channel
        // elsewhere.
        camera.api.setReply(kWifi, Reply::json(R"({"wifiSsid":"TARK_%EC%B9%B4%EB%A9%94%EB%9D%BC01"})"));
        // Option 1 comes first but 9 carries "selected", so reading the first option would give
        // the wrong channel.
        camera.api.setReply(kPage, Reply::json("<form><select id=\"input-channel\"><option value=\"1\">1</option>"
                                               "<option value=\"9\" selected>9</option></select></form>"));
        camera.api.setSystemModel("KRT510");
        QVERIFY(camera.load());
        // The order matters as well as the set: display first, then the two Wi-Fi sources, then
        // the model.
        QCOMPARE(paths(camera.api),
                 (QStringList{"GET /httpapi/disp", "GET /httpapi/wifi", "GET /wifi.esp", "GET /httpapi/system"}));
        CameraSettingsService &service = camera.service();
        QVERIFY(service.settingsReady());
        // "showgrid":1 has become "focus":1, and "extra" is missing because the service exposes
        // just the keys it knows.
        QCOMPARE(service.imageSettings(),
                 (QVariantMap{{"flip", 1}, {"mirror", 0}, {"focus", 1}, {"shading", 4}, {"sense", 6}}));
        QCOMPARE(service.wifiSsid(), QString::fromUtf8("TARK_카메라01"));
        QCOMPARE(service.wifiChannel(), 9);
        QVERIFY(service.wifiChannelKnown());
        QCOMPARE(service.modelName(), QStringLiteral("KRT510"));
        QCOMPARE(service.statusTrSource(), QStringLiteral("조회 완료"));
        const CameraHttpApi::Request first = camera.api.requests().first();
        QCOMPARE(first.headers.value("user-agent"), QByteArray("PAVOCameraManager/0.1"));
        // Known to the recording code under both ids from here on.
        QVERIFY(isCompleteImageSettings(service.cachedImageSettings("other", "reg_w0000001")));
    }

    void loadFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("error");
        const QString unreachable = QStringLiteral("카메라에 연결할 수 없습니다 (시간 초과/미연결)");
        const QString unreadable = QStringLiteral("디스플레이 설정 파싱 실패: 카메라 응답을 해석할 수 없습니다");
        // A 404 is reported like a camera that cannot be reached, whereas the 201 and 204 rows
        // name their status: a success code alone is not enough for a load.
        QTest::newRow("404") << Reply::withStatus(404) << unreachable;
        QTest::newRow("204") << Reply::withStatus(204) << QStringLiteral("카메라 HTTP 상태 204");
        QTest::newRow("201") << Reply::json("{}", 201) << QStringLiteral("카메라 HTTP 상태 201");
        // An empty body has a message of its own, apart from a body that is there but is no JSON
        // object.
        QTest::newRow("empty") << Reply::json("") << QStringLiteral("디스플레이 설정 파싱 실패: 카메라에서 응답이 없습니다");
        // Well-formed JSON, yet an array: the parser accepts it and the service still has to
        // refuse it.
        QTest::newRow("array") << Reply::json("[1,2]") << unreadable;
        QTest::newRow("html") << Reply::json("<html><body>flip=1</body></html>") << unreadable;
        // A valid JSON object, but longer than a reply may be held.
        QByteArray big = "{\"flip\":1,\"pad\":\"" + QByteArray(300 * 1024, 'x') + "\"}";
        // The padding alone is 300 * 1024 = 307200 bytes against a limit of 262144, so the reply
        // ends as unreadable although its JSON is valid.
        QTest::newRow("over 256 KiB") << Reply::json(big) << unreadable;
        Reply slow = Reply::json(kDisplay);
        // 3600 ms leaves 600 ms beyond the 3000 ms limit, so the time-out comes first even on a
        // slow machine.
        slow.delayMs = 3600; // past the transfer time-out, no byte moves
        QTest::newRow("silent past 3000 ms") << slow << unreachable;
    }
    void loadFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, error);
        WirelessFixture camera;
        // Replaces the fixture's good reply before load() binds, because the bind sends the
        // display request.
        camera.api.setReply(kDisp, reply);
        QVERIFY(camera.load());
        QCOMPARE(camera.service().lastError(), error);
        QCOMPARE(camera.service().statusMessage(), error);
        QVERIFY(!camera.service().settingsReady());
        // The display read gates the rest of the chain: after it fails, the Wi-Fi path is not
        // asked at all.
        QCOMPARE(camera.api.requestCount(kWifi), 0);
    }

    // Data that keeps moving is no time-out, however long the whole takes.
    void trickleIsNotATimeout()
    {
        WirelessFixture camera;
        Reply trickle = Reply::json(kDisplay);
        trickle.trickleBytes = 20;
        // Each pause of 400 ms stays far below the 3000 ms limit, so a limit on silence lets this
        // load pass while one on total time would cut it off.
        trickle.trickleIntervalMs = 400; // about 4 s in all
        camera.api.setReply(kDisp, trickle);
        QVERIFY(camera.load());
        QVERIFY(camera.service().lastError().isEmpty());
        QCOMPARE(camera.service().imageSettings().value("shading").toInt(), 4);
    }

    void redirects()
    {
        WirelessFixture camera;
        // A second peer with its own base URL stands for another origin. It holds a good reply, so
        // a service that followed the redirect would load successfully and fail the checks below.
        CameraHttpApi elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setReply(kDisp, Reply::json(kDisplay));
        camera.api.setReply(kDisp, Reply::redirect(elsewhere.baseUrl() + kDisp));
        QVERIFY(camera.load());
        // Checked on the other peer itself: the redirect must not even cause a request there, and
        // the load counts as failed with an error.
        QCOMPARE(elsewhere.requests().size(), 0);
        QVERIFY(!camera.service().settingsReady());
        QVERIFY(!camera.service().lastError().isEmpty());

        // A relative target stays on the camera's own origin, and such a redirect is followed.
        // Together with the case above this fixes the rule as same origin only.
        camera.api.setReply(kDisp, Reply::redirect(QStringLiteral("/httpapi/disp2")));
        camera.api.setReply(QStringLiteral("/httpapi/disp2"), Reply::json(kDisplay));
        QVERIFY(camera.load());
        QVERIFY(camera.service().settingsReady());
    }

    // A bind aborts the load in flight: its late reply never reaches the
    // service.
    void rebindAbortsThePendingLoad()
    {
        WirelessFixture camera;
        // The values differ from the fixture's defaults and would be plainly visible if this reply
        // were taken over.
        Reply slow = Reply::json(R"({"flip":1,"mirror":1,"showgrid":1,"shading":9,"sense":9})");
        slow.delayMs = 400;
        camera.api.setReply(kDisp, slow);
        camera.service().bindCamera("rtsp-1", "wireless");
        // Binding an empty id unbinds, and it happens before the event loop has run, while the
        // first load is still pending.
        camera.service().bindCamera("", "");
        // Twice the reply's delay of 400 ms, so a reply that was still listened to would have
        // arrived by the time of the checks.
        QTest::qWait(800);
        QVERIFY(camera.service().imageSettings().isEmpty());
        QCOMPARE(camera.service().statusTrSource(), QStringLiteral("카메라를 선택하세요"));
        QVERIFY(!camera.service().busy());
    }

    void applyMergesAndShowsWhatTheCameraHolds()
    {
        WirelessFixture camera;
        // Takes the display path over from the fixture's fixed reply. With a fixed reply the read
        // after a POST could not show what the camera made of it.
        StatefulCamera state(camera.api);
        QVERIFY(camera.load());
        camera.api.requests(); // loaded
        // Marks where the load's requests end, so that mid(before) below yields just those caused
        // by the change.
        const int before = int(camera.api.requests().size());
        camera.service().applyImageSettings({{"focus", 0}, {"shading", 8}});
        QVERIFY(camera.fixture->waitIdle());
        const QList<CameraHttpApi::Request> requests = camera.api.requests().mid(before);
        // The POST sits between two other requests. The one after it is needed to learn that the
        // camera kept 5 when it was sent 8.
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(1).method, QByteArray("POST"));
        QCOMPARE(requests.at(1).headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // Qt writes the keys of a JSON object in sorted order, which makes a byte comparison
        // possible. The two edits are merged over the loaded object: shading 8, focus 0 sent as
        // "showgrid":0, and "extra" kept.
        QCOMPARE(requests.at(1).body, QByteArray(R"({"extra":3,"flip":1,"mirror":0,"sense":6,"shading":8,"showgrid":0})"));
        // The camera took brightness 5, not 8: that is what is shown and cached.
        QCOMPARE(camera.service().imageSettings().value("shading").toInt(), 5);
        QCOMPARE(camera.service().imageSettings().value("focus").toInt(), 0);
        // The cache must follow the value read back, since a lookup by the bound id alone would
        // otherwise return the 8 that was asked for.
        QCOMPARE(camera.service().cachedImageSettings("rtsp-1", {}).value("shading").toInt(), 5);
        QCOMPARE(camera.service().statusTrSource(), QStringLiteral("설정 저장 완료"));

        // Flip alone: neither "showgrid" nor "focus" goes to the camera.
        camera.service().setFlip(false);
        QVERIFY(camera.fixture->waitIdle());
        // The POST is the last request but one, because the read back follows it. The shading sent
        // along is 5, the value the camera holds, not the 8 requested earlier.
        QCOMPARE(camera.api.requests().at(camera.api.requests().size() - 2).body,
                 QByteArray(R"({"extra":3,"flip":0,"mirror":0,"sense":6,"shading":5})"));
    }

    void applyRefusals()
    {
        WirelessFixture camera;
        // A failed load leaves no settings to merge an edit into, so the apply that follows is
        // refused instead of posting a partial object.
        camera.api.setReply(kDisp, Reply::withStatus(500));
        QVERIFY(camera.load());
        camera.service().applyImageSettings({{"flip", 1}});
        QCOMPARE(camera.service().statusTrSource(), QStringLiteral("설정을 먼저 불러오세요"));
        camera.service().bindCamera("x", "thermal");
        QCOMPARE(camera.service().statusTrSource(), QStringLiteral("알 수 없는 카메라 유형"));
        // For an unknown camera type the refusal gives the type as its reason, not the hint to
        // load the settings first.
        camera.service().applyImageSettings({{"flip", 1}});
        QCOMPARE(camera.service().lastError(), QStringLiteral("알 수 없는 카메라 유형"));
    }

    // A network-name change that was sent is finished for its camera even
    // when the drawer binds another camera meanwhile.
    void ssidChangeSurvivesRebind()
    {
        WirelessFixture camera;
        QVERIFY(camera.load());
        answerFormPostLate(camera.api);
        QSignalSpy applied(&camera.service(), &CameraSettingsService::wifiSsidApplied);
        camera.service().applyWifiSsid(QStringLiteral("  TARK_New+Name_01 "), QStringLiteral("ignored"));
        QCOMPARE(camera.service().wifiSsidApplyState(), QStringLiteral("failed")); // "+" breaks the rule
        camera.service().applyWifiSsid(QStringLiteral("TARK_New-Name_01"));
        // The state changes inside the call, before any reply can arrive, so the result can be
        // checked without an event loop.
        QCOMPARE(camera.service().wifiSsidApplyState(), QStringLiteral("applying"));
        camera.service().bindCamera("", "");
        // Busy describes the current binding. The post is still on its way here, yet the empty
        // binding is not held up by it.
        QVERIFY(!camera.service().busy());
        QVERIFY(applied.wait(5000));
        // The signal names the registered id of the camera the change was sent for, although
        // nothing is bound when it fires.
        QCOMPARE(applied.first().at(0).toString(), QStringLiteral("reg_w0000001"));
        QCOMPARE(applied.first().at(1).toString(), QStringLiteral("TARK_New-Name_01"));
        // The first request on this path came from the load and the second is the restart, hence
        // 2.
        QVERIFY(QTest::qWaitFor([&] { return camera.api.requestCount(kSystem) >= 2; }, 5000));
        // The restart is the last request, so the form post is the one before it.
        const CameraHttpApi::Request post = camera.api.requests().at(camera.api.requests().size() - 2);
        // The form carries the name without its "TARK_" prefix, while the signal above reports the
        // full name.
        QCOMPARE(QUrlQuery(QString::fromUtf8(post.body)).queryItemValue("inputSsid"), QStringLiteral("New-Name_01"));
        QCOMPARE(post.body, QByteArray("id=wifi-settings&inputSsid=New-Name_01"));
        QCOMPARE(camera.api.requests().last().body, QByteArray(R"({"cmd":"reboot"})"));
        // The unbound drawer shows nothing of it.
        QVERIFY(camera.service().wifiSsidApplyState().isEmpty());
    }

    // What the drawer does while a change it sent is on its way: leaving the
    // device tab clears the shown results, switching cameras rebinds. The
    // form post still reaches the camera, the restart follows it, and a new
    // name still unregisters the camera it was sent for.
    void sentChangeSurvivesTheDrawer_data()
    {
        QTest::addColumn<bool>("ssid");
        QTest::addColumn<bool>("rebind");
        QTest::newRow("name, tab left") << true << false;
        QTest::newRow("name, another camera bound") << true << true;
        QTest::newRow("channel, tab left") << false << false;
        QTest::newRow("channel, another camera bound") << false << true;
    }
    void sentChangeSurvivesTheDrawer()
    {
        QFETCH(bool, ssid);
        QFETCH(bool, rebind);
        WirelessFixture camera;
        QVERIFY(camera.load());
        answerFormPostLate(camera.api);
        QSignalSpy applied(&camera.service(), &CameraSettingsService::wifiSsidApplied);
        // Taken after the load, which has already asked this path once, so that a higher count can
        // only come from a new request.
        const int restartsBefore = camera.api.requestCount(kSystem);
        if (ssid)
            camera.service().applyWifiSsid(QStringLiteral("TARK_Yard-Gate_02"));
        else
            camera.service().applyWifiChannel(11);
        // Both results are cleared whichever change was sent, as leaving the tab would do. This
        // must drop the display of the change and not the change itself.
        camera.service().clearWifiSsidApplyState();
        camera.service().clearWifiChannelApplyState();
        if (rebind)
            camera.service().bindCamera(QStringLiteral("cam_other"), QStringLiteral("wired"),
                                        {{"registeredCameraId", "reg_other"}});
        QVERIFY(QTest::qWaitFor([&] { return camera.api.requestCount(kSystem) > restartsBefore; }, 5000));
        // The count above shows that the system path was asked again; the body shows that it was
        // the restart. The short-circuit keeps last() off an empty list.
        QVERIFY(QTest::qWaitFor([&] {
            const auto requests = camera.api.requests();
            return !requests.isEmpty() && requests.last().body == QByteArray(R"({"cmd":"reboot"})");
        }, 5000));
        const QList<CameraHttpApi::Request> requests = camera.api.requests();
        // Searches by method and path instead of by position, since the page is also read with a
        // GET during the load.
        const auto post = std::find_if(requests.cbegin(), requests.cend(), [](const CameraHttpApi::Request &r) {
            return r.method == "POST" && r.path == kPage;
        });
        QVERIFY(post != requests.cend());
        QCOMPARE(post->body, ssid ? QByteArray("id=wifi-settings&inputSsid=Yard-Gate_02")
                                  : QByteArray("id=wifi-settings&input-channel=11"));
        if (ssid) {
            // The signal may have come during the waits above, and wait() counts only new
            // emissions. The count is therefore tested first, or the test would wait in vain.
            QVERIFY(applied.count() == 1 || applied.wait(5000));
            QCOMPARE(applied.first().at(0).toString(), QStringLiteral("reg_w0000001"));
            QCOMPARE(applied.first().at(1).toString(), QStringLiteral("TARK_Yard-Gate_02"));
        } else {
            // A new channel leaves the camera's name as it was, so nothing may ask for its
            // unregistration.
            QCOMPARE(applied.count(), 0);
        }
        if (rebind) {
            QCOMPARE(camera.service().cameraId(), QStringLiteral("cam_other"));
            // The outcome belongs to the earlier camera, so neither field may appear under the new
            // binding.
            QVERIFY(camera.service().wifiSsidApplyState().isEmpty());
            QVERIFY(camera.service().wifiChannelApplyState().isEmpty());
        }
    }

    // The handlers of wifiSsidApplied unregister the camera, and the drawer
    // then binds another one: the change ends for its own camera and
    // writes nothing to the new binding, whose load runs.
    void ssidAppliedWhileTheHandlerRebinds()
    {
        WirelessFixture camera;
        QVERIFY(camera.load());
        CameraSettingsService &service = camera.service();
        // Sender and receiver live in the same thread, so the lambda runs inside the emission. The
        // service's own code after the signal then continues with a different camera bound.
        QObject::connect(&service, &CameraSettingsService::wifiSsidApplied, &service,
                         [&service] { service.bindCamera("rtsp-2", "wireless", {{"registeredCameraId", "reg_w0000002"}}); });
        camera.api.setReply("POST", kPage, Reply::json(R"({"result":"ok"})"));
        const int loadsBefore = camera.api.requestCount(kDisp);
        service.applyWifiSsid(QStringLiteral("TARK_Yard-Gate_02"));
        QVERIFY(QTest::qWaitFor([&] { return service.cameraId() == QLatin1String("rtsp-2"); }, 5000));
        QVERIFY(service.wifiSsidApplyState().isEmpty());
        QVERIFY(!service.wifiSsidApplying());
        QVERIFY(camera.fixture->waitIdle());
        // Exactly one more display read: the new binding's load was neither dropped by the ending
        // change nor started twice.
        QCOMPARE(camera.api.requestCount(kDisp), loadsBefore + 1);
        QCOMPARE(service.statusTrSource(), QStringLiteral("조회 완료"));
        QVERIFY(service.settingsReady());
    }

    // Every change that was sent tells how it ended, for its own camera,
    // whatever the drawer did meanwhile, and whether the binding it was
    // sent under still shows it: a close and reopen on the same camera
    // rebinds as much as a move to another one.
    void everySentChangeTellsHowItEnded_data()
    {
        QTest::addColumn<bool>("ssid");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("rebindTo"); // empty: no rebind
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("reason");
        // A 500 on the form post is shown with this text, whereas a 204 gets a message with its
        // status number, as in the row below.
        const QString unreachable = QStringLiteral("카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요.");
        Reply error500 = Reply::withStatus(500);
        error500.delayMs = 300;
        // Comes with a good HTTP status: the refusal is in the body alone, so the status cannot
        // decide whether a change was accepted.
        Reply refused = Reply::json("Error: bad channel");
        refused.delayMs = 300;
        Reply accepted = Reply::json(R"({"result":"ok"})");
        accepted.delayMs = 300;
        QTest::newRow("name, 500, same camera bound again")
            << true << error500 << QStringLiteral("rtsp-1") << false << unreachable;
        QTest::newRow("name, 500, still bound") << true << error500 << QString() << false << unreachable;
        QTest::newRow("name, refused, drawer closed")
            << true << refused << QStringLiteral("") << false
            << QStringLiteral("SSID 변경에 실패했습니다. SSID 형식이나 길이를 확인하세요.");
        QTest::newRow("channel, 204, another camera bound")
            << false << Reply::withStatus(204) << QStringLiteral("rtsp-2") << false
            << QStringLiteral("채널 변경에 실패했습니다 (HTTP 204). 카메라가 응답하지 않았을 수 있습니다.");
        QTest::newRow("channel, refused, still bound")
            << false << refused << QString() << false << QStringLiteral("채널 변경에 실패했습니다. 채널 값을 확인하세요.");
        QTest::newRow("channel, applied, same camera bound again")
            << false << accepted << QStringLiteral("rtsp-1") << true << QString();
        QTest::newRow("name, applied, still bound") << true << accepted << QString() << true << QString();
    }
    void everySentChangeTellsHowItEnded()
    {
        QFETCH(bool, ssid);
        QFETCH(Reply, reply);
        QFETCH(QString, rebindTo);
        QFETCH(bool, succeeded);
        QFETCH(QString, reason);
        WirelessFixture camera;
        QVERIFY(camera.load());
        CameraSettingsService &service = camera.service();
        camera.api.setReply("POST", kPage, reply);
        QSignalSpy finished(&service, &CameraSettingsService::wifiChangeFinished);
        if (ssid)
            service.applyWifiSsid(QStringLiteral("TARK_Yard-Gate_02"));
        else
            service.applyWifiChannel(11);
        // Makes sure that the change was really sent before the rebind; one refused at once would
        // also report no success.
        QVERIFY(ssid ? service.wifiSsidApplying() : service.wifiChannelApplying());
        // Tests for null and not for empty: a default QString() leaves the binding alone, while an
        // id that is empty but not null is still passed to bindCamera and closes the drawer.
        const bool rebind = !rebindTo.isNull();
        if (rebind)
            service.bindCamera(rebindTo, rebindTo.isEmpty() ? QString() : QStringLiteral("wireless"),
                               {{"registeredCameraId", rebindTo == QLatin1String("rtsp-1") ? "reg_w0000001" : "reg_x"}});
        QVERIFY(finished.wait(5000));
        // One report for each change, also when the binding it started under is gone.
        QCOMPARE(finished.size(), 1);
        const QList<QVariant> args = finished.first();
        // The ids stay those of the load, rtsp-1 and reg_w0000001, even in the rows that bind
        // rtsp-2 with reg_x.
        QCOMPARE(args.at(0).toString(), QStringLiteral("rtsp-1"));
        QCOMPARE(args.at(1).toString(), QStringLiteral("reg_w0000001"));
        QCOMPARE(args.at(2).toString(), ssid ? QStringLiteral("ssid") : QStringLiteral("channel"));
        QCOMPARE(args.at(3).toBool(), succeeded);
        QCOMPARE(args.at(4).toString(), reason);
        // The last argument says whether the current binding still shows the change. Binding the
        // same camera again makes it false too, because the binding is a new one.
        QCOMPARE(args.at(5).toBool(), !rebind);
        // What the binding shows agrees with the report.
        const QString shownState = ssid ? service.wifiSsidApplyState() : service.wifiChannelApplyState();
        const QString shownMessage = ssid ? service.wifiSsidApplyMessage() : service.wifiChannelApplyMessage();
        // After a rebind the report is the sole trace of the outcome; without one the state shown
        // has to match it, and on failure the message as well.
        if (rebind) {
            QVERIFY(shownState.isEmpty());
        } else {
            QCOMPARE(shownState, succeeded ? QStringLiteral("success") : QStringLiteral("failed"));
            if (!succeeded)
                QCOMPARE(shownMessage, reason);
        }
    }

    // The drawer's line after an accepted name says what became of the
    // camera's registration, as start-up's handler reported it while the
    // change was announced.
    void ssidResultFollowsTheUnregistration_data()
    {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("unregistered");
        QTest::addColumn<QString>("message");
        QTest::newRow("unregistered") << true << true << true
                                      << QStringLiteral("SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.");
        QTest::newRow("refused") << true << true << false
                                 << QStringLiteral("SSID가 적용되었습니다. 카메라를 재시작하지만 등록은 해제하지 못했습니다.");
        QTest::newRow("not registered") << true << false << false
                                        << QStringLiteral("SSID가 적용되었습니다. 카메라를 재시작합니다.");
        // Without a report the service falls back to the text of a successful unregistration, the
        // same as in the first row.
        QTest::newRow("nobody reports") << false << false << false
                                        << QStringLiteral("SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.");
    }
    void ssidResultFollowsTheUnregistration()
    {
        QFETCH(bool, reports);
        QFETCH(bool, registered);
        QFETCH(bool, unregistered);
        QFETCH(QString, message);
        WirelessFixture camera;
        QVERIFY(camera.load());
        CameraSettingsService &service = camera.service();
        if (reports) {
            // Runs during the emission, so the outcome is known before the service chooses the
            // message for its success state. A queued connection would report too late.
            QObject::connect(&service, &CameraSettingsService::wifiSsidApplied, &service,
                             [&](const QString &registeredCameraId, const QString &ssid) {
                                 // A reason goes along only when a registered camera could not be
                                 // unregistered; for the other combinations the text is empty.
                                 service.reportWifiSsidChangeOutcome(registeredCameraId, ssid, registered, unregistered,
                                                                     registered && !unregistered
                                                                         ? QStringLiteral("녹화 중") : QString());
                             });
        }
        QSignalSpy outcome(&service, &CameraSettingsService::wifiSsidChangeOutcome);
        camera.api.setReply("POST", kPage, Reply::json(R"({"result":"ok"})"));
        service.applyWifiSsid(QStringLiteral("TARK_Yard-Gate_02"));
        QVERIFY(QTest::qWaitFor([&] { return service.wifiSsidApplyState() == QLatin1String("success"); }, 5000));
        QCOMPARE(service.wifiSsidApplyMessage(), message);
        // The outcome signal comes from the report and not from the change, so the row without a
        // handler sees none.
        QCOMPARE(outcome.size(), reports ? 1 : 0);
        if (reports) {
            // Index 2 holds whether the camera was unregistered and index 4 whether it had been
            // registered; the "refused" row, false and true, would expose a swap.
            QCOMPARE(outcome.first().at(2).toBool(), unregistered);
            QCOMPARE(outcome.first().at(4).toBool(), registered);
        }
        // A language change keeps the line it chose.
        service.retranslateUi();
        QCOMPARE(service.wifiSsidApplyMessage(), message);
    }

    // A camera that answered its display read and then none of the reads
    // of its Wi-Fi settings is one that did not answer, not one whose
    // firmware leaves the channel out.
    void wifiReadsWithoutAnswer_data()
    {
        QTest::addColumn<Reply>("wifi");
        QTest::addColumn<Reply>("page");
        QTest::addColumn<bool>("unanswered");
        QTest::addColumn<bool>("channelKnown");
        QTest::newRow("neither answers") << Reply::silence() << Reply::silence() << true << false;
        // A 404 is an answer too: one source that replies is enough to keep the camera from
        // counting as unanswered, although the channel stays unknown.
        QTest::newRow("JSON silent, page 404") << Reply::silence() << Reply::withStatus(404) << false << false;
        QTest::newRow("JSON 404, page silent") << Reply::withStatus(404) << Reply::silence() << false << false;
        QTest::newRow("answered without a channel")
            << Reply::json(R"({"ssid":"TARK_Camera001"})") << Reply::json("<form></form>") << false << false;
        // The JSON already gives channel 6, so a silent page does no harm here.
        QTest::newRow("answered") << Reply::json(R"({"ssid":"TARK_Camera001","channel":6})") << Reply::silence()
                                  << false << true;
    }
    void wifiReadsWithoutAnswer()
    {
        QFETCH(Reply, wifi);
        QFETCH(Reply, page);
        QFETCH(bool, unanswered);
        QFETCH(bool, channelKnown);
        WirelessFixture camera;
        camera.api.setReply(kWifi, wifi);
        camera.api.setReply("GET", kPage, page);
        QVERIFY(camera.load());
        CameraSettingsService &service = camera.service();
        // Ready depends on the display read alone; missing Wi-Fi data does not fail the load.
        QVERIFY(service.settingsReady());
        QCOMPARE(service.wifiSettingsUnanswered(), unanswered);
        QCOMPARE(service.wifiChannelKnown(), channelKnown);
        // A reload that is answered forgets it; a new binding starts unknown.
        camera.api.setReply(kWifi, Reply::json(R"({"ssid":"TARK_Camera001"})"));
        // The answers still contain no channel. The flag must clear because the camera replied,
        // not because a channel was found.
        camera.api.setReply("GET", kPage, Reply::withStatus(404));
        // Reloads under the existing binding, so the flag is cleared by the answers and not by a
        // bind.
        service.loadSettings();
        QVERIFY(camera.fixture->waitIdle());
        QVERIFY(!service.wifiSettingsUnanswered());
    }

    // A network change and a recording of the same camera exclude each
    // other: no change starts for a camera that records or is starting or
    // stopping a recording, and the manager may ask whether a change of a
    // camera is in flight, the restart after it included.
    void networkChangeAndRecordingExcludeEachOther()
    {
        WirelessFixture camera;
        QVERIFY(camera.load());
        CameraSettingsService &service = camera.service();
        bool recording = true;
        QStringList asked;
        // The predicate holds references to the test's locals, so switching "recording" below
        // takes effect without setting it again.
        service.setRecordingPredicate([&](const QString &cameraId, const QString &registeredCameraId) {
            asked << cameraId + QLatin1Char('/') + registeredCameraId;
            return recording;
        });
        // Counts requests of every method, so the comparison further down proves that a refused
        // change sends nothing at all.
        const int posts = int(camera.api.requests().size());
        service.applyWifiSsid(QStringLiteral("TARK_Yard-Gate_02"));
        QCOMPARE(service.wifiSsidApplyState(), QStringLiteral("failed"));
        QCOMPARE(service.lastError(), QStringLiteral("녹화 중에는 SSID를 변경할 수 없습니다."));
        service.applyWifiChannel(3);
        QCOMPARE(service.wifiChannelApplyState(), QStringLiteral("failed"));
        QCOMPARE(service.lastError(), QStringLiteral("녹화 중에는 채널을 변경할 수 없습니다."));
        QCOMPARE(int(camera.api.requests().size()), posts);
        // One question for each attempt, with both ids, since the recording side may know the
        // camera by either.
        QCOMPARE(asked, (QStringList{"rtsp-1/reg_w0000001", "rtsp-1/reg_w0000001"}));

        recording = false;
        Reply slowRestart = Reply::json(R"({"ok":1})");
        // Keeps the restart open for 300 ms, so that the stage between the accepted form and the
        // finished restart can be observed.
        slowRestart.delayMs = 300;
        camera.api.setReply("POST", kSystem, slowRestart);
        answerFormPostLate(camera.api);
        QVERIFY(!service.networkChangeInFlight("rtsp-1", "reg_w0000001"));
        service.applyWifiChannel(3);
        // Either id alone identifies the camera; the empty one is not held against the match. The
        // pair of another camera must not match.
        QVERIFY(service.networkChangeInFlight("rtsp-1", {}));
        QVERIFY(service.networkChangeInFlight({}, "reg_w0000001"));
        QVERIFY(!service.networkChangeInFlight("rtsp-9", "reg_w0000009"));
        // The load accounts for the first request on this path, so more than 1 means that the
        // restart has reached the peer.
        QVERIFY(QTest::qWaitFor([&] { return camera.api.requestCount(kSystem) > 1; }, 5000)); // the restart is on its way
        QVERIFY(service.networkChangeInFlight("rtsp-1", "reg_w0000001"));
        QVERIFY(QTest::qWaitFor([&] { return !service.networkChangeInFlight("rtsp-1", "reg_w0000001"); }, 5000));
        QCOMPARE(service.statusTrSource(), QStringLiteral("카메라 재시작 중…"));
        // Refused by the camera: over as well.
        camera.api.setReply("POST", kPage, Reply::json("Error: bad channel"));
        // Channel 5 differs from the 3 just applied; the same channel would be turned down as
        // already selected and never reach the peer.
        service.applyWifiChannel(5);
        QVERIFY(QTest::qWaitFor([&] { return service.wifiChannelApplyState() == QLatin1String("failed"); }, 5000));
        QVERIFY(!service.networkChangeInFlight("rtsp-1", "reg_w0000001"));
    }

    void channelChange()
    {
        WirelessFixture camera;
        QVERIFY(camera.load());
        // Equal to the loaded channel, so the call ends with a notice instead of a form post.
        camera.service().applyWifiChannel(6);
        QCOMPARE(camera.service().wifiChannelApplyMessage(), QStringLiteral("이미 선택된 채널입니다"));
        // The first value past the allowed range of 0 to 11.
        camera.service().applyWifiChannel(12);
        QCOMPARE(camera.service().lastError(), QStringLiteral("채널은 AUTO(0) 또는 1–11만 사용할 수 있습니다"));
        camera.api.setReply("POST", kPage, Reply::json("Error: bad channel"));
        camera.service().applyWifiChannel(0);
        QVERIFY(camera.fixture->waitIdle());
        QCOMPARE(camera.service().wifiChannelApplyState(), QStringLiteral("failed"));
        // The shown channel moves only after the camera accepts: 0 was asked for and refused, so 6
        // remains.
        QCOMPARE(camera.service().wifiChannel(), 6);
        // An empty body counts as acceptance for the form post, unlike for the display read, where
        // it is an error.
        camera.api.setReply("POST", kPage, Reply::json(""));
        camera.service().applyWifiChannel(0);
        QVERIFY(QTest::qWaitFor([&] { return camera.service().statusTrSource() == QStringLiteral("카메라 재시작 중…"); }, 5000));
        QCOMPARE(camera.service().wifiChannelApplyState(), QStringLiteral("success"));
        QCOMPARE(camera.service().wifiChannel(), 0);
        // The restart comes last, so the form post is second from the end. AUTO is sent as the
        // plain number 0.
        QCOMPARE(camera.api.requests().at(camera.api.requests().size() - 2).body,
                 QByteArray("id=wifi-settings&input-channel=0"));
    }

    void recordingFetch_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("complete");
        QTest::newRow("ok") << Reply::json(kDisplay) << true;
        // Lacks "showgrid", the source of "focus", so the set is incomplete although the request
        // itself succeeded.
        QTest::newRow("no focus") << Reply::json(R"({"flip":1,"mirror":0,"shading":1,"sense":1})") << false;
        QTest::newRow("404") << Reply::withStatus(404) << false;
        QTest::newRow("array") << Reply::json("[]") << false;
        Reply slow = Reply::json(kDisplay);
        // 700 ms past the fetch limit of 2500 ms, and also past the 3000 ms that the test allows
        // the call, so waiting for this reply would fail the row.
        slow.delayMs = 3200;
        QTest::newRow("past 2500 ms") << slow << false;
    }
    void recordingFetch()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, complete);
        WirelessFixture camera;
        camera.api.setReply(kDisp, reply);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        // Needs no bound camera and returns after the fetch has ended: the cache is checked right
        // after it, with no wait between.
        camera.service().fetchRecordingSettings("rtsp-9", "reg_w9", "wireless");
        // The bound holds for all rows: the call is limited to 2500 ms, and 500 ms are left as
        // slack.
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(isCompleteImageSettings(camera.service().cachedImageSettings("rtsp-9", {})), complete);
        // The result is stored under both ids, so a caller that knows just one of them finds it.
        QCOMPARE(isCompleteImageSettings(camera.service().cachedImageSettings({}, "reg_w9")), complete);
        // Success and failure log different events, and exactly one is expected for each fetch.
        QCOMPARE(log.events(complete ? "recording-settings-fetch ok" : "recording-settings-fetch incomplete").size(), 1);
        // A wired camera is never fetched.
        const int requests = int(camera.api.requests().size());
        camera.service().fetchRecordingSettings("usb-1", "reg_x", "wired");
        QCOMPARE(int(camera.api.requests().size()), requests);
    }
};

// Makes the class known to the test runner. The include of the .moc file has to follow, because a
// Q_OBJECT class defined in a .cpp gets its meta-object, and with it the list of test slots, from
// there.
PAVO_REGISTER_TEST(WirelessHttpTest);

#include "tst_wirelesshttp.moc"
