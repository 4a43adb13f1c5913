#pragma once

#include <QString>
#include <QStringList>

namespace pavo::app {

enum class InstallKind : int { AppImage = 0, DebianPackage = 1, Portable = 2 };

enum class LegacyEntryResult : int { Absent = 0, Removed = 1, Kept = 2, ReadFailed = 3, RemoveFailed = 4 };

inline constexpr const char *kPackagedLauncher = "/usr/bin/pavo-camera-manager";
inline constexpr const char *kPackagedExecutable = "/opt/pavo-camera-manager/bin/pavo-camera-manager";
inline constexpr const char *kDesktopEntryFileName = "pavo-camera-manager.desktop";

QString resolveExecutablePath(const char *argv0);
bool isPackagedLauncherPresent();
InstallKind detectInstallKind(const QString &executablePath, bool launcherPresent);

// Runs before any Qt object: a package install that was started directly is
// re-executed through its launcher. True means the re-execution failed.
bool debianWrapperPreflight(int argc, char **argv);

// The Exec value of the per-user desktop entry, quoted and escaped as desktop
// entries require; empty when there is none to write (a package install, or
// a path that no desktop entry can carry).
QString desktopEntryExecValue(InstallKind kind, const QString &appImagePath,
                              const QString &executablePath);
QString desktopEntryContent(const QString &execValue, const QString &iconValue);

void removeStaleDesktopLaunchers(const QString &fileName, const QString &homeDir);
void addExistingDesktopDir(QStringList &candidates, const QString &folder);
LegacyEntryResult removeLegacyDesktopEntry(const QString &filePath);

// Step 3 of start-up: stale launchers, then the legacy entry of a package
// install or the own entry and icon of an AppImage or portable install.
void integrateWithDesktop(InstallKind kind, const QString &appImagePath,
                          const QString &executablePath);

} // namespace pavo::app
