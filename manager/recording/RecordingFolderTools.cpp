/*
 * Runs desktop programs of the host to show a recording folder in a file manager or to let the
 * operator pick one. Both paths look for an installed tool among candidate paths, start it as a
 * child process with a reduced environment, and turn its exit code and output into a result.
 * Opening validates the folder first, then tries the host tools, and outside an AppImage falls
 * back to the supplied URL opener. Picking is offered inside an AppImage and hands the chosen path
 * back through an out parameter. The calls block the calling thread until the tool ends or its
 * time limit passes.
 */
#include "RecordingFolderTools.h"

#include "CameraManagerLog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace pavo::app {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Trimming drops the line break a command line tool prints after its answer, which would otherwise
// become part of the folder path.
QString decoded(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes).trimmed();
}

// A chooser run: exit code 0 with the folder on standard output.
bool pickWith(const QString &program, const QStringList &arguments, bool zenity, QString *picked, QString *reason,
              const DesktopToolPaths &tools)
{
    QByteArray output;
    QByteArray error;
    int exitCode = -1;
    // The -1 finish timeout means no limit, so this waits as long as the operator leaves the
    // chooser open. A false result covers a tool that did not start as well as one that crashed.
    if (!runHostDesktopTool(program, arguments, &output, &error, &exitCode, -1, tools)) {
        *reason = QStringLiteral("unavailable");
        return false;
    }
    if (exitCode != 0) {
        // Exit code 1 is how zenity reports a cancelled dialog, so other non-zero codes count as
        // failures: zenity ending with 5 gives "unavailable", while kdialog ending with 5 gives
        // "cancelled".
        if (zenity && exitCode != 1) {
            qCWarning(lcCameraManager()).noquote() << "pick-recording-folder zenity-failed exit=" << exitCode
                                                   << "stderr=" << decoded(error);
            *reason = QStringLiteral("unavailable");
        } else {
            *reason = QStringLiteral("cancelled");
        }
        return false;
    }
    const QString folder = decoded(output);
    // Exit code 0 with blank output counts as a cancel, so picked is never set to an empty path.
    if (folder.isEmpty()) {
        *reason = QStringLiteral("cancelled");
        return false;
    }
    *picked = folder;
    return true;
}

} // namespace

// Returns true when the program ran to a normal exit, whatever its exit code, so callers must
// check exitCode too. standardOutput may be null; standardError and exitCode are written without a
// check and must be valid.
bool runHostDesktopTool(const QString &program, const QStringList &arguments, QByteArray *standardOutput,
                        QByteArray *standardError, int *exitCode, int finishTimeoutMs, const DesktopToolPaths &tools)
{
    if (program.isEmpty()) {
        *exitCode = -1;
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables can point at libraries and plugins bundled with this application. A host
    // program inheriting them could load mismatched versions and fail to start.
    for (const char *name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "QT_PLUGIN_PATH", "QML2_IMPORT_PATH", "GST_PLUGIN_PATH",
                             "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(tools.startTimeoutMs)) {
        *standardError = "host desktop tool failed to start";
        *exitCode = -1;
        return false;
    }
    if (!process.waitForFinished(finishTimeoutMs)) {
        // Killing is asynchronous, so a second, bounded wait lets the process end before the
        // QProcess object is destroyed.
        process.kill();
        process.waitForFinished(tools.killWaitMs);
        *standardError = "host desktop tool timed out";
        *exitCode = -1;
        return false;
    }
    if (standardOutput)
        *standardOutput = process.readAllStandardOutput();
    *standardError = process.readAllStandardError();
    *exitCode = process.exitCode();
    // A crash gives false here even though the outputs were already filled in.
    return process.exitStatus() == QProcess::NormalExit;
}

// Returns the first candidate that is an absolute path to an executable file, or an empty string.
// PATH is not searched, so a bare name such as "gio" is passed over.
QString firstExecutable(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate.trimmed());
        if (info.isAbsolute() && info.isFile() && info.isExecutable())
            return info.filePath();
    }
    return QString();
}

bool isAppImageEnvironment(const QProcessEnvironment &environment)
{
    return !environment.value(QStringLiteral("APPIMAGE")).trimmed().isEmpty()
           || !environment.value(QStringLiteral("APPDIR")).trimmed().isEmpty();
}

QString openFolderOnHost(const QString &folder, const DesktopToolPaths &tools)
{
    struct Opener
    {
        const char *name;
        const char *failure;
        QStringList candidates;
        QStringList arguments;
    };
    // Order is preference: gio is tried when xdg-open is missing or fails.
    const Opener openers[] = {{"xdg-open", "open-recording-folder xdg-open-failed path=", tools.xdgOpen, {folder}},
                              {"gio", "open-recording-folder gio-open-failed path=", tools.gio,
                               {QStringLiteral("open"), folder}}};
    for (const Opener &opener : openers) {
        const QString tool = firstExecutable(opener.candidates);
        if (tool.isEmpty())
            continue;
        QByteArray error;
        int exitCode = -1;
        if (runHostDesktopTool(tool, opener.arguments, nullptr, &error, &exitCode, tools.openTimeoutMs, tools)
            && exitCode == 0)
            return QLatin1String(opener.name);
        qCWarning(lcCameraManager()).noquote() << opener.failure << native(folder) << "exit=" << exitCode << "stderr=" << decoded(error);
    }
    return QString();
}

