/*
 * Builds the data and log paths on Qt's generic locations and folds the older folder into the
 * current one. The merge runs on every appDataDir call, and so on every logsDir call too; once the
 * old folder is gone it ends at the isDir check.
 */
#include "AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pavo::app {
namespace {

const QString kCurrentFolder = QStringLiteral("PAVO/") + QStringLiteral("CameraManager");
const QString kLegacyFolder = QStringLiteral("PAVO/PAVO Camera Manager");
constexpr QDir::Filters kEntryFilter = QDir::AllEntries | QDir::NoDotAndDotDot;

} // namespace

void migrateLegacyDataDir(const QString &base)
{
    if (base.isEmpty())
        return;
    const QString current = QDir(base).filePath(kCurrentFolder);
    const QString legacy = QDir(base).filePath(kLegacyFolder);
    if (!QFileInfo(legacy).isDir() || QDir::cleanPath(current) == QDir::cleanPath(legacy))
        return;

    QDir().mkpath(current);
    const QDir legacyDir(legacy);
    const QDir currentDir(current);
    for (const QString &name : legacyDir.entryList(kEntryFilter, QDir::Unsorted)) {
        // Entries move whole: when both folders hold "logs", the old one stays put with its
        // contents, and the legacy folder stays with it.
        if (QFileInfo::exists(currentDir.filePath(name)))
            continue;
        // A failed move leaves the entry in place for the next run.
        QDir().rename(legacyDir.filePath(name), currentDir.filePath(name));
    }
    // rmdir only removes an empty folder, so hidden entries, which the filter does not list, also
    // keep it.
    if (legacyDir.entryList(kEntryFilter, QDir::Unsorted).isEmpty())
        QDir().rmdir(legacy);
}

QString appDataDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    migrateLegacyDataDir(base);
    migrateLegacyDataDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return QDir(base).filePath(kCurrentFolder);
}

QString logsDir()
{
    const QString path = QDir(appDataDir()).filePath(QStringLiteral("logs"));
    QDir().mkpath(path);
    return path;
}

void applyTestSettingsFolder()
{
    const QString folder = qEnvironmentVariable("PAVO_TEST_SETTINGS_DIR").trimmed();
    if (folder.isEmpty())
        return;
    // Has to run before the QSettings objects it is meant for, because setPath leaves existing
    // ones alone.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace pavo::app
