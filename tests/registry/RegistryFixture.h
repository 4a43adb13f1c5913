/*
 * Sets up what the registry tests share: a settings store and a camera registry on a temporary
 * folder, builders for stored camera records, and a recorder for registry signals. Records go into
 * the store first and the registry then reads them, so a test sees them after the registry's load
 * step, which may change them. Tests then act on the registry and compare three views: its
 * records, what the store holds, and the order of the signals.
 */
#pragma once

#include "AppFolders.h"
#include "CameraRegistry.h"
#include "LocalSettingsStore.h"
#include "WirelessNetworkNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A settings world of its own for one test (configuration, data and the INI
// folder of PAVO_TEST_SETTINGS_DIR inside one temporary folder), a loaded
// store and a registry that has read it, as start-up leaves them.
class RegistryFixture
{
public:
    explicit RegistryFixture(const QVariantList &storedRecords = {})
    {
        for (const char *sub : {"config", "data", "ini"})
            QDir(m_dir.path()).mkpath(QLatin1String(sub));
        // The variables belong to the whole process and must be set before the store is created. A
        // second fixture built while the first still lives points them at its own folder.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("PAVO_TEST_SETTINGS_DIR", m_dir.filePath(QStringLiteral("ini")).toUtf8());
        pavo::app::applyTestSettingsFolder();
        store = std::make_unique<pavo::app::LocalSettingsStore>();
        store->load();
        // An empty list leaves the store as load() left it, so the default argument stands for a
        // start with nothing written by the test.
        if (!storedRecords.isEmpty())
            store->setRegisteredCameras(storedRecords);
        registry = std::make_unique<pavo::app::CameraRegistry>(store.get());
        registry->loadFromSettingsStore();
    }

    ~RegistryFixture()
    {
        // The registry holds a plain pointer to the store, so it goes first. Doing this by hand
        // also matters for the folder: m_dir is declared last and would otherwise be destroyed,
        // and its files removed, before both of them.
        registry.reset();
        store.reset();
    }

    // A second store and registry reading what the first one wrote.
    std::unique_ptr<pavo::app::CameraRegistry> reopen(std::unique_ptr<pavo::app::LocalSettingsStore> &freshStore) const
    {
        // The store is handed out through the parameter because the returned registry points into
        // it; the caller must keep it alive longer than the registry. Both read the folder the
        // environment variables name at this moment.
        freshStore = std::make_unique<pavo::app::LocalSettingsStore>();
        freshStore->load();
        auto fresh = std::make_unique<pavo::app::CameraRegistry>(freshStore.get());
        fresh->loadFromSettingsStore();
        return fresh;
    }

    QVariantList stored() const { return store->registeredCameras(); }
    // An index outside the list gives an empty map, so a missing record shows up as a failed
    // comparison and not as a crash.
    QVariantMap record(int index) const { return registry->records().value(index).toMap(); }
    QString tempPath() const { return m_dir.path(); }

    std::unique_ptr<pavo::app::LocalSettingsStore> store;
    std::unique_ptr<pavo::app::CameraRegistry> registry;

private:
    QTemporaryDir m_dir;
};

inline QVariantMap wiredRecord(const QString &id, const QString &stableKey, const QString &serial,
                               const QString &name, bool nameUserEdited = true, int defaultNumber = 0)
{
    QVariantMap record{{QStringLiteral("registeredCameraId"), id},
                       {QStringLiteral("type"), QStringLiteral("wired")},
                       {QStringLiteral("stableKey"), stableKey},
                       {QStringLiteral("serialNumber"), serial},
                       {QStringLiteral("displayName"), name},
                       {QStringLiteral("nameUserEdited"), nameUserEdited},
                       {QStringLiteral("cameraModel"), QStringLiteral("KRT310")},
                       {QStringLiteral("modelConfidence"), QStringLiteral("user-selected")},
                       {QStringLiteral("modelSource"), QStringLiteral("user")},
                       {QStringLiteral("physicalUnitId"), QStringLiteral("unit:") + id},
                       {QStringLiteral("createdAt"), QStringLiteral("2025-01-01T00:00:00Z")},
                       {QStringLiteral("updatedAt"), QStringLiteral("2025-01-01T00:00:00Z")}};
    // The key is left out for 0, which lets a test tell a record that never had a number from one
    // that has.
    if (defaultNumber > 0)
        record.insert(QStringLiteral("wiredDefaultNumber"), defaultNumber);
    return record;
}

inline QVariantMap wirelessRecord(const QString &id, const QString &stableKey, const QString &serial,
                                  const QString &name, bool nameUserEdited = false)
{
    return {{QStringLiteral("registeredCameraId"), id},
            {QStringLiteral("type"), QStringLiteral("wireless")},
            {QStringLiteral("stableKey"), stableKey},
            {QStringLiteral("serialNumber"), serial},
            {QStringLiteral("displayName"), name},
            {QStringLiteral("nameUserEdited"), nameUserEdited},
            {QStringLiteral("pavoCapable"), true},
            {QStringLiteral("rtspUrl"), pavo::app::wireless::defaultRtspUrl()},
            {QStringLiteral("physicalUnitId"), QStringLiteral("unit:") + id},
            {QStringLiteral("createdAt"), QStringLiteral("2025-01-01T00:00:00Z")},
            {QStringLiteral("updatedAt"), QStringLiteral("2025-01-01T00:00:00Z")}};
}

// Every registry signal in the order it arrives, with its id argument.
class RegistrySignalLog : public QObject
{
public:
    explicit RegistrySignalLog(pavo::app::CameraRegistry *registry)
    {
        using R = pavo::app::CameraRegistry;
        connect(registry, &R::camerasChanged, this, [this] { events << QStringLiteral("camerasChanged"); });
        connect(registry, &R::statusChanged, this, [this] { events << QStringLiteral("statusChanged"); });
        connect(registry, &R::wirelessRegisterPendingChanged, this,
                [this] { events << QStringLiteral("wirelessRegisterPendingChanged"); });
        connect(registry, &R::cameraRegistered, this,
                [this](const QString &id) { events << QStringLiteral("cameraRegistered:") + id; });
        connect(registry, &R::cameraUnregistered, this,
                [this](const QString &id) { events << QStringLiteral("cameraUnregistered:") + id; });
        connect(registry, &R::cameraUpdated, this,
                [this](const QString &id) { events << QStringLiteral("cameraUpdated:") + id; });
        // Both texts go into one arg() call, so a percent sign inside the message is not taken for
        // a place marker.
        connect(registry, &R::wirelessRegisterFinished, this, [this](bool ok, const QString &message) {
            events << QStringLiteral("wirelessRegisterFinished:%1:%2").arg(ok ? "true" : "false", message);
        });
    }

    QStringList events;
};
