// A registered wireless camera brought up by the camera manager over the
// real Wi-Fi connect service: the platform adapter is scripted, the
// camera's HTTP API answers on 127.0.0.1:80 and its RTSP server on a free
// loopback port, inside a network namespace of the test's own. The
// manager's clock is injected and its long waits are shortened.
#include "CameraManager.h"
#include "CameraHttpApi.h"
#include "CameraPreviewPlayer.h"
#include "CameraReachabilityPoll.h"
#include "GstOwnership.h"
#include "LogCapture.h"
#include "RegistryFixture.h"
#include "RtspTestServer.h"
#include "ScriptedPlatformAdapter.h"
#include "ScriptedRtspPeer.h"
#include "SlotLayoutController.h"
#include "TestRegistry.h"
#include "VideoImageProvider.h"
#include "WifiConnectService.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gst/gst.h>

using namespace pavo;
using test::LogCapture;

namespace {

const QString kRegId = QStringLiteral("reg_w1");
const QString kSsid = QStringLiteral("TARK_ABCD1234");
const QString kNewSsid = QStringLiteral("TARK_NEWNAME99");
const QString kSlot = QStringLiteral("slot-1");

// The readiness window and the first-connect grace end only when a test
// moves the manager's clock past them, so that no step races a window that
// a loaded machine lets run out. Waits for events are bounded by this.
constexpr int kNeverMs = 600000;
constexpr int kEventWaitMs = 60000;

// The manager's clock: the real one, plus what a test skips ahead.
struct SteppedClock
{
    SteppedClock() { elapsed.start(); }
    qint64 now() const { return elapsed.elapsed() + 100000 + skippedMs; }
    QElapsedTimer elapsed;
    qint64 skippedMs = 0;
};

platform::WifiStatus statusOn(const QString &ssid)
{
    platform::WifiStatus status;
    status.statusKnown = true;
    status.radioOn = true;
    status.connected = !ssid.isEmpty();
    status.ssid = ssid;
    return status;
}

// One wireless camera registered, the manager and the Wi-Fi service wired
// as start-up wires them, the camera's HTTP API on the access point's port.
struct WirelessWorld
{
    explicit WirelessWorld(const QString &rtspUrl, const QString &displayName = kSsid,
                           const QString &ssidInKey = kSsid)
        : world({withUrl(wirelessRecord(kRegId, QStringLiteral("wireless:ssid:%1#sn:1001").arg(ssidInKey),
                                        QStringLiteral("1001"), displayName),
                         rtspUrl)})
    {
        timings.deviceRefreshDebounceMs = 100;
        timings.deviceRefreshPeriodMs = 60000;
        timings.reconnectTickMs = 300;
        timings.firstConnectGraceWirelessMs = kNeverMs;
        timings.firstConnectGraceWiredMs = 500;
        timings.connectingProtectMs = 4000;
        timings.rtspReadyCapMs = kNeverMs;
        timings.rtspProbeSpacingMs = 150;
        timings.associationSettleMs = 300;
        manager = std::make_unique<app::CameraManager>(&provider);
        manager->setTimings(timings);
        manager->setMonotonicClock([this] { return clock.now(); });
        manager->setLocalSettingsStore(world.store.get());
        manager->setRegistry(world.registry.get());
        manager->setSlotLayoutController(&layout);
        wifi.setPlatformAdapter(&adapter);
        wifi.setCameraUrl(QStringLiteral("http://127.0.0.1/"));
        wifi.reachabilityPoll()->setTimings({500, 100, 3});
        manager->setWifiConnectService(&wifi);
        listening = http.listen(QStringLiteral("127.0.0.1"), 80);
    }

    ~WirelessWorld()
    {
        manager.reset();
        QThreadPool::globalInstance()->waitForDone(10000);
    }

    static QVariantMap withUrl(QVariantMap record, const QString &url)
    {
        record.insert(QStringLiteral("rtspUrl"), url);
        return record;
    }

    // The PC is (or is no longer) on that network, as the next status query
    // finds it.
    bool associate(const QString &ssid)
    {
        ScriptedPlatformAdapter::Script script = adapter.script();
        script.status = statusOn(ssid);
        adapter.setScript(script);
        // A refresh the manager's tick started before the script changed may
        // still answer with the old status: ask again until one reads it.
        QSignalSpy refreshed(&wifi, &app::WifiConnectService::connectionStatusRefreshed);
        for (int attempt = 0; attempt < 5; ++attempt) {
            refreshed.clear();
            wifi.refreshConnectionStatus();
            if (refreshed.isEmpty() && !refreshed.wait(10000))
                return false;
            if (wifi.connectedSsid() == ssid)
                return true;
        }
        return false;
    }

