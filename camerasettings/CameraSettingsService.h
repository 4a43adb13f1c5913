#pragma once

#include "NetworkChangeControl.h"
#include "RecordingImageSettings.h"
#include "SerialUdevInstaller.h"
#include "SettingsPortList.h"
#include "SettingsStatusText.h"
#include "WifiApplyState.h"
#include "WiredSettingsOperations.h"
#include "WirelessSettingsChain.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace pavo::app {

class LocalSettingsStore;
class WifiConnectService;

// The settings of the one camera the settings drawer is open for, as QML
// sees them: properties and invokables only, results through properties.
//
// A façade over one object per concern, each owning its own state:
// WirelessSettingsChain (a wireless camera's load, image settings apply and
// restart over its HTTP API, on its own request slot),
// WiredSettingsOperations (a wired camera's reads, verified and write-only
// batches, single changes, the restore at bind, and what is remembered of
// each wired camera), NetworkChangeControl (the network name and channel
// change and the states the drawer shows of it), SettingsStatusText (the
// status line and the last error), SettingsPortList (the settings ports,
// the operator's pick and its access) and RecordingImageSettings (the
// settings recordings carry in their names). The façade keeps the binding
// (camera id, type, registered id, the bind generation every part checks
// before it touches a binding, the model and what it means for wired
// settings), the values the drawer shows (busy, ready, whether the camera
// answers reads, the image and network settings and their source), the
// checks every invokable makes before it hands a request on, the port
// pick's glue and the access rule's install (SerialUdevInstaller runs its
// pkexec child asynchronously, busy set until it ends). The parts reach the binding
// and each other only through the calls the façade wires into their
// `Links`; WirelessSettingsChain and WiredSettingsOperations write the
// values the drawer shows through those calls too, while
// NetworkChangeControl, SettingsStatusText and SettingsPortList report
// through their own signals, which the façade forwards. GUI thread only.
class CameraSettingsService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString cameraId READ cameraId WRITE setCameraId NOTIFY cameraIdChanged)
    Q_PROPERTY(QString cameraType READ cameraType NOTIFY cameraTypeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool refreshingSerialPorts READ refreshingSerialPorts NOTIFY refreshingSerialPortsChanged)
    Q_PROPERTY(bool settingsReady READ settingsReady NOTIFY settingsReadyChanged)
    Q_PROPERTY(bool wiredWriteArmed READ wiredWriteArmed NOTIFY wiredWriteArmedChanged)
    Q_PROPERTY(bool wiredRxCapable READ wiredRxCapable NOTIFY wiredRxCapableChanged)
    Q_PROPERTY(bool supportsWiredSettings READ supportsWiredSettings NOTIFY wiredCapabilityChanged)
    Q_PROPERTY(QString modelConfidence READ modelConfidence NOTIFY wiredCapabilityChanged)
    Q_PROPERTY(QString wiredSettingsHint READ wiredSettingsHint NOTIFY wiredCapabilityChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString statusTrSource READ statusTrSource NOTIFY statusMessageChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QVariantMap imageSettings READ imageSettings NOTIFY imageSettingsChanged)
    Q_PROPERTY(QString imageSettingsSource READ imageSettingsSource NOTIFY imageSettingsSourceChanged)
    Q_PROPERTY(QString imageSettingsSourceLabel READ imageSettingsSourceLabel NOTIFY imageSettingsSourceChanged)
    Q_PROPERTY(QString lastSentPortId READ lastSentPortId NOTIFY imageSettingsSourceChanged)
    Q_PROPERTY(QString lastSentAt READ lastSentAt NOTIFY imageSettingsSourceChanged)
    Q_PROPERTY(QString wifiSsid READ wifiSsid NOTIFY networkSettingsChanged)
    Q_PROPERTY(bool wifiSsidKnown READ wifiSsidKnown NOTIFY networkSettingsChanged)
    Q_PROPERTY(int wifiChannel READ wifiChannel NOTIFY networkSettingsChanged)
    Q_PROPERTY(bool wifiChannelKnown READ wifiChannelKnown NOTIFY networkSettingsChanged)
    // The camera answered neither read of its Wi-Fi settings.
    Q_PROPERTY(bool wifiSettingsUnanswered READ wifiSettingsUnanswered NOTIFY networkSettingsChanged)
    Q_PROPERTY(bool wifiSsidApplying READ wifiSsidApplying NOTIFY wifiSsidApplyStateChanged)
    Q_PROPERTY(QString wifiSsidApplyState READ wifiSsidApplyState NOTIFY wifiSsidApplyStateChanged)
    Q_PROPERTY(QString wifiSsidApplyMessage READ wifiSsidApplyMessage NOTIFY wifiSsidApplyStateChanged)
    Q_PROPERTY(bool wifiChannelApplying READ wifiChannelApplying NOTIFY wifiChannelApplyStateChanged)
    Q_PROPERTY(QString wifiChannelApplyState READ wifiChannelApplyState NOTIFY wifiChannelApplyStateChanged)
    Q_PROPERTY(QString wifiChannelApplyMessage READ wifiChannelApplyMessage NOTIFY wifiChannelApplyStateChanged)
    Q_PROPERTY(QVariantList serialPorts READ serialPorts NOTIFY serialPortsChanged)
    Q_PROPERTY(QString selectedSerialPort READ selectedSerialPort WRITE setSelectedSerialPort NOTIFY selectedSerialPortChanged)
    Q_PROPERTY(bool serialAccessDenied READ serialAccessDenied NOTIFY serialAccessDeniedChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY modelNameChanged)
    // The registered camera id of the binding (trimmed), for the C++ side.
    Q_PROPERTY(QString registeredCameraId READ registeredCameraId NOTIFY cameraIdChanged)

