/*
 * Works out how the program is installed and keeps the user's launcher files in line with that.
 * debianWrapperPreflight can replace the running process with the packaged launcher.
 * integrateWithDesktop clears old launchers from the Desktop folders, then removes a legacy menu
 * entry for the Debian package, or writes an entry and icon for other kinds. Its failures are
 * logged and not returned, so the program carries on without the integration. No state is kept
 * between calls but the files themselves.
 */
#include "DesktopIntegration.h"

#include "LogValue.h"
#include "ShellWindows.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace pavo::app {
namespace {

// Both suffixes are appended to a folder without adding a separator, so each needs its leading
// slash.
const QString kIconFolderSuffix = QStringLiteral("/.local/share/icons/hicolor/256x256/apps");
const QString kIconFileSuffix = QStringLiteral("/pavo-camera-manager.png");
const QString kIconName = QStringLiteral("pavo-camera-manager");

// %1 takes the finished Exec value and %2 an icon path or icon name. The Exec value must already
// be escaped, as nothing is escaped when it is filled in.
const QString kDesktopEntryTemplate = QStringLiteral(
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=PAVO Camera Manager\n"
    "Comment=Camera preview and recording for PAVO\n"
    "Exec=%1\n"
    "Icon=%2\n"
    "Terminal=false\n"
    "Categories=AudioVideo;Video;\n"
    "StartupNotify=true\n"
    "StartupWMClass=pavo-camera-manager\n");

// A desktop entry is read line by line, so a newline in a path would end the Exec line and let the
// rest pass as another key. Everything below 0x20 and 0x7f itself count; a space, 0x20, is
// allowed.
bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// One quoted Exec argument: inside double quotes the characters " ` $ \ take
// a backslash; then the value is escaped as a string, which doubles every
// backslash again, and "%" is doubled so it is not read as a field code.
QString quotedExecArgument(const QString &path)
{
    // The first pass must come before the doubling, or its own backslashes would stay single. A
    // path /opt/a$b becomes /opt/a\$b and then /opt/a\\$b, while /opt/50% becomes /opt/50%%. The
    // outer quotes are added last so that they stay unescaped.
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Characters the locale's encoding can't hold are replaced on the round trip, so the result is for
// log messages and must not be used to open a file.
QString local8(const QString &path)
{
    return QString::fromLocal8Bit(path.toLocal8Bit());
}

// Takes the first XDG_DESKTOP_DIR line and returns an empty string when the file or the line is
// missing. With the home folder /home/user, the value "$HOME/Schreibtisch" gives
// /home/user/Schreibtisch.
QString xdgDesktopDir(const QString &homeDir)
{
    QFile file(homeDir + QStringLiteral("/.config/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR=")))
            continue;
        QString value = line.mid(int(qstrlen("XDG_DESKTOP_DIR="))).trimmed();
        // The size check keeps a lone quote, which both starts and ends the value, from being
        // taken for a pair.
        if (value.size() > 1 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        value.replace(QStringLiteral("$HOME"), homeDir);
        return value;
    }
    return {};
}

// Returns what the Icon key should hold: the path of the PNG, or the bare icon name, which the
// desktop looks up in its themes. It draws through QPixmap and so needs a running QGuiApplication.
QString installIcon(const QString &homeDir)
{
    const QString iconFolder = homeDir + kIconFolderSuffix;
    QDir().mkpath(iconFolder);
    const QString iconPath = iconFolder + kIconFileSuffix;
    // The old file goes first, so that after a failed save the existence check below doesn't find
    // last time's icon.
    QFile::remove(iconPath);
    const QPixmap pixmap = appIcon().pixmap(256, 256, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull() || !pixmap.save(iconPath, "PNG"))
        qWarning("Failed to install desktop icon to %s", qPrintable(local8(iconPath)));
    return QFileInfo::exists(iconPath) ? iconPath : kIconName;
}

void writeOwnDesktopEntry(InstallKind kind, const QString &appImagePath,
                          const QString &executablePath, const QString &applicationsDir,
                          const QString &homeDir)
{
    const QString iconValue = installIcon(homeDir);
    const QString execValue = desktopEntryExecValue(kind, appImagePath, executablePath);
    // An empty value means that no usable command line can be made from the path, and an entry
    // already on disk is then left as it is.
    if (execValue.isEmpty()) {
        qWarning().noquote() << logParts({QStringLiteral("desktop-entry-skipped reason=unusable-exec-path path="),
                                          sanitizeLogValue(kind == InstallKind::AppImage ? appImagePath
                                                                                          : executablePath)});
        return;
    }
    const QString content = desktopEntryContent(execValue, iconValue);
    if (applicationsDir.isEmpty())
        return;
    QDir().mkpath(applicationsDir);
    const QString entryPath = applicationsDir + QLatin1Char('/') + QLatin1String(kDesktopEntryFileName);

    // An entry with the same content is left alone, so its time stamp and permissions don't change
    // at each start.
    QFile existing(entryPath);
    if (existing.exists() && existing.open(QIODevice::ReadOnly | QIODevice::Text)
        && existing.readAll() == content.toUtf8())
        return;
    existing.close();

    QFile entry(entryPath);
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qWarning("Failed to write desktop entry %s", qPrintable(local8(entryPath)));
        return;
    }
    entry.write(content.toUtf8());
    entry.close();
    // This is mode 0744, set only when the entry has just been written.
    if (!entry.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ReadOther))
        qWarning("Failed to set permissions on desktop entry %s", qPrintable(local8(entryPath)));
}

