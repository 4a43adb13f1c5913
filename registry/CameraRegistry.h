#pragma once

#include "CameraNameRules.h"
#include "DefaultCameraNames.h"
#include "WirelessNetworkNames.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace pavo::app {

class LocalSettingsStore;
class WirelessIdentityCheck;

// The operator's list of registered wired and wireless cameras: identifiers,
// names, serial numbers and models, the registration rules, the HTTP identity
// check of a wireless camera, the binding to discovered devices and the
// re-claiming of a reconnected wired camera. It persists only through the
// settings store. GUI thread only.
class CameraRegistry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList cameras READ cameras NOTIFY camerasChanged)
    Q_PROPERTY(QVariantList logicalCameras READ logicalCameras NOTIFY camerasChanged)
    Q_PROPERTY(int count READ count NOTIFY camerasChanged)
    Q_PROPERTY(int wirelessCount READ wirelessCount NOTIFY camerasChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    Q_PROPERTY(bool wirelessRegisterPending READ wirelessRegisterPending NOTIFY wirelessRegisterPendingChanged)
    Q_PROPERTY(int maxSerialNumberLength READ maxSerialNumberLength CONSTANT)
    Q_PROPERTY(int maxDisplayNameLength READ maxDisplayNameLength CONSTANT)
    Q_PROPERTY(int minWifiSsidLength READ minWifiSsidLength CONSTANT)
    Q_PROPERTY(int maxWifiSsidLength READ maxWifiSsidLength CONSTANT)

public:
    // Answers true while the camera with the given registered camera id is
    // recording; handed over by the camera manager.
    using RecordingPredicate = std::function<bool(const QString &registeredCameraId)>;

    static constexpr int kMaxSerialNumberLength = pavo::app::kMaxSerialNumberLength;
    static constexpr int kMaxDisplayNameLength = pavo::app::kMaxDisplayNameLength;
    static constexpr int kMinWifiSsidLength = wireless::kMinSsidSuffixLength;
    static constexpr int kMaxWifiSsidLength = wireless::kMaxSsidSuffixLength;
    static constexpr int kWirelessRegisterMaxAttempts = 3;
    static constexpr int kWirelessRegisterTimeoutMs = 5000;
    static constexpr int kWirelessRegisterRetryDelayMs = 500;

    explicit CameraRegistry(LocalSettingsStore *store, QObject *parent = nullptr);
    ~CameraRegistry() override;

    // --- Properties
    QVariantList cameras() const;
    QVariantList logicalCameras() const;
    int count() const { return int(m_cameras.size()); }
    Q_INVOKABLE int wirelessCount() const;
    QString statusMessage() const { return m_statusMessage; }
    bool wirelessRegisterPending() const { return m_wirelessRegisterPending; }
    int maxSerialNumberLength() const { return kMaxSerialNumberLength; }
    int maxDisplayNameLength() const { return kMaxDisplayNameLength; }
    int minWifiSsidLength() const { return kMinWifiSsidLength; }
    int maxWifiSsidLength() const { return kMaxWifiSsidLength; }

    // --- Plain members
    void setRecordingPredicate(RecordingPredicate predicate);
    // Tests shorten the identity check's per-attempt transfer time-out and
    // the pause before a retry.
    void setWirelessRegisterTiming(int transferTimeoutMs, int retryDelayMs);
    // The folder below which the device tree is read ("/" when empty);
    // tests point it at a fixture tree.
    void setSysfsRoot(const QString &root) { m_sysfsRoot = root; }
    void loadFromSettingsStore();
    void persistCameras();
    int indexOfCamera(const QString &registeredCameraId) const;
    int indexOfCameraByStableKey(const QString &stableKey) const;
    QVariantMap cameraByStableKeyAndDevice(const QString &stableKey, const QString &deviceId) const;
    void setStatusMessage(const QString &text);
    QString ensurePhysicalUnitId(const QString &registeredCameraId);
    // The raw records in list order (no display keys).
    QVariantList records() const { return m_cameras; }

    // --- Invokable operations
    Q_INVOKABLE int seedDummyCameras(int wiredCount);
    Q_INVOKABLE void matchDiscovered(const QVariantList &devices, bool wirelessReachable = false);
    Q_INVOKABLE QString registerWired(const QString &stableKey, const QString &displayName, const QString &deviceId,
                                      const QString &cameraModel, const QString &serialNumber,
                                      const QString &physicalUnitId = QString(), int wiredDiscoveryOrdinal = 0,
                                      const QString &wiredCableSerial = QString(),
                                      const QString &userDisplayName = QString());
    Q_INVOKABLE QString registerWireless(const QString &serialNumber, const QString &displayName = QString(),
                                         const QString &rtspUrl = QString(), const QString &physicalUnitId = QString(),
                                         const QString &cameraModel = QString(), const QString &wifiSsid = QString());
    Q_INVOKABLE bool beginRegisterWireless(const QString &serialNumber, const QString &rtspUrl = QString(),
                                           const QString &physicalUnitId = QString(),
                                           const QString &cameraModel = QString(), const QString &wifiSsid = QString(),
                                           const QString &displayName = QString());
    Q_INVOKABLE void cancelWirelessRegisterRequest();
    Q_INVOKABLE bool unregisterCamera(const QString &registeredCameraId);
    Q_INVOKABLE bool unregisterPhysicalUnit(const QString &physicalUnitId);
    Q_INVOKABLE bool renameCamera(const QString &registeredCameraId, const QString &displayName);
    Q_INVOKABLE bool updateWirelessSsidIdentity(const QString &registeredCameraId, const QString &ssid);
    Q_INVOKABLE bool rebindStableKey(const QString &registeredCameraId, const QString &newStableKey,
                                     const QString &deviceId = QString());
    Q_INVOKABLE QString claimWiredBySerial(const QString &serialNumber, const QString &newStableKey,
                                           const QString &deviceId);
    Q_INVOKABLE QString claimWiredBySerialForCandidate(const QString &registeredCameraId,
                                                       const QString &serialNumber, const QString &newStableKey,
                                                       const QString &deviceId,
                                                       const QString &wiredCableSerial = QString());
    Q_INVOKABLE QStringList offlineWiredRegistrationsForCableSerial(const QString &wiredCableSerial) const;
    Q_INVOKABLE QStringList offlineWiredRegistrationsForUsbVidPid(const QString &usbVid, const QString &usbPid) const;
    Q_INVOKABLE QStringList offlineWiredRegistrations() const;
    Q_INVOKABLE int bootstrapWiredCableSerialFromDiscovery(const QVariantList &devices);
    Q_INVOKABLE QVariantMap wiredClaimTargetForSerial(const QString &serialNumber,
                                                      const QString &wiredCableSerial = QString()) const;
    Q_INVOKABLE QVariantMap wiredReconnectClaimTargetForSerial(const QString &serialNumber,
                                                               const QString &wiredCableSerial = QString());
    Q_INVOKABLE bool updateSerialNumber(const QString &registeredCameraId, const QString &serialNumber);
    Q_INVOKABLE QVariantMap cameraById(const QString &registeredCameraId) const;
    Q_INVOKABLE QVariantMap cameraByStableKey(const QString &stableKey) const;
    Q_INVOKABLE QString deviceIdForRegistered(const QString &registeredCameraId) const;
    Q_INVOKABLE bool isOnline(const QString &registeredCameraId) const;
    Q_INVOKABLE bool samePhysicalUnit(const QString &registeredCameraIdA, const QString &registeredCameraIdB) const;
    Q_INVOKABLE bool setPhysicalUnitId(const QString &registeredCameraId, const QString &physicalUnitId);
    Q_INVOKABLE bool isSerialNumberTaken(const QString &serialNumber,
                                         const QString &excludeRegisteredCameraId = QString()) const;
    Q_INVOKABLE bool isDisplayNameTaken(const QString &displayName,
                                        const QString &excludeRegisteredCameraId = QString()) const;
    Q_INVOKABLE QString previewCameraId(const QString &registeredCameraId) const;
    Q_INVOKABLE QVariantMap cameraDisplayInfo(const QString &registeredCameraId) const;
    Q_INVOKABLE QString displayNameForUiOf(const QString &registeredCameraId) const;
    Q_INVOKABLE int nextAvailableWiredDefaultNumber(const QString &excludeRegId = QString()) const;
    Q_INVOKABLE bool isWiredDefaultNumberTaken(int number, const QString &excludeRegId = QString()) const;

    // --- Name rules the interface reaches through "registry"; they need no
    // records and live in WirelessNetworkNames.h and DefaultCameraNames.h.
    Q_INVOKABLE static bool isWirelessSsidDisplayName(const QString &name) { return wireless::isSsidDisplayName(name); }
    Q_INVOKABLE static bool shouldPrefillWirelessRename(bool nameUserEdited, const QString &displayName)
    {
        return wireless::shouldPrefillRename(nameUserEdited, displayName);
    }
    Q_INVOKABLE static QString canonicalWirelessSsid(const QString &ssid) { return wireless::canonicalSsid(ssid); }
    Q_INVOKABLE static bool isValidConfigurableWifiSsid(const QString &ssid)
    {
        return wireless::isValidConfigurableSsid(ssid);
    }
    Q_INVOKABLE static QString configurableWifiSsidSuffix(const QString &ssid)
    {
        return wireless::configurableSsidSuffix(ssid);
    }
    Q_INVOKABLE static QString formatWiredDiscoveryName(int oneBasedIndex)
    {
        return defaultnames::wiredName(oneBasedIndex);
    }
    Q_INVOKABLE static QString wirelessDefaultDisplayName() { return defaultnames::trWirelessName(); }

    // --- Used by the camera manager
    bool applyReportedDisplayName(const QString &registeredCameraId, const QString &name);
    void setWirelessOnlineStates(const QHash<QString, bool> &onlineByRegisteredCameraId);
    bool unbindOfflineWired(const QString &registeredCameraId);
    void logWiredClaimConflict(const QString &claimantRegisteredCameraId, const QVariantMap &owner) const;
    QSet<int> usedWiredDefaultNumbers(const QString &excludeRegId = QString()) const;
    int resolveWiredDefaultNumber(int number, const QString &excludeRegId = QString()) const;

public slots:
    // Re-translates the default names, then announces the list again.
    void onLanguageChanged();

signals:
    void camerasChanged();
    void statusChanged();
    void wirelessRegisterPendingChanged();
    void cameraRegistered(const QString &registeredCameraId);
    void cameraUnregistered(const QString &registeredCameraId);
    void cameraUpdated(const QString &registeredCameraId);
    void wirelessRegisterFinished(bool ok, const QString &message);

private:
    struct PendingWirelessRegistration
    {
        QString serialNumber;
        QString rtspUrl;
        QString physicalUnitId;
        QString cameraModel;
        QString wifiSsid;
        QString displayName;
    };

    bool isRecording(const QString &registeredCameraId) const;
    // Writes a changed record back, stamps updatedAt and persists.
    void storeChangedRecord(int index, QVariantMap record);
    void normalizeWiredDefaultNumbers();
    void fillWiredCableSerialsFromStableKeys();
    void rekeyLegacyWirelessRecords();
    void retranslateDefaultNames();
    // Every number isWiredDefaultNumberTaken reports taken, in one pass.
    QSet<int> takenWiredDefaultNumbers(const QString &excludeRegId) const;
    bool checkSerialForRegistration(const QString &serialNumber);
    void onWirelessIdentityConfirmed();
    void failWirelessRegister(const QString &message);
    void setWirelessRegisterPending(bool pending);
    QVariantMap decorateCameraForUi(const QVariantMap &record) const;
    void logWiredClaimResult(bool ok, const QString &reason, const QString &registeredCameraId) const;
    QString failClaim(const QString &message, const QString &reason, const QString &registeredCameraId);

    LocalSettingsStore *m_store = nullptr;
    QVariantList m_cameras;
    QString m_statusMessage;
    RecordingPredicate m_recordingPredicate;
    WirelessIdentityCheck *m_identityCheck = nullptr;
    bool m_wirelessRegisterPending = false;
    PendingWirelessRegistration m_pending;
    QString m_sysfsRoot;
};

// What became of the registration after a network-name change.
struct SsidChangeUnregistration
{
    QString registeredCameraId; // the camera it was attempted for; empty: none found
    // The camera was registered; a camera that was not has nothing to
    // unregister, which is no refusal.
    bool registered = false;
    bool unregistered = false;
    QString refusal; // the registry's reason when it refused, else empty
};

// Handler of the camera settings service's wifiSsidApplied: the camera's
// registration carries its old network name, so it is removed and the camera
// has to be registered again under the new one. The registry may refuse (a
// recording of the camera); the outcome says so.
SsidChangeUnregistration unregisterCameraAfterSsidChange(CameraRegistry *registry, const QString &registeredCameraId,
                                                         const QString &ssid);

} // namespace pavo::app
