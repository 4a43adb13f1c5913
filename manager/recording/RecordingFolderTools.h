#pragma once

#include "RecordingPaths.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Opening the recording folder in the desktop's file manager and choosing a
// folder with the desktop's chooser, by running the desktop's own tools.
// GUI thread; every tool run blocks while it runs.
namespace pavo::app {

// Where the tools are looked for, in order; only absolute paths are ever
// run, so nothing on the search path stands in for them.
struct DesktopToolPaths
{
    QStringList xdgOpen{QStringLiteral("/usr/bin/xdg-open"), QStringLiteral("/bin/xdg-open")};
    QStringList gio{QStringLiteral("/usr/bin/gio"), QStringLiteral("/bin/gio")};
    QStringList zenity{QStringLiteral("/usr/bin/zenity"), QStringLiteral("/bin/zenity")};
    QStringList kdialog{QStringLiteral("/usr/bin/kdialog"), QStringLiteral("/bin/kdialog")};
    int startTimeoutMs = 5000;
    int openTimeoutMs = 15000;
    int killWaitMs = 2000;
};

// Runs program with the application's private library and plug-in path
// variables removed from its environment. True when it ran to its end
// (whatever its exit code); exitCode -1 when it did not start or timed out.
// finishTimeoutMs -1 waits without limit.
bool runHostDesktopTool(const QString &program, const QStringList &arguments, QByteArray *standardOutput,
                        QByteArray *standardError, int *exitCode, int finishTimeoutMs,
                        const DesktopToolPaths &tools = DesktopToolPaths());

// The first candidate that is an absolute path of an executable file.
QString firstExecutable(const QStringList &candidates);

// "APPIMAGE" or "APPDIR" is set (not blank).
bool isAppImageEnvironment(const QProcessEnvironment &environment);

// "xdg-open" or "gio" when one of them opened the folder, else empty.
QString openFolderOnHost(const QString &folder, const DesktopToolPaths &tools = DesktopToolPaths());

// True with picked set; false with reason "cancelled" or "unavailable".
bool pickFolderOnHost(const QString &title, const QString &startFolder, QString *picked, QString *reason,
                      const DesktopToolPaths &tools = DesktopToolPaths());

// Qt's own opener, used outside an AppImage when no tool opened the folder.
using UrlOpener = std::function<bool(const QUrl &url)>;
bool openUrlWithDesktopServices(const QUrl &url);

// The camera manager's "open folder": tests the folder, opens it with the
// tools, falls back to the URL opener outside an AppImage. slotIndex 0 is
// the global folder, 1 or 2 a slot's. Returns the status to show.
RecordingStatusText openRecordingFolderOnHost(const QString &folder, int slotIndex,
                                              const QProcessEnvironment &environment,
                                              const UrlOpener &opener = openUrlWithDesktopServices,
                                              const DesktopToolPaths &tools = DesktopToolPaths());

// The camera manager's "change folder" through the host chooser: only
// inside an AppImage (elsewhere the interface uses its own dialog).
enum class FolderPick { NotOffered, Picked, Cancelled, Unavailable };
FolderPick pickRecordingFolderOnHost(const QString &title, const QString &startFolder, QString *picked,
                                     const QProcessEnvironment &environment,
                                     const DesktopToolPaths &tools = DesktopToolPaths());

} // namespace pavo::app