bool pickFolderOnHost(const QString &title, const QString &startFolder, QString *picked, QString *reason,
                      const DesktopToolPaths &tools)
{
    // The first chooser found settles the result: if zenity is cancelled or fails, kdialog is not
    // shown as a second dialog.
    if (const QString zenity = firstExecutable(tools.zenity); !zenity.isEmpty()) {
        QStringList arguments{QStringLiteral("--file-selection"), QStringLiteral("--directory")};
        if (!title.trimmed().isEmpty())
            arguments << QStringLiteral("--title") << title;
        if (!startFolder.trimmed().isEmpty()) {
            QString start = QDir::fromNativeSeparators(startFolder.trimmed());
            // The trailing slash makes zenity open inside the folder; without it, "/data/rec"
            // would be taken as the entry "rec" within "/data".
            if (!start.endsWith(QLatin1Char('/')))
                start += QLatin1Char('/');
            arguments << QStringLiteral("--filename") << start;
        }
        return pickWith(zenity, arguments, true, picked, reason, tools);
    }
    // Without zenity the KDE chooser is asked instead.
    if (const QString kdialog = firstExecutable(tools.kdialog); !kdialog.isEmpty()) {
        // kdialog takes the start folder by position, so the home folder fills the place when none
        // is given.
        QStringList arguments{QStringLiteral("--getexistingdirectory"),
                              startFolder.trimmed().isEmpty() ? QDir::homePath() : startFolder.trimmed()};
        if (!title.trimmed().isEmpty())
            arguments << title;
        return pickWith(kdialog, arguments, false, picked, reason, tools);
    }
    *reason = QStringLiteral("unavailable");
    return false;
}

bool openUrlWithDesktopServices(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

RecordingStatusText openRecordingFolderOnHost(const QString &folder, int slotIndex,
                                              const QProcessEnvironment &environment, const UrlOpener &opener,
                                              const DesktopToolPaths &tools)
{
    // Slot 0 stands for the shared recording folder. Other slot numbers get their own validation
    // warning and skip the later log lines here.
    const bool global = slotIndex == 0;
    QString error;
    if (!validateWritableFolder(folder, &error)) {
        if (global) {
            qCWarning(lcCameraManager()).noquote() << "open-recording-folder failed path=" << native(folder)
                                                   << "error=" << error;
        } else {
            qCWarning(lcCameraManager()).noquote() << "open-recording-slot-folder failed slot=" << slotIndex
                                                   << "path=" << native(folder) << "error=" << error;
        }
        return {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 폴더를 열 수 없습니다"), {}};
    }
    const RecordingStatusText opened{QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 폴더를 열었습니다"), {}};
    const RecordingStatusText notOpened{QT_TRANSLATE_NOOP("pavo::app::CameraManager", "탐색기를 열지 못했습니다"), {}};
    const QString via = openFolderOnHost(folder, tools);
    if (!via.isEmpty()) {
        if (global)
            qCInfo(lcCameraManager()).noquote() << "open-recording-folder path=" << native(folder) << "via=" << via;
        return opened;
    }
    // Inside an AppImage the attempt ends here, and the URL opener is not called.
    if (isAppImageEnvironment(environment)) {
        if (global)
            qCWarning(lcCameraManager()).noquote() << "open-recording-folder explorer-failed path=" << native(folder)
                                                   << "runtime=appimage";
        return notOpened;
    }
    if (opener && opener(QUrl::fromLocalFile(folder))) {
        if (global)
            qCInfo(lcCameraManager()).noquote() << "open-recording-folder path=" << native(folder);
        return opened;
    }
    if (global)
        qCWarning(lcCameraManager()).noquote() << "open-recording-folder explorer-failed path=" << native(folder);
    return notOpened;
}

FolderPick pickRecordingFolderOnHost(const QString &title, const QString &startFolder, QString *picked,
                                     const QProcessEnvironment &environment, const DesktopToolPaths &tools)
{
    // NotOffered leaves picked untouched and starts no process, so the caller can tell it apart
    // from a cancel.
    if (!isAppImageEnvironment(environment))
        return FolderPick::NotOffered;
    QString reason;
    if (pickFolderOnHost(title, startFolder, picked, &reason, tools))
        return FolderPick::Picked;
    return reason == QLatin1String("cancelled") ? FolderPick::Cancelled : FolderPick::Unavailable;
}

} // namespace pavo::app
