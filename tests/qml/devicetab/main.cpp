#include "AppFolders.h"
#include "CameraHttpApi.h"
#include "CameraSettingsService.h"
#include "LocalSettingsStore.h"
#include "QmlTestBundledFonts.h"
#include "QmlTestEngine.h"
#include "QmlTestLanguage.h"
#include "QmlTestScreenshots.h"
#include "RegisterPtyPeer.h"
#include "TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

#include <memory>
#include <vector>

using pavo::sim::CameraHttpApi;
using pavo::sim::RegisterPtyPeer;

// The device tab's tests run in the application's settings drawer over the
// real camera settings service and settings store: the service's settings
// ports are pseudo-terminals with a register peer behind each (or paths
// that do not exist, which the service may not open), and its wireless
// camera is the HTTP peer on loopback, whose display settings are a state
// that its POSTs change. One service and one set of peers per test file;
// the test drives them through this object ("drawerTest").
class DrawerTestSetup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fakePkexecLog READ fakePkexecLog CONSTANT)
public:
    DrawerTestSetup()
    {
        qputenv("PAVO_TEST_SETTINGS_DIR", (m_home.path() + QStringLiteral("/ini")).toUtf8());
        qputenv("FAKE_PKEXEC_LOG", fakePkexecLog().toLocal8Bit());
        QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
        QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    }

    QString fakePkexecLog() const { return m_home.path() + QStringLiteral("/pkexec-log"); }

    // A new settings port with a register peer behind it; its device path.
    Q_INVOKABLE QString startPortPeer()
    {
        auto peer = std::make_unique<RegisterPtyPeer>();
        if (!peer->start())
            return {};
        const QString path = peer->slavePath();
        m_peers.push_back(std::move(peer));
        return path;
    }

    // A device path that does not exist yet: the service's access probe
    // fails on it as on a port the user may not open.
    Q_INVOKABLE QString missingPortPath(const QString &name) const
    {
        return m_home.path() + QStringLiteral("/dev-") + name;
    }

    // Makes a missing path a link to a peer's port, as an installed access
    // rule makes a port usable.
    Q_INVOKABLE bool linkPort(const QString &path, const QString &target) const
    {
        QFile::remove(path);
        return QFile::link(target, path);
    }

    // The serial ports the system lists: {name, location, description,
    // serial}; each port is a device of its own (its serial defaults to its
    // name) unless the test gives two the same serial.
    Q_INVOKABLE void setPorts(const QVariantList &ports)
    {
        m_ports->clear();
        for (const QVariant &entry : ports) {
            const QVariantMap map = entry.toMap();
            pavo::app::SerialPortFacts facts;
            facts.portName = map.value(QStringLiteral("name")).toString();
            facts.systemLocation = map.value(QStringLiteral("location"), facts.portName).toString();
            facts.description = map.value(QStringLiteral("description")).toString();
            facts.serialNumber = map.value(QStringLiteral("serial"), facts.portName).toString();
            facts.vendorId = 0x1209;
            facts.productId = 0x0001;
            m_ports->append(facts);
        }
    }

    // Every write frame the peer of this device path received:
    // [{address, value}].
    Q_INVOKABLE QVariantList peerWrites(const QString &path) const
    {
        QVariantList out;
        if (RegisterPtyPeer *peer = peerAt(path)) {
            for (const RegisterPtyPeer::Frame &frame : peer->writes())
                out.append(QVariantMap{{QStringLiteral("address"), int(frame.address)},
                                       {QStringLiteral("value"), qint64(frame.value)}});
        }
        return out;
    }

    Q_INVOKABLE int peerFrameCount(const QString &path) const
    {
        RegisterPtyPeer *peer = peerAt(path);
        return peer ? int(peer->frames().size()) : 0;
    }

    Q_INVOKABLE void clearPeerFrames()
    {
        for (const auto &peer : m_peers)
            peer->clearFrames();
    }

    // The wireless camera's display settings; its POSTs merge into them.
    Q_INVOKABLE void setCameraDisplay(const QVariantMap &display)
    {
        m_display = QJsonObject::fromVariantMap(display);
    }
    Q_INVOKABLE QVariantMap cameraDisplay() const { return m_display.toVariantMap(); }
    // A status other than 200 for every display request from now on (0:
    // answer again).
    Q_INVOKABLE void failDisplay(int status) { m_displayFailure = status; }

    // "METHOD /path" of every request the HTTP peer received.
    Q_INVOKABLE QStringList httpRequests() const
    {
        QStringList out;
        for (const CameraHttpApi::Request &request : m_api->requests())
            out.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
        return out;
    }

    // The body of the last POST to the display settings, as a map.
    Q_INVOKABLE QVariantMap lastDisplayPost() const
    {
        const QList<CameraHttpApi::Request> requests = m_api->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
            if (it->method == "POST" && it->path == QLatin1String("/httpapi/disp"))
                return QJsonDocument::fromJson(it->body).object().toVariantMap();
        }
        return {};
    }

    Q_INVOKABLE bool setLanguage(const QString &code)
    {
        return m_language.switchTo(m_engine, code, [this] {
            if (m_service)
                m_service->retranslateUi();
        });
    }

    Q_INVOKABLE QString screenshotFolder() const
    {
        return qmlTestScreenshotFolder(QStringLiteral("device-tab-screenshots"));
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_engine = engine;
        prepareQmlTestEngine(engine);
        registerBundledTestAppFonts();
        if (!m_service)
            createService();
        engine->rootContext()->setContextProperty(QStringLiteral("cameraSettings"), m_service.get());
        engine->rootContext()->setContextProperty(QStringLiteral("settingsStore"), m_store.get());
        engine->rootContext()->setContextProperty(QStringLiteral("drawerTest"), this);
    }

    void cleanupTestCase()
    {
        m_service.reset();
        m_api.reset();
        m_peers.clear();
    }