// A user's own entry takes precedence over a system-wide one of the same file name, so a leftover
// would hide the latter. Only a missing file passes without a log line.
void removeLegacyEntryOfPackage(const QString &applicationsDir)
{
    if (applicationsDir.isEmpty()) {
        qWarning().noquote() << "Debian user launcher migration skipped: applications directory missing";
        return;
    }
    const QString path = applicationsDir + QLatin1Char('/') + QLatin1String(kDesktopEntryFileName);
    const QString value = sanitizeLogValue(path);
    switch (removeLegacyDesktopEntry(path)) {
    case LegacyEntryResult::Absent:
        break;
    case LegacyEntryResult::Removed:
        qInfo().noquote() << logParts({QStringLiteral("debian-legacy-user-launcher-removed path="), value});
        break;
    case LegacyEntryResult::Kept:
        qWarning().noquote() << logParts(
            {QStringLiteral("debian-user-launcher-preserved reason=unrecognized-or-custom path="), value});
        break;
    case LegacyEntryResult::ReadFailed:
        qWarning().noquote() << logParts(
            {QStringLiteral("debian-user-launcher-preserved reason=read-failed path="), value});
        break;
    case LegacyEntryResult::RemoveFailed:
        qWarning().noquote() << logParts(
            {QStringLiteral("debian-user-launcher-preserved reason=remove-failed path="), value});
        break;
    }
}

} // namespace

QString resolveExecutablePath(const char *argv0)
{
    // The kernel's link names the running binary however it was started. The argv[0] fallback is
    // made absolute against the working directory, without a search of PATH, so it is right only
    // for a path and not for a bare command name.
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!target.isEmpty())
        return QDir::cleanPath(target);
    if (argv0 && *argv0)
        return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
    return {};
}

bool isPackagedLauncherPresent()
{
    const QFileInfo launcher{QString::fromLatin1(kPackagedLauncher)};
    // A folder, or a file without execute permission, counts as no launcher.
    return launcher.isFile() && launcher.isExecutable();
}

// Tells only the package from everything else and never returns AppImage, so callers must check
// for that kind themselves. Without the launcher even the packaged path counts as Portable.
InstallKind detectInstallKind(const QString &executablePath, bool launcherPresent)
{
    if (!launcherPresent)
        return InstallKind::Portable;
    return QDir::cleanPath(executablePath) == QLatin1String(kPackagedExecutable)
               ? InstallKind::DebianPackage
               : InstallKind::Portable;
}

// Returns true only when the switch to the launcher was due and failed. When it succeeds the
// process image is replaced and the call never returns; false means that start-up can go on in
// this process.
bool debianWrapperPreflight(int argc, char **argv)
{
    const QString executablePath = resolveExecutablePath(argc > 0 ? argv[0] : nullptr);
    const bool launcherPresent = isPackagedLauncherPresent();
    // The AppImage runtime sets APPIMAGE to the path of the image, and such a process is never
    // handed to the packaged launcher.
    if (!qEnvironmentVariable("APPIMAGE").isEmpty())
        return false;

    const InstallKind kind = detectInstallKind(executablePath, launcherPresent);
    // Being set is enough, even to an empty value. A launcher that sets it before starting the
    // executable thus keeps the two from starting each other without end.
    const bool wrapped = qEnvironmentVariableIsSet("PAVO_DEB_WRAPPER");
    if (kind == InstallKind::DebianPackage && !wrapped) {
        std::vector<char *> arguments;
        // The launcher's path takes the place of argv[0] and the other arguments follow unchanged:
        // {exe, a, b} becomes {launcher, a, b, null}.
        arguments.push_back(const_cast<char *>(kPackagedLauncher));
        static char empty[] = "";
        for (int i = 1; i < argc; ++i)
            arguments.push_back(argv[i] ? argv[i] : empty);
        // execv finds the end of the list by this null pointer, as it is given no count.
        arguments.push_back(nullptr);
        ::execv(kPackagedLauncher, arguments.data());
        // Reached only when execv failed. errno is saved at once because the logging calls may
        // overwrite it.
        const int error = errno;
        qCritical().noquote() << logParts({QStringLiteral("debian-wrapper-reexec-failed path="),
                                           QLatin1String(kPackagedLauncher), QStringLiteral("errno="),
                                           QString::number(error), QStringLiteral("message="),
                                           QString::fromLocal8Bit(std::strerror(error))});
        return true;
    }
    // detectInstallKind has called this case Portable, so it is only logged and start-up goes on
    // without the wrapper.
    if (executablePath == QLatin1String(kPackagedExecutable) && !launcherPresent)
        qCritical().noquote() << logParts({QStringLiteral("debian-wrapper-missing path="),
                                           QLatin1String(kPackagedLauncher)});
    return false;
}

