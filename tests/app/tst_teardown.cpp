#include "LogCapture.h"
#include "TestRegistry.h"

#include "Startup.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

using namespace pavo::app;
using pavo::test::LogCapture;

class TeardownTest : public QObject
{
    Q_OBJECT
private slots:
    // A task that never ends must not hold the process at exit: the wait
    // gives up, says so, and the caller leaves GStreamer initialised.
    void poolWaitIsBounded()
    {
        QSemaphore started;
        QSemaphore release;
        QThreadPool pool;
        // Lets the task end however the checks below go, so the pool's own
        // wait at the end of the case cannot hang.
        const auto unblock = qScopeGuard([&release] { release.release(); });
        pool.start([&] {
            started.release();
            release.acquire();
        });
        QVERIFY(started.tryAcquire(1, 10000));
        {
            LogCapture log;
            QVERIFY(!drainThreadPool(pool, 50));
            const QStringList lines = log.events(QStringLiteral("teardown-thread-pool-busy"));
            QCOMPARE(lines, QStringList{QStringLiteral(
                                "teardown-thread-pool-busy waitedMs=50 activeThreads=1 action=skip-gst-deinit")});
        }
        release.release();
        LogCapture log;
        QVERIFY(drainThreadPool(pool, 10000));
        QCOMPARE(log.events(QStringLiteral("teardown-thread-pool-busy")), QStringList());
    }
};

PAVO_REGISTER_TEST(TeardownTest);
#include "tst_teardown.moc"
