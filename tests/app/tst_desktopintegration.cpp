/*
 * Checks how the program works out the Exec value, the kind of install and the fate of an old
 * launcher, then runs the whole integration against real files. The pure functions are driven by
 * data tables, while the other tests write under the home and applications folders, call the code
 * and read the files back. Those tests share one desktop entry at entryPath(), which cleanup()
 * removes after each test function and each data row. The icon and the desktop folders are not
 * cleaned up, so no test may count on their absence.
 */
#include "TestRegistry.h"

#include "DesktopIntegration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace pavo::app;

namespace {

// Creates the parent folders first, since opening a file for writing does not. An existing file is
// truncated but keeps its permission bits, which portableInstallWritesItsEntryOnce() relies on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty bytes, so a missing entry shows up as a failed
// comparison in the caller.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Must name the same file that integrateWithDesktop() writes or removes, because the tests look
// for its result only here.
QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
           + QStringLiteral("/pavo-camera-manager.desktop");
}

// Takes the whole line, key included, so that a row can put blanks before the key, pass two Exec
// lines joined by a line break, or pass a line that is no Exec at all.
QByteArray entryWithExec(const QByteArray &exec)
{
    return "[Desktop Entry]\nType=Application\nName=PAVO Camera Manager\n" + exec + "\nTerminal=false\n";
}

} // namespace

class DesktopIntegrationTest : public QObject
{
    Q_OBJECT
private slots:
    // Also runs between data rows. Without it an entry left by one test would be found by the
    // next, and an unchanged entry is not written again.
    void cleanup()
    {
        QFile::remove(entryPath());
    }