QString desktopEntryExecValue(InstallKind kind, const QString &appImagePath,
                              const QString &executablePath)
{
    const QString path = kind == InstallKind::AppImage ? appImagePath : executablePath;
    // The empty result tells writeOwnDesktopEntry to skip the entry. The Debian kind always gets
    // it.
    if (kind == InstallKind::DebianPackage || path.isEmpty() || hasControlCharacters(path))
        return {};
    // The field code stands outside the quotes, since the desktop entry format doesn't expand one
    // inside a quoted argument. /opt/my app/pavo gives "/opt/my app/pavo" %u.
    return quotedExecArgument(path) + QStringLiteral(" %u");
}

QString desktopEntryContent(const QString &execValue, const QString &iconValue)
{
    // The two-argument form fills both places in one pass. With chained calls, a %2 inside the
    // Exec value could be taken for the icon's place.
    return kDesktopEntryTemplate.arg(execValue, iconValue);
}

// Duplicates are found by comparing text, so two spellings of one folder are both kept; the second
// visit then finds the file already gone.
void addExistingDesktopDir(QStringList &candidates, const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || candidates.contains(folder))
        return;
    candidates << folder;
}

// The sources often name the same folder, and the last is the Korean name of the Desktop folder. A
// file is deleted by its name alone, without a look at its content.
void removeStaleDesktopLaunchers(const QString &fileName, const QString &homeDir)
{
    QStringList folders;
    addExistingDesktopDir(folders, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    addExistingDesktopDir(folders, xdgDesktopDir(homeDir));
    addExistingDesktopDir(folders, homeDir + QStringLiteral("/Desktop"));
    addExistingDesktopDir(folders, homeDir + QStringLiteral("/바탕화면"));
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path) && !QFile::remove(path))
            qWarning("Failed to remove stale Desktop launcher %s", qPrintable(local8(path)));
    }
}

// Deletes the entry only if its sole Exec line is one of the known forms, so an entry the user has
// changed survives as Kept.
LegacyEntryResult removeLegacyDesktopEntry(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return LegacyEntryResult::Absent;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return LegacyEntryResult::ReadFailed;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    QStringList execValues;
    for (const QString &rawLine : text.split(QLatin1Char('\n'), Qt::KeepEmptyParts)) {
        const QString line = rawLine.trimmed();
        // The prefix is five characters long. Exec lines from all groups are collected, so an
        // entry with an extra action that has its own Exec gives two values and is kept. TryExec
        // doesn't match.
        if (line.startsWith(QLatin1String("Exec=")))
            execValues << line.mid(5).trimmed();
    }
    // Entries written by older releases carry the bare path, newer ones the
    // quoted form; both start the packaged executable directly.
    const QString bare = QLatin1String(kPackagedExecutable);
    // Built by the same function that writes new entries, so a change to the quoting there also
    // changes which old files are recognised here.
    const QString quoted = quotedExecArgument(bare);
    const QStringList legacyForms{bare, bare + QStringLiteral(" %u"), quoted, quoted + QStringLiteral(" %u")};
    if (execValues.size() != 1 || !legacyForms.contains(execValues.first()))
        return LegacyEntryResult::Kept;
    return file.remove() ? LegacyEntryResult::Removed : LegacyEntryResult::RemoveFailed;
}

void integrateWithDesktop(InstallKind kind, const QString &appImagePath,
                          const QString &executablePath)
{
    const QString homeDir = QDir::homePath();
    // Done for every kind of install, before the kinds part ways.
    removeStaleDesktopLaunchers(QLatin1String(kDesktopEntryFileName), homeDir);
    // This can be empty when no such location is known; both branches check for that.
    const QString applicationsDir =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (kind == InstallKind::DebianPackage)
        removeLegacyEntryOfPackage(applicationsDir);
    else
        writeOwnDesktopEntry(kind, appImagePath, executablePath, applicationsDir, homeDir);
}

} // namespace pavo::app
