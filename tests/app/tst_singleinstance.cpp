#include "TestRegistry.h"

#include "SingleInstanceGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

#include <sys/stat.h>

using namespace pavo::app;

namespace {

QString uniqueServerName()
{
    return QStringLiteral("pavo-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// A primary instance of its own, on a lock and socket no other test uses.
struct Primary
{
    QTemporaryDir dir;
    const QString name = uniqueServerName();
    SingleInstanceGuard guard{dir.filePath(QStringLiteral("lock")), name};
    QSignalSpy raised{&guard, &SingleInstanceGuard::raiseRequested};
};

// Connects as another program might and sends bytes of its choice.
void connectAndSend(QLocalSocket &socket, const QString &name, const QByteArray &bytes)
{
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    socket.write(bytes);
    socket.flush();
}

} // namespace

class SingleInstanceGuardTest : public QObject
{
    Q_OBJECT
private slots:
    // The plain request, as a second instance sends it; the table below
    // holds the other bytes a client may send.
    void secondInstanceAsksTheFirstToRaise()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("single-instance.lock"));
        const QString name = uniqueServerName();
        SingleInstanceGuard primary(lock, name);
        QSignalSpy raised(&primary, &SingleInstanceGuard::raiseRequested);
        QVERIFY(primary.tryBecomePrimary());

        // Both live on this thread, so the secondary's wait for the primary
        // to hang up times out; the request is in the socket all the same
        // and reaches the primary once events are processed.
        SingleInstanceGuard secondary(lock, name);
        QVERIFY(!secondary.tryBecomePrimary());
        QTRY_COMPARE(raised.size(), 1);
    }

    void onlyTheSameUserMayConnect()
    {
        Primary primary;
        QVERIFY(primary.guard.tryBecomePrimary());
        const QString socketPath = QDir(QDir::tempPath()).filePath(primary.name);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(socketPath).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0077, 0u);
    }

    void requestIsRecognisedOnlyInTheFirstRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("raises");
        QTest::newRow("inside other bytes") << QByteArray("xxraiseyy") << 1;
        QTest::newRow("no request") << QByteArray("hello\n") << 0;
        QTest::newRow("upper case is not the request") << QByteArray("RAISE\n") << 0;
    }

    void requestIsRecognisedOnlyInTheFirstRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, raises);
        Primary primary;
        QVERIFY(primary.guard.tryBecomePrimary());
        QLocalSocket socket;
        connectAndSend(socket, primary.name, bytes);
        // The primary closes the connection after its one read.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(primary.raised.size(), raises);
    }

    // A second request on a connection whose first read has been answered
    // is not looked at: the client writes it from inside the primary's
    // handling of the first read, so it is in the connection before the
    // primary can hang up.
    void laterBytesOnTheSameConnectionAreIgnored()
    {
        Primary primary;
        QVERIFY(primary.guard.tryBecomePrimary());
        QLocalSocket socket;
        bool laterWritten = false;
        connect(&primary.guard, &SingleInstanceGuard::raiseRequested, this, [&] {
            if (primary.raised.size() > 1)
                return;
            laterWritten = socket.state() == QLocalSocket::ConnectedState && socket.write("raise\n") == 6
                           && socket.waitForBytesWritten(1000);
        });
        connectAndSend(socket, primary.name, "raise\n");
        QTRY_COMPARE(primary.raised.size(), 1);
        QVERIFY(laterWritten);
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QTest::qWait(50);
        QCOMPARE(primary.raised.size(), 1);
    }

    // Teardown releases the guard before its last, possibly long, waits, so
    // the process may still exist while the next start comes.
    void afterThePrimaryEndsTheNextStartIsPrimary_data()
    {
        QTest::addColumn<bool>("objectStays");
        QTest::newRow("guard destroyed") << false;
        QTest::newRow("guard released, process still there") << true;
    }

    void afterThePrimaryEndsTheNextStartIsPrimary()
    {
        QFETCH(bool, objectStays);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("lock"));
        const QString name = uniqueServerName();
        auto first = std::make_unique<SingleInstanceGuard>(lock, name);
        QVERIFY(first->tryBecomePrimary());
        QSignalSpy firstRaised(first.get(), &SingleInstanceGuard::raiseRequested);
        if (objectStays)
            first->release();
        else
            first.reset();
        QVERIFY(!QFileInfo::exists(lock));
        QVERIFY(!QFileInfo::exists(QDir(QDir::tempPath()).filePath(name)));
        SingleInstanceGuard next(lock, name);
        QVERIFY(next.tryBecomePrimary());
        QTest::qWait(50);
        QCOMPARE(firstRaised.size(), 0);
        // Released twice (again by its destructor) it leaves the next one be.
        first.reset();
        QVERIFY(QFileInfo::exists(lock));
        QVERIFY(QFileInfo::exists(QDir(QDir::tempPath()).filePath(name)));
    }

    void unusableLockFileStillFindsARunningPrimary()
    {
        Primary primary;
        QVERIFY(primary.guard.tryBecomePrimary());

        // A lock file in a folder that cannot exist fails for a reason other
        // than another holder.
        const QString unusable = primary.dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(unusable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SingleInstanceGuard second(unusable + QStringLiteral("/lock"), primary.name);
        QVERIFY(!second.tryBecomePrimary());
        QTRY_COMPARE(primary.raised.size(), 1);
    }

    void unusableLockFileWithoutPrimaryStartsUnguarded()
    {
        QTemporaryDir dir;
        const QString unusable = dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(unusable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString name = uniqueServerName();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^single-instance-notify-failed reason=connect")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^single-instance-lock-failed .*action=start-unguarded")));
        SingleInstanceGuard only(unusable + QStringLiteral("/lock"), name);
        QVERIFY2(only.tryBecomePrimary(), "must open its window, not end without one");

        // It still answers a later instance's request.
        QSignalSpy raised(&only, &SingleInstanceGuard::raiseRequested);
        QLocalSocket socket;
        connectAndSend(socket, name, "raise\n");
        QTRY_COMPARE(raised.size(), 1);
    }
};

PAVO_REGISTER_TEST(SingleInstanceGuardTest);
#include "tst_singleinstance.moc"
