/*
 * Checks how the application runs desktop programs of the host to open a recording folder or to
 * let the user pick one. A test sets through environment variables what a fake tool prints and
 * exits with, calls a function of pavo::app, then compares its result with the log the fake wrote.
 * The log and the variables are shared by the whole class, so init() deletes the one and resets
 * the tools to success before each test. initTestCase() has to come first, since it makes the
 * links and fills m_tools.
 */
#include "LogCapture.h"
#include "RecordingFolderTools.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using pavo::app::DesktopToolPaths;
using pavo::app::FolderPick;

// The desktop tools are the fake of tests/sim/desktop-tools, linked under
// each tool's name in a folder of the test's own; the real ones never run.
class RecordingFolderToolsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Candidate paths for each tool, filled once in initTestCase(). A test that needs other
    // candidates changes a copy, so that the tests after it still find the links.
    DesktopToolPaths m_tools;

    // The same path is exported as FAKE_TOOL_LOG, so the fake writes where runs() reads.
    QString log() const { return m_dir.filePath(QStringLiteral("tools.log")); }
    QString bin(const QString &name) const { return m_dir.filePath(QStringLiteral("bin/") + name); }

    // One entry per run: the tool's name, its arguments, what it saw of
    // LD_LIBRARY_PATH.
    QList<QStringList> runs() const
    {
        QList<QStringList> out;
        QFile file(log());
        // init() deletes the log, so a file that cannot be opened means that no tool has run, and
        // the list stays empty.
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // A log ending in a newline splits into an empty last piece, which must not count as a
        // run. Fields are separated by 0x1f, so an argument with a blank, such as "a b", stays one
        // field.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                out << QString::fromUtf8(line).split(QChar(0x1f));
        }
        return out;
    }

    // The fake inherits these variables from the test process. For "xdg-open" the key becomes
    // FAKE_XDG_OPEN, followed by _EXIT, _STDOUT or _STDERR. Leaving out output or error replaces
    // an earlier text with an empty one.
    static void setBehaviour(const char *tool, const QByteArray &exitCode, const QByteArray &output = QByteArray(),
                             const QByteArray &error = QByteArray())
    {
        const QByteArray key = QByteArray("FAKE_") + QByteArray(tool).toUpper().replace('-', '_');
        qputenv(key + "_EXIT", exitCode);
        qputenv(key + "_STDOUT", output);
        qputenv(key + "_STDERR", error);
    }

    // The result holds APPIMAGE or nothing at all, so the tests give the same answer whether or
    // not they are themselves started from an AppImage.
    static QProcessEnvironment environmentFor(bool inside)
    {
        QProcessEnvironment environment;
        if (inside)
            environment.insert(QStringLiteral("APPIMAGE"), QStringLiteral("/opt/PAVO.AppImage"));
        return environment;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("bin"))));
        // QFile::link() creates no folders, so bin must exist by now. One program serves under all
        // four names, and each log entry starts with the name it was run under.
        for (const char *name : {"xdg-open", "gio", "zenity", "kdialog"})
            QVERIFY(QFile::link(QStringLiteral(PAVO_FAKE_DESKTOP_TOOL), bin(QLatin1String(name))));
        // The first candidate does not exist, so every use of xdg-open also shows that the search
        // goes on to the second.
        m_tools.xdgOpen = {m_dir.filePath(QStringLiteral("missing/xdg-open")), bin(QStringLiteral("xdg-open"))};
        m_tools.gio = {bin(QStringLiteral("gio"))};
        m_tools.zenity = {bin(QStringLiteral("zenity"))};
        m_tools.kdialog = {bin(QStringLiteral("kdialog"))};
        qputenv("FAKE_TOOL_LOG", log().toUtf8());
    }
    void init()
    {
        // Runs before each test and each data row. An entry left over from an earlier one would
        // shift the positions that the tests read with runs().value(0).
        QFile::remove(log());
        for (const char *tool : {"xdg-open", "gio", "zenity", "kdialog"})
            setBehaviour(tool, "0");
    }

    void onlyAbsoluteExecutablesAreRun()
    {
        // A file that QFile creates has no execute permission, so this one exists but cannot be
        // run.
        const QString plain = m_dir.filePath(QStringLiteral("not-executable"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A bare name would be whatever the search path finds first.
        QCOMPARE(pavo::app::firstExecutable({QStringLiteral("xdg-open"), QStringLiteral("  "), plain,
                                             m_dir.filePath(QStringLiteral("missing")), bin(QStringLiteral("gio"))}),
                 bin(QStringLiteral("gio")));
        // When no candidate fits, the result is an empty string, for a lone bare name as for an
        // empty list.
        QCOMPARE(pavo::app::firstExecutable({QStringLiteral("zenity")}), QString());
        QCOMPARE(pavo::app::firstExecutable({}), QString());
    }

    void appImageEnvironment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("inside");
        // Either variable is enough by itself. A value of blanks counts as not set, hence false
        // for "  ".
        QTest::newRow("APPIMAGE") << "APPIMAGE" << "/opt/a.AppImage" << true;
        QTest::newRow("APPDIR") << "APPDIR" << "/tmp/.mount_x" << true;
        QTest::newRow("blank") << "APPIMAGE" << "  " << false;
        QTest::newRow("neither") << "HOME" << "/root" << false;
    }
    void appImageEnvironment()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, inside);
        QProcessEnvironment environment;
        environment.insert(name, value);
        QCOMPARE(pavo::app::isAppImageEnvironment(environment), inside);
    }

    void toolsRunWithoutPrivatePaths()
    {
        // A child process inherits these by default. The log entry expected below,
        // LD_LIBRARY_PATH=<unset>, shows that the tool was started without the library path.
        qputenv("LD_LIBRARY_PATH", "/opt/pavo/lib");
        qputenv("GST_PLUGIN_PATH_1_0", "/opt/pavo/gst");
        setBehaviour("gio", "3", "out", "err");
        QByteArray output;
        QByteArray error;
        int exitCode = 0;
        // True means that the tool ran to its end, not that it succeeded: here it exits with 3,
        // which a caller learns from exitCode alone.
        QVERIFY(pavo::app::runHostDesktopTool(bin(QStringLiteral("gio")), {QStringLiteral("a b")}, &output, &error,
                                              &exitCode, 5000, m_tools));
        // Done ahead of the comparisons, because a failing QCOMPARE leaves the function at once
        // and the variables would stay set for the tests that follow.
        qunsetenv("LD_LIBRARY_PATH");
        qunsetenv("GST_PLUGIN_PATH_1_0");
        QCOMPARE(exitCode, 3);
        QCOMPARE(output, QByteArray("out\n"));
        QCOMPARE(error, QByteArray("err\n"));
        QCOMPARE(runs(), (QList<QStringList>{{"gio", "a b", "LD_LIBRARY_PATH=<unset>"}}));

        // exitCode still holds 3 from the run above, so -1 shows that a call which starts nothing
        // overwrites it. A null output pointer is accepted.
        QVERIFY(!pavo::app::runHostDesktopTool(QString(), {}, nullptr, &error, &exitCode, 100, m_tools));
        QCOMPARE(exitCode, -1);
        QVERIFY(!pavo::app::runHostDesktopTool(m_dir.filePath(QStringLiteral("missing")), {}, nullptr, &error,
                                               &exitCode, 100, m_tools));
        QCOMPARE(error, QByteArray("host desktop tool failed to start"));
    }

    void hangingToolIsKilled()
    {
        // Makes the tool outlast the limit of 300 given below. A run that is cut off returns false
        // with -1, unlike a tool that ends by itself with a failure code.
        qputenv("FAKE_GIO_SLEEP", "30");
        QByteArray error;
        int exitCode = 0;
        QVERIFY(!pavo::app::runHostDesktopTool(bin(QStringLiteral("gio")), {}, nullptr, &error, &exitCode, 300,
                                               m_tools));
        // init() does not reset this variable, so without this line every later run of gio would
        // sleep as well.
        qunsetenv("FAKE_GIO_SLEEP");
        QCOMPARE(exitCode, -1);
        QCOMPARE(error, QByteArray("host desktop tool timed out"));
    }

    void opensWithTheFirstToolThatWorks()
    {
        const QString folder = m_dir.filePath(QStringLiteral("videos"));
        QCOMPARE(pavo::app::openFolderOnHost(folder, m_tools), QStringLiteral("xdg-open"));
        // mid() cuts off the library path field at the end. value(0) gives an empty list if
        // nothing ran, so that case fails as a plain mismatch.
        QCOMPARE(runs().value(0).mid(0, 2), (QStringList{QStringLiteral("xdg-open"), folder}));

        // Emptied so that positions count from the next call: entry 0 is the failing xdg-open and
        // entry 1 is gio.
        QFile::remove(log());
        setBehaviour("xdg-open", "4", QByteArray(), "no handler");
        pavo::test::LogCapture capture;
        QCOMPARE(pavo::app::openFolderOnHost(folder, m_tools), QStringLiteral("gio"));
        QCOMPARE(runs().value(1).mid(0, 3), (QStringList{QStringLiteral("gio"), QStringLiteral("open"), folder}));
        // The failed tool leaves exactly one event, with path, exit code and error text, although
        // the call as a whole succeeds.
        QCOMPARE(capture.events(QStringLiteral("open-recording-folder")),
                 QStringList{QStringLiteral("open-recording-folder xdg-open-failed path= ") + folder
                             + QStringLiteral(" exit= 4 stderr= no handler")});

        // xdg-open still exits with 4 from above, so now both tools fail and the returned name is
        // empty.
        setBehaviour("gio", "1");
        QCOMPARE(pavo::app::openFolderOnHost(folder, m_tools), QString());
    }

    void openRecordingFolder_data()
    {
        QTest::addColumn<bool>("appImage");
        QTest::addColumn<QByteArray>("xdgExit");
        QTest::addColumn<QByteArray>("gioExit");
        QTest::addColumn<bool>("openerResult");
        QTest::addColumn<int>("openerCalls");
        QTest::addColumn<QString>("status");
        QTest::newRow("gio after xdg-open") << false << QByteArray("4") << QByteArray("0") << true << 0
                                            << "녹화 폴더를 열었습니다";
        // The opener would succeed here, yet it is expected to be called 0 times: inside an
        // AppImage the failure of both tools is final. Outside one, the opener is the last resort.
        QTest::newRow("AppImage, no tool") << true << QByteArray("1") << QByteArray("1") << true << 0
                                           << "탐색기를 열지 못했습니다";
        QTest::newRow("Qt opens it") << false << QByteArray("1") << QByteArray("1") << true << 1
                                     << "녹화 폴더를 열었습니다";
        QTest::newRow("nothing opens it") << false << QByteArray("1") << QByteArray("1") << false << 1
                                          << "탐색기를 열지 못했습니다";
    }
    void openRecordingFolder()
    {
        QFETCH(bool, appImage);
        QFETCH(QByteArray, xdgExit);
        QFETCH(QByteArray, gioExit);
        QFETCH(bool, openerResult);
        QFETCH(int, openerCalls);
        QFETCH(QString, status);
        setBehaviour("xdg-open", xdgExit);
        setBehaviour("gio", gioExit);
        int calls = 0;
        const auto opener = [&](const QUrl &) {
            ++calls;
            return openerResult;
        };
        // Nothing creates this folder before the first row, so the call has to make it, and that
        // holds even when nothing manages to open it.
        const QString folder = m_dir.filePath(QStringLiteral("rec/to/be/made"));
        const pavo::app::RecordingStatusText text =
            pavo::app::openRecordingFolderOnHost(folder, 0, environmentFor(appImage), opener, m_tools);
        QCOMPARE(QString::fromUtf8(text.source), status);
        QCOMPARE(calls, openerCalls);
        QVERIFY(QFileInfo(folder).isDir());
    }

    void unusableFolderIsNeverHandedToATool()
    {
        // No folder can be made below a regular file, whatever the user's permissions. The tools
        // and the opener would all report success, so the failure text and the empty log show that
        // the call gave up before running a tool.
        const QString file = m_dir.filePath(QStringLiteral("a-file"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        pavo::test::LogCapture capture;
        const pavo::app::RecordingStatusText text = pavo::app::openRecordingFolderOnHost(
            file + QStringLiteral("/below"), 2, environmentFor(false), [](const QUrl &) { return true; }, m_tools);
        QCOMPARE(QString::fromUtf8(text.source), QStringLiteral("녹화 폴더를 열 수 없습니다"));
        QVERIFY(runs().isEmpty());
        QVERIFY(capture.events(QStringLiteral("open-recording-slot-folder failed slot= 2")).size() == 1);
    }

    void picksWithZenity_data()
    {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("picked");
        // The exit code decides first: 0 is a choice, 1 a cancel, and 5 stands for a tool that
        // does not work. Exit 0 without a path also counts as a cancel. The chosen path loses its
        // surrounding blanks.
        QTest::newRow("chosen") << QByteArray("0") << QByteArray(" /media/usb/rec ") << int(FolderPick::Picked)
                                << "/media/usb/rec";
        QTest::newRow("cancelled") << QByteArray("1") << QByteArray() << int(FolderPick::Cancelled) << "";
        QTest::newRow("success without a folder") << QByteArray("0") << QByteArray() << int(FolderPick::Cancelled)
                                                  << "";
        QTest::newRow("broken") << QByteArray("5") << QByteArray() << int(FolderPick::Unavailable) << "";
    }
    void picksWithZenity()
    {
        QFETCH(QByteArray, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(int, pick);
        QFETCH(QString, picked);
        // Each row prints "oops" as error text, but only exit code 5 may log a failure, so error
        // output alone is no sign of one.
        setBehaviour("zenity", exitCode, output, "oops");
        pavo::test::LogCapture capture;
        QString chosen;
        QCOMPARE(int(pavo::app::pickRecordingFolderOnHost(QStringLiteral("녹화 저장 폴더 선택"), QStringLiteral(" /home/u/Videos "),
                                                          &chosen, environmentFor(true), m_tools)),
                 pick);
        QCOMPARE(chosen, picked);
        // The start folder " /home/u/Videos " arrives trimmed and with a slash added, which makes
        // zenity open inside it.
        QCOMPARE(runs().value(0).mid(0, 7),
                 (QStringList{QStringLiteral("zenity"), QStringLiteral("--file-selection"), QStringLiteral("--directory"),
                              QStringLiteral("--title"), QStringLiteral("녹화 저장 폴더 선택"),
                              QStringLiteral("--filename"), QStringLiteral("/home/u/Videos/")}));
        QCOMPARE(capture.events(QStringLiteral("pick-recording-folder zenity-failed")).size(), exitCode == "5" ? 1 : 0);
    }

    void pickOutsideAnAppImageRunsNothing()
    {
        // zenity would answer with success here, so NotOffered and the empty log come from the
        // environment alone.
        QString chosen;
        QCOMPARE(pavo::app::pickRecordingFolderOnHost(QStringLiteral("t"), QString(), &chosen, environmentFor(false), m_tools),
                 FolderPick::NotOffered);
        QVERIFY(runs().isEmpty());
    }

    void withoutZenityKdialogChooses()
    {
        DesktopToolPaths tools = m_tools;
        tools.zenity = {m_dir.filePath(QStringLiteral("missing/zenity"))};
        setBehaviour("kdialog", "0", "/srv/rec");
        QString chosen;
        QString reason;
        QVERIFY(pavo::app::pickFolderOnHost(QStringLiteral("Pick"), QString(), &chosen, &reason, tools));
        QCOMPARE(chosen, QStringLiteral("/srv/rec"));
        // The empty start folder passed above is replaced by the home folder.
        QCOMPARE(runs().value(0).mid(0, 4), (QStringList{QStringLiteral("kdialog"), QStringLiteral("--getexistingdirectory"),
                                                         QDir::homePath(), QStringLiteral("Pick")}));
        // With a missing zenity and no kdialog candidate there is nothing left to run, which is
        // reported as a reason and not as a cancel.
        tools.kdialog = {};
        QVERIFY(!pavo::app::pickFolderOnHost(QStringLiteral("Pick"), QString(), &chosen, &reason, tools));
        QCOMPARE(reason, QStringLiteral("unavailable"));
    }
};

// A class with Q_OBJECT in a .cpp file needs the generated .moc included, as done below, or its
// meta-object is missing at link time.
PAVO_REGISTER_TEST(RecordingFolderToolsTest);

#include "tst_recordingfoldertools.moc"
