#include "AppFolders.h"
#include "LocalSettingsStore.h"
#include "QmlTestEngine.h"
#include "QmlTestFonts.h"
#include "QmlTestLanguage.h"
#include "TestHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QDir>
#include <QtQuickTest>

#include <memory>

// The drawer's tests run over the real settings store, in a home and
// settings folder of their own, so that the recording choices are stored,
// normalised and announced as the application's store does it. The camera
// manager, the camera settings service and the registry are the QML
// stand-ins of the page tests.
class DrawerTestSetup : public QObject
{
    Q_OBJECT
public:
    DrawerTestSetup()
    {
        qputenv("PAVO_TEST_SETTINGS_DIR", (m_home.path() + QStringLiteral("/ini")).toUtf8());
        QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
        QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    }

    // A store with nothing saved, in place of the one the last case used.
    Q_INVOKABLE void resetStore()
    {
        auto fresh = std::make_unique<pavo::app::LocalSettingsStore>();
        QDir(m_home.path() + QStringLiteral("/ini")).removeRecursively();
        QFile::remove(fresh->settingsJsonPath());
        fresh->load();
        m_engine->rootContext()->setContextProperty(QStringLiteral("settingsStore"), fresh.get());
        m_store = std::move(fresh);
    }

    // What the store last wrote to its JSON mirror.
    Q_INVOKABLE QVariantMap savedMirror() const
    {
        QFile file(m_store->settingsJsonPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    }

    Q_INVOKABLE bool setLanguage(const QString &code)
    {
        const bool loaded = m_language.switchTo(m_engine, code);
        // A plain write announces the change without loading a catalogue.
        m_store->setLanguage(code);
        return loaded;
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_engine = engine;
        prepareQmlTestEngine(engine);
        registerTestAppFonts();
        pavo::app::applyTestSettingsFolder();
        engine->rootContext()->setContextProperty(QStringLiteral("drawerTest"), this);
        resetStore();
    }

private:
    pavo::test::TestHome m_home;
    QmlTestLanguage m_language;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<pavo::app::LocalSettingsStore> m_store;
};

PAVO_QUICK_TEST_MAIN_WITH_SETUP(pavo_qml_drawer, DrawerTestSetup)

#include "main.moc"
