#pragma once

#include "AppFolders.h"
#include "LocalSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A settings world of its own for one test: configuration, data and the
// INI folder of PAVO_TEST_SETTINGS_DIR all inside one temporary folder.
class SettingsSandbox
{
public:
    SettingsSandbox()
    {
        for (const char *sub : {"config", "data", "ini"})
            QDir(m_dir.path()).mkpath(QLatin1String(sub));
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("PAVO_TEST_SETTINGS_DIR", (QStringLiteral("  ") + m_dir.filePath(QStringLiteral("ini"))).toUtf8());
        pavo::app::applyTestSettingsFolder();
    }

    QString iniPath() const
    {
        return (*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"))).fileName();
    }

    QString jsonPath() const
    {
        return m_dir.filePath(QStringLiteral("config/PAVO/CameraManager/settings.json"));
    }

    QJsonObject json() const
    {
        QFile file(jsonPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void writeJson(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(jsonPath()).path());
        QFile file(jsonPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Writes the keys of a fixture into the current (or the legacy) INI
    // store through QSettings, so lists and maps get its own encoding.
    void writeIni(const QVariantMap &keys, const QString &application = QStringLiteral("CameraManager")) const
    {
        auto store = pavo::app::LocalSettingsStore::openIniStore(application);
        QSettings &ini = *store;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
