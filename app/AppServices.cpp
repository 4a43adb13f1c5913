#include "AppServices.h"

#include "CameraManager.h"
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "DigitOnlyImeGuard.h"
#include "FontDiagnostics.h"
#include "FontPolicy.h"
#include "LocalSettingsStore.h"
#include "LogValue.h"
#include "PlatformAdapter.h"
#include "SlotLayoutController.h"
#include "VideoImageProvider.h"
#include "WifiChannelSurveyService.h"
#include "WifiConnectService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include <algorithm>
#include <cstdlib>

namespace pavo::app {
namespace {

// In the order the interface expects them to be set and cleared.
const char *const kContextProperties[] = {"settingsStore", "registry",    "camera",            "layout",
                                          "cameraSettings", "wifiConnect", "wifiChannelSurvey", "digitOnlyIme"};

void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
}

} // namespace

AppServices::AppServices() = default;

AppServices::~AppServices() = default;

void AppServices::create(QQmlApplicationEngine &engine, const FontPolicyResult &fonts)
{
    m_platformAdapter = platform::createPlatformAdapter();
    m_imageProvider = std::make_unique<video::VideoImageProvider>();
    m_settingsStore = std::make_unique<LocalSettingsStore>();
    m_settingsStore->load();
    pump();
    m_cameraManager = std::make_unique<CameraManager>(m_imageProvider.get());

    m_registry = std::make_unique<CameraRegistry>(m_settingsStore.get());
    m_layout = std::make_unique<SlotLayoutController>(m_settingsStore.get(), m_registry.get());
    m_cameraSettings = std::make_unique<CameraSettingsService>();
    m_cameraSettings->setLocalSettingsStore(m_settingsStore.get());
    m_wifiConnect = std::make_unique<WifiConnectService>();
    m_wifiConnect->setPlatformAdapter(m_platformAdapter.get());
    m_wifiConnect->setSettingsStore(m_settingsStore.get());
    m_channelSurvey = std::make_unique<WifiChannelSurveyService>();
    m_channelSurvey->setPlatformAdapter(m_platformAdapter.get());
    m_imeGuard = std::make_unique<DigitOnlyImeGuard>();
    m_cameraSettings->setWifiConnectService(m_wifiConnect.get());
    m_cameraManager->setLocalSettingsStore(m_settingsStore.get());
    m_cameraManager->setCameraSettingsService(m_cameraSettings.get());
    pump();

    // The layout loads after the registry, so a slot naming a camera that is
    // gone is emptied; it hears about registrations only from then on.
    m_registry->loadFromSettingsStore();
    m_layout->loadFromSettings();
    seedDummyCamerasFromEnvironment();
    QObject::connect(m_registry.get(), &CameraRegistry::cameraRegistered, m_layout.get(),
                     &SlotLayoutController::onCameraRegistered);
    QObject::connect(m_registry.get(), &CameraRegistry::cameraUnregistered, m_layout.get(),
                     &SlotLayoutController::onCameraUnregistered);
    m_cameraManager->setRegistry(m_registry.get());
    m_cameraManager->setSlotLayoutController(m_layout.get());
    // Also hands the service the manager's monotonic clock, so that the
    // association time and the manager's deadlines are on one clock.
    m_cameraManager->setWifiConnectService(m_wifiConnect.get());
    CameraRegistry *registry = m_registry.get();
    CameraSettingsService *settings = m_cameraSettings.get();
    QObject::connect(settings, &CameraSettingsService::wifiSsidApplied, registry,
                     [registry, settings](const QString &registeredCameraId, const QString &ssid) {
                         const SsidChangeUnregistration outcome =
                             unregisterCameraAfterSsidChange(registry, registeredCameraId, ssid);
                         const QString id = outcome.registeredCameraId.isEmpty() ? registeredCameraId
                                                                                  : outcome.registeredCameraId;
                         settings->reportWifiSsidChangeOutcome(id, ssid, outcome.registered, outcome.unregistered,
                                                               outcome.refusal);
                     });
    // A network change of a camera that records, or starts or stops a
    // recording, is refused: its restart would cut the recording. A start
    // counts from the settings fetch before it, which can take seconds.
    QPointer<CameraManager> manager = m_cameraManager.get();
    settings->setRecordingPredicate([manager](const QString &cameraId, const QString &registeredCameraId) {
        return manager
            && (manager->isRecordingInProgress(cameraId) || manager->isRegisteredCameraRecording(registeredCameraId));
    });

    m_settingsStore->setQmlEngine(&engine);
    m_settingsStore->applyCurrentLanguage();
    m_registry->onLanguageChanged();
    // The handler keeps its own copy of the font outcome; it lives as long
    // as the connection, that is as long as the store.
    LocalSettingsStore *store = m_settingsStore.get();
    QObject::connect(store, &LocalSettingsStore::languageChanged, QCoreApplication::instance(),
                     [fonts, store] { logFontLanguageSnapshot(fonts, store->language()); });
    pump();

    // The engine owns the provider from here on and deletes it with itself.
    engine.addImageProvider(QStringLiteral("preview"), m_imageProvider.release());

    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("settingsStore"), m_settingsStore.get());
    context->setContextProperty(QStringLiteral("registry"), m_registry.get());
    context->setContextProperty(QStringLiteral("camera"), m_cameraManager.get());
    context->setContextProperty(QStringLiteral("layout"), m_layout.get());
    context->setContextProperty(QStringLiteral("cameraSettings"), m_cameraSettings.get());
    context->setContextProperty(QStringLiteral("wifiConnect"), m_wifiConnect.get());
    context->setContextProperty(QStringLiteral("wifiChannelSurvey"), m_channelSurvey.get());
    context->setContextProperty(QStringLiteral("digitOnlyIme"), m_imeGuard.get());
}

void AppServices::teardown(QQmlApplicationEngine &engine)
{
    QQmlContext *context = engine.rootContext();
    for (const char *name : kContextProperties)
        context->setContextProperty(QLatin1String(name), nullptr);
    m_cameraManager.reset();
    m_layout.reset();
    m_registry.reset();
    m_cameraSettings.reset();
    // Each waits for its own tasks, which stop between their commands.
    m_wifiConnect.reset();
    m_channelSurvey.reset();
    m_settingsStore.reset();
    m_imeGuard.reset();
    m_platformAdapter.reset();
}

void AppServices::seedDummyCamerasFromEnvironment()
{
    // C notation, as strtol with base 0 reads it: 12, 0x0c and 014 alike.
    const QByteArray text = qgetenv("PAVO_SEED_DUMMY_CAMERAS");
    char *end = nullptr;
    const long requested = text.isEmpty() ? 0 : std::strtol(text.constData(), &end, 0);
    if (requested <= 0 || (end && *end != '\0'))
        return;
    const int count = int(std::min<long>(requested, 1000));
    const int added = m_registry->seedDummyCameras(count);
    qInfo().noquote() << logParts({QStringLiteral("PAVO_SEED_DUMMY_CAMERAS wired="), QString::number(count),
                                   QStringLiteral("added="), QString::number(added)});
}

void AppServices::startInitialDeviceScan()
{
    m_cameraManager->refreshDevices(false);
    m_cameraSettings->maybeOfferSerialUdevAtStartup();
}

} // namespace pavo::app
