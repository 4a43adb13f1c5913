#pragma once

#include "ActiveCameraRecord.h"
#include "GstOwnership.h"
#include "PreviewError.h"
#include "RecordingFolderTools.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QTimer;

namespace pavo::video {
class CameraPreviewPlayer;
class VideoImageProvider;
} // namespace pavo::video

namespace pavo::app {

class ActiveCameras;
class CameraActivation;
class AssociationReconnect;
class CameraRegistry;
class CameraSettingsService;
class CaptureFormatControl;
class ConnectionControl;
class DeviceDiscovery;
class FrameCounters;
class PlayerReports;
class PreviewPlayerPool;
class RecordingControl;
class RtspReadinessWait;
class SlotPreviewSync;
class LocalSettingsStore;
class WiredReconnectPairing;
class SlotLayoutController;
class WifiConnectService;
class WirelessIdentityQuery;
class WirelessWifiJoin;

// The long waits and periods of the camera manager; tests shorten them.
struct CameraManagerTimings
{
    int deviceRefreshDebounceMs = 400;
    int deviceRefreshPeriodMs = 3000;
    int reconnectTickMs = 3000;
    int monitorRestartMs = 30000;
    int refreshingMinimumMs = 500;
    int connectingPruneMs = 40050;
    int connectingProtectMs = 40000;
    int firstConnectGraceWiredMs = 3000;
    int firstConnectGraceWirelessMs = 10000;
    int retiredPlayerWaitMs = 20000;
    QList<int> startRetryDelaysMs{300, 700, 1500, 3000};
    // A wireless player that delivers nothing this long reports a time-out.
    int rtspTimeoutMs = 8000;
    // A wireless camera's RTSP readiness window, and the pause before the
    // same camera is probed again.
    int rtspReadyCapMs = 30000;
    int rtspProbeSpacingMs = 750;
    // How old an association with a camera network must be before the
    // wireless previews start.
    int associationSettleMs = 1000;
    int diskFullDialogMs = 2500;
    // How long a player waits for its pipeline to reach PLAYING.
    int playerPlayWaitMs = 30000;
};

// The camera service of the interface ("camera"): discovers the video
// devices, keeps the discovered devices and the active cameras (at most
// two), owns one preview player per active camera, keeps the slots' previews
// in step with the layout and reports one status message.
//
// A façade over one object per concern, each owning its own state:
// DeviceDiscovery (monitor, probe, debounce, the device list),
// SlotPreviewSync (the queue and wait of a sync pass), CaptureFormatControl
// (capture modes, their verification and rollback, preview outputs),
// RecordingControl (recording commands, counts, folders, the disk-full stop),
// ConnectionControl (first-connect grace and the held Wi-Fi join, reconnect
// tick, suppression), RtspReadinessWait (the wireless readiness windows and
// the probe), WirelessIdentityQuery (the camera's network name query),
// AssociationReconnect (the restart owed after an association),
// WirelessWifiJoin (the camera waiting for the Wi-Fi radio),
// WiredReconnectPairing (wired reconnect candidates, the dialog's requests
// and the pairing),
// ActiveCameras (the active records, typed as ActiveCameraRecord, the
// selected camera, play start times and the start retries with their
// back-off), PreviewPlayerPool (the players and the retired ones winding
// down), FrameCounters (frame ticks and sizes), CameraActivation (the
// activation and teardown of a camera's player) and PlayerReports (the
// reactions to a player's reports). The façade keeps the properties,
// invokables and signals, the status message, the lookups over the active
// records (CameraManagerActive), the toggling of a camera and the pass over
// connecting tiles (CameraManagerActivation), the wiring of a player's
// reports (CameraManagerPlayerEvents), and decides what a new device list
// or a layout change means for the cameras (CameraManagerDevices,
// CameraManagerSlotSync, CameraManagerConnection). The parts reach each other only through the
// calls the façade wires into their `Links`. GUI thread only.
class CameraManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(QVariantList activeCameras READ activeCameras NOTIFY activeCamerasChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY activeCamerasChanged)
    Q_PROPERTY(QString selectedCameraId READ selectedCameraId NOTIFY selectedChanged)
    Q_PROPERTY(QVariantMap frameTicks READ frameTicks NOTIFY frameTicksChanged)
    Q_PROPERTY(QVariantMap frameSizes READ frameSizes NOTIFY frameSizesChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // Connection management.
    Q_PROPERTY(bool wirelessActive READ wirelessActive NOTIFY activeCamerasChanged)
    Q_PROPERTY(bool wirelessConnectFailed READ wirelessConnectFailed NOTIFY activeCamerasChanged)
    Q_PROPERTY(int firstConnectDeferEpoch READ firstConnectDeferEpoch NOTIFY firstConnectDeferEpochChanged)
    Q_PROPERTY(QVariantList wiredReconnectCandidates READ wiredReconnectCandidates NOTIFY wiredReconnectCandidatesChanged)
    Q_PROPERTY(bool wiredReconnectCandidatesAvailable READ wiredReconnectCandidatesAvailable
                   NOTIFY wiredReconnectCandidatesChanged)
    // Recording.
    Q_PROPERTY(QString preferredEncoder READ preferredEncoder CONSTANT)
    Q_PROPERTY(QString recordingBasePath READ recordingBasePath NOTIFY recordingBasePathChanged)
    Q_PROPERTY(QUrl recordingBasePathUrl READ recordingBasePathUrl NOTIFY recordingBasePathChanged)
    Q_PROPERTY(QString recordingQualityPreset READ recordingQualityPreset NOTIFY recordingQualityPresetChanged)
    Q_PROPERTY(QString recordingOutputProfile READ recordingOutputProfile NOTIFY recordingOutputProfileChanged)
    Q_PROPERTY(bool wiredHardwareH264EncoderAvailable READ wiredHardwareH264EncoderAvailable CONSTANT)
    Q_PROPERTY(bool h264EncoderAvailable READ h264EncoderAvailable CONSTANT)

public:
    explicit CameraManager(video::VideoImageProvider *provider, QObject *parent = nullptr);
    ~CameraManager() override;

    void setTimings(const CameraManagerTimings &timings);
    // Debounce and period of the device refresh (also applied to the timers).
    void setDeviceRefreshIntervals(int debounceMs, int periodicMs);
    // Monotonic milliseconds for every duration; tests may step it.
    void setMonotonicClock(std::function<qint64()> clock);
    // Root under which "dev/v4l" and "sys/class/video4linux" are read.
    void setFileSystemRoot(const QString &root);

    void setLocalSettingsStore(LocalSettingsStore *store);
    // Image settings for recording names and the network name a bound
    // wireless camera reported; not owned, may be null.
    void setCameraSettingsService(CameraSettingsService *service);
    void setRegistry(CameraRegistry *registry);
    void setSlotLayoutController(SlotLayoutController *layout);
    // The PC's Wi-Fi; not owned, may be null (every link then counts as up).
    // The service is handed the manager's clock, so that its association
    // time and the manager's deadlines are on one clock.
    void setWifiConnectService(WifiConnectService *service);

    QVariantList devices() const;
    QVariantList activeCameras() const;
    int activeCount() const;
    QString selectedCameraId() const;
    QVariantMap frameTicks() const;
    QVariantMap frameSizes() const;
    QString statusMessage() const { return m_statusMessage; }
    bool refreshing() const;

    bool wirelessActive() const;
    bool wirelessConnectFailed() const;
    int firstConnectDeferEpoch() const;
    QVariantList wiredReconnectCandidates() const;
    bool wiredReconnectCandidatesAvailable() const;

    QString preferredEncoder() const;
    QString recordingBasePath() const;
    QUrl recordingBasePathUrl() const;
    QString recordingQualityPreset() const;
    QString recordingOutputProfile() const;
    bool wiredHardwareH264EncoderAvailable() const;
    bool h264EncoderAvailable() const;
    // The desktop tools and the environment that decides how folders are
    // opened and picked; tests point them at fakes.
    void setDesktopTools(const DesktopToolPaths &tools, const QProcessEnvironment &environment);

    // Devices and previews.
    Q_INVOKABLE void refreshDevices(bool userInitiated = false);
    Q_INVOKABLE QString stableKeyForDevice(const QString &deviceId) const;
    Q_INVOKABLE QString cameraTypeOf(const QString &cameraId) const;
    Q_INVOKABLE int slotIndexForCameraId(const QString &cameraId) const;
    Q_INVOKABLE void toggleCamera(const QString &cameraId);
    Q_INVOKABLE void deactivateCamera(const QString &cameraId);
    Q_INVOKABLE void selectCamera(const QString &cameraId);
    Q_INVOKABLE void syncSlotPreviews();

    // Capture formats and preview outputs.
    Q_INVOKABLE QVariantList supportedFormats(const QString &cameraId) const;
    Q_INVOKABLE QVariantMap currentFormat(const QString &cameraId) const;
    Q_INVOKABLE void applyFormat(const QString &cameraId, int width, int height, int fps, const QString &pixelFormat);
    Q_INVOKABLE QVariantList supportedResolutionOptions(const QString &cameraId) const;
    Q_INVOKABLE QVariantList supportedFpsOptions(const QString &cameraId, int width, int height) const;
    Q_INVOKABLE QVariantList previewResolutionPresets() const;
    Q_INVOKABLE QVariantList previewFpsPresets(const QString &cameraId) const;
    Q_INVOKABLE QVariantMap previewOutput(const QString &cameraId) const;
    Q_INVOKABLE void applyPreviewOutput(const QString &cameraId, const QString &resolutionPresetId,
                                        const QString &fpsPresetId);
    Q_INVOKABLE QVariantMap outputStatus(const QString &cameraId) const;
    // How long a mode is measured after its first frame before the verdict,
    // and how long a mode just applied may take to deliver that first frame.
    void setFormatVerificationTimings(int verificationMs, int firstFrameDeadlineMs);

    // Recording.
    Q_INVOKABLE bool isRecording(const QString &cameraId) const;
    Q_INVOKABLE bool isRegisteredCameraRecording(const QString &registeredCameraId) const;
    // Starting, recording or stopping, also while the settings of a start
    // are still being fetched.
    bool isRecordingInProgress(const QString &cameraId) const;
    Q_INVOKABLE void toggleRecording(const QString &cameraId);
    Q_INVOKABLE void startRecording(const QString &cameraId);
    Q_INVOKABLE void stopRecording(const QString &cameraId);
    Q_INVOKABLE int startRecordingAllEligible();
    Q_INVOKABLE int stopRecordingAll();
    Q_INVOKABLE int eligibleRecordingStartCount() const;
    Q_INVOKABLE int activeRecordingCount() const;
    Q_INVOKABLE bool canStopRecordingAll() const;
    Q_INVOKABLE QVariantMap recordingInfo(const QString &cameraId) const;
    Q_INVOKABLE bool setRecordingBasePath(const QString &path);
    Q_INVOKABLE QString recordingBasePathForSlot(int slotIndex) const;
    Q_INVOKABLE QUrl recordingBasePathUrlForSlot(int slotIndex) const;
    Q_INVOKABLE bool setRecordingBasePathForSlot(int slotIndex, const QString &path);
    Q_INVOKABLE void clearRecordingBasePathForSlot(int slotIndex);
    Q_INVOKABLE bool tryPickRecordingBasePath();
    Q_INVOKABLE bool tryPickRecordingBasePathForSlot(int slotIndex);
    Q_INVOKABLE void openRecordingFolder();
    Q_INVOKABLE void openRecordingFolderForSlot(int slotIndex);
    Q_INVOKABLE bool recordingReencodeAvailable() const;
    Q_INVOKABLE QString h264EncoderUnavailableReason() const;
    Q_INVOKABLE QString recordingOutputProfileIdForSource(int width, int height, int fps) const;
    Q_INVOKABLE QString preferredRecordingOutputProfileForCamera(const QString &cameraId) const;
    Q_INVOKABLE void acknowledgeDiskFullDialog();
    Q_INVOKABLE void openDiskFullSalvageFolder();

    // Connection management.
    Q_INVOKABLE void connectWirelessCamera();
    Q_INVOKABLE void reconnectWirelessCamera(const QString &cameraId);
    Q_INVOKABLE void reconnectWirelessWifi(const QString &registeredCameraId);
    // The password goes as given into the join and is kept nowhere here.
    Q_INVOKABLE bool connectWirelessWifiWithPassword(const QString &registeredCameraId, const QString &password);
    Q_INVOKABLE QString expectedWirelessSsid(const QString &registeredCameraId) const;
    Q_INVOKABLE bool wirelessSystemLinkOk(const QString &registeredCameraId) const;
    Q_INVOKABLE bool registeredCameraLinkOk(const QString &registeredCameraId) const;
    Q_INVOKABLE bool shouldDeferFirstConnectError(const QString &registeredCameraId) const;
    Q_INVOKABLE bool wirelessWifiConnectPending(const QString &registeredCameraId) const;
    Q_INVOKABLE bool wiredAutoActivateSuppressed(const QString &registeredCameraId) const;
    Q_INVOKABLE void syncAfterWiredReconnectClaim();
    Q_INVOKABLE void openWiredReconnectDialog();
    Q_INVOKABLE void acknowledgeWiredReconnectDialog();
    Q_INVOKABLE void cancelWiredReconnectOccurrence(const QString &occurrenceKey);
    Q_INVOKABLE void suspendWiredReconnectAutoPrompt();
    Q_INVOKABLE void resumeWiredReconnectAutoPrompt();
    // Pairs a returning wired device with an offline registration; false
    // when refused, with the reason in the registry's status message.
    Q_INVOKABLE bool confirmWiredReconnectCandidate(const QString &registeredCameraId, const QString &serialNumber,
                                                    const QString &stableKey, const QString &deviceId,
                                                    const QString &wiredCableSerial = QString(),
                                                    bool syncAfter = true);
    Q_INVOKABLE void cancelWirelessWifiPasswordDialog(const QString &registeredCameraId);

    // Read by tests and the output status.
    video::CameraPreviewPlayer *player(const QString &cameraId) const;
    int retiredPlayerCount() const;
    bool slotSyncRunning() const;

    void setPlainStatus(const QString &text);
    void setTranslatedStatus(const char *source, const QStringList &args = {});
    static bool isTransientConnectStatusText(const QString &source);
    static QString urlForLog(const QString &url);
    static QString wirelessRecordName(const QString &name, bool nameUserEdited);

public slots:
    void scheduleDeviceRefresh();
    void scheduleHotplugDeviceRefresh();
    void retranslateStatus();

signals:
    void devicesChanged();
    void activeCamerasChanged();
    void selectedChanged();
    void frameTicksChanged();
    void frameSizesChanged();
    void statusChanged();
    void refreshingChanged();
    void formatsChanged();
    void outputStatusChanged(const QString &cameraId);
    // Recording.
    void recordingBasePathChanged();
    void recordingSlotBasePathsChanged();
    void recordingQualityPresetChanged();
    void recordingOutputProfileChanged();
    void diskFullDialogRequested(const QVariantMap &payload);
    // Connection management.
    void firstConnectDeferEpochChanged();
    void wiredReconnectCandidatesChanged();
    void wirelessWifiPasswordRequired(const QString &registeredCameraId, const QString &ssid);
    void wirelessWifiPasswordDialogDismissed(const QString &registeredCameraId);
    void wiredReconnectDialogRequested();

private:
    using PlayerPtr = video::CameraPreviewPlayer *;

    qint64 nowMs() const;
    QTimer *makeTimer(const char *objectName, int intervalMs, bool singleShot);
    void applyDiscoveryTimings();
    void applyConnectionTimings();
    void refreshStatusMessage();

    // The device list, from discovery.
    bool wiredPlayTransitionPending() const;
    void flushDeferredDeviceRefresh();
    void releaseSlotSyncWait(const QString &cameraId);
    void onDeviceListRebuilt();
    void onDeviceListMatched();
    void onDeviceListApplied();
    GstDevice *deviceHandle(const QString &cameraId) const;

    // Active cameras.
    int indexOfActiveCamera(const QString &cameraId) const;
    // The camera's record, valid until the list changes; null when it is
    // not active.
    const ActiveCameraRecord *activeRecord(const QString &cameraId) const;
    QStringList activeCameraIds() const;
    QString registeredCameraIdOf(const QString &cameraId) const;
    QString fallbackCameraName(const QString &cameraId) const;
    QString cameraDisplayName(const QString &cameraId) const;
    QString activeCameraForRegisteredId(const QString &registeredCameraId) const;
    QString previewIdForRegisteredCamera(const QString &registeredCameraId) const;
    QSet<QString> registeredIdsInLayoutSlots() const;
    bool wirelessNameNeedsNetworkQuery(const QString &registeredCameraId) const;
    void makeActiveCameraRecord(const QString &cameraId, const QString &name, const QString &type,
                                const QString &status, const QString &registeredCameraId);
    void setActiveCameraName(const QString &cameraId, const QString &name);
    void refreshActiveNameFromRegistry(const QString &registeredCameraId);
    void refreshActiveNames();
    void onRegistryCameraUpdated(const QString &registeredCameraId);
    void refreshWirelessNames();
    void markWiredTileConnecting(const QString &registeredCameraId);
    void onSourceFrameReceived(const QString &cameraId, qlonglong monotonicMs);

    // Activation.
    bool mayStartPlayers() const { return !m_destroying; }
    // The wired registrations assigned to slots, in slot order.
    QList<QPair<QString, QVariantMap>> wiredRegistrationsInSlots() const;
    void onRetiredPlayersReaped();
    void pruneConnectingCameras();

    // Start retries.
    // The registration (id, display name) of the slot showing the device.
    QPair<QString, QString> slotRegistrationOfDevice(const QString &cameraId) const;

    // Player signals.
    void connectPlayerSignals(PlayerPtr player);
    // The reports of how a player's recording and play transition end; all
    // that a discarded player keeps.
    void connectEndReports(PlayerPtr player);
    // A wireless camera's first frame: its name from the network it is on
    // or from the camera.
    void onWirelessStreaming(const QString &registeredCameraId);
    bool isConnectStatusPending(const QString &cameraId) const;
    void clearConnectStatusPending(const QString &cameraId);
    void clearTransientConnectStatus();

    // Slot sync.
    void onCameraRegistered(const QString &registeredCameraId);
    bool anyPlayWorkerLive() const;
    void postSlotSync();

    // The recording keys of the active records.
    void setActiveCameraRecordingState(const QString &cameraId, bool recording, const QString &status);
    void setActiveCameraRecordingPending(const QString &cameraId, bool pending);
    void onCameraAssignedToSlot(const QString &slotId, const QString &registeredCameraId);

    // Connection management: the wireless link and join.
    QString wirelessPreviewIdOf(const QString &registeredCameraId) const;
    QString cameraItems(const QString &previewId, const QString &registeredCameraId) const;
    QString wirelessPreviewUrl(const QString &previewId, const QString &registeredCameraId, const QString &url) const;
    void markWirelessTileConnecting(const QString &registeredCameraId);
    void handleWirelessLinkDown(const QString &registeredCameraId, const QString &previewId, bool prevLinkOk);
    void dismissWirelessWifiPasswordDialog(const QString &registeredCameraId);
    void updateWirelessLinkStatus();
    void onWifiOsConnectFinished(bool ok);
    void onCameraReachabilityFinished(bool reachable);
    void onWifiRadioEnableFinished(bool ok);
    // The camera's network name: the query and the identity update.
    void requestWirelessWifiInfo(const QString &registeredCameraId);
    void cancelWirelessWifiQuery();
    void applyWirelessIdentityFromSsid(const QString &registeredCameraId, const QString &ssid);
    void onNetworkSettingsChanged();
    // Readiness and start.
    qint64 associationSettleElapsedMs() const;
    int associationSettleLeftMs() const;
    QString wirelessStartBlocker() const;
    bool hasRtspReadinessWait(const QString &previewId) const;
    void scheduleRtspReadyProbe(const QString &previewId, const QString &registeredCameraId, const QString &url,
                                bool resetWindow);
    void cancelRtspReadyProbe(const QString &cameraId);
    bool isWirelessPreviewRestartEligible(const QString &previewId) const;
    void startWirelessPreview(const QString &registeredCameraId, const QString &name, const QString &rtspUrl);
    // Failure.
    // A player that failed: back to a readiness wait (true) or not.
    bool handleRtspProbeFailure(const QString &cameraId, const QString &registeredCameraId,
                                const video::PreviewErrorCode &code, const QString &message);
    void expireRtspReadyWait(const QString &previewId);
    void failWirelessPreview(const QString &registeredCameraId);
    void setActiveCameraStatus(const QString &cameraId, const QString &status);
    // The association restart.
    bool isWirelessJoinHeld() const;
    void onWirelessAssociationChanged(bool newlyLinked);
    void runAssociationReconnect();
    void flushAssociationReconnect();
    void armFirstConnectGrace(const QString &registeredCameraId);
    void armFirstConnectGraceForLayout();
    bool isInFirstConnectGrace(const QString &registeredCameraId) const;
    void clearFirstConnectGrace(const QString &registeredCameraId);
    void bumpFirstConnectDeferEpoch();
    void updateWirelessReconnectTimer();
    void wirelessReconnectTick();
    void onRegistryCamerasChanged();
    void onCameraUnregistered(const QString &registeredCameraId);
    void onLayoutChanged();
    void matchWiredRegistry();
    void rebindWiredBeforeDevicesEmit();
    void bindActiveWiredToRegistry();
    void setUpWiredReconnectPairing();
    void onWiredReconnectPaired(const QString &registeredCameraId, const QString &previousPreviewId,
                                const QString &deviceId);
    void rebuildWiredReconnectCandidates();
    void maybeAutoPromptWiredReconnect();
    bool isWiredReconnectEligible(const QString &registeredCameraId) const;
    void clearWiredAutoActivateSuppression(const QString &registeredCameraId);
    void abortRetriesForGoneDevices();
    bool hasAssignedWiredWithoutPreview() const;

    // Collaborators (not owned).
    video::VideoImageProvider *m_provider = nullptr;
    QPointer<LocalSettingsStore> m_store;
    QPointer<CameraSettingsService> m_cameraSettings;
    QPointer<CameraRegistry> m_registry;
    QPointer<SlotLayoutController> m_layout;
    QPointer<WifiConnectService> m_wifi;

    CameraManagerTimings m_timings;
    std::function<qint64()> m_clock;
    QElapsedTimer m_monotonic;
    bool m_destroying = false;

    // Status message.
    enum class StatusKind { None, Plain, Translated };
    StatusKind m_statusKind = StatusKind::None;
    QByteArray m_statusSource;
    QStringList m_statusArgs;
    QString m_statusMessage;

    // Discovery and the device list (a child object).
    DeviceDiscovery *m_discovery = nullptr;

    // The active records, the selection, play starts and start retries (a
    // child object).
    ActiveCameras *m_active = nullptr;

    // The activation and teardown of the players (a child object).
    CameraActivation *m_activation = nullptr;
    // The reactions to the players' reports (a child object).
    PlayerReports *m_reports = nullptr;
    // The players, and the retired ones still winding down (a child object).
    PreviewPlayerPool *m_players = nullptr;
    // The frame counters the tiles follow (a child object).
    FrameCounters *m_frames = nullptr;

    // Slot preview sync passes (a child object).
    SlotPreviewSync *m_slotSync = nullptr;

    // Capture formats (a child object).
    CaptureFormatControl *m_formats = nullptr;

    // Recording orchestration (a child object).
    RecordingControl *m_recording = nullptr;

    // Connection management's state (child objects).
    ConnectionControl *m_connection = nullptr;
    // Reconnect candidates of wired devices and their pairing (a child
    // object).
    WiredReconnectPairing *m_wiredPairing = nullptr;
    RtspReadinessWait *m_readiness = nullptr;
    WirelessIdentityQuery *m_identity = nullptr;
    AssociationReconnect *m_association = nullptr;
    std::unique_ptr<WirelessWifiJoin> m_wifiJoin;
};

// 1 or 2 for the layout's slot ids ("slot-1", "slot-2", or any id ending
// in "-1" or "-2"); 0 for anything else.
int layoutSlotNumber(const QString &slotId);


} // namespace pavo::app
