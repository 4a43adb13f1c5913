/*
 * Starts a camera peer, builds the store, registry, camera settings and survey services once, and
 * hands them to every QML engine as context properties. Test cases script the peer and the survey
 * adapter through the invokables, drive the QML, and then read back what the peer received.
 * Nothing is erased from the peer's request list: clearRequests moves an offset from which
 * formPosts and requestLog start reading, and puts default replies back. A held survey waits
 * inside the adapter, so both ending paths drop the hold and open its gate.
 */
#include "NetworkTestSetup.h"

#include "AppFolders.h"
#include "QmlTestBundledFonts.h"
#include "QmlTestEngine.h"
#include "QmlTestScreenshots.h"
#include "TestHome.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

namespace pavo::test {

namespace {

const QString kWifiPath = QStringLiteral("/httpapi/wifi");
const QString kFormPath = QStringLiteral("/wifi.esp");
const QByteArray kDisplay = R"({"flip":0,"mirror":0,"showgrid":0,"shading":4,"sense":6})";

// Built on the first call, which the setup's constructor makes, and kept until the program exits,
// so later callers get the same folder.
TestHome &testHome()
{
    static TestHome home;
    return home;
}

} // namespace

NetworkTestSetup::NetworkTestSetup()
{
    // Set before qmlEngineAvailable calls applyTestSettingsFolder and opens the store. The style
    // also belongs here, ahead of any engine that imports QtQuick.Controls.
    qputenv("PAVO_TEST_SETTINGS_DIR", (testHome().path() + QStringLiteral("/ini")).toUtf8());
    QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
    QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
}

// The hold goes first, so that a survey starting from now on does not wait; the single release
// then lets one that is already waiting run to its end.
NetworkTestSetup::~NetworkTestSetup()
{
    m_adapter.setHold(false);
    m_adapter.release();
}

// Used for the first engine and again by clearRequests, which is how the display, Wi-Fi and form
// post replies that a case has scripted give way to the usual ones.
void NetworkTestSetup::installPeerDefaults()
{
    using Reply = sim::CameraHttpApi::Reply;
    m_peer.setReply(QStringLiteral("/httpapi/disp"), Reply::json(kDisplay));
    m_peer.setReply(kWifiPath, Reply::json(R"({"ssid":"TARK_Camera001","channel":6})"));
    // No form page: a camera whose Wi-Fi information lacks a value has
    // nothing else to give.
    m_peer.setReply("GET", kFormPath, Reply::withStatus(404));
    m_peer.setReply("POST", kFormPath, Reply::json(""));
    m_peer.setReply(QString::fromLatin1(sim::CameraHttpApi::kSystemPath), Reply::json(R"({"model":"KRT510"})"));
}

// Runs once for each test file's engine. The services and their state carry over from one engine
// to the next, but the context properties belong to an engine and must be set on each.
void NetworkTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    m_engine = engine;
    prepareQmlTestEngine(engine);
    registerBundledTestAppFonts();
    if (!m_cameraSettings) {
        // The peer listens before its base URL is copied into the options below. Without it no
        // case could read a camera, so a failure ends the whole run.
        if (!m_peer.listen())
            qFatal("camera peer could not listen");
        installPeerDefaults();
        app::applyTestSettingsFolder();
        m_store = std::make_unique<app::LocalSettingsStore>();
        m_store->load();
        m_registry = std::make_unique<app::CameraRegistry>(m_store.get());
        app::CameraSettingsService::Options options;
        options.cameraBaseUrl = m_peer.baseUrl();
        // An empty list, so that serial ports of the machine running the tests play no part.
        options.serialPorts = [] { return QList<app::SerialPortFacts>{}; };
        options.offerSettingsFile = testHome().path() + QStringLiteral("/offer.ini");
        m_cameraSettings = std::make_unique<app::CameraSettingsService>(options);
        m_cameraSettings->setLocalSettingsStore(m_store.get());
        m_survey = std::make_unique<app::WifiChannelSurveyService>();
        m_survey->setPlatformAdapter(&m_adapter);
        m_ime = std::make_unique<app::DigitOnlyImeGuard>();
    }
    // The context only refers to these objects; the unique_ptr members go on owning them.
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("registry"), m_registry.get());
    context->setContextProperty(QStringLiteral("cameraSettings"), m_cameraSettings.get());
    context->setContextProperty(QStringLiteral("wifiChannelSurvey"), m_survey.get());
    context->setContextProperty(QStringLiteral("digitOnlyIme"), m_ime.get());
    context->setContextProperty(QStringLiteral("networkTest"), this);
}