public:
    // Injection points for tests and for the installed application: the
    // camera API's base URL, the port enumeration and the rule installer.
    struct Options
    {
        QString cameraBaseUrl; // empty: "http://" + the access-point address
        SerialPortEnumerator serialPorts;
        SerialUdevSetup udevSetup;
        QString offerSettingsFile; // empty: QSettings("PAVO", "CameraManager")
    };

    explicit CameraSettingsService(QObject *parent = nullptr);
    explicit CameraSettingsService(Options options, QObject *parent = nullptr);
    ~CameraSettingsService() override;

    QString cameraId() const { return m_cameraId; }
    void setCameraId(const QString &id);
    QString cameraType() const { return m_cameraType; }
    bool busy() const { return m_busy; }
    bool refreshingSerialPorts() const;
    bool settingsReady() const { return m_settingsReady; }
    bool wiredWriteArmed() const;
    bool wiredRxCapable() const { return m_wiredRxCapable; }
    bool supportsWiredSettings() const { return m_supportsWiredSettings; }
    QString modelConfidence() const { return m_modelConfidence; }
    QString wiredSettingsHint() const { return m_wiredSettingsHint; }
    QString statusMessage() const { return m_text->statusMessage(); }
    QString statusTrSource() const { return m_text->statusSource(); }
    QString lastError() const { return m_text->lastError(); }
    QVariantMap imageSettings() const { return m_imageSettings; }
    QString imageSettingsSource() const { return m_imageSettingsSource; }
    QString imageSettingsSourceLabel() const { return {}; }
    QString lastSentPortId() const { return m_lastSentPortId; }
    QString lastSentAt() const { return m_lastSentAt; }
    QString wifiSsid() const { return m_network.ssid; }
    bool wifiSsidKnown() const { return m_network.ssidKnown; }
    int wifiChannel() const { return m_network.channel; }
    bool wifiChannelKnown() const { return m_network.channelKnown; }
    bool wifiSettingsUnanswered() const { return m_network.unanswered; }
    bool wifiSsidApplying() const { return m_networkChange->ssidState().applying(); }
    QString wifiSsidApplyState() const { return m_networkChange->ssidState().state(); }
    QString wifiSsidApplyMessage() const { return m_networkChange->ssidState().message(); }
    bool wifiChannelApplying() const { return m_networkChange->channelState().applying(); }
    QString wifiChannelApplyState() const { return m_networkChange->channelState().state(); }
    QString wifiChannelApplyMessage() const { return m_networkChange->channelState().message(); }
    QVariantList serialPorts() const;
    QString selectedSerialPort() const;
    void setSelectedSerialPort(const QString &portId);
    bool serialAccessDenied() const;
    QString modelName() const { return m_modelName; }
    QString registeredCameraId() const { return m_registeredCameraId; }

    Q_INVOKABLE void bindCamera(const QString &cameraId, const QString &cameraType, const QVariantMap &identity);
    Q_INVOKABLE void bindCamera(const QString &cameraId, const QString &cameraType);
    Q_INVOKABLE void refreshSerialPorts(bool userInitiated);
    Q_INVOKABLE void refreshSerialPorts();
    Q_INVOKABLE void loadSettings();
    Q_INVOKABLE void readTestWired();
    Q_INVOKABLE void installSerialUdevRules();
    Q_INVOKABLE void maybeOfferSerialUdevAtStartup();
    Q_INVOKABLE void applyImageSettings(const QVariantMap &requested);
    Q_INVOKABLE void applyWiredImageSettings(const QVariantMap &values);
    Q_INVOKABLE void setFlip(bool enabled);
    Q_INVOKABLE void setMirror(bool enabled);
    Q_INVOKABLE void setFocus(bool enabled);
    Q_INVOKABLE void setShading(int value);
    Q_INVOKABLE void setSense(int value);
    Q_INVOKABLE void rebootWireless();
    Q_INVOKABLE void applyWifiSsid(const QString &ssid, const QString &password);
    Q_INVOKABLE void applyWifiSsid(const QString &ssid);
    Q_INVOKABLE void clearWifiSsidApplyState();
    Q_INVOKABLE void applyWifiChannel(int channel);
    Q_INVOKABLE void clearWifiChannelApplyState();
    Q_INVOKABLE void retranslateUi();

    void setLocalSettingsStore(LocalSettingsStore *store);
    void setWifiConnectService(WifiConnectService *service);
    // Start-up hands over whether a camera records or is starting or
    // stopping a recording: a network change of such a camera is refused.
    void setRecordingPredicate(WirelessNetworkChange::RecordingPredicate predicate);
    // For the camera manager, which starts no recording of a camera whose
    // name or channel change or the restart after it is in flight.
    bool networkChangeInFlight(const QString &cameraId, const QString &registeredCameraId) const;
    // Start-up's handler of wifiSsidApplied reports the unregistration it
    // attempted (none for a camera that was not registered); announced as
    // wifiSsidChangeOutcome.
    void reportWifiSsidChangeOutcome(const QString &registeredCameraId, const QString &ssid, bool registered,
                                     bool unregistered, const QString &refusal);

    // For the recording code: complete settings or an empty map.
    QVariantMap cachedImageSettings(const QString &previewCameraId, const QString &registeredCameraId) const;
    // Runs a nested event loop for up to 2500 ms for a wireless camera whose
    // complete settings are not known yet.
    void fetchRecordingSettings(const QString &previewCameraId, const QString &registeredCameraId,
                                const QString &cameraType);