    void execValueIsQuotedAndEscaped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("appImage");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        const int appImage = int(InstallKind::AppImage);
        const int portable = int(InstallKind::Portable);
        // The AppImage path wins over the executable, which here lies in a mount folder. The
        // install kind travels as an int and is cast back in the test function.
        QTest::newRow("appimage") << appImage << "/home/op/PAVO.AppImage" << "/tmp/.mount/bin/x"
                                  << "\"/home/op/PAVO.AppImage\" %u";
        QTest::newRow("portable plain") << portable << "" << "/home/op/pavo/bin/pavo-camera-manager"
                                        << "\"/home/op/pavo/bin/pavo-camera-manager\" %u";
        QTest::newRow("portable with blank") << portable << "" << "/home/op/My Apps/pavo"
                                             << "\"/home/op/My Apps/pavo\" %u";
        // Two layers of escaping add up. Quoting puts one backslash before the character, and the
        // string value of the entry doubles that backslash, so $ ends up as two backslashes and $.
        QTest::newRow("quote dollar backtick") << portable << "" << "/a\"b$c`d"
                                               << "\"/a\\\\\"b\\\\$c\\\\`d\" %u";
        // The same two layers on a backslash: quoting turns one into two, and the string value
        // turns two into four.
        QTest::newRow("backslash needs four") << portable << "" << "/a\\b"
                                              << "\"/a\\\\\\\\b\" %u";
        // A single % would start a field code such as %f, so it is doubled. The %u at the end
        // stays single because it is meant as one.
        QTest::newRow("percent is not a field code") << portable << "" << "/a%fb"
                                                     << "\"/a%%fb\" %u";
        // An empty result means that no Exec value can be given. A line break kept in the path
        // would end the Exec line and start another key in the entry.
        QTest::newRow("control character refused") << portable << "" << "/a\nExec=/bin/evil" << "";
        QTest::newRow("tab refused") << appImage << "/a\tb.AppImage" << "/x" << "";
        // The path itself is fine here; the kind alone makes the value empty, since a package
        // install gets no entry of its own in the user's folder.
        QTest::newRow("package writes none") << int(InstallKind::DebianPackage) << ""
                                             << "/opt/pavo-camera-manager/bin/pavo-camera-manager" << "";
        QTest::newRow("no path") << portable << "" << "" << "";
    }

    void execValueIsQuotedAndEscaped()
    {
        QFETCH(int, kind);
        QFETCH(QString, appImage);
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QCOMPARE(desktopEntryExecValue(InstallKind(kind), appImage, executable), exec);
    }

    void installKindFollowsTheLauncher_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<int>("kind");
        QTest::newRow("package") << "/opt/pavo-camera-manager/bin/pavo-camera-manager" << true
                                 << int(InstallKind::DebianPackage);
        // The path has to be cleaned before it is compared: bin/../bin comes down to bin and then
        // equals the packaged path.
        QTest::newRow("package path not clean") << "/opt/pavo-camera-manager/bin/../bin/pavo-camera-manager"
                                                << true << int(InstallKind::DebianPackage);
        // Together with the last row this shows that both conditions are needed: the packaged path
        // without the launcher is portable, and so is the launcher with another path.
        QTest::newRow("launcher removed") << "/opt/pavo-camera-manager/bin/pavo-camera-manager" << false
                                          << int(InstallKind::Portable);
        QTest::newRow("elsewhere") << "/home/op/pavo/pavo-camera-manager" << true << int(InstallKind::Portable);
    }

    void installKindFollowsTheLauncher()
    {
        QFETCH(QString, executable);
        QFETCH(bool, launcher);
        QFETCH(int, kind);
        QCOMPARE(int(detectInstallKind(executable, launcher)), kind);
    }

    void legacyEntryIsRecognised_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        const int removed = int(LegacyEntryResult::Removed);
        const int kept = int(LegacyEntryResult::Kept);
        // Four spellings count as the old entry: the packaged path bare or quoted, each with or
        // without %u. The rows after them vary one thing at a time.
        QTest::newRow("old bare") << entryWithExec("Exec=/opt/pavo-camera-manager/bin/pavo-camera-manager") << removed;
        QTest::newRow("old bare %u") << entryWithExec("Exec=/opt/pavo-camera-manager/bin/pavo-camera-manager %u") << removed;
        QTest::newRow("quoted") << entryWithExec("Exec=\"/opt/pavo-camera-manager/bin/pavo-camera-manager\"") << removed;
        QTest::newRow("quoted %u") << entryWithExec("Exec=\"/opt/pavo-camera-manager/bin/pavo-camera-manager\" %u") << removed;
        // Blanks before the key, after the equals sign and at the end of the line do not count.
        QTest::newRow("blanks around") << entryWithExec("  Exec=  /opt/pavo-camera-manager/bin/pavo-camera-manager %u  ") << removed;
        QTest::newRow("other field code") << entryWithExec("Exec=/opt/pavo-camera-manager/bin/pavo-camera-manager %f") << kept;
        // Two Exec lines keep the file even though each of them alone would be recognised.
        QTest::newRow("two Exec lines") << entryWithExec("Exec=/opt/pavo-camera-manager/bin/pavo-camera-manager\nExec=/opt/pavo-camera-manager/bin/pavo-camera-manager") << kept;
        QTest::newRow("the launcher") << entryWithExec("Exec=/usr/bin/pavo-camera-manager %u") << kept;
        QTest::newRow("no Exec") << entryWithExec("Name=x") << kept;
    }

    void legacyEntryIsRecognised()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pavo-camera-manager.desktop"));
        writeFile(path, content);
        QCOMPARE(int(removeLegacyDesktopEntry(path)), result);
        // The returned value and the disk must agree: the file is still there exactly when the
        // result is Kept.
        QCOMPARE(QFileInfo::exists(path), result == int(LegacyEntryResult::Kept));
        QCOMPARE(int(removeLegacyDesktopEntry(path + QStringLiteral(".absent"))),
                 int(LegacyEntryResult::Absent));
    }

    void portableInstallWritesItsEntryOnce()
    {
        // The blank in the folder name makes the test depend on the quoting of the Exec value.
        const QString exe = QStringLiteral("/home/op/My Apps/pavo-camera-manager");
        integrateWithDesktop(InstallKind::Portable, QString(), exe);

        const QString icon = QDir::homePath()
                             + QStringLiteral("/.local/share/icons/hicolor/256x256/apps/pavo-camera-manager.png");
        QVERIFY(QFileInfo::exists(icon));
        const QByteArray entry = readFile(entryPath());
        QVERIFY(entry.startsWith("[Desktop Entry]\nType=Application\nName=PAVO Camera Manager\n"));
        QVERIFY(entry.contains("\nExec=\"/home/op/My Apps/pavo-camera-manager\" %u\n"));
        QVERIFY(entry.contains("\nIcon=" + icon.toUtf8() + "\n"));
        QVERIFY(entry.endsWith("StartupWMClass=pavo-camera-manager\n"));
        // The mask covers the owner, user, group and other bits. Owner may do everything, group
        // and others may read, which is mode 0744; Qt reports the rights of the current user a
        // second time in the User bits.
        QCOMPARE(QFileInfo(entryPath()).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ExeUser);

        // Unchanged: the file is left alone.
        QFile::setPermissions(entryPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The narrowed permissions and this time stamp are two separate traces. A rewrite would
        // move the time, and setting the permissions again would bring ReadOther back.
        const QDateTime written = QFileInfo(entryPath()).lastModified();
        // Leaves a gap, so that a rewrite would get a time that differs from the first one.
        QTest::qWait(20);
        integrateWithDesktop(InstallKind::Portable, QString(), exe);
        QCOMPARE(QFileInfo(entryPath()).lastModified(), written);
        QVERIFY(!(QFileInfo(entryPath()).permissions() & QFileDevice::ReadOther));

        // One byte off: rewritten, with its permissions again.
        QByteArray changed = entry;
        // The last byte is the line break, so this changes the final letter of StartupWMClass. The
        // length stays the same, and only a comparison of the content can notice it.
        changed[changed.size() - 2] = 'X';
        writeFile(entryPath(), changed);
        // The file still has the narrowed permissions at this point, so the ReadOther bit checked
        // below can come only from this call.
        integrateWithDesktop(InstallKind::Portable, QString(), exe);
        QCOMPARE(readFile(entryPath()), entry);
        QVERIFY(QFileInfo(entryPath()).permissions() & QFileDevice::ReadOther);
    }

    void packageInstallRemovesOnlyTheLegacyEntry()
    {
        writeFile(entryPath(), entryWithExec("Exec=/opt/pavo-camera-manager/bin/pavo-camera-manager %u"));
        // Has to be announced before the call. The test also fails if the message never comes, so
        // this checks the log line as well as hiding it.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^debian-legacy-user-launcher-removed path= .*pavo-camera-manager\\.desktop$")));
        integrateWithDesktop(InstallKind::DebianPackage, QString(), QString::fromLatin1(kPackagedExecutable));
        QVERIFY(!QFileInfo::exists(entryPath()));

        // One extra argument makes the entry the user's own, and it stays in place with a warning.
        writeFile(entryPath(), entryWithExec("Exec=/opt/pavo-camera-manager/bin/pavo-camera-manager --debug"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^debian-user-launcher-preserved reason=unrecognized-or-custom path= ")));
        integrateWithDesktop(InstallKind::DebianPackage, QString(), QString::fromLatin1(kPackagedExecutable));
        QVERIFY(QFileInfo::exists(entryPath()));
    }

    void staleLaunchersLeaveEveryDesktopFolder()
    {
        const QString home = QDir::homePath();
        // The first two folders are found by their own names. Schreibtisch is named only in
        // user-dirs.dirs, so its launcher goes only if that file is read.
        const QStringList launchers{home + QStringLiteral("/Desktop/pavo-camera-manager.desktop"),
                                    home + QStringLiteral("/바탕화면/pavo-camera-manager.desktop"),
                                    home + QStringLiteral("/Schreibtisch/pavo-camera-manager.desktop")};
        for (const QString &path : launchers)
            writeFile(path, "[Desktop Entry]\n");
        writeFile(home + QStringLiteral("/Desktop/other.desktop"), "[Desktop Entry]\n");
        // The parser has to skip the comment, accept blanks around the line, expand $HOME and take
        // the first of the two XDG_DESKTOP_DIR lines.
        writeFile(home + QStringLiteral("/.config/user-dirs.dirs"),
                  "# comment\n  XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"  \nXDG_DESKTOP_DIR=\"$HOME/Ignored\"\n");

        removeStaleDesktopLaunchers(QStringLiteral("pavo-camera-manager.desktop"), home);

        for (const QString &path : launchers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        // Only the given file name is removed; other launchers in the same folder stay.
        QVERIFY(QFileInfo::exists(home + QStringLiteral("/Desktop/other.desktop")));
    }

    void desktopFolderIsListedOnce()
    {
        QStringList folders;
        // Of the four calls only the first adds something: the second repeats a folder, the third
        // passes an empty path and the last a folder that does not exist.
        addExistingDesktopDir(folders, QDir::homePath());
        addExistingDesktopDir(folders, QDir::homePath());
        addExistingDesktopDir(folders, QString());
        addExistingDesktopDir(folders, QDir::homePath() + QStringLiteral("/does-not-exist"));
        QCOMPARE(folders, QStringList{QDir::homePath()});
    }

    void executablePathIsThisProcess()
    {
        // With a null argument the path comes from the running process, with symbolic links
        // resolved.
        QCOMPARE(resolveExecutablePath(nullptr), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    }
};

PAVO_REGISTER_TEST(DesktopIntegrationTest);
#include "tst_desktopintegration.moc"