void NetworkTestSetup::cleanupTestCase()
{
    m_adapter.setHold(false);
    m_adapter.release();
}

void NetworkTestSetup::setCameraWifi(const QString &json)
{
    m_peer.setReply(kWifiPath, sim::CameraHttpApi::Reply::json(json.toUtf8()));
}

void NetworkTestSetup::silenceCamera()
{
    m_peer.setReply(QStringLiteral("/httpapi/disp"), sim::CameraHttpApi::Reply::silence());
}

void NetworkTestSetup::silenceCameraAfterDisplay()
{
    // The display path keeps its reply. On the form and system paths just the GET is silenced, so
    // a reply scripted for a POST there is not replaced.
    const sim::CameraHttpApi::Reply silence = sim::CameraHttpApi::Reply::silence();
    m_peer.setReply(kWifiPath, silence);
    m_peer.setReply("GET", kFormPath, silence);
    m_peer.setReply("GET", QString::fromLatin1(sim::CameraHttpApi::kSystemPath), silence);
}

void NetworkTestSetup::setFormPostReply(int status, const QString &body, int delayMs)
{
    sim::CameraHttpApi::Reply reply = sim::CameraHttpApi::Reply::json(body.toUtf8(), status);
    reply.delayMs = delayMs;
    m_peer.setReply("POST", kFormPath, reply);
}

void NetworkTestSetup::setRebootReply(int status)
{
    m_peer.setReply("POST", QString::fromLatin1(sim::CameraHttpApi::kSystemPath),
                    sim::CameraHttpApi::Reply::json(R"({"ok":1})", status));
}

QStringList NetworkTestSetup::formPosts() const
{
    QStringList bodies;
    const QList<sim::CameraHttpApi::Request> requests = m_peer.requests();
    // Starts at the offset: with 8 requests in the list and an offset of 5, only those at 5, 6 and
    // 7 are looked at. Reads of the form page share the path, hence the test of the method.
    for (qsizetype i = m_requestOffset; i < requests.size(); ++i) {
        if (requests.at(i).method == "POST" && requests.at(i).path == kFormPath)
            bodies.append(QString::fromUtf8(requests.at(i).body));
    }
    return bodies;
}

QStringList NetworkTestSetup::requestLog() const
{
    QStringList log;
    const QList<sim::CameraHttpApi::Request> requests = m_peer.requests();
    // Entries read like "GET /httpapi/wifi", in the order of the peer's list.
    for (qsizetype i = m_requestOffset; i < requests.size(); ++i)
        log.append(QString::fromLatin1(requests.at(i).method) + QLatin1Char(' ') + requests.at(i).path);
    return log;
}

void NetworkTestSetup::clearRequests()
{
    // The list itself stays whole, so the offset is its present length and later requests count
    // from there.
    m_requestOffset = m_peer.requests().size();
    installPeerDefaults();
}

void NetworkTestSetup::setSurvey(const QVariantList &accessPoints, const QString &code)
{
    // Works on a copy of the current script, so settings other than the access points and the code
    // survive. A key missing from a map gives channel 0 or an empty string.
    ScriptedPlatformAdapter::Script script = m_adapter.script();
    script.accessPoints.clear();
    for (const QVariant &value : accessPoints) {
        const QVariantMap map = value.toMap();
        platform::WifiBssInfo info;
        info.channel = map.value(QStringLiteral("channel")).toInt();
        info.ssid = map.value(QStringLiteral("ssid")).toString();
        info.bssid = map.value(QStringLiteral("bssid")).toString();
        script.accessPoints.append(info);
    }
    script.surveyCode = code;
    m_adapter.setScript(script);
}

void NetworkTestSetup::holdSurvey(bool hold)
{
    m_adapter.setHold(hold);
}

void NetworkTestSetup::releaseSurvey()
{
    // Adds one permit, which is enough for one held survey; two waiting surveys need two calls.
    m_adapter.release();
}

int NetworkTestSetup::surveyCount() const
{
    return m_adapter.surveys();
}

QString NetworkTestSetup::screenshotFolder() const
{
    return qmlTestScreenshotFolder(QStringLiteral("network-tab-screenshots"));
}

bool NetworkTestSetup::setLanguage(const QString &code)
{
    // The callback lets the settings service renew its own texts along with the switch. The check
    // covers a call made before the first engine has built the service.
    return m_language.switchTo(m_engine, code, [this] {
        if (m_cameraSettings)
            m_cameraSettings->retranslateUi();
    });
}

} // namespace pavo::test

PAVO_QUICK_TEST_MAIN_WITH_SETUP(pavo_qml_network, pavo::test::NetworkTestSetup)