signals:
    void cameraIdChanged();
    void cameraTypeChanged();
    void busyChanged();
    void refreshingSerialPortsChanged();
    void settingsReadyChanged();
    void wiredWriteArmedChanged();
    void wiredRxCapableChanged();
    void wiredCapabilityChanged();
    void statusMessageChanged();
    void lastErrorChanged();
    void imageSettingsChanged();
    void imageSettingsSourceChanged();
    void networkSettingsChanged();
    void wifiSsidApplyStateChanged();
    void wifiChannelApplyStateChanged();
    void wifiSsidApplied(const QString &registeredCameraId, const QString &ssid);
    // After wifiSsidApplied, once the camera's unregistration was attempted:
    // refusal is the registry's reason when it refused, empty otherwise;
    // registered false when the camera had no registration to remove.
    void wifiSsidChangeOutcome(const QString &registeredCameraId, const QString &ssid, bool unregistered,
                               const QString &refusal, bool registered);
    // Every network name or channel change that was sent, once it ended,
    // whichever camera is bound by then: change "ssid" or "channel", reason
    // the failure's message (empty on success); stillBound when the binding
    // it was sent under is still the service's and shows the outcome.
    void wifiChangeFinished(const QString &cameraId, const QString &registeredCameraId, const QString &change,
                            bool succeeded, const QString &reason, bool stillBound);
    void serialPortsChanged();
    void selectedSerialPortChanged();
    void serialAccessDeniedChanged();
    void modelNameChanged();

