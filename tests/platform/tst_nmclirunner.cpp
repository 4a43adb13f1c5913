/*
 * Checks runNmcli itself: how it hands over arguments, environment and standard input, and what it
 * returns when the tool ends, hangs, is cancelled, crashes or does not exist. One table test turns
 * to the fake and shows that it refuses a misplaced key, which the adapter's connect tests rely
 * on. The two classes need opposite surroundings, one the fake and the other no nmcli at all, so
 * at most one of them runs its checks in a given environment and the other skips.
 */
#include "FakeNmcli.h"
#include "NmcliCommands.h"
#include "OperationCancel.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <sys/stat.h>

using namespace pavo::platform;
using pavo::test::FakeNmcli;

// The command runner against the fake tool laid over /usr/bin.
class NmcliRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    // Skipping here skips the class, so odd arguments such as those below never reach a real
    // nmcli.
    void initTestCase()
    {
        if (!FakeNmcli::present())
            QSKIP("needs the fake nmcli of run-with-fake-nmcli.sh");
    }

    void reportsExitCodesAndOutput()
    {
        FakeNmcli fake;
        fake.setScenario({}, {FakeNmcli::rule({"general"}, 10, "out\n", "err\n")});
        // Both buffers start with old text to show that the runner replaces their content and does
        // not append to it.
        QByteArray out = "old";
        QByteArray err = "old";
        int exitCode = 0;
        // True means that the tool ran to its end, not that it succeeded: exit code 10 still gives
        // true, and callers must look at the code themselves.
        QVERIFY(runNmcli({QStringLiteral("general")}, &out, &err, &exitCode, 10000));
        QCOMPARE(exitCode, 10);
        QCOMPARE(out, QByteArray("out\n"));
        QCOMPARE(err, QByteArray("err\n"));
        // Code and error text are reset so that the second run has to fill them again, this time
        // with no buffer for the output.
        exitCode = 0;
        err.clear();
        QVERIFY(runNmcli({QStringLiteral("general")}, nullptr, &err, &exitCode, 10000));
        QCOMPARE(exitCode, 10);
        QCOMPARE(err, QByteArray("err\n"));
    }

    void passesArgumentsUnchangedAndCleansTheEnvironment()
    {
        FakeNmcli fake;
        // The loader and Qt paths would make a system tool load the application's own libraries
        // and plugins, so the child must not inherit them. The fifth variable shows that the rest
        // of the environment still gets through.
        qputenv("LD_LIBRARY_PATH", "/opt/pavo/lib");
        qputenv("LD_PRELOAD", "/opt/pavo/lib/x.so");
        qputenv("QT_PLUGIN_PATH", "/opt/pavo/plugins");
        qputenv("QML2_IMPORT_PATH", "/opt/pavo/qml");
        qputenv("PAVO_KEEP_ME", "yes");
        QByteArray err;
        int exitCode = -5;
        // A shell would split, expand or drop these: a blank, quotes with a command substitution,
        // an empty string and a wildcard. They must arrive as four separate arguments.
        const QStringList args{QStringLiteral("a b"), QStringLiteral("'q\"$(x)`"), QString(), QStringLiteral("*")};
        QVERIFY(runNmcli(args, nullptr, &err, &exitCode, 10000));
        // The variables are removed before the comparisons, because a failing QCOMPARE returns at
        // once and would leave them set for later tests.
        for (const char *name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "QT_PLUGIN_PATH", "QML2_IMPORT_PATH", "PAVO_KEEP_ME"})
            qunsetenv(name);
        QCOMPARE(exitCode, 0);
        const QList<QJsonObject> calls = fake.calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(FakeNmcli::argv(calls.first()), args);
        const QJsonObject env = calls.first().value(QStringLiteral("env")).toObject();
        for (const char *name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "QT_PLUGIN_PATH", "QML2_IMPORT_PATH"})
            QVERIFY2(!env.contains(QLatin1String(name)), name);
        QCOMPARE(env.value(QStringLiteral("PAVO_KEEP_ME")).toString(), QStringLiteral("yes"));
        QCOMPARE(calls.first().value(QStringLiteral("stdin")).toString(), QString());
    }

    void givesItsInputOnStandardInput()
    {
        FakeNmcli fake;
        QByteArray err;
        int exitCode = -5;
        // The last argument is the text for standard input; the calls above leave it out, and the
        // tool then reads nothing.
        QVERIFY(runNmcli({QStringLiteral("x")}, nullptr, &err, &exitCode, 10000, "line\n"));
        QCOMPARE(fake.calls().first().value(QStringLiteral("stdin")).toString(), QStringLiteral("line\n"));
    }

    // The fake refuses a join whose key is anywhere but where the adapter
    // puts it, so that no test passes over a key sent where others see it
    // or where the tool never reads it.
    void theFakeRefusesAKeyOutOfPlace_data()
    {
        // An empty `refusal` means that the fake must accept the call. A non-empty `passwordFile`
        // names the kind of file to prepare, and the test then builds the arguments itself, since
        // the path is not known before it runs; that is why those rows leave `args` empty.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("passwordFile");
        QTest::addColumn<QString>("refusal");
        const QString ssid = QStringLiteral("TARK_A");
        const QString key = QStringLiteral("k3y-secret");
        const QStringList withKeyWord{"--wait", "45", "device", "wifi", "connect", ssid, "password", key};
        QTest::newRow("the adapter's join") << nmcliDeviceConnectArgs(ssid, key) << nmcliDeviceConnectInput(key)
                                            << "" << "";
        QTest::newRow("an open network") << nmcliDeviceConnectArgs(ssid, QString()) << QByteArray() << "" << "";
        QTest::newRow("key on the command line") << withKeyWord << QByteArray() << "" << "key on the command line";
        QTest::newRow("asked, none given") << nmcliDeviceConnectArgs(ssid, key) << QByteArray() << ""
                                           << "--ask without a key on standard input";
        QTest::newRow("given, not asked") << nmcliDeviceConnectArgs(ssid, QString()) << nmcliDeviceConnectInput(key)
                                          << "" << "standard input without --ask";
        // The adapter's own profile arguments, made wrong only by the key appended to them; two
        // rows further on the same arguments pass without it.
        QTest::newRow("profile with its key") << (nmcliConnectionAddArgs(ssid, key) << "wifi-sec.psk" << key)
                                              << QByteArray() << "" << "key on the command line";
        QTest::newRow("the adapter's profile") << nmcliConnectionAddArgs(ssid, key) << QByteArray() << "" << "";
        QTest::newRow("the adapter's activation") << QStringList() << QByteArray() << "private" << "";
        QTest::newRow("activation with input") << QStringList() << nmcliDeviceConnectInput(key) << "private"
                                               << "standard input without --ask";
        QTest::newRow("password file others read") << QStringList() << QByteArray() << "open"
                                                   << "passwd-file others can reach";
        QTest::newRow("password file without the key") << QStringList() << QByteArray() << "keyless"
                                                       << "passwd-file without a key";
        QTest::newRow("password file missing") << QStringList() << QByteArray() << "missing"
                                               << "passwd-file unreadable";
    }
    void theFakeRefusesAKeyOutOfPlace()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, passwordFile);
        QFETCH(QString, refusal);
        const QString key = QStringLiteral("k3y-secret");
        NmcliPasswordFile privateFile(key);
        QTemporaryDir folder;
        QVERIFY(privateFile.isValid() && folder.isValid());
        QString path = privateFile.path();
        // Each of these two files has one flaw: "open" holds the key but has mode 0644, while
        // "keyless" has mode 0600 but no value after the colon. The folder is private for both, so
        // it cannot be the reason for the refusal.
        if (passwordFile == QLatin1String("open") || passwordFile == QLatin1String("keyless")) {
            path = folder.filePath(QStringLiteral("secrets"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(passwordFile == QLatin1String("open") ? "802-11-wireless-security.psk:" + key.toUtf8() + '\n'
                                                             : QByteArray("802-11-wireless-security.psk:\n"));
            file.close();
            const bool open = passwordFile == QLatin1String("open");
            // The mode is set explicitly because the one given at creation depends on the umask.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), open ? 0644 : 0600), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0700), 0);
        } else if (passwordFile == QLatin1String("missing")) {
            // The path lies in an existing folder, but no file is ever created there.
            path = folder.filePath(QStringLiteral("gone"));
        }
        if (!passwordFile.isEmpty())
            args = nmcliConnectionUpArgs(QStringLiteral("TARK_A"), path);

        FakeNmcli fake;
        // The rule answers an accepted activation with 0. Refused activations still exit with 2,
        // so the fake checks the key before it looks at the rules.
        fake.setScenario(QJsonObject{{"radio", "enabled"}, {"devices", "wifi:disconnected\n"}, {"active", ""}},
                         {FakeNmcli::rule({"connection", "up"}, 0)});
        QByteArray err;
        int exitCode = -5;
        QVERIFY(runNmcli(args, nullptr, &err, &exitCode, 10000, input));
        const QJsonObject call = fake.calls().value(0);
        // An accepted call without a "refused" entry reads as an empty string, which is what the
        // accepted rows expect.
        QCOMPARE(call.value(QStringLiteral("refused")).toString(), refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(exitCode, 0);
            return;
        }
        QCOMPARE(exitCode, 2);
        QCOMPARE(err, "Error: " + refusal.toUtf8() + ".\n");
        // Nothing was joined.
        QByteArray out;
        // A join would show in the active list, so an empty list proves that the refusal came
        // before any change of state.
        QVERIFY(runNmcli({"-t", "-f", "NAME,TYPE", "connection", "show", "--active"}, &out, &err, &exitCode, 10000));
        QCOMPARE(out, QByteArray());
    }

    // After a timeout the runner returns false with its own error text and -1 as the code, and it
    // leaves the output buffer untouched. The limit is 1.5 s; the generous bound of 30 s allows
    // for a slow machine.
    void killsAHangingTool()
    {
        FakeNmcli fake;
        QJsonObject hang = FakeNmcli::rule({"device"});
        hang.insert(QStringLiteral("hang"), 60);
        fake.setScenario({}, {hang});
        QByteArray out = "kept";
        QByteArray err;
        int exitCode = 0;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!runNmcli({QStringLiteral("device")}, &out, &err, &exitCode, 1500));
        QVERIFY(clock.elapsed() < 30000);
        QCOMPARE(err, QByteArray("nmcli timed out"));
        QCOMPARE(exitCode, -1);
        QCOMPARE(out, QByteArray("kept"));
    }

    void aRaisedCancelFlagKillsTheTool()
    {
        FakeNmcli fake;
        QJsonObject hang = FakeNmcli::rule({"device"});
        hang.insert(QStringLiteral("hang"), 60);
        fake.setScenario({}, {hang});
        const CancelFlag flag = makeCancelFlag();
        // The scope is opened on the pool thread, where runNmcli runs, while the test thread keeps
        // its copy of the flag to raise it.
        QFuture<QByteArray> run = QtConcurrent::run([flag] {
            CancellationScope scope(flag);
            QByteArray err;
            int exitCode = 0;
            runNmcli({QStringLiteral("device")}, nullptr, &err, &exitCode, 60000);
            return err;
        });
        // The flag may rise only once the fake has recorded its call. Otherwise the run could be
        // cancelled before the tool started, and nothing would show that a running one is stopped.
        QTRY_COMPARE_WITH_TIMEOUT(fake.calls().size(), 1, 20000);
        QElapsedTimer clock;
        clock.start();
        flag->store(true);
        run.waitForFinished();
        // The run's own limit is 60 s, so an end within 20 s can only come from the flag.
        QVERIFY(clock.elapsed() < 20000);
        QCOMPARE(run.result(), QByteArray("nmcli cancelled"));
    }

    // The rule's exit code is 0, yet a crash must give false. Unlike after a timeout, the output
    // written up to then is handed over.
    void aCrashIsNoSuccess()
    {
        FakeNmcli fake;
        QJsonObject crash = FakeNmcli::rule({"device"}, 0, "partial");
        crash.insert(QStringLiteral("crash"), true);
        fake.setScenario({}, {crash});
        QByteArray out;
        QByteArray err;
        int exitCode = 0;
        QVERIFY(!runNmcli({QStringLiteral("device")}, &out, &err, &exitCode, 10000));
        QCOMPARE(out, QByteArray("partial"));
    }
};

// Without the fake (and without a real tool) the runner reports the tool
// missing.
class NmcliMissingTest : public QObject
{
    Q_OBJECT

private slots:
    void reportsTheToolMissing()
    {
        if (QFile::exists(QStringLiteral("/usr/bin/nmcli")) || QFile::exists(QStringLiteral("/bin/nmcli")))
            QSKIP("an nmcli is installed here; it is never run by the tests");
        QByteArray out = "kept";
        QByteArray err;
        int exitCode = 0;
        QElapsedTimer clock;
        clock.start();
        // A missing tool is reported like a timeout, with false, -1 and an untouched output
        // buffer; only the error text tells them apart.
        QVERIFY(!runNmcli({QStringLiteral("radio")}, &out, &err, &exitCode, 1000));
        QVERIFY(clock.elapsed() <= 5000);
        QCOMPARE(err, QByteArray("nmcli not available"));
        QCOMPARE(exitCode, -1);
        QCOMPARE(out, QByteArray("kept"));
    }
};

PAVO_REGISTER_TEST(NmcliRunnerTest);
PAVO_REGISTER_TEST(NmcliMissingTest);
#include "tst_nmclirunner.moc"
