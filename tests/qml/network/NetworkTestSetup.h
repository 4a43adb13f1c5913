#pragma once

#include "CameraHttpApi.h"
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "DigitOnlyImeGuard.h"
#include "LocalSettingsStore.h"
#include "QmlTestLanguage.h"
#include "WifiChannelSurveyService.h"
#include "../../network/ScriptedPlatformAdapter.h"

#include <QObject>
#include <QSemaphore>
#include <QVariantList>

#include <atomic>
#include <memory>

class QQmlEngine;

namespace pavo::test {

// A survey adapter that a test can hold in the middle of a survey, so that
// the dialog can be seen while the service reports a running survey.
class HoldableSurveyAdapter : public ScriptedPlatformAdapter
{
public:
    void setHold(bool hold)
    {
        // A new hold starts closed, whatever earlier releases left behind.
        if (hold)
            m_gate.tryAcquire(m_gate.available());
        m_hold = hold;
    }
    void release() { m_gate.release(); }
    QList<platform::WifiBssInfo> surveyWifiChannels(QString *errorCode) override
    {
        if (m_hold)
            m_gate.acquire();
        return ScriptedPlatformAdapter::surveyWifiChannels(errorCode);
    }

private:
    std::atomic_bool m_hold{false};
    QSemaphore m_gate;
};

// The real services of the device tab's network sections, over a camera
// HTTP peer on loopback and a scripted survey adapter, and the handles a
// QML test needs to script them. GUI thread only.
class NetworkTestSetup : public QObject
{
    Q_OBJECT
public:
    NetworkTestSetup();
    ~NetworkTestSetup() override;

    // The camera's Wi-Fi information ("/httpapi/wifi"), as JSON text.
    Q_INVOKABLE void setCameraWifi(const QString &json);
    // A camera that takes the request for its display settings and never
    // answers it (until the next clearRequests).
    Q_INVOKABLE void silenceCamera();
    // A camera that answers the read of its display settings and then
    // none of the reads that follow (until the next clearRequests).
    Q_INVOKABLE void silenceCameraAfterDisplay();
    // The answer to the form post of a change.
    Q_INVOKABLE void setFormPostReply(int status, const QString &body, int delayMs);
    Q_INVOKABLE void setRebootReply(int status);
    Q_INVOKABLE QStringList formPosts() const;
    Q_INVOKABLE QStringList requestLog() const;
    Q_INVOKABLE void clearRequests();

    Q_INVOKABLE void setSurvey(const QVariantList &accessPoints, const QString &code);
    Q_INVOKABLE void holdSurvey(bool hold);
    Q_INVOKABLE void releaseSurvey();
    Q_INVOKABLE int surveyCount() const;

    Q_INVOKABLE bool setLanguage(const QString &code);
    // Where the pictures of the sections and dialogs are saved.
    Q_INVOKABLE QString screenshotFolder() const;

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    void installPeerDefaults();

    QQmlEngine *m_engine = nullptr;
    QmlTestLanguage m_language;
    sim::CameraHttpApi m_peer;
    QList<sim::CameraHttpApi::Request> m_cleared;
    qsizetype m_requestOffset = 0;
    std::unique_ptr<app::LocalSettingsStore> m_store;
    std::unique_ptr<app::CameraRegistry> m_registry;
    std::unique_ptr<app::CameraSettingsService> m_cameraSettings;
    HoldableSurveyAdapter m_adapter;
    std::unique_ptr<app::WifiChannelSurveyService> m_survey;
    std::unique_ptr<app::DigitOnlyImeGuard> m_ime;
};

} // namespace pavo::test
