#pragma once

#include "OperationCancel.h"
#include "PlatformAdapter.h"
#include "WifiStatusLine.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QVariantList>

#include <functional>

class QNetworkAccessManager;

namespace pavo::app {

class CameraReachabilityPoll;
class LocalSettingsStore;

// The PC's Wi-Fi as the interface and the camera manager see it: the camera
// networks in range, joining one, the association and radio state, and the
// check that the camera behind the joined network answers HTTP.
//
// GUI thread only. The blocking work is the platform adapter's (not owned),
// run by worker tasks that get copies of what they need and touch no field:
// scan, status and radio-on one after the other on the service's own
// one-thread pool, joins on the global pool. A reset drops the results of
// scan, status and radio tasks in flight; a join's result is always applied,
// so after a reset a second join may run beside the first. Destruction stops
// every running adapter operation between its commands, drops queued tasks
// and waits for all the others, every join among them, so no task outlives
// the service (and the adapter, which start-up deletes after the service).
class WifiConnectService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
    Q_PROPERTY(bool verifyingCamera READ verifyingCamera NOTIFY verifyingCameraChanged)
    Q_PROPERTY(bool cameraReachable READ cameraReachable NOTIFY cameraReachableChanged)
    Q_PROPERTY(bool connectCompletedThisSession READ connectCompletedThisSession NOTIFY
                   connectCompletedThisSessionChanged)
    Q_PROPERTY(QVariantList tarkNetworks READ tarkNetworks NOTIFY tarkNetworksChanged)
    Q_PROPERTY(QString connectedSsid READ connectedSsid NOTIFY connectedSsidChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString statusTrSource READ statusTrSource NOTIFY statusMessageChanged)

public:
    explicit WifiConnectService(QObject *parent = nullptr);
    ~WifiConnectService() override;

    void setPlatformAdapter(platform::PlatformAdapter *adapter);
    void setSettingsStore(LocalSettingsStore *store);
    void setCameraUrl(const QString &url);
    void setOverallTimeoutMs(int ms);
    // The clock of connectedSsidSinceMs: the camera manager hands in its
    // own monotonic clock; until then the system's monotonic milliseconds.
    void setMonotonicClock(std::function<qint64()> clock);
    // For tests: the poll's transfer time-out, pause and attempts.
    CameraReachabilityPoll *reachabilityPoll() const { return m_poll; }

    bool available() const { return m_available; }
    bool scanning() const { return m_scanning; }
    bool connecting() const { return m_connecting; }
    bool verifyingCamera() const { return m_verifyingCamera; }
    bool cameraReachable() const { return m_cameraReachable; }
    bool connectCompletedThisSession() const { return m_connectCompletedThisSession; }
    QVariantList tarkNetworks() const { return m_tarkNetworks; }
    QString connectedSsid() const { return m_connectedSsid; }
    QString statusMessage() const { return m_status.message(); }
    QString statusTrSource() const { return m_status.code(); }
    bool radioOn() const { return m_radioOn; }
    qint64 connectedSsidSinceMs() const { return m_connectedSsidSinceMs; }
    bool statusRefreshInFlight() const { return m_statusWatcher != nullptr; }

    static bool isTarkSsid(const QString &ssid);

    Q_INVOKABLE void reset();
    Q_INVOKABLE void resetWizardSession();
    Q_INVOKABLE void clearSessionConnect();
    Q_INVOKABLE void refreshConnectionStatus();
    Q_INVOKABLE bool enableWifiRadio();
    Q_INVOKABLE void scanNetworks();
    Q_INVOKABLE bool connectToNetwork(const QString &ssid, const QString &password = QString());
    Q_INVOKABLE void stopReachabilityPoll();
    Q_INVOKABLE void startCameraReachabilityCheck();

signals:
    void availableChanged();
    void scanningChanged();
    void connectingChanged();
    void verifyingCameraChanged();
    void cameraReachableChanged();
    void connectCompletedThisSessionChanged();
    void tarkNetworksChanged();
    void connectedSsidChanged();
    void statusMessageChanged();
    void osConnectFinished(bool ok);
    void cameraReachabilityFinished(bool reachable);
    void connectionStatusRefreshed();
    void wifiRadioEnableFinished(bool ok);

private:
    struct ScanResult
    {
        QList<platform::WifiNetworkInfo> networks;
        QString error;
    };
    struct JoinResult
    {
        bool ok = false;
        QString error;
    };
    struct RadioResult
    {
        bool ok = false;
        platform::WifiStatus status;
    };

    void setScanning(bool value);
    void setConnecting(bool value);
    void setVerifyingCamera(bool value);
    void setCameraReachable(bool value);
    void setConnectCompletedThisSession(bool value);
    void setConnectedSsid(const QString &ssid);
    void setStatus(const char *source, const QString &code);
    void setVerbatimStatus(const QString &text, const QString &code);
    void clearStatus();
    void retranslateStatus();
    void applyStatusLine(bool changed);

    void dropWatchers();
    void resetSession();
    void onScanFinished(const ScanResult &result);
    void onJoinFinished(const QString &ssid, const JoinResult &result);
    void onRadioFinished(const RadioResult &result);
    void applyWifiStatus(const platform::WifiStatus &status);
    void clearConnectionState();
    void startReachabilityPoll();
    void onCameraAnswered(int attempt);
    void onPollGaveUp(const QString &reason, int failedAttempts);

    // Runs job on pool with the service's cancellation flag installed;
    // queued jobs do nothing once the flag is raised.
    template <typename Result>
    QFuture<Result> runTask(QThreadPool *pool, std::function<Result()> job);

    platform::PlatformAdapter *m_adapter = nullptr;
    QPointer<LocalSettingsStore> m_settingsStore;
    bool m_available = false;
    bool m_scanning = false;
    bool m_connecting = false;
    bool m_verifyingCamera = false;
    bool m_cameraReachable = false;
    bool m_connectCompletedThisSession = false;
    bool m_radioOn = true;
    QVariantList m_tarkNetworks;
    QString m_connectedSsid;
    qint64 m_connectedSsidSinceMs = 0;
    WifiStatusLine m_status;
    std::function<qint64()> m_clock;

    QThreadPool *m_workerPool;
    QFutureWatcher<ScanResult> *m_scanWatcher = nullptr;
    QFutureWatcher<platform::WifiStatus> *m_statusWatcher = nullptr;
    QFutureWatcher<RadioResult> *m_radioWatcher = nullptr;
    // Every join still running; never dropped, all waited for at destruction.
    QList<QFuture<JoinResult>> m_joins;
    const platform::CancelFlag m_cancel = platform::makeCancelFlag();

    QNetworkAccessManager *m_networkAccess;
    CameraReachabilityPoll *m_poll;
};

} // namespace pavo::app
