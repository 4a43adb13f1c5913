/*
 * Builds the store, registry, Wi-Fi connect service and input-method guard once, shares them with
 * every QML engine, and gives test cases invokables to script the surroundings, reset state and
 * count joins, scans and camera requests. scriptWifi replaces the adapter's whole script, while
 * resetWifi chooses whether the service has that adapter at all. The simulated camera is created
 * only when PAVO_TEST_CAMERA_NAMESPACE is set; otherwise scriptCamera does nothing and
 * cameraRequests returns 0. qmlEngineAvailable has to run first, as it creates the objects that
 * the invokables use.
 */
#include "AppFolders.h"
#include "CameraHttpApi.h"
#include "CameraReachabilityPoll.h"
#include "CameraRegistry.h"
#include "DigitOnlyImeGuard.h"
#include "LocalSettingsStore.h"
#include "QmlTestEngine.h"
#include "QmlTestFonts.h"
#include "QmlTestLanguage.h"
#include "ScriptedPlatformAdapter.h"
#include "TestHome.h"
#include "WifiConnectService.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtQuickTest>

#include <memory>

// The registration dialog's tests run over the real camera registry, the
// real Wi-Fi connect service on a scripted platform adapter and the real
// digit-only input-method guard, in a home and settings folder of their
// own; the camera manager, the layout and the settings store are the QML
// stand-ins of the page tests. Inside the camera namespace the simulated
// camera's HTTP API answers on the access point's own address, so the
// reachability poll and the registry's identity check reach it unchanged.
class WizardTestSetup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool cameraNamespace READ cameraNamespace CONSTANT)
public:
    WizardTestSetup()
    {
        qputenv("PAVO_TEST_SETTINGS_DIR", (m_home.path() + QStringLiteral("/ini")).toUtf8());
        QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
        QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    }

    // True only if the camera is really listening: with the variable set but the address or port
    // unavailable it stays false. The value is settled before the first engine gets "wizardTest",
    // so CONSTANT holds for QML.
    bool cameraNamespace() const { return m_cameraListening; }

    Q_INVOKABLE void resetRegistry(const QVariantList &records)
    {
        // A wireless registration left over from the previous case is cancelled before the records
        // change, so that it does not run on against the new list. The status message is cleared
        // last, after the reload.
        m_registry->cancelWirelessRegisterRequest();
        m_store->setRegisteredCameras(records);
        m_registry->loadFromSettingsStore();
        m_registry->setStatusMessage(QString());
    }

    Q_INVOKABLE QVariantList storedCameras() const { return m_store->registeredCameras(); }

    // networks: [{ssid, signal, secured}]; joined: the network the PC is on
    // (empty: none).
    Q_INVOKABLE void scriptWifi(const QVariantList &networks, const QString &joined = QString(), bool joinOk = true,
                                bool holdJoin = false)
    {
        // Starts from an empty script, so nothing set by an earlier case remains.
        pavo::test::ScriptedPlatformAdapter::Script script;
        for (const QVariant &entry : networks) {
            const QVariantMap map = entry.toMap();
            pavo::platform::WifiNetworkInfo info;
            info.ssid = map.value(QStringLiteral("ssid")).toString();
            // The defaults apply to missing keys only: {ssid: "A"} becomes a secured network of
            // quality 50, while a signal given as 0 stays 0.
            info.signalQuality = map.value(QStringLiteral("signal"), 50).toInt();
            info.securityEnabled = map.value(QStringLiteral("secured"), true).toBool();
            script.networks << info;
        }
        script.status.statusKnown = true;
        script.status.radioOn = true;
        script.status.connected = !joined.isEmpty();
        script.status.ssid = joined;
        // Copied once the fields above are filled in, so that turning the radio on reports the
        // same association as before.
        script.statusAfterRadioOn = script.status;
        script.joinOk = joinOk;
        // An error text goes only with a failing join. holdJoin is separate from joinOk, so either
        // outcome can be scripted together with a hold.
        script.joinError = joinOk ? QString() : QStringLiteral("Secrets were required, but not provided.");
        script.holdJoin = holdJoin;
        m_adapter.setScript(script);
    }

    // A fresh service state between cases: no association, no session.
    Q_INVOKABLE void resetWifi(bool available = true)
    {
        // Without an adapter the service has no Wi-Fi to work with. The reset follows the change,
        // so the service starts over with the adapter it will use; the adapter's script is left
        // alone.
        m_wifi->setPlatformAdapter(available ? &m_adapter : nullptr);
        m_wifi->reset();
    }

    Q_INVOKABLE void releaseJoin() { m_adapter.releaseJoin(); }
    Q_INVOKABLE int joins() const { return m_adapter.joins(); }
    Q_INVOKABLE int scans() const { return m_adapter.scans(); }
    // Returns the adapter's pair as a two-element list, which QML can index.
    Q_INVOKABLE QStringList lastJoin() const
    {
        const auto join = m_adapter.lastJoin();
        return {join.first, join.second};
    }

    // The camera's answers: its identity reply, or silence (unreachable).
    Q_INVOKABLE void scriptCamera(const QString &model, bool silent = false)
    {
        // Outside the camera namespace there is no camera to script, and the call is simply
        // ignored.
        if (!m_camera)
            return;
        // The model goes into the JSON text as it is, so it must hold no quote or backslash.
        // "KRT510" gives a reply that starts {"model":"KRT510".
        if (silent)
            m_camera->setReply(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath),
                               pavo::sim::CameraHttpApi::Reply::silence());
        else
            m_camera->setReply(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath),
                               pavo::sim::CameraHttpApi::Reply::json(
                                   QStringLiteral(R"({"model":"%1","name":"TARK_CAM12345"})").arg(model).toUtf8()));
    }

    Q_INVOKABLE int cameraRequests() const
    {
        // Zero can mean no request or no camera, so a check for zero says something only where
        // cameraNamespace is true.
        return m_camera ? m_camera->requestCount(QString::fromLatin1(pavo::sim::CameraHttpApi::kSystemPath)) : 0;
    }

    // An input method's event on the item: text being composed and/or
    // committed text.
    Q_INVOKABLE bool sendInputMethod(QObject *item, const QString &preedit, const QString &commit)
    {
        if (!item)
            return false;
        QInputMethodEvent event(preedit, {});
        // With an empty commit the event carries the composition alone; with an empty preedit and
        // a commit it inserts text directly.
        if (!commit.isEmpty())
            event.setCommitString(commit);
        // The result is what the item's event handling returned, and does not tell whether its
        // text changed.
        return QCoreApplication::sendEvent(item, &event);
    }

    Q_INVOKABLE bool setLanguage(const QString &code) { return m_language.set(code); }

