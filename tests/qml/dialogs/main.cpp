#include "AppFolders.h"
#include "CameraRegistry.h"
#include "LocalSettingsStore.h"
#include "QmlTestBundledFonts.h"
#include "QmlTestEngine.h"
#include "QmlTestLanguage.h"
#include "QmlTestScreenshots.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

#include <memory>

// The dialogs' tests run over the real camera registry and settings store,
// in a home and settings folder of their own; the camera manager and the
// layout are the QML stand-ins of the page tests. The registry's recording
// check is whatever the test hands over (the fixture hands it the camera
// stand-in's own test, as start-up hands it the camera manager's).
class DialogTestSetup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJSValue recordingCheck READ recordingCheck WRITE setRecordingCheck)
public:
    DialogTestSetup()
    {
        qputenv("PAVO_TEST_SETTINGS_DIR", (m_home.path() + QStringLiteral("/ini")).toUtf8());
        QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
        QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    }

    QJSValue recordingCheck() const { return m_recordingCheck; }
    void setRecordingCheck(const QJSValue &check) { m_recordingCheck = check; }

    // The records the registry starts the test with, stored as a saved
    // list would be and read back.
    Q_INVOKABLE void resetRegistry(const QVariantList &records)
    {
        m_store->setRegisteredCameras(records);
        m_registry->loadFromSettingsStore();
        m_registry->setStatusMessage(QString());
    }

    Q_INVOKABLE QVariantList storedCameras() const { return m_store->registeredCameras(); }

    Q_INVOKABLE bool setLanguage(const QString &code) { return m_language.set(code); }
    // Where the pictures of the dialogs are saved.
    Q_INVOKABLE QString screenshotFolder() const { return qmlTestScreenshotFolder(QStringLiteral("dialog-screenshots")); }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_language.setEngine(engine);
        prepareQmlTestEngine(engine);
        registerBundledTestAppFonts();
        if (!m_store) {
            pavo::app::applyTestSettingsFolder();
            m_store = std::make_unique<pavo::app::LocalSettingsStore>();
            m_store->load();
            m_registry = std::make_unique<pavo::app::CameraRegistry>(m_store.get());
            m_registry->loadFromSettingsStore();
            m_registry->setRecordingPredicate([this](const QString &registeredCameraId) {
                if (!m_recordingCheck.isCallable())
                    return false;
                return m_recordingCheck.call({registeredCameraId}).toBool();
            });
        }
        engine->rootContext()->setContextProperty(QStringLiteral("registry"), m_registry.get());
        engine->rootContext()->setContextProperty(QStringLiteral("dialogTest"), this);
    }

    void cleanupTestCase()
    {
        m_recordingCheck = QJSValue();
    }

private:
    pavo::test::TestHome m_home;
    QmlTestLanguage m_language;
    QJSValue m_recordingCheck;
    std::unique_ptr<pavo::app::LocalSettingsStore> m_store;
    std::unique_ptr<pavo::app::CameraRegistry> m_registry;
};

PAVO_QUICK_TEST_MAIN_WITH_SETUP(pavo_qml_dialogs, DialogTestSetup)

#include "main.moc"
