/*
 * Checks the log file of FileLog, line by line, and the move of data from the old application
 * folder to the current one. The log tests start and stop FileLog, then read the day's file back
 * through logLines(); init() deletes that file first so that exact line counts hold. The folder
 * tests mark files with touch() and look at where they are after the migration. Message handler
 * and application version are process-wide, so a test that changes them puts them back.
 */
#include "TestRegistry.h"

#include "AppFolders.h"
#include "FileLog.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace pavo::app;

namespace {

QStringList g_forwarded;

// Stands for the terminal. It has to be installed before FileLog::start(), so that FileLog finds
// it as the previous handler and passes messages on to it.
void capturingHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_forwarded << message;
}

// A missing file gives an empty list. The last line ends with a line break, and the empty part
// after it is skipped so that the size equals the number of lines.
QStringList logLines()
{
    QFile file(FileLog::currentLogFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Q_LOGGING_CATEGORY(lcEmpty, "")

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is the file's own path, which later tells two files of the same name apart.
    file.write(path.toUtf8());
}

} // namespace

class FileLogTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function. FileLog appends, so lines from an earlier test would
    // otherwise be counted too.
    void init()
    {
        QFile::remove(FileLog::currentLogFilePath());
        g_forwarded.clear();
    }

    void writesSessionLinesAndEveryMessage()
    {
        QtMessageHandler before = qInstallMessageHandler(capturingHandler);
        qInfo() << "before-start";
        FileLog::start();
        FileLog::start(); // a second start changes nothing
        // Percent signs in a message must reach the file untouched, including a %1 that looks like
        // a placeholder of QString::arg().
        qInfo().noquote() << "event key=50% value=%1";
        qDebug().noquote() << "debug-line";
        qWarning().noquote() << "warning-line";
        qCritical().noquote() << "critical-line";
        qCInfo(lcEmpty).noquote() << "empty-category";
        QLoggingCategory custom("pavo.camera.manager");
        qCInfo(custom).noquote() << "custom-category";
        FileLog::writeRawLine(QStringLiteral("raw text"));
        // Writes the session end line, so the message after it reaches the terminal but not the
        // file.
        FileLog::stop();
        qInfo().noquote() << "after-stop";
        qInstallMessageHandler(before);

        const QStringList lines = logLines();
        const QString time = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}");
        // Nine lines: session start, six messages, the raw line, which has a time but no level or
        // category, and session end. The messages sent before start and after stop have no pattern
        // here, and the second start adds no line.
        const QStringList expected{
            QStringLiteral("^%1 \\[INFO\\] pavo\\.log: session start version=0\\.1\\.0 file=pavo-camera-manager-\\d{8}\\.log$"),
            QStringLiteral("^%1 \\[INFO\\] default: event key=50% value=%1$"),
            QStringLiteral("^%1 \\[DEBUG\\] default: debug-line$"),
            QStringLiteral("^%1 \\[WARN\\] default: warning-line$"),
            QStringLiteral("^%1 \\[ERROR\\] default: critical-line$"),
            QStringLiteral("^%1 \\[INFO\\] default: empty-category$"),
            QStringLiteral("^%1 \\[INFO\\] pavo\\.camera\\.manager: custom-category$"),
            QStringLiteral("^%1 raw text$"),
            QStringLiteral("^%1 \\[INFO\\] pavo\\.log: session end$"),
        };
        // Comes before the loop, which would otherwise read past the end of a shorter log.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // The message's own "%1" must survive: substitute the time
            // pattern only at the start.
            QString pattern = expected.at(i);
            pattern.replace(0, 3, QStringLiteral("^") + time);
            QVERIFY2(QRegularExpression(pattern).match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
        }
        // The terminal still gets every message, before, during and after.
        QVERIFY(g_forwarded.contains(QStringLiteral("before-start")));
        QVERIFY(g_forwarded.contains(QStringLiteral("warning-line")));
        QVERIFY(g_forwarded.contains(QStringLiteral("after-stop")));
    }

    void fileIsNamedAfterTheDayOfStart()
    {
        // The folder is only put in front of the name, so a made-up one will do.
        const QString path = FileLog::logFilePath(QStringLiteral("/some/logs"));
        QCOMPARE(path, QStringLiteral("/some/logs/pavo-camera-manager-%1.log")
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        QVERIFY(FileLog::currentLogFilePath().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/PAVO/CameraManager/logs/")));
    }

    void emptyVersionIsWrittenAsUnknown()
    {
        QCoreApplication::setApplicationVersion(QString());
        FileLog::start();
        FileLog::stop();
        // Restored before the check, because a failing QVERIFY leaves the function at once and
        // later tests expect this version.
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
        // value(0) gives an empty string when there is no log, so a missing file fails the check
        // and does not crash.
        QVERIFY(logLines().value(0).contains(QLatin1String("session start version=unknown file=")));
    }

    void secondRunAppendsToTheSameFile()
    {
        FileLog::start();
        FileLog::stop();
        // Starting again after a stop opens a new session in the same file. Truncating it would
        // leave one pair of lines, not two.
        FileLog::start();
        FileLog::stop();
        QCOMPARE(logLines().filter(QStringLiteral("session start")).size(), 2);
        QCOMPARE(logLines().filter(QStringLiteral("session end")).size(), 2);
    }

    void legacyFolderIsMergedIntoTheCurrentOne()
    {
        QTemporaryDir base;
        const QString legacy = base.filePath(QStringLiteral("PAVO/PAVO Camera Manager"));
        const QString current = base.filePath(QStringLiteral("PAVO/CameraManager"));
        touch(legacy + QStringLiteral("/recording-meta/a.json"));
        touch(legacy + QStringLiteral("/settings.json"));
        touch(current + QStringLiteral("/settings.json")); // already there: stays put

        // Entries are moved one by one: the recording-meta folder has no counterpart and moves,
        // while settings.json exists on both sides.
        migrateLegacyDataDir(base.path());

        QVERIFY(QFile::exists(current + QStringLiteral("/recording-meta/a.json")));
        QFile kept(current + QStringLiteral("/settings.json"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Tells which file survived: the path of the legacy one contains Camera Manager with a
        // blank and would not match.
        QVERIFY(kept.readAll().contains("CameraManager/settings.json"));
        QVERIFY2(QFile::exists(legacy + QStringLiteral("/settings.json")),
                 "an entry whose name exists already stays in the legacy folder");
        // The clash leaves one entry behind, so the legacy folder is not empty and has to stay.
        QVERIFY(QFileInfo(legacy).isDir());

        // With the clash gone, a second run finds nothing left to move and removes the folder. The
        // migration can therefore be repeated.
        QFile::remove(legacy + QStringLiteral("/settings.json"));
        migrateLegacyDataDir(base.path());
        QVERIFY2(!QFileInfo::exists(legacy), "an emptied legacy folder is removed");
    }

    void legacyFolderWithHiddenEntriesIsKept()
    {
        QTemporaryDir base;
        const QString legacy = base.filePath(QStringLiteral("PAVO/PAVO Camera Manager"));
        touch(legacy + QStringLiteral("/.hidden"));
        migrateLegacyDataDir(base.path());
        // A hidden entry is neither moved nor lost. The folder may look empty in a plain listing,
        // yet it must not be deleted.
        QVERIFY(QFile::exists(legacy + QStringLiteral("/.hidden")));
        QVERIFY(!QFile::exists(base.filePath(QStringLiteral("PAVO/CameraManager/.hidden"))));
    }

    void appDataDirMigratesBothBases()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        touch(data + QStringLiteral("/PAVO/PAVO Camera Manager/old-data.txt"));
        touch(config + QStringLiteral("/PAVO/PAVO Camera Manager/old-config.txt"));

        // Asking for the folder runs the migration as a side effect. It returns the data path
        // only, but the configuration base is migrated in the same call.
        QCOMPARE(appDataDir(), data + QStringLiteral("/PAVO/CameraManager"));
        QVERIFY(QFile::exists(data + QStringLiteral("/PAVO/CameraManager/old-data.txt")));
        QVERIFY(QFile::exists(config + QStringLiteral("/PAVO/CameraManager/old-config.txt")));
        QVERIFY(!QFileInfo::exists(config + QStringLiteral("/PAVO/PAVO Camera Manager")));
    }
};

PAVO_REGISTER_TEST(FileLogTest);
#include "tst_filelog.moc"