private:
    void setUpWirelessChain();
    void setUpWiredOperations();
    void setUpNetworkChange();
    OperationTrace operationTrace() const;
    void traceOperation(const QString &transport, const QString &port, const QVariantMap &before,
                        const QVariantMap &requested, const QVariantMap &after, const QString &result) const;

    // State setters; each emits its signal only on a change.
    void setFlag(bool &flag, bool value, void (CameraSettingsService::*changed)());
    void setBusy(bool busy);
    void setSettingsReady(bool ready);
    void setWiredRxCapable(bool capable);
    void setImageSettings(const QVariantMap &settings);
    void setImageSettingsSource(const QString &source, const QString &port, const QString &time);
    void resetNetworkSettings();
    void applyCameraIdentity(const QVariantMap &identity);
    void resetWiredCapability();
    void updateWiredCapability();
    bool ensureWiredOperationAllowed(const char *operation);
    WiredCameraRef boundWiredCamera() const;

    // Ends an operation that finds the service bound to another camera.
    void endStaleOperation();

    // Ports.
    void onPortListRefreshed(SettingsPortList::RefreshOutcome outcome);
    void portReadinessStep();
    void finishSerialUdevInstall(quint64 generation, const SerialUdevInstallResult &result);
    void reportSerialUdevInstall(const SerialUdevInstallResult &result);
    // No port is picked for a wired camera that could use one.
    void awaitPortPick();

    Options m_options;
    QString m_cameraId;
    QString m_cameraType;
    QString m_registeredCameraId;
    QString m_modelName;
    QString m_modelConfidence;
    QString m_modelSource;
    QByteArray m_hintSource;
    QString m_wiredSettingsHint;
    bool m_supportsWiredSettings = false;
    bool m_busy = false;
    bool m_settingsReady = false;
    bool m_wiredRxCapable = false;

    // The status line and the last error (a child object).
    SettingsStatusText *m_text = nullptr;

    QVariantMap m_imageSettings;
    QString m_imageSettingsSource;
    QString m_lastSentPortId;
    QString m_lastSentAt;

    CameraNetworkSettings m_network;

    quint64 m_bindGeneration = 0;
    // The wireless camera's settings requests (a child object).
    WirelessSettingsChain *m_wireless = nullptr;
    // The wired camera's settings operations and what is remembered of
    // each wired camera (a child object).
    WiredSettingsOperations *m_wired = nullptr;
    // The network name and channel changes (a child object).
    NetworkChangeControl *m_networkChange = nullptr;
    SettingsPortList *m_ports = nullptr;
    // The access-rule installation and its child process (a child object).
    SerialUdevInstaller *m_udevInstaller = nullptr;
    RecordingImageSettings m_recordingSettings;
    QPointer<LocalSettingsStore> m_store;
};

} // namespace pavo::app
