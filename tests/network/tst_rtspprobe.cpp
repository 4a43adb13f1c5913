#include "RtspTestServer.h"
#include "ScriptedRtspPeer.h"
#include "TestRegistry.h"
#include "WirelessRtspReadyProbe.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gst/gst.h>

using pavo::app::WirelessRtspReadyProbe;
using pavo::test::ScriptedRtspPeer;

namespace {

struct Outcome
{
    QString url;
    bool ready = false;
    int status = -1;
    QString detail;
};

Outcome probeOnce(WirelessRtspReadyProbe &probe, const QString &url)
{
    QSignalSpy finished(&probe, &WirelessRtspReadyProbe::finished);
    probe.probe(url);
    if (finished.isEmpty() && !finished.wait(10000))
        return {};
    const QList<QVariant> args = finished.first();
    return {args.at(0).toString(), args.at(1).toBool(), args.at(2).toInt(), args.at(3).toString()};
}

} // namespace

// The RTSP readiness probe against gst-rtsp-server, a closed port and
// scripted peers.
class RtspProbeTest : public QObject
{
    Q_OBJECT

    WirelessRtspReadyProbe m_probe;

private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }

    void aRealServerIsReady()
    {
        pavo::test::RtspTestServer server;
        if (!server.start())
            QSKIP(qPrintable(server.errorString()));
        const Outcome outcome = probeOnce(m_probe, QStringLiteral("  ") + server.url() + QStringLiteral(" "));
        QCOMPARE(outcome.url, server.url());
        QCOMPARE(outcome.ready, true);
        QCOMPARE(outcome.status, 200);
        QCOMPARE(outcome.detail, QStringLiteral("ok-200"));
        QVERIFY(!m_probe.isActive());
    }

    void readsTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("200") << QByteArray("RTSP/1.0 200 OK\r\nCSeq: 1\r\n\r\n") << true << 200 << "ok-200";
        QTest::newRow("401") << QByteArray("RTSP/1.0 401 Unauthorized\r\n\r\n") << true << 401 << "unauthorized-401";
        QTest::newRow("lower-case 200") << QByteArray("rtsp/1.0 200 OK\r\n") << true << 200 << "ok-200";
        QTest::newRow("403") << QByteArray("RTSP/1.0 403 Forbidden\r\n\r\n") << false << 403 << "forbidden-403";
        QTest::newRow("404") << QByteArray("RTSP/1.0 404 Not Found\r\n\r\n") << false << 404 << "status-404";
        QTest::newRow("503") << QByteArray("RTSP/1.0 503 Service Unavailable\r\n\r\n") << false << 503 << "status-503";
        QTest::newRow("http 403") << QByteArray("HTTP/1.1 403 Forbidden\r\n\r\n") << false << 403 << "forbidden-403";
        QTest::newRow("access forbidden") << QByteArray("access forbidden\n") << false << 403 << "forbidden-403";
        QTest::newRow("not a code") << QByteArray("RTSP/1.0 abc\r\n") << false << 0 << "status-0";
        QTest::newRow("RTS") << QByteArray("RTS") << false << 0 << "status-0";
    }
    void readsTheFirstLine()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ready);
        QFETCH(int, status);
        QFETCH(QString, detail);
        ScriptedRtspPeer peer(answer);
        QVERIFY(peer.start());
        const Outcome outcome = probeOnce(m_probe, peer.url());
        QCOMPARE(outcome.ready, ready);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.detail, detail);
        QCOMPARE(peer.requests().size(), 1);
        QCOMPARE(peer.requests().first(),
                 QByteArray("DESCRIBE ") + peer.url().toLatin1() + " RTSP/1.0\r\nCSeq: 1\r\nAccept: application/sdp");
    }

    void theRequestCarriesNoUserInformationOrLineBreak()
    {
        ScriptedRtspPeer peer(QByteArray("RTSP/1.0 200 OK\r\n\r\n"));
        QVERIFY(peer.start());
        const QString given = QStringLiteral("rtsp://admin:secret@127.0.0.1:%1/live\r\nX-Evil: 1").arg(peer.port());
        const Outcome outcome = probeOnce(m_probe, given);
        QCOMPARE(outcome.url, given.trimmed());
        QCOMPARE(peer.requests().size(), 1);
        const QByteArray requestLine = peer.requests().first().split('\n').first();
        QVERIFY2(!requestLine.contains("secret") && !requestLine.contains("admin"), requestLine.constData());
        QCOMPARE(peer.requests().first().count("\r\n"), 2);
        QVERIFY(requestLine.startsWith(QStringLiteral("DESCRIBE rtsp://127.0.0.1:%1/live").arg(peer.port()).toLatin1()));
    }

    void endsOnSilenceClosingAndRefusal()
    {
        ScriptedRtspPeer silent(ScriptedRtspPeer::Behaviour::Silent);
        QVERIFY(silent.start());
        QCOMPARE(probeOnce(m_probe, silent.url()).detail, QStringLiteral("timeout"));

        ScriptedRtspPeer closing(ScriptedRtspPeer::Behaviour::CloseAfterRequest);
        QVERIFY(closing.start());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(probeOnce(m_probe, closing.url()).detail, QStringLiteral("timeout"));
        QVERIFY(clock.elapsed() >= WirelessRtspReadyProbe::kDeadlineMs - 50);
        QCOMPARE(closing.requestCount(), 1);

        ScriptedRtspPeer refused(ScriptedRtspPeer::Behaviour::Refuse);
        QVERIFY(refused.start());
        const Outcome outcome = probeOnce(m_probe, refused.url());
        QCOMPARE(outcome.detail, QStringLiteral("refused"));
        QCOMPARE(outcome.status, 0);
    }

    void aUrlWithoutHostEndsAtOnce_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("word") << "live";
        QTest::newRow("empty") << "";
    }
    void aUrlWithoutHostEndsAtOnce()
    {
        QFETCH(QString, url);
        QSignalSpy finished(&m_probe, &WirelessRtspReadyProbe::finished);
        m_probe.probe(url);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(3).toString(), QStringLiteral("bad-url"));
        QVERIFY(!m_probe.isActive());
    }

    void aNewProbeOrCancelReportsNothingForTheOldOne()
    {
        ScriptedRtspPeer silent(ScriptedRtspPeer::Behaviour::Silent);
        QVERIFY(silent.start());
        ScriptedRtspPeer answering(QByteArray("RTSP/1.0 200 OK\r\n\r\n"));
        QVERIFY(answering.start());
        QSignalSpy finished(&m_probe, &WirelessRtspReadyProbe::finished);
        m_probe.probe(silent.url());
        m_probe.probe(answering.url());
        QVERIFY(finished.wait(10000));
        QTest::qWait(WirelessRtspReadyProbe::kDeadlineMs + 200);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toString(), answering.url());

        m_probe.probe(silent.url());
        m_probe.cancel();
        QTest::qWait(WirelessRtspReadyProbe::kDeadlineMs + 200);
        QCOMPARE(finished.size(), 1);
    }
};

// A URL without a port goes to RTSP's default port 554. Run in a network
// namespace of its own, where nothing else holds that port.
class RtspProbeDefaultPortTest : public QObject
{
    Q_OBJECT

    WirelessRtspReadyProbe m_probe;

private slots:
    void usesTheDefaultPort()
    {
        if (qgetenv("PAVO_TEST_PRIVATE_NETNS") != "1")
            QSKIP("needs the network namespace of run-with-fake-nmcli.sh --private-net");
        ScriptedRtspPeer peer(QByteArray("RTSP/1.0 200 OK\r\n\r\n"));
        QVERIFY(peer.start(554));
        QCOMPARE(probeOnce(m_probe, QStringLiteral("rtsp://127.0.0.1/live")).detail, QStringLiteral("ok-200"));
        QCOMPARE(probeOnce(m_probe, QStringLiteral("rtsp://127.0.0.1:0/live")).detail, QStringLiteral("ok-200"));
        QCOMPARE(peer.requestCount(), 2);
    }
};

PAVO_REGISTER_TEST(RtspProbeTest);
PAVO_REGISTER_TEST(RtspProbeDefaultPortTest);
#include "tst_rtspprobe.moc"
