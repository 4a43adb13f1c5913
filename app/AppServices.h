#pragma once

#include <memory>

class QQmlApplicationEngine;

namespace pavo::platform {
class PlatformAdapter;
}

namespace pavo::video {
class VideoImageProvider;
}

namespace pavo::app {

class CameraManager;
class CameraRegistry;
class CameraSettingsService;
class DigitOnlyImeGuard;
class LocalSettingsStore;
class SlotLayoutController;
class WifiChannelSurveyService;
class WifiConnectService;
struct FontPolicyResult;

// The service objects the interface sees, created in a fixed order without
// QObject parents, handed to each other, exposed to the shell engine, and
// deleted in a fixed order at exit. GUI thread only.
class AppServices
{
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // Creation, wiring and exposure; pumps events between the heavy steps so
    // the splash keeps turning.
    void create(QQmlApplicationEngine &engine, const FontPolicyResult &fonts);
    // Clears the context properties first, so no binding that outlives the
    // root objects can reach a deleted service, then deletes the services.
    void teardown(QQmlApplicationEngine &engine);

    LocalSettingsStore *settingsStore() const { return m_settingsStore.get(); }
    CameraRegistry *registry() const { return m_registry.get(); }
    SlotLayoutController *layout() const { return m_layout.get(); }
    CameraManager *cameraManager() const { return m_cameraManager.get(); }
    WifiConnectService *wifiConnect() const { return m_wifiConnect.get(); }
    WifiChannelSurveyService *channelSurvey() const { return m_channelSurvey.get(); }
    CameraSettingsService *cameraSettings() const { return m_cameraSettings.get(); }
    // The adapter the Wi-Fi services use; teardown deletes it last.
    platform::PlatformAdapter *platformAdapter() const { return m_platformAdapter.get(); }

    // The first device scan, once the main page has been drawn.
    void startInitialDeviceScan();

private:
    void seedDummyCamerasFromEnvironment();

    // Declared in creation order; teardown deletes them explicitly in the
    // order the services depend on each other.
    // First created and last deleted: the Wi-Fi services' tasks use it.
    std::unique_ptr<platform::PlatformAdapter> m_platformAdapter;
    // Owned here only until the shell engine takes it over.
    std::unique_ptr<video::VideoImageProvider> m_imageProvider;
    std::unique_ptr<LocalSettingsStore> m_settingsStore;
    std::unique_ptr<CameraManager> m_cameraManager;
    std::unique_ptr<CameraRegistry> m_registry;
    std::unique_ptr<SlotLayoutController> m_layout;
    std::unique_ptr<WifiConnectService> m_wifiConnect;
    std::unique_ptr<WifiChannelSurveyService> m_channelSurvey;
    std::unique_ptr<CameraSettingsService> m_cameraSettings;
    std::unique_ptr<DigitOnlyImeGuard> m_imeGuard;
};

} // namespace pavo::app