private:
    void createService()
    {
        pavo::app::applyTestSettingsFolder();
        m_store = std::make_unique<pavo::app::LocalSettingsStore>();
        m_store->load();
        m_api = std::make_unique<CameraHttpApi>();
        m_api->listen();
        m_display = QJsonObject{{"flip", 0}, {"mirror", 0}, {"showgrid", 0}, {"shading", 3}, {"sense", 5}};
        m_api->setHandler(QStringLiteral("/httpapi/disp"), [this](const CameraHttpApi::Request &request) {
            if (m_displayFailure > 0)
                return CameraHttpApi::Reply::withStatus(m_displayFailure);
            if (request.method == "POST") {
                const QJsonObject posted = QJsonDocument::fromJson(request.body).object();
                for (auto it = posted.begin(); it != posted.end(); ++it)
                    m_display.insert(it.key(), it.value());
                return CameraHttpApi::Reply::json(R"({"ok":1})");
            }
            return CameraHttpApi::Reply::json(QJsonDocument(m_display).toJson(QJsonDocument::Compact));
        });
        m_api->setReply(QStringLiteral("/httpapi/wifi"), CameraHttpApi::Reply::json(R"({"ssid":"TARK_Camera001","channel":6})"));
        m_api->setSystemModel(QStringLiteral("KRT510"));

        pavo::app::CameraSettingsService::Options options;
        options.cameraBaseUrl = m_api->baseUrl();
        auto ports = m_ports;
        options.serialPorts = [ports] { return *ports; };
        options.udevSetup.pkexecPath = QStringLiteral(PAVO_FAKE_PKEXEC);
        options.offerSettingsFile = m_home.path() + QStringLiteral("/offer.ini");
        m_service = std::make_unique<pavo::app::CameraSettingsService>(options);
        m_service->setLocalSettingsStore(m_store.get());
    }

    RegisterPtyPeer *peerAt(const QString &path) const
    {
        const QString target = QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path;
        for (const auto &peer : m_peers) {
            if (peer->slavePath() == target)
                return peer.get();
        }
        return nullptr;
    }

    pavo::test::TestHome m_home;
    QmlTestLanguage m_language;
    QQmlEngine *m_engine = nullptr;
    std::shared_ptr<QList<pavo::app::SerialPortFacts>> m_ports = std::make_shared<QList<pavo::app::SerialPortFacts>>();
    std::vector<std::unique_ptr<RegisterPtyPeer>> m_peers;
    std::unique_ptr<CameraHttpApi> m_api;
    QJsonObject m_display;
    int m_displayFailure = 0;
    std::unique_ptr<pavo::app::LocalSettingsStore> m_store;
    std::unique_ptr<pavo::app::CameraSettingsService> m_service;
};

PAVO_QUICK_TEST_MAIN_WITH_SETUP(pavo_qml_drawer, DrawerTestSetup)

#include "main.moc"