public slots:
    // Runs for each test file's engine. The services are built for the first one only and keep
    // their state afterwards, which is why cases reset the registry and the Wi-Fi themselves.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_language.setEngine(engine);
        prepareQmlTestEngine(engine);
        registerTestAppFonts();
        // The store is the first object made and is never released before the end, so it marks
        // whether the whole block has run.
        if (!m_store) {
            pavo::app::applyTestSettingsFolder();
            m_store = std::make_unique<pavo::app::LocalSettingsStore>();
            m_store->load();
            m_registry = std::make_unique<pavo::app::CameraRegistry>(m_store.get());
            m_registry->loadFromSettingsStore();
            m_registry->setWirelessRegisterTiming(1500, 100);
            m_wifi = std::make_unique<pavo::app::WifiConnectService>();
            m_wifi->setPlatformAdapter(&m_adapter);
            m_wifi->reachabilityPoll()->setTimings({1500, 100, 3});
            m_ime = std::make_unique<pavo::app::DigitOnlyImeGuard>();
            if (qEnvironmentVariableIsSet("PAVO_TEST_CAMERA_NAMESPACE")) {
                m_camera = std::make_unique<pavo::sim::CameraHttpApi>();
                // Binding works only where this address belongs to the machine, hence the
                // environment variable. A failure only warns: the run goes on and cameraNamespace
                // tells the cases that no camera answers.
                m_cameraListening = m_camera->listen(QStringLiteral("192.168.10.1"), 80);
                if (!m_cameraListening)
                    qWarning("the camera's HTTP API could not listen on 192.168.10.1:80");
            }
        }
        // Context properties belong to one engine, so they are set again each time, outside the
        // block above.
        engine->rootContext()->setContextProperty(QStringLiteral("registry"), m_registry.get());
        engine->rootContext()->setContextProperty(QStringLiteral("wifiConnect"), m_wifi.get());
        engine->rootContext()->setContextProperty(QStringLiteral("digitOnlyIme"), m_ime.get());
        engine->rootContext()->setContextProperty(QStringLiteral("wizardTest"), this);
    }

    void cleanupTestCase()
    {
        // Ends the Wi-Fi service ahead of the other members. resetWifi must not be called after
        // this, because it uses the pointer unchecked.
        m_wifi.reset();
    }

private:
    pavo::test::TestHome m_home;
    QmlTestLanguage m_language;
    // Declared before m_wifi, which keeps a plain pointer to it, so the adapter is destroyed after
    // the service. The store precedes the registry for the same reason.
    pavo::test::ScriptedPlatformAdapter m_adapter;
    std::unique_ptr<pavo::app::LocalSettingsStore> m_store;
    std::unique_ptr<pavo::app::CameraRegistry> m_registry;
    std::unique_ptr<pavo::app::WifiConnectService> m_wifi;
    std::unique_ptr<pavo::app::DigitOnlyImeGuard> m_ime;
    std::unique_ptr<pavo::sim::CameraHttpApi> m_camera;
    bool m_cameraListening = false;
};

PAVO_QUICK_TEST_MAIN_WITH_SETUP(pavo_qml_wizard, WizardTestSetup)

#include "main.moc"
