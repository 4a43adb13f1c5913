// The readiness waits of the wireless previews and the restart owed after an
// association, each on its own: the waits probe a scripted RTSP peer on
// loopback through the real probe, on a clock the test moves.
#include "AssociationReconnect.h"
#include "LogCapture.h"
#include "RtspReadinessWait.h"
#include "ScriptedRtspPeer.h"
#include "TestRegistry.h"

#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace pavo::app;
using pavo::test::LogCapture;
using pavo::test::ScriptedRtspPeer;

namespace {

const QString kCamera = QStringLiteral("cam_w1");

// A wait whose links record what it reports; the camera answering ready
// is started at once unless told otherwise, as the manager starts it.
struct WaitFixture
{
    explicit WaitFixture(int spacingMs = 100)
    {
        RtspReadinessWait::Links links;
        links.nowMs = [this] { return now; };
        links.linkOk = [](const QString &) { return true; };
        links.linkDown = [this](const QString &, const QString &id) { calls << QStringLiteral("link-down:") + id; };
        links.expired = [this](const QString &id) {
            calls << QStringLiteral("expired:") + id;
            wait->cancel(id);
        };
        links.ready = [this](const QString &id, const QString &, const QString &) {
            calls << QStringLiteral("ready:") + id;
            if (startOnReady && wait->takeReady(id))
                starting.insert(id);
        };
        links.cameraItems = [](const QString &id, const QString &) { return QStringLiteral("previewId= ") + id; };
        links.playerStarting = [this](const QString &id) { return starting.contains(id); };
        wait = std::make_unique<RtspReadinessWait>(std::move(links));
        wait->setTimings({600000, spacingMs});
    }

    bool readyCount(int count) const { return calls.count(QStringLiteral("ready:") + kCamera) == count; }

    qint64 now = 1000000;
    bool startOnReady = false;
    QStringList calls;
    QSet<QString> starting;
    std::unique_ptr<RtspReadinessWait> wait;
};

QByteArray readyAnswer()
{
    return QByteArray("RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Length: 0\r\n\r\n");
}

} // namespace

class RtspReadinessWaitTest : public QObject
{
    Q_OBJECT
private slots:
    // A new window probes at once; a continued one only after the spacing,
    // so that a camera that has just refused is not asked again at once.
    void aContinuedWindowIsProbedAfterTheSpacing()
    {
        ScriptedRtspPeer peer(readyAnswer());
        QVERIFY(peer.start());
        WaitFixture f;
        LogCapture log;
        f.wait->open(kCamera, QString(), peer.url(), true);
        QVERIFY(f.wait->probing(kCamera));
        QTRY_VERIFY(f.readyCount(1));
        QVERIFY(f.wait->isReady(kCamera));

        f.wait->open(kCamera, QString(), peer.url(), false);
        QVERIFY(!f.wait->probing(kCamera));
        QVERIFY(!f.wait->isReady(kCamera));
        QVERIFY(log.events(QStringLiteral("wireless-rtsp-probe-wait")).last().endsWith(QLatin1String("reset= false")));
        QCOMPARE(peer.requestCount(), 1);
        QTRY_VERIFY(f.readyCount(2));
        QCOMPARE(peer.requestCount(), 2);
    }

    // The window runs from its start: continuing it keeps the deadline.
    void aContinuedWindowEndsWhenItsFirstDeadlinePasses()
    {
        ScriptedRtspPeer peer(readyAnswer());
        QVERIFY(peer.start());
        WaitFixture f;
        f.wait->setTimings({1000, 100});
        f.wait->open(kCamera, QString(), peer.url(), true);
        QTRY_VERIFY(f.readyCount(1));
        f.now += 990;
        f.wait->open(kCamera, QString(), peer.url(), false);
        QVERIFY(f.wait->has(kCamera));
        f.now += 20;
        f.wait->pump();
        QCOMPARE(f.calls.count(QStringLiteral("expired:") + kCamera), 1);
        QVERIFY(!f.wait->has(kCamera));
    }

    // While the player that a ready answer started connects, its camera
    // is not probed beside it; when that player fails, the camera is
    // probed again.
    void noProbeRunsBesideAStartingPlayer()
    {
        ScriptedRtspPeer peer(readyAnswer());
        QVERIFY(peer.start());
        WaitFixture f;
        f.startOnReady = true;
        f.wait->open(kCamera, QString(), peer.url(), true);
        QTRY_VERIFY(f.readyCount(1));
        QVERIFY(f.starting.contains(kCamera));
        QVERIFY(f.wait->has(kCamera));
        QVERIFY(!f.wait->probing(kCamera));
        f.wait->pump();
        QVERIFY(!f.wait->probing(kCamera));
        QCOMPARE(peer.requestCount(), 1);

        f.starting.remove(kCamera);
        f.wait->open(kCamera, QString(), peer.url(), false);
        QTRY_VERIFY(f.readyCount(2));
        QCOMPARE(peer.requestCount(), 2);
    }
};

class AssociationReconnectTest : public QObject
{
    Q_OBJECT
private slots:
    // Every settle flushes once when it is over, however often it was
    // asked for meanwhile, and a later settle is armed anew.
    void eachSettleFlushesOnce()
    {
        int flushes = 0;
        AssociationReconnect association({[&flushes] { ++flushes; }});
        for (int round = 1; round <= 2; ++round) {
            association.armSettle(30);
            association.armSettle(30);
            QVERIFY(association.latched());
            bool later = false;
            QTimer::singleShot(80, [&later] { later = true; });
            QTRY_VERIFY(later);
            QCOMPARE(flushes, round);
        }
    }

    void aSettleWithoutDelayFlushesOnTheNextTurn()
    {
        int flushes = 0;
        AssociationReconnect association({[&flushes] { ++flushes; }});
        association.armSettle(0);
        QCOMPARE(flushes, 0);
        QTRY_COMPARE(flushes, 1);
    }

    void nothingFlushesAfterTheShutdown()
    {
        int flushes = 0;
        AssociationReconnect association({[&flushes] { ++flushes; }});
        association.armSettle(20);
        association.armSettle(0);
        association.shutdown();
        bool later = false;
        QTimer::singleShot(60, [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(flushes, 0);
    }
};

PAVO_REGISTER_TEST(RtspReadinessWaitTest);
PAVO_REGISTER_TEST(AssociationReconnectTest);
#include "tst_connectionparts.moc"