    QString previewId() const { return world.registry->previewCameraId(kRegId); }

    // The PC on the camera's network for a while: past the association's
    // settle.
    bool associateSettled()
    {
        if (!associate(kSsid))
            return false;
        clock.skippedMs += 5000;
        return true;
    }

    // The PC on the camera's network for a while, the camera in the first
    // slot: true once it streams.
    bool streamInSlot()
    {
        return associateSettled() && layout.assignCamera(kSlot, kRegId)
               && QTest::qWaitFor([this] { return status() == QLatin1String("streaming"); }, kEventWaitMs);
    }

    void skipPastTheWindow() { clock.skippedMs += timings.rtspReadyCapMs + 1; }
    void skipPastTheGrace() { clock.skippedMs += timings.firstConnectGraceWirelessMs + 1; }

    QVariantMap record(const QString &id) const
    {
        for (const QVariant &entry : manager->activeCameras()) {
            if (entry.toMap().value(QStringLiteral("id")).toString() == id)
                return entry.toMap();
        }
        return {};
    }
    QString status() const { return record(previewId()).value(QStringLiteral("status")).toString(); }

    using ScriptedPlatformAdapter = test::ScriptedPlatformAdapter;

    SteppedClock clock;
    app::CameraManagerTimings timings;
    RegistryFixture world;
    app::SlotLayoutController layout{world.store.get(), world.registry.get()};
    video::VideoImageProvider provider;
    test::ScriptedPlatformAdapter adapter;
    app::WifiConnectService wifi;
    sim::CameraHttpApi http;
    bool listening = false;
    std::unique_ptr<app::CameraManager> manager;
};

QStringList linesWith(const LogCapture &log, const QString &event)
{
    QStringList found;
    for (const QString &line : log.messages()) {
        if (line.startsWith(event))
            found << line;
    }
    return found;
}

// Probe lines at least one spacing apart on the manager's clock (timers may
// fire a little early).
bool oneSpacingApart(const QStringList &probes, int spacingMs)
{
    qint64 previousMs = -1;
    for (const QString &probe : probes) {
        const qint64 elapsedMs =
            probe.section(QStringLiteral("elapsedMs= "), 1).section(QLatin1Char(' '), 0, 0).toLongLong();
        if (previousMs >= 0 && elapsedMs - previousMs < spacingMs * 9 / 10)
            return false;
        previousMs = elapsedMs;
    }
    return true;
}

} // namespace

class WirelessConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString why = test::RtspTestServer::privateNetworkSkipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QLoggingCategory::setFilterRules(QStringLiteral("pavo.*=true"));
    }

    // A slot camera whose network the PC is on is probed and previewed; an
    // association younger than the settle holds the start back until it
    // has settled.
    void slotCameraIsProbedAndPreviewed_data()
    {
        QTest::addColumn<bool>("freshAssociation");
        QTest::newRow("associated before") << false;
        QTest::newRow("associating now") << true;
    }
    void slotCameraIsProbedAndPreviewed()
    {
        QFETCH(bool, freshAssociation);
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        WirelessWorld w(rtsp.url());
        QVERIFY(w.listening);
        LogCapture log;
        if (!freshAssociation)
            QVERIFY(w.associateSettled());
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        if (freshAssociation)
            QVERIFY(w.associate(kSsid));
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("streaming"), kEventWaitMs);
        QVERIFY(!linesWith(log, QStringLiteral("wireless-rtsp-probe previewId=")).isEmpty());
        QVERIFY(!linesWith(log, QStringLiteral("wireless-preview-start reason=activate-wireless")).isEmpty());
        QCOMPARE(w.record(w.previewId()).value(QStringLiteral("wifiLinkOk")).toBool(), true);
        QCOMPARE(w.record(w.previewId()).value(QStringLiteral("expectedSsid")).toString(), kSsid);
        if (freshAssociation) {
            const QStringList held = linesWith(log, QStringLiteral("wireless-preview-skip reason= settle-left"))
                                     + linesWith(log, QStringLiteral("wireless-association-reconnect-latched"));
            QVERIFY2(!held.isEmpty(), qPrintable(log.messages().join(QLatin1Char('\n'))));
        }
        QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));
    }

    // A camera whose RTSP port refuses is probed one spacing apart until
    // its window runs out, then its tile shows the failure; the tile's
    // reconnect opens a new window.
    void refusedRtspIsProbedUntilTheWindowEndsThenFails()
    {
        test::ScriptedRtspPeer refused(test::ScriptedRtspPeer::Behaviour::Refuse);
        QVERIFY(refused.start());
        WirelessWorld w(refused.url());
        QVERIFY(w.associateSettled());
        LogCapture log;
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        const auto probes = [&] { return linesWith(log, QStringLiteral("wireless-rtsp-probe previewId=")); };
        QTRY_VERIFY_WITH_TIMEOUT(probes().size() >= 3, kEventWaitMs);
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        const QStringList inWindow = probes();
        for (const QString &probe : inWindow)
            QVERIFY2(probe.contains(QLatin1String("ready= false")) && probe.contains(QLatin1String("detail= refused")),
                     qPrintable(probe));
        QVERIFY2(oneSpacingApart(inWindow, w.timings.rtspProbeSpacingMs), qPrintable(inWindow.join(QLatin1Char('\n'))));
        QVERIFY(linesWith(log, QStringLiteral("wireless-rtsp-probe-fail previewId=")).isEmpty());

        w.skipPastTheWindow();
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("error"), kEventWaitMs);
        const QStringList ended = linesWith(log, QStringLiteral("wireless-rtsp-probe-fail previewId="));
        QCOMPARE(ended.size(), 1);
        QVERIFY2(ended.first().contains(QLatin1String("reason=cap")), qPrintable(ended.first()));
        QVERIFY(!w.manager->player(w.previewId()));
        QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));

        w.manager->reconnectWirelessWifi(kRegId);
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        QVERIFY(w.manager->wirelessWifiConnectPending(kRegId));
        QVERIFY(!linesWith(log, QStringLiteral("wireless-wifi-cta-preview-retry")).isEmpty());
        const QStringList waits = linesWith(log, QStringLiteral("wireless-rtsp-probe-wait"));
        QVERIFY(waits.last().endsWith(QLatin1String("reset= true")));
        const qsizetype before = probes().size();
        QTRY_VERIFY_WITH_TIMEOUT(probes().size() > before, kEventWaitMs);
    }

    // A player that cannot start leaves through the pool (stopped, kept
    // while its worker runs); the camera goes on waiting in the same
    // window, which still ends at its first deadline.
    void playerThatCannotStartKeepsTheWindow()
    {
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        // An element without a source pad as "decoder": the pipeline cannot
        // be linked, so the start fails at once.
        qputenv("PAVO_H264_DECODER", "fakesink");
        const auto restore = qScopeGuard([] { qunsetenv("PAVO_H264_DECODER"); });
        WirelessWorld w(rtsp.url());
        QVERIFY(w.associateSettled());
        LogCapture log;
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        QTRY_VERIFY_WITH_TIMEOUT(!linesWith(log, QStringLiteral("wireless-preview-skip reason=startRtsp-false")).isEmpty(),
                                 kEventWaitMs);
        QVERIFY(!w.manager->player(w.previewId()));
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        const QStringList waits = linesWith(log, QStringLiteral("wireless-rtsp-probe-wait"));
        QVERIFY(waits.size() >= 2);
        QVERIFY2(waits.at(1).endsWith(QLatin1String("reset= false")), qPrintable(waits.at(1)));
        // Each failed start is followed by one spacing before the next probe.
        const auto probes = [&] { return linesWith(log, QStringLiteral("wireless-rtsp-probe previewId=")); };
        QTRY_VERIFY_WITH_TIMEOUT(probes().size() >= 3, kEventWaitMs);
        QVERIFY2(oneSpacingApart(probes(), w.timings.rtspProbeSpacingMs), qPrintable(probes().join(QLatin1Char('\n'))));
        w.skipPastTheWindow();
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("error"), kEventWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(w.manager->retiredPlayerCount(), 0, kEventWaitMs);
    }

    // A ready answer that comes once the window has ended starts nothing:
    // the camera has failed, and no new window opens by itself.
    void aReadyAnswerAfterTheWindowEndedStartsNothing()
    {
        test::ScriptedRtspPeer peer(QByteArray("RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Length: 0\r\n\r\n"));
        peer.holdAnswers(true);
        QVERIFY(peer.start());
        WirelessWorld w(peer.url());
        QVERIFY(w.associateSettled());
        LogCapture log;
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        // The probe's request is in, its answer held back.
        QTRY_COMPARE_WITH_TIMEOUT(peer.requestCount(), 1, kEventWaitMs);
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        w.skipPastTheWindow();
        peer.releaseHeldAnswers();
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("error"), kEventWaitMs);
        QVERIFY(!w.manager->player(w.previewId()));
        QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));
        const QStringList lines = log.messages();
        const qsizetype failed = lines.indexOf(linesWith(log, QStringLiteral("wireless-rtsp-probe-fail")).value(0));
        QVERIFY(failed >= 0);
        for (qsizetype i = failed; i < lines.size(); ++i)
            QVERIFY2(!lines.at(i).startsWith(QLatin1String("wireless-rtsp-probe-wait")), qPrintable(lines.at(i)));
    }

    // A player refused once before its first frame (its server busy for a
    // moment) sends the camera back to its readiness wait whatever the
    // error: it is probed again after the spacing, and the next player
    // streams. No probe runs beside a player that is starting.
    void aPlayerRefusedOnceGoesBackToTheWait_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("errorClass");
        // rtspsrc reports a refused SETUP as a write error with the status in
        // its debug text only, and a refused OPTIONS with the status.
        QTest::newRow("SETUP refused") << QByteArray("SETUP") << QStringLiteral("other");
        QTest::newRow("OPTIONS refused") << QByteArray("OPTIONS") << QStringLiteral("rtsp-unhandled");
    }
    void aPlayerRefusedOnceGoesBackToTheWait()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, errorClass);
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        test::ScriptedRtspPeer relay(quint16(rtsp.port()), method, 503);
        QVERIFY(relay.start());
        WirelessWorld w(relay.url());
        QVERIFY(w.associateSettled());
        LogCapture log;
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("streaming"), kEventWaitMs);
        QCOMPARE(relay.refusedCount(), 1);

        const QStringList returned = linesWith(log, QStringLiteral("wireless-rtsp-probe-return"));
        QCOMPARE(returned.size(), 1);
        QVERIFY2(returned.first().contains(QStringLiteral(" class= %1 message= ").arg(errorClass)),
                 qPrintable(returned.first()));
        QVERIFY2(!returned.first().section(QStringLiteral(" message= "), 1).trimmed().isEmpty(),
                 qPrintable(returned.first()));
        // The same window, continued.
        const QStringList lines = log.messages();
        QString continued;
        for (qsizetype i = lines.indexOf(returned.first()) + 1; i < lines.size() && continued.isEmpty(); ++i) {
            if (lines.at(i).startsWith(QLatin1String("wireless-rtsp-probe-wait")))
                continued = lines.at(i);
        }
        QVERIFY2(continued.endsWith(QLatin1String("reset= false")), qPrintable(continued));
        QCOMPARE(linesWith(log, QStringLiteral("wireless-preview-start reason=activate-wireless")).size(), 2);
        // Between a player's start and its end (its error, or its first
        // frame ending the wait) no probe result comes.
        bool starting = false;
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("wireless-preview-start reason=activate-wireless")))
                starting = true;
            else if (line.startsWith(QLatin1String("player-error-teardown-begin"))
                     || line.startsWith(QLatin1String("wireless-rtsp-probe-cancel")))
                starting = false;
            else if (line.startsWith(QLatin1String("wireless-rtsp-probe previewId=")))
                QVERIFY2(!starting, qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }

    // An error after the first frame (no window open) opens a new window
    // only for a refusal the server may lift; any other fails the tile.
    void anErrorAfterTheFirstFrame_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rtspStatus");
        QTest::addColumn<bool>("opensWindow");
        QTest::newRow("503") << int(GST_RESOURCE_ERROR_READ) << 503 << true;
        QTest::newRow("403") << int(GST_RESOURCE_ERROR_NOT_AUTHORIZED) << 403 << true;
        QTest::newRow("404") << int(GST_RESOURCE_ERROR_NOT_FOUND) << 404 << false;
    }
    void anErrorAfterTheFirstFrame()
    {
        QFETCH(int, code);
        QFETCH(int, rtspStatus);
        QFETCH(bool, opensWindow);
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        WirelessWorld w(rtsp.url());
        QVERIFY(w.streamInSlot());
        w.skipPastTheGrace();
        QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));

        LogCapture log;
        video::CameraPreviewPlayer *player = w.manager->player(w.previewId());
        QVERIFY(player);
        // Posted as rtspsrc posts a refused request: the status in the
        // error's details.
        const video::GstPtr<GstElement> source =
            video::adopt(gst_bin_get_by_name(GST_BIN(player->pipeline()), "rtspsrc"));
        QVERIFY(source);
        GError *error = g_error_new_literal(GST_RESOURCE_ERROR, code, "refused");
        GstStructure *details =
            gst_structure_new("details", "rtsp-status-code", G_TYPE_UINT, guint(rtspStatus), nullptr);
        gst_element_post_message(source.get(),
                                 gst_message_new_error_with_details(GST_OBJECT(source.get()), error, "test", details));
        g_error_free(error);
        QTRY_VERIFY_WITH_TIMEOUT(!linesWith(log, QStringLiteral("player-error-teardown-end")).isEmpty(), kEventWaitMs);

        if (!opensWindow) {
            QCOMPARE(w.status(), QStringLiteral("error"));
            QVERIFY(linesWith(log, QStringLiteral("wireless-rtsp-probe-return")).isEmpty());
            QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));
            return;
        }
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        QCOMPARE(linesWith(log, QStringLiteral("wireless-rtsp-probe-return")).size(), 1);
        const QStringList waits = linesWith(log, QStringLiteral("wireless-rtsp-probe-wait"));
        QCOMPARE(waits.size(), 1);
        QVERIFY2(waits.first().endsWith(QLatin1String("reset= true")), qPrintable(waits.first()));
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("streaming"), kEventWaitMs);
    }

    // A camera whose link is down during its first seconds shows
    // "connecting" and defers its error; once the grace has run out the
    // next pass shows the failure.
    void firstConnectGraceDefersTheError_data()
    {
        QTest::addColumn<QString>("connectedSsid");
        QTest::newRow("no network") << QString();
        QTest::newRow("another camera's network") << QStringLiteral("TARK_OTHER0001");
    }
    void firstConnectGraceDefersTheError()
    {
        QFETCH(QString, connectedSsid);
        WirelessWorld w(QStringLiteral("rtsp://127.0.0.1:9/live"));
        if (!connectedSsid.isEmpty())
            QVERIFY(w.associate(connectedSsid));
        QSignalSpy epoch(w.manager.get(), &app::CameraManager::firstConnectDeferEpochChanged);
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        QVERIFY(epoch.count() > 0);
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        QVERIFY(!w.manager->wirelessSystemLinkOk(kRegId));
        QVERIFY(w.manager->shouldDeferFirstConnectError(kRegId));
        QCOMPARE(w.record(w.previewId()).value(QStringLiteral("wifiLinkOk")).toBool(), false);

        // Ticks within the grace keep it: each asks for the PC's status.
        QSignalSpy ticked(&w.wifi, &app::WifiConnectService::connectionStatusRefreshed);
        QTRY_VERIFY_WITH_TIMEOUT(ticked.count() >= 2, kEventWaitMs);
        QCOMPARE(w.status(), QStringLiteral("connecting"));

        const int epochBefore = w.manager->firstConnectDeferEpoch();
        w.skipPastTheGrace();
        QVERIFY(!w.manager->shouldDeferFirstConnectError(kRegId));
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("error"), kEventWaitMs);
        QVERIFY(w.manager->firstConnectDeferEpoch() > epochBefore);
        QVERIFY(!w.manager->shouldDeferFirstConnectError(kRegId));
    }

    // The PC loses the camera's network while it streams: the tile fails;
    // when the PC is back on it, the preview restarts by itself once the
    // association has settled.
    void associationDropAndBackRestartsAfterTheSettle()
    {
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        WirelessWorld w(rtsp.url());
        QVERIFY(w.streamInSlot());
        w.skipPastTheGrace();

        LogCapture log;
        QVERIFY(w.associate(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("error"), kEventWaitMs);
        QVERIFY(!w.manager->player(w.previewId()));
        QVERIFY(!linesWith(log, QStringLiteral("wireless-link-down-drop-connecting")).isEmpty());

        QVERIFY(w.associate(kSsid));
        // Just associated: the restart is owed, not run.
        const QStringList latched = linesWith(log, QStringLiteral("wireless-association-reconnect-latched"));
        QVERIFY2(!latched.isEmpty() && latched.first().contains(QLatin1String("reason= settle-left")),
                 qPrintable(log.messages().join(QLatin1Char('\n'))));
        QVERIFY(linesWith(log, QStringLiteral("wireless-preview-start reason=association-reconnect")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("streaming"), kEventWaitMs);
        QVERIFY(!linesWith(log, QStringLiteral("wireless-preview-start reason=association-reconnect")).isEmpty());
        // Not before the settle had passed.
        for (const QString &line : linesWith(log, QStringLiteral("wireless-association-reconnect-flush")))
            QVERIFY2(line.section(QStringLiteral("elapsedMs= "), 1).toInt() >= w.timings.associationSettleMs,
                     qPrintable(line));
    }

    // The camera's network name read from "/httpapi/wifi" becomes its
    // identity and its preview id; a reply that is too long or that
    // redirects elsewhere changes nothing.
    void identityFollowsTheNameTheCameraReports_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<bool>("followed");
        QTest::newRow("ssid") << QByteArray(R"({"ssid":"TARK_NEWNAME99"})") << QString() << true;
        QTest::newRow("empty SSID, then wifiSsid")
            << QByteArray(R"({"SSID":"","wifiSsid":"TARK_NEWNAME99"})") << QString() << true;
        QTest::newRow("percent-encoded") << QByteArray(R"({"ssid":"TARK%5FNEWNAME99"})") << QString() << true;
        QTest::newRow("same-origin redirect") << QByteArray(R"({"ssid":"TARK_NEWNAME99"})")
                                              << QStringLiteral("/httpapi/wifi2") << true;
        QTest::newRow("redirect to another port")
            << QByteArray(R"({"ssid":"TARK_NEWNAME99"})") << QStringLiteral("http://127.0.0.1:81/httpapi/wifi")
            << false;
        QTest::newRow("body over 64 KiB")
            << (QByteArray(R"({"ssid":"TARK_NEWNAME99","pad":")") + QByteArray(70 * 1024, 'x') + "\"}") << QString()
            << false;
    }
    void identityFollowsTheNameTheCameraReports()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, redirect);
        QFETCH(bool, followed);
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        // Registered under a name that is no network name: the first frame
        // asks the camera for its network name.
        WirelessWorld w(rtsp.url(), QStringLiteral("Dock"));
        QVERIFY(w.listening);
        sim::CameraHttpApi elsewhere;
        QVERIFY(elsewhere.listen(QStringLiteral("127.0.0.1"), 81));
        elsewhere.setReply(QStringLiteral("/httpapi/wifi"), sim::CameraHttpApi::Reply::json(body));
        if (redirect.isEmpty()) {
            w.http.setReply(QStringLiteral("/httpapi/wifi"), sim::CameraHttpApi::Reply::json(body));
        } else {
            w.http.setReply(QStringLiteral("/httpapi/wifi"), sim::CameraHttpApi::Reply::redirect(redirect));
            w.http.setReply(QStringLiteral("/httpapi/wifi2"), sim::CameraHttpApi::Reply::json(body));
        }
        const QString oldPreviewId = w.previewId();
        QVERIFY(w.associateSettled());
        LogCapture log;
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        // The first frame asks; the answer may move the camera to its new
        // preview id at once.
        QTRY_VERIFY_WITH_TIMEOUT(w.http.requestCount(QStringLiteral("/httpapi/wifi")) > 0, kEventWaitMs);

        if (!followed) {
            QTRY_VERIFY_WITH_TIMEOUT(!linesWith(log, QStringLiteral("wireless SSID fetch failed")).isEmpty(), kEventWaitMs);
            QCOMPARE(elsewhere.requestCount(QStringLiteral("/httpapi/wifi")), 0);
            QCOMPARE(w.previewId(), oldPreviewId);
            QCOMPARE(w.manager->expectedWirelessSsid(kRegId), kSsid);
            QCOMPARE(w.status(), QStringLiteral("streaming"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.manager->expectedWirelessSsid(kRegId), kNewSsid, kEventWaitMs);
        const QVariantMap registration = w.world.registry->cameraById(kRegId);
        QCOMPARE(registration.value(QStringLiteral("stableKey")).toString(),
                 QStringLiteral("wireless:ssid:TARK_NEWNAME99#sn:1001"));
        QCOMPARE(registration.value(QStringLiteral("displayName")).toString(), kNewSsid);
        QVERIFY(w.previewId() != oldPreviewId);
        QVERIFY(!linesWith(log, QStringLiteral("wireless identity from SSID")).isEmpty());
        // The PC rejoins under the new name: the preview follows under its
        // new id.
        QVERIFY(w.associate(kNewSsid));
        QTRY_COMPARE_WITH_TIMEOUT(w.status(), QStringLiteral("streaming"), kEventWaitMs);
        QVERIFY(w.record(oldPreviewId).isEmpty());
        QCOMPARE(w.record(w.previewId()).value(QStringLiteral("name")).toString(), kNewSsid);
    }

    // A wireless camera registered without a network name of its own takes
    // the name of the camera network the PC is on, as its identity; a name
    // the operator gave, or another kind of network, leaves it as it is.
    void aNewRegistrationTakesTheCameraNetworkThePcIsOn_data()
    {
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on a camera network") << kNewSsid << QString() << kNewSsid;
        QTest::newRow("not on a camera network") << QString() << QString() << QString();
        QTest::newRow("named by the operator") << kNewSsid << QStringLiteral("Dock") << QString();
    }
    void aNewRegistrationTakesTheCameraNetworkThePcIsOn()
    {
        QFETCH(QString, connected);
        QFETCH(QString, displayName);
        QFETCH(QString, expected);
        WirelessWorld w(QStringLiteral("rtsp://127.0.0.1:9/live"));
        QVERIFY(w.world.registry->unregisterCamera(kRegId));
        QVERIFY(w.associate(connected));
        QSignalSpy registered(w.world.registry.get(), &app::CameraRegistry::cameraRegistered);
        const QString id = w.world.registry->registerWireless(QStringLiteral("2002"), displayName,
                                                              QStringLiteral("rtsp://192.168.10.1/live"));
        QVERIFY2(!id.isEmpty(), qPrintable(w.world.registry->statusMessage()));
        QCOMPARE(registered.count(), 1);
        // The manager hears of it on the next turn of the event loop.
        QCOMPARE(w.manager->expectedWirelessSsid(id), QString());
        QTRY_COMPARE_WITH_TIMEOUT(w.manager->expectedWirelessSsid(id), expected, kEventWaitMs);
        QTest::qWait(0);
        QCOMPARE(w.manager->expectedWirelessSsid(id), expected);
        const QString key = w.world.registry->cameraById(id).value(QStringLiteral("stableKey")).toString();
        if (expected.isEmpty())
            QVERIFY2(!key.startsWith(QLatin1String("wireless:ssid:")), qPrintable(key));
        else
            QCOMPARE(key, QStringLiteral("wireless:ssid:%1#sn:2002").arg(expected));
    }

    // The tile's Wi-Fi button asks for the password while the PC is not on
    // the camera's network; the password goes unchanged into the service's
    // join, the preview is held until the camera answers over HTTP, then
    // starts. The password never reaches a log line.
    void joinWithPasswordThroughTheService_data()
    {
        QTest::addColumn<bool>("joinOk");
        QTest::addColumn<bool>("cameraAnswers");
        QTest::addColumn<QString>("finalStatus");
        QTest::newRow("joined, camera answers") << true << true << QStringLiteral("streaming");
        QTest::newRow("joined, camera silent") << true << false << QStringLiteral("error");
        QTest::newRow("join failed") << false << true << QStringLiteral("error");
    }
    void joinWithPasswordThroughTheService()
    {
        QFETCH(bool, joinOk);
        QFETCH(bool, cameraAnswers);
        QFETCH(QString, finalStatus);
        const QString password = QStringLiteral("se cret\"pw#1");
        test::RtspTestServer rtsp;
        QVERIFY2(rtsp.start(), qPrintable(rtsp.errorString()));
        WirelessWorld w(rtsp.url());
        QVERIFY(w.listening);
        if (!cameraAnswers) {
            w.http.setReply(QString::fromLatin1(sim::CameraHttpApi::kSystemPath), sim::CameraHttpApi::Reply::silence());
            // The poll gives up well within the join's grace.
            w.wifi.reachabilityPoll()->setTimings({150, 50, 2});
        } else
            w.http.setSystemModel(QStringLiteral("ZQ4+"));
        QVERIFY(w.associate(QString()));
        LogCapture log;
        QVERIFY(w.layout.assignCamera(kSlot, kRegId));
        w.skipPastTheGrace(); // the layout's grace is over

        QSignalSpy required(w.manager.get(), &app::CameraManager::wirelessWifiPasswordRequired);
        w.manager->reconnectWirelessWifi(kRegId);
        QCOMPARE(required.count(), 1);
        QCOMPARE(required.at(0).at(0).toString(), kRegId);
        QCOMPARE(required.at(0).at(1).toString(), kSsid);

        test::ScriptedPlatformAdapter::Script script = w.adapter.script();
        script.joinOk = joinOk;
        script.joinError = QStringLiteral("Secrets were required");
        // A successful join leaves the PC on the network for later queries.
        if (joinOk)
            script.status = statusOn(kSsid);
        w.adapter.setScript(script);
        QSignalSpy joined(&w.wifi, &app::WifiConnectService::osConnectFinished);
        QVERIFY(w.manager->connectWirelessWifiWithPassword(kRegId, password));
        QVERIFY(w.manager->wirelessWifiConnectPending(kRegId));
        QCOMPARE(w.status(), QStringLiteral("connecting"));
        QVERIFY(w.manager->shouldDeferFirstConnectError(kRegId));
        QVERIFY(joined.wait(kEventWaitMs));
        QCOMPARE(w.adapter.lastJoin(), qMakePair(kSsid, password));

        if (!joinOk) {
            QCOMPARE(w.status(), QStringLiteral("connecting"));
            QVERIFY(w.manager->wirelessWifiConnectPending(kRegId));
            QVERIFY(!linesWith(log, QStringLiteral("wireless-wifi-reconnect-os-failed")).isEmpty());
            // The held join ends with its grace.
            w.skipPastTheGrace();
            QTRY_VERIFY_WITH_TIMEOUT(!w.manager->wirelessWifiConnectPending(kRegId), kEventWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(w.status(), finalStatus, kEventWaitMs);
        } else if (!cameraAnswers) {
            // The camera's silence fails the tile at once, grace or not.
            QSignalSpy checked(&w.wifi, &app::WifiConnectService::cameraReachabilityFinished);
            QVERIFY(checked.wait(kEventWaitMs));
            QCOMPARE(checked.at(0).at(0).toBool(), false);
            QCOMPARE(w.status(), finalStatus);
            QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));
            QVERIFY(!linesWith(log, QStringLiteral("wireless-wifi-reconnect-unreachable")).isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(w.status(), finalStatus, kEventWaitMs);
            QVERIFY(!w.manager->wirelessWifiConnectPending(kRegId));
            QCOMPARE(w.status(), finalStatus);
        }
        for (const QString &line : log.messages())
            QVERIFY2(!line.contains(password) && !line.contains(QLatin1String("se cret")), qPrintable(line));
    }

    // The network a camera is expected on comes from its stable key (the
    // whole name up to "#sn:"), else its name; the link is up when the PC is
    // on that network, whatever the letter case, or on any camera network
    // when none is expected.
    void expectedNetworkAndLink_data()
    {
        QTest::addColumn<QString>("ssidInKey");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("linkOk");
        QTest::newRow("key") << kSsid << "Dock" << kSsid << kSsid << true;
        QTest::newRow("key, another case and blanks") << kSsid << "Dock" << " TARK_abcd1234 " << kSsid << true;
        QTest::newRow("key, another network") << kSsid << "Dock" << "TARK_OTHER0001" << kSsid << false;
        QTest::newRow("a '#' in the key's name") << "TARK_AB#CD1234" << "Dock" << "TARK_AB#CD1234"
                                                << "TARK_AB#CD1234" << true;
        QTest::newRow("'#' name, its prefix joined") << "TARK_AB#CD1234" << "Dock" << "TARK_AB" << "TARK_AB#CD1234"
                                                    << false;
        QTest::newRow("name") << "" << "TARK_NAME0001" << "TARK_NAME0001" << "TARK_NAME0001" << true;
        QTest::newRow("none expected, a camera network") << "" << "Dock" << "TARK_ANY00001" << "" << true;
        QTest::newRow("none expected, no network") << "" << "Dock" << "" << "" << false;
        QTest::newRow("not on any network") << kSsid << "Dock" << "" << kSsid << false;
    }
    void expectedNetworkAndLink()
    {
        QFETCH(QString, ssidInKey);
        QFETCH(QString, displayName);
        QFETCH(QString, connected);
        QFETCH(QString, expected);
        QFETCH(bool, linkOk);
        WirelessWorld w(QStringLiteral("rtsp://127.0.0.1:9/live"), displayName, ssidInKey);
        QVERIFY(w.associate(connected));
        QCOMPARE(w.manager->expectedWirelessSsid(kRegId), expected);
        QCOMPARE(w.manager->wirelessSystemLinkOk(kRegId), linkOk);
        QCOMPARE(w.manager->registeredCameraLinkOk(QStringLiteral(" ") + kRegId + QStringLiteral(" ")), linkOk);
        QCOMPARE(w.manager->expectedWirelessSsid(QStringLiteral("reg_none")), QString());
    }

    // Log lines never carry a URL's user name or password, also when the
    // text does not parse as a URL.
    void urlsInLogLinesCarryNoUserInformation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << "rtsp://192.168.10.1/live" << "rtsp://192.168.10.1/live";
        QTest::newRow("user and password") << " rtsp://admin:pw@192.168.10.1:554/live "
                                           << "rtsp://192.168.10.1:554/live";
        QTest::newRow("spaces") << "rtsp://admin:p w@192.168.10.1/li ve" << "rtsp://192.168.10.1/li ve";
        QTest::newRow("does not parse: bad port") << "rtsp://admin:pw@192.168.10.1:99999/live"
                                                  << "rtsp://192.168.10.1:99999/live";
        QTest::newRow("no scheme") << "admin:pw@[::1" << "[::1";
        QTest::newRow("no user information") << "not a url" << "not a url";
        QTest::newRow("'/' in the password") << "rtsp://admin:pa/ss@192.168.10.1/live" << "rtsp://192.168.10.1/live";
        QTest::newRow("'/' in a password of digits") << "rtsp://admin:12/34@192.168.10.1/live"
                                                    << "rtsp://192.168.10.1/live";
        QTest::newRow("'?' and '#' in the password") << "rtsp://admin:p?s#s@192.168.10.1/live"
                                                    << "rtsp://192.168.10.1/live";
        QTest::newRow("'@' in the password") << "rtsp://admin:p@ss@192.168.10.1/live" << "rtsp://192.168.10.1/live";
        // Without user information an "@" is taken for its end all the same.
        QTest::newRow("@ in the path only") << "rtsp://host name/a@b" << "rtsp://b";
        QTest::newRow("@ in a parsed path") << "rtsp://192.168.10.1/a@b" << "rtsp://b";
    }
    void urlsInLogLinesCarryNoUserInformation()
    {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(app::CameraManager::urlForLog(url), logged);
    }
};

PAVO_REGISTER_TEST(WirelessConnectionTest);

#include "tst_wirelessconnection.moc"
