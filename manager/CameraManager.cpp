/*
 * Ties together the parts that run camera previews, recordings, device discovery, wireless links
 * and the slot layout, and presents them to the app as one object. The constructor builds the
 * parts and gives them function links, so that they reach one another largely through the manager;
 * their signals are forwarded as its own. The store, registry, layout and services come in later
 * through setters and may be replaced or null. Many other methods pass straight to the part that
 * holds the state. The status message is kept here, as a source text with arguments that can be
 * translated again.
 */
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "AssociationReconnect.h"
#include "CameraActivation.h"

#include "CameraManagerLog.h"
#include "CameraModels.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "CaptureFormatControl.h"
#include "ConnectionControl.h"
#include "WiredReconnectPairing.h"
#include "DeviceDiscovery.h"
#include "FrameCounters.h"
#include "PlayerReports.h"
#include "PreviewPlayerPool.h"
#include "LocalSettingsStore.h"
#include "RecordingControl.h"
#include "RtspReadinessWait.h"
#include "SlotLayoutController.h"
#include "SlotPreviewSync.h"
#include "WifiConnectService.h"
#include "WirelessIdentityQuery.h"
#include "WirelessWifiJoin.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace pavo::app {

// The parts get their links as lambdas over `this`, so a member is looked up when the link runs,
// not when it is built. That allows links to name parts created further down, as the links of
// m_active do with m_players and m_activation. It also means that no part may call such a link
// from its own constructor, while the member it needs is not assigned yet.
CameraManager::CameraManager(video::VideoImageProvider *provider, QObject *parent)
    : QObject(parent), m_provider(provider)
{
    // Runs from the start because nowMs falls back to it until setMonotonicClock supplies another
    // clock.
    m_monotonic.start();

    ActiveCameras::Links activeLinks;
    activeLinks.startRetryDelaysMs = [this]() { return m_timings.startRetryDelaysMs; };
    activeLinks.deviceAvailable = [this](const QString &id) { return deviceHandle(id) != nullptr; };
    activeLinks.slotRegistrationOf = [this](const QString &id) { return slotRegistrationOfDevice(id); };
    // Without a layout this answers false: a camera counts as unassigned only when there is a
    // layout that does not hold it.
    activeLinks.slotUnassigned = [this](const QString &regId) {
        return m_layout && !registeredIdsInLayoutSlots().contains(regId);
    };
    activeLinks.hasPlayer = [this](const QString &id) { return m_players->contains(id); };
    // Leads back to the activation, which in turn books its start retries with m_active through
    // scheduleStartRetry; the two parts know each other only through these links.
    activeLinks.activate = [this](const QString &id, const QString &regId, const QString &name) {
        m_activation->activateWired(id, regId, name);
    };
    activeLinks.registeredModelOf = [this](const QString &regId) {
        return m_registry ? models::normalize(m_registry->cameraById(regId).value(QStringLiteral("cameraModel")).toString())
                          : QString();
    };
    activeLinks.expectedSsidOf = [this](const QString &regId) { return expectedWirelessSsid(regId); };
    activeLinks.wifiLinkOkOf = [this](const QString &regId) { return wirelessSystemLinkOk(regId); };
    m_active = new ActiveCameras(std::move(activeLinks), this);
    m_players = new PreviewPlayerPool(this);
    connect(m_players, &PreviewPlayerPool::retiredReaped, this, &CameraManager::onRetiredPlayersReaped);
    m_frames = new FrameCounters(provider, this);
    connect(m_frames, &FrameCounters::ticksChanged, this, &CameraManager::frameTicksChanged);
    connect(m_frames, &FrameCounters::sizesChanged, this, &CameraManager::frameSizesChanged);

    // Activation starts and stops previews, while the players, the camera records, the frame
    // counts and the formats stay with m_players, m_active, m_frames and m_formats. The links
    // below are its way to change them. The state of one preview is therefore spread over several
    // parts, and a new teardown path has to clear it in all of them.
    CameraActivation::Links activationLinks;
    activationLinks.nowMs = [this]() { return nowMs(); };
    activationLinks.playWaitMs = [this]() { return m_timings.playerPlayWaitMs; };
    activationLinks.connectingPruneMs = [this]() { return m_timings.connectingPruneMs; };
    activationLinks.pruneConnecting = [this]() { pruneConnectingCameras(); };
    activationLinks.mayStartPlayers = [this]() { return mayStartPlayers(); };
    activationLinks.hasPlayer = [this](const QString &id) { return m_players->contains(id); };
    activationLinks.insertPlayer = [this](const QString &id, PlayerPtr player) { m_players->insert(id, player); };
    activationLinks.takePlayer = [this](const QString &id) { return m_players->take(id); };
    activationLinks.retireOrDelete = [this](PlayerPtr player) { m_players->retireOrDelete(player); };
    activationLinks.teardownActive = [this]() { return m_players->teardownActive(); };
    activationLinks.tearDownPlayerOf = [this](const QString &id) { m_players->tearDownPlayerOf(id); };
    activationLinks.retirePlayerOf = [this](const QString &id) { m_players->retirePlayerOf(id); };
    activationLinks.disconnectPlayer = [this](PlayerPtr player) { m_players->disconnectPlayer(player); };
    activationLinks.connectReports = [this](PlayerPtr player) { connectPlayerSignals(player); };
    activationLinks.connectEndReports = [this](PlayerPtr player) { connectEndReports(player); };
    activationLinks.deviceHandle = [this](const QString &id) { return deviceHandle(id); };
    // Given out as a copy, with nullopt for an unknown device, so that activation keeps no pointer
    // into the list that discovery maintains.
    activationLinks.discoveredDevice = [this](const QString &id) -> std::optional<DiscoveredDevice> {
        const DiscoveredDevice *device = m_discovery->device(id);
        return device ? std::optional<DiscoveredDevice>(*device) : std::nullopt;
    };
    activationLinks.isActive = [this](const QString &id) { return indexOfActiveCamera(id) >= 0; };
    activationLinks.admits = [this](const QString &id) { return m_active->admits(id); };
    activationLinks.cameraType = [this](const QString &id) { return cameraTypeOf(id); };
    activationLinks.startRetryPending = [this](const QString &id) { return m_active->startRetryPending(id); };
    activationLinks.notePlayStarted = [this](const QString &id, qint64 ms) { m_active->notePlayStarted(id, ms); };
    activationLinks.fillWiredActivation = [this](const QString &id, const QString &name, const QString &regId,
                                                 const std::optional<DiscoveredDevice> &device) {
        m_active->fillWiredActivation(id, name, regId, device);
    };
    activationLinks.selectIfNone = [this](const QString &id) { return m_active->selectIfNone(id); };
    activationLinks.selectFirstIfGone = [this](const QString &id) { return m_active->selectFirstIfGone(id); };
    // Removes the record without a signal from here; activation has its own activeCamerasChanged
    // for that. removeRecord below emits the signal, and only when remove reports that it took
    // something out.
    activationLinks.dropRecord = [this](const QString &id) { m_active->remove(id); };
    activationLinks.removeRecord = [this](const QString &id) {
        if (m_active->remove(id))
            emit activeCamerasChanged();
    };
    activationLinks.scheduleStartRetry = [this](const QString &id, const QString &reason, const QString &errorText) {
        m_active->scheduleStartRetry(id, reason, errorText);
    };
    activationLinks.forgetStart = [this](const QString &id) { m_active->forgetStart(id); };
    activationLinks.setCameraStatus = [this](const QString &id, const QString &status) {
        setActiveCameraStatus(id, status);
    };
    activationLinks.setRecordingState = [this](const QString &id, bool recording, const QString &status) {
        setActiveCameraRecordingState(id, recording, status);
    };
    activationLinks.setRecordingPending = [this](const QString &id, bool pending) {
        setActiveCameraRecordingPending(id, pending);
    };
    activationLinks.forgetFrames = [this](const QString &id) { m_frames->forget(id); };
    activationLinks.storedSourceCaps = [this](const QString &id, const QString &regId) {
        return m_formats->storedFormatSourceCaps(id, regId);
    };
    activationLinks.noteStartedInStoredMode = [this](const QString &id, const QString &regId) {
        m_formats->noteStartedInStoredMode(id, regId);
    };
    activationLinks.applyPreviewOutput = [this](const QString &id) { m_formats->applyPreviewOutputToPlayer(id); };
    activationLinks.forgetStartedMode = [this](const QString &id) { m_formats->forgetStarted(id); };
    activationLinks.dropPendingChange = [this](const QString &id) { m_formats->dropPendingChange(id); };
    activationLinks.dropModes = [this](const QString &id) { m_formats->dropModes(id); };
    activationLinks.beginRestart = [this](const QString &id, bool confirmWithoutVerification) {
        m_formats->beginRestart(id, confirmWithoutVerification);
    };
    activationLinks.noteRestarted = [this](const QString &id, const QVariantMap &format) {
        m_formats->noteRestarted(id, format);
    };
    activationLinks.deferFirstConnectError = [this](const QString &regId) {
        return shouldDeferFirstConnectError(regId);
    };
    activationLinks.markWiredTileConnecting = [this](const QString &regId) { markWiredTileConnecting(regId); };
    activationLinks.cancelReadiness = [this](const QString &id) { cancelRtspReadyProbe(id); };
    activationLinks.forgetAssociationRestart = [this](const QString &id) { m_association->forgetRestartPreview(id); };
    activationLinks.cancelIdentityQuery = [this]() { cancelWirelessWifiQuery(); };
    activationLinks.releaseSlotSyncWait = [this](const QString &id) { releaseSlotSyncWait(id); };
    activationLinks.updateReconnectTimer = [this]() { updateWirelessReconnectTimer(); };
    activationLinks.setStatus = [this](const char *source, const QStringList &args) {
        setTranslatedStatus(source, args);
    };
    m_activation = new CameraActivation(provider, this, std::move(activationLinks), this);
    // Signals of the parts are forwarded under the manager's own names, so listeners connect to
    // the manager alone and the parts can be rearranged behind it.
    connect(m_activation, &CameraActivation::activeCamerasChanged, this, &CameraManager::activeCamerasChanged);
    connect(m_activation, &CameraActivation::selectedChanged, this, &CameraManager::selectedChanged);
    connect(m_activation, &CameraActivation::formatsChanged, this, &CameraManager::formatsChanged);
    connect(m_activation, &CameraActivation::outputStatusChanged, this, &CameraManager::outputStatusChanged);

    PlayerReports::Links reportLinks;
    reportLinks.nowMs = [this]() { return nowMs(); };
    reportLinks.player = [this](const QString &id) { return m_players->player(id); };
    // Taking a player out of the pool and getting rid of it are separate steps: takePlayer goes to
    // the pool, discardPlayer to the activation, so a report handler can still use the player in
    // between.
    reportLinks.takePlayer = [this](const QString &id) { return m_players->take(id); };
    reportLinks.discardPlayer = [this](PlayerPtr player) { m_activation->discardPlayer(player); };
    reportLinks.scheduleStartRetry = [this](const QString &id, const video::PreviewErrorCode &code,
                                            const QString &errorText) {
        return m_activation->scheduleStartRetry(id, code, errorText);
    };
    reportLinks.deactivate = [this](const QString &id) { deactivateCamera(id); };
    reportLinks.showRetryWaiting = [this](const QString &id, const QString &regId) {
        m_activation->showRetryWaiting(id, regId);
    };
    reportLinks.reapRetired = [this]() { m_players->reapRetired(); };
    reportLinks.isActive = [this](const QString &id) { return indexOfActiveCamera(id) >= 0; };
    reportLinks.cameraType = [this](const QString &id) { return cameraTypeOf(id); };
    reportLinks.registeredCameraId = [this](const QString &id) { return registeredCameraIdOf(id); };
    reportLinks.fallbackName = [this](const QString &id) { return fallbackCameraName(id); };
    reportLinks.playStartedAtMs = [this](const QString &id) { return m_active->playStartedAtMs(id); };
    reportLinks.forgetPlayStart = [this](const QString &id) { m_active->forgetPlayStart(id); };
    reportLinks.forgetStartRetries = [this](const QString &id) { return m_active->forgetStartRetries(id); };
    reportLinks.setCameraStatus = [this](const QString &id, const QString &status) {
        setActiveCameraStatus(id, status);
    };
    reportLinks.releaseSlotSyncWait = [this](const QString &id) { releaseSlotSyncWait(id); };
    // Told of failures as well as successes (ok says which), so that a slot sync waiting for this
    // camera can go on.
    reportLinks.playTransitionFinished = [this](const QString &id, bool ok) {
        m_slotSync->onPlayTransitionFinished(id, ok);
    };
    reportLinks.flushDeferredDeviceRefresh = [this]() { flushDeferredDeviceRefresh(); };
    reportLinks.inFirstConnectGrace = [this](const QString &regId) { return isInFirstConnectGrace(regId); };
    reportLinks.clearFirstConnectGrace = [this](const QString &regId) { clearFirstConnectGrace(regId); };
    reportLinks.markWiredTileConnecting = [this](const QString &regId) { markWiredTileConnecting(regId); };
    reportLinks.markWirelessTileConnecting = [this](const QString &regId) { markWirelessTileConnecting(regId); };
    reportLinks.handleRtspProbeFailure = [this](const QString &id, const QString &regId,
                                                const video::PreviewErrorCode &code, const QString &message) {
        return handleRtspProbeFailure(id, regId, code, message);
    };
    reportLinks.hasReadinessWait = [this](const QString &id) { return hasRtspReadinessWait(id); };
    reportLinks.cancelReadiness = [this](const QString &id) { cancelRtspReadyProbe(id); };
    reportLinks.forgetAssociationRestart = [this](const QString &id) { m_association->forgetRestartPreview(id); };
    reportLinks.failWirelessPreview = [this](const QString &regId) { failWirelessPreview(regId); };
    reportLinks.connectStatusPending = [this](const QString &id) { return isConnectStatusPending(id); };
    reportLinks.clearConnectStatusPending = [this](const QString &id) { clearConnectStatusPending(id); };
    reportLinks.clearTransientConnectStatus = [this]() { clearTransientConnectStatus(); };
    reportLinks.wirelessStreaming = [this](const QString &regId) { onWirelessStreaming(regId); };
    reportLinks.formatsStreaming = [this](const QString &id) { m_formats->onStreaming(id); };
    reportLinks.resetUnsupportedRecordingProfiles = [this]() {
        m_recording->resetUnsupportedRecordingOutputProfiles();
    };
    reportLinks.setStatus = [this](const char *source, const QStringList &args) {
        setTranslatedStatus(source, args);
    };
    m_reports = new PlayerReports(std::move(reportLinks), this);
    connect(m_reports, &PlayerReports::activeCamerasChanged, this, &CameraManager::activeCamerasChanged);

    CaptureFormatControl::Links formatLinks;
    formatLinks.deviceHandle = [this](const QString &id) { return deviceHandle(id); };
    formatLinks.player = [this](const QString &id) { return player(id); };
    formatLinks.cameraType = [this](const QString &id) { return cameraTypeOf(id); };
    formatLinks.registeredCameraId = [this](const QString &id) { return registeredCameraIdOf(id); };
    formatLinks.isRecording = [this](const QString &id) { return isRecording(id); };
    // A format change reaches the preview in a circle: applyFormat asks m_formats, which restarts
    // the preview through this link in m_activation, and the activation can tell m_formats about
    // the restart through beginRestart and noteRestarted.
    formatLinks.restartPreview = [this](const QString &id, GstDevice *device, const QString &caps,
                                        const QVariantMap &format, bool confirmWithoutVerification) {
        m_activation->restartWired(id, device, caps, format, confirmWithoutVerification);
    };
    formatLinks.setCameraStatus = [this](const QString &id, const QString &status) { setActiveCameraStatus(id, status); };
    formatLinks.setStatus = [this](const char *source, const QStringList &args) { setTranslatedStatus(source, args); };
    m_formats = new CaptureFormatControl(std::move(formatLinks), this);
    connect(m_formats, &CaptureFormatControl::outputStatusChanged, this, &CameraManager::outputStatusChanged);

    RecordingControl::Links recordingLinks;
    recordingLinks.player = [this](const QString &id) { return player(id); };
    recordingLinks.players = [this]() { return m_players->players(); };
    recordingLinks.activeRecords = [this]() { return m_active->records(); };
    // activeRecord gives a pointer that may be null. The recording control gets a copy, so later
    // changes to the record do not reach it and it has to ask again for fresh values.
    recordingLinks.activeRecord = [this](const QString &id) {
        const ActiveCameraRecord *record = activeRecord(id);
        return record ? std::optional<ActiveCameraRecord>(*record) : std::nullopt;
    };
    recordingLinks.setRecordingState = [this](const QString &id, bool recording, const QString &status) {
        setActiveCameraRecordingState(id, recording, status);
    };
    recordingLinks.setRecordingPending = [this](const QString &id, bool pending) {
        setActiveCameraRecordingPending(id, pending);
    };
    recordingLinks.registeredCameraId = [this](const QString &id) { return registeredCameraIdOf(id); };
    recordingLinks.cameraType = [this](const QString &id) { return cameraTypeOf(id); };
    recordingLinks.slotIndex = [this](const QString &id) { return slotIndexForCameraId(id); };
    recordingLinks.fallbackName = [this](const QString &id) { return fallbackCameraName(id); };
    recordingLinks.displayName = [this](const QString &id) { return cameraDisplayName(id); };
    recordingLinks.activeCameraForRegisteredId = [this](const QString &regId) {
        return activeCameraForRegisteredId(regId);
    };
    recordingLinks.currentFormat = [this](const QString &id) { return m_formats->currentFormat(id); };
    recordingLinks.supportedFormats = [this](const QString &id) { return m_formats->supportedFormats(id); };
    recordingLinks.setStatus = [this](const char *source, const QStringList &args) {
        setTranslatedStatus(source, args);
    };
    m_recording = new RecordingControl(std::move(recordingLinks), this);
    // Comes this late because the pool is built first and its receivers after it: passing
    // m_reports or m_recording any earlier would hand over a pointer that is not assigned yet.
    m_players->setReceivers({this, m_reports, m_recording, m_frames});
    m_recording->setDiskFullDialogMs(m_timings.diskFullDialogMs);
    connect(m_recording, &RecordingControl::recordingBasePathChanged, this, &CameraManager::recordingBasePathChanged);
    connect(m_recording, &RecordingControl::diskFullDialogRequested, this, &CameraManager::diskFullDialogRequested);
    // A change of formats can take away the output profile that was chosen, so the recording side
    // checks its profiles again on this signal; the player reports trigger the same through
    // resetUnsupportedRecordingProfiles.
    connect(this, &CameraManager::formatsChanged, m_recording,
            &RecordingControl::resetUnsupportedRecordingOutputProfiles);

    SlotPreviewSync::Links slotLinks;
    slotLinks.anyPlayWorkerLive = [this]() { return anyPlayWorkerLive(); };
    slotLinks.hasPlayer = [this](const QString &id) { return m_players->contains(id); };
    slotLinks.startWireless = [this](const SlotPreviewSync::Start &start) {
        startWirelessPreview(start.registeredCameraId, start.name, start.rtspUrl);
    };
    slotLinks.startWired = [this](const SlotPreviewSync::Start &start) {
        m_activation->activateWired(start.previewId, start.registeredCameraId, start.name);
    };
    slotLinks.waitStarted = [this]() { bumpFirstConnectDeferEpoch(); };
    slotLinks.finished = [this]() { updateWirelessReconnectTimer(); };
    slotLinks.rerun = [this]() { syncSlotPreviews(); };
    // Once the sync has settled, work held back during it is let go: association reconnects first,
    // then the device refresh.
    slotLinks.settled = [this]() {
        flushAssociationReconnect();
        flushDeferredDeviceRefresh();
    };
    m_slotSync = new SlotPreviewSync(std::move(slotLinks), this);

    DeviceDiscovery::Links discoveryLinks;
    discoveryLinks.nowMs = [this]() { return nowMs(); };
    // Tells discovery that a wired preview is still starting. The counterpart is
    // flushDeferredDeviceRefresh, which the player reports and the settled slot sync call to let a
    // postponed refresh through.
    discoveryLinks.playTransitionPending = [this]() { return wiredPlayTransitionPending(); };
    discoveryLinks.hotplugDeferred = [this]() { bumpFirstConnectDeferEpoch(); };
    discoveryLinks.listRebuilt = [this]() { onDeviceListRebuilt(); };
    discoveryLinks.listMatched = [this]() { onDeviceListMatched(); };
    discoveryLinks.listApplied = [this]() { onDeviceListApplied(); };
    m_discovery = new DeviceDiscovery(std::move(discoveryLinks), this);
    // setTimings runs later, if at all, so the default timings are pushed once here; the same is
    // done for m_connection and m_readiness after both exist.
    applyDiscoveryTimings();
    connect(m_discovery, &DeviceDiscovery::devicesChanged, this, &CameraManager::devicesChanged);
    connect(m_discovery, &DeviceDiscovery::refreshingChanged, this, &CameraManager::refreshingChanged);

    ConnectionControl::Links connectionLinks;
    connectionLinks.nowMs = [this]() { return nowMs(); };
    // When a grace period runs out, cameras still marked as connecting are pruned before the
    // reconnect timer is updated, so that the update sees the pruned state.
    connectionLinks.graceExpired = [this]() {
        pruneConnectingCameras();
        updateWirelessReconnectTimer();
    };
    m_connection = new ConnectionControl(std::move(connectionLinks), this);
    connect(m_connection, &ConnectionControl::reconnectTick, this, &CameraManager::wirelessReconnectTick);
    connect(m_connection, &ConnectionControl::firstConnectDeferEpochChanged, this,
            &CameraManager::firstConnectDeferEpochChanged);
    setUpWiredReconnectPairing();

    RtspReadinessWait::Links readinessLinks;
    readinessLinks.nowMs = [this]() { return nowMs(); };
    readinessLinks.linkOk = [this](const QString &regId) { return wirelessSystemLinkOk(regId); };
    readinessLinks.linkDown = [this](const QString &regId, const QString &previewId) {
        handleWirelessLinkDown(regId, previewId, true);
    };
    readinessLinks.expired = [this](const QString &previewId) { expireRtspReadyWait(previewId); };
    // A camera that became ready is started like any other wireless preview. The name is looked up
    // only with a registry and a registered id; otherwise it is empty and startWirelessPreview
    // gets no name.
    readinessLinks.ready = [this](const QString &previewId, const QString &regId, const QString &rtspUrl) {
        const QString url = wirelessPreviewUrl(previewId, regId, rtspUrl);
        const QString name = m_registry && !regId.isEmpty() ? m_registry->displayNameForUiOf(regId) : QString();
        startWirelessPreview(regId, name, url);
    };
    readinessLinks.cameraItems = [this](const QString &previewId, const QString &regId) {
        return cameraItems(previewId, regId);
    };
    readinessLinks.playerStarting = [this](const QString &previewId) { return m_players->contains(previewId); };
    m_readiness = new RtspReadinessWait(std::move(readinessLinks), this);
    m_identity = new WirelessIdentityQuery(this);
    connect(m_identity, &WirelessIdentityQuery::ssidReported, this, &CameraManager::applyWirelessIdentityFromSsid);
    AssociationReconnect::Links associationLinks;
    associationLinks.flush = [this]() { flushAssociationReconnect(); };
    m_association = new AssociationReconnect(std::move(associationLinks), this);
    m_wifiJoin = std::make_unique<WirelessWifiJoin>();
    applyConnectionTimings();


    qCInfo(lcCameraManager).noquote() << "wired-diagnostics schema=1";
}

// The parts created with this object as parent outlive this body and are deleted by QObject
// afterwards, which is why links between them still work while players are destroyed here. The
// order matters: first the sources of new work stop, then the outside services and the registry
// are cut off, then the players go, and the devices they were started from go after them.
CameraManager::~CameraManager()
{
    m_destroying = true;
    // These shut down first so that no timer tick, hotplug event or readiness answer starts a
    // preview again while the players below are being destroyed.
    m_discovery->shutdown();
    m_connection->shutdown();
    m_readiness->shutdown();
    m_association->shutdown();
    m_players->shutdown();

    cancelWirelessWifiQuery();
    if (m_wifi) {
        disconnect(m_wifi, nullptr, this, nullptr);
        // The service may live on, so the clock function that refers to this manager is taken
        // back.
        m_wifi->setMonotonicClock({});
    }
    if (m_cameraSettings)
        disconnect(m_cameraSettings, nullptr, this, nullptr);

    // The registry outlives the manager at teardown; its recording check
    // captures this object.
    if (m_registry) {
        m_registry->setRecordingPredicate({});
        disconnect(m_registry, nullptr, this, nullptr);
    }

    // A copy of the ids, because destroying a player can change the pool that a direct walk would
    // be reading.
    const QStringList ids = m_players->cameraIds();
    for (const QString &id : ids)
        m_activation->destroyPlayer(id);

    // A play worker only touches its player's shared state, but the player
    // is not deleted before every worker has let go of it.
    m_players->deleteRetired(m_timings.retiredPlayerWaitMs);

    // The device references and the monitor go last.
    delete m_discovery;
    // A deleted child leaves its parent's list, so QObject does not delete it again; the null
    // pointer shows the rest of the teardown that discovery is gone.
    m_discovery = nullptr;
}

// The timer is returned stopped and unconnected: the caller connects its timeout and starts it. It
// belongs to the manager, and the object name allows it to be found with findChild.
QTimer *CameraManager::makeTimer(const char *objectName, int intervalMs, bool singleShot)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(objectName));
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

// m_timings is stored first because both apply functions read it. Values such as the retry delays,
// the play wait and the prune time need no push, since links fetch them from m_timings when they
// are used; a new timing that a part keeps a copy of has to be added to one of the apply
// functions.
void CameraManager::setTimings(const CameraManagerTimings &timings)
{
    m_timings = timings;
    applyDiscoveryTimings();
    applyConnectionTimings();
    m_recording->setDiskFullDialogMs(timings.diskFullDialogMs);
}

void CameraManager::applyConnectionTimings()
{
    ConnectionControl::Timings timings;
    timings.reconnectTickMs = m_timings.reconnectTickMs;
    timings.firstConnectGraceWiredMs = m_timings.firstConnectGraceWiredMs;
    timings.firstConnectGraceWirelessMs = m_timings.firstConnectGraceWirelessMs;
    m_connection->setTimings(timings);
    RtspReadinessWait::Timings readiness;
    readiness.capMs = m_timings.rtspReadyCapMs;
    readiness.spacingMs = m_timings.rtspProbeSpacingMs;
    m_readiness->setTimings(readiness);
}

int CameraManager::firstConnectDeferEpoch() const
{
    return m_connection->firstConnectDeferEpoch();
}

video::CameraPreviewPlayer *CameraManager::player(const QString &cameraId) const
{
    return m_players->player(cameraId);
}

// Retired players are no longer in use for a camera but not deleted yet; the destructor gets rid
// of them through deleteRetired.
int CameraManager::retiredPlayerCount() const
{
    return m_players->retiredCount();
}

int CameraManager::activeCount() const
{
    return m_active->count();
}

QString CameraManager::selectedCameraId() const
{
    return m_active->selectedId();
}

QVariantMap CameraManager::frameTicks() const
{
    return m_frames->ticks();
}

QVariantMap CameraManager::frameSizes() const
{
    return m_frames->sizes();
}

bool CameraManager::slotSyncRunning() const
{
    return m_slotSync->running();
}

void CameraManager::applyDiscoveryTimings()
{
    DeviceDiscovery::Timings timings;
    timings.debounceMs = m_timings.deviceRefreshDebounceMs;
    timings.periodMs = m_timings.deviceRefreshPeriodMs;
    timings.monitorRestartMs = m_timings.monitorRestartMs;
    timings.refreshingMinimumMs = m_timings.refreshingMinimumMs;
    m_discovery->setTimings(timings);
}

void CameraManager::setFileSystemRoot(const QString &root)
{
    m_discovery->setFileSystemRoot(root);
}

void CameraManager::setDeviceRefreshIntervals(int debounceMs, int periodicMs)
{
    // Starts from the current set, so the fields not named here keep their values. With
    // setDeviceRefreshIntervals(200, 5000) the debounce becomes 200 ms and the period 5000 ms,
    // while a reconnect tick set earlier stays.
    CameraManagerTimings timings = m_timings;
    timings.deviceRefreshDebounceMs = debounceMs;
    timings.deviceRefreshPeriodMs = periodicMs;
    setTimings(timings);
}

// An empty function brings back the built-in timer. Times already noted, such as when a play
// started, are not converted, so a change of clock belongs before the first preview; differences
// taken across two clocks mean nothing.
void CameraManager::setMonotonicClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

qint64 CameraManager::nowMs() const
{
    return m_clock ? m_clock() : m_monotonic.elapsed();
}

void CameraManager::setCameraSettingsService(CameraSettingsService *service)
{
    // The old service is cut off even if the same one is set again, which leaves exactly one
    // connection after the connect below. Null detaches, and the recording control is told of that
    // too.
    if (m_cameraSettings)
        disconnect(m_cameraSettings, nullptr, this, nullptr);
    m_cameraSettings = service;
    m_recording->setCameraSettingsService(service);
    if (service)
        connect(service, &CameraSettingsService::networkSettingsChanged, this,
                &CameraManager::onNetworkSettingsChanged);
}

void CameraManager::setWifiConnectService(WifiConnectService *service)
{
    if (m_wifi == service)
        return;
    if (m_wifi) {
        // The former service has to lose both its connections and its clock, or it would keep
        // asking this manager for the time.
        disconnect(m_wifi, nullptr, this, nullptr);
        m_wifi->setMonotonicClock({});
    }
    m_wifi = service;
    if (!service)
        return;
    // The service may outlive the manager; the clock it is given asks the
    // manager only while it exists.
    service->setMonotonicClock([self = QPointer<CameraManager>(this), fallback = std::make_shared<QElapsedTimer>()]() {
        if (self)
            return self->nowMs();
        // Reached only after the manager is gone. The timer starts on first use, so time counts
        // from zero again; it is held by a shared pointer so that copies of this function use one
        // timer.
        if (!fallback->isValid())
            fallback->start();
        return fallback->elapsed();
    });
    // Three signals lead to updateWirelessLinkStatus, since a changed network name, a changed
    // reachability and a plain refresh can each alter whether the link counts as up. The signals
    // that report a finished attempt have handlers of their own.
    connect(service, &WifiConnectService::connectedSsidChanged, this, &CameraManager::updateWirelessLinkStatus);
    connect(service, &WifiConnectService::cameraReachableChanged, this, &CameraManager::updateWirelessLinkStatus);
    connect(service, &WifiConnectService::osConnectFinished, this, &CameraManager::onWifiOsConnectFinished);
    connect(service, &WifiConnectService::cameraReachabilityFinished, this,
            &CameraManager::onCameraReachabilityFinished);
    connect(service, &WifiConnectService::connectionStatusRefreshed, this, &CameraManager::updateWirelessLinkStatus);
    connect(service, &WifiConnectService::wifiRadioEnableFinished, this, &CameraManager::onWifiRadioEnableFinished);
}

void CameraManager::setLocalSettingsStore(LocalSettingsStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // Passed on before the null check, so that neither part keeps a store that has been taken
    // away.
    m_formats->setLocalSettingsStore(store);
    m_recording->setLocalSettingsStore(store);
    if (!store)
        return;
    connect(store, &LocalSettingsStore::recordingBasePathChanged, this, &CameraManager::recordingBasePathChanged);
    connect(store, &LocalSettingsStore::recordingQualityPresetChanged, this,
            &CameraManager::recordingQualityPresetChanged);
    connect(store, &LocalSettingsStore::recordingOutputProfileChanged, this,
            &CameraManager::recordingOutputProfileChanged);
    connect(store, &LocalSettingsStore::recordingSlotBasePathsChanged, this,
            &CameraManager::recordingSlotBasePathsChanged);
    // A new language has to reach text that was already built, which is why the status message,
    // the names of the active cameras and the discovery's numbering are all refreshed.
    connect(store, &LocalSettingsStore::languageChanged, this, &CameraManager::retranslateStatus);
    connect(store, &LocalSettingsStore::languageChanged, this, &CameraManager::refreshActiveNames);
    connect(store, &LocalSettingsStore::languageChanged, m_discovery, &DeviceDiscovery::refreshNumbering);
    // The new store may hold another path than the old one without having changed itself, so the
    // manager announces it and listeners read it again.
    emit recordingBasePathChanged();
}

void CameraManager::setRegistry(CameraRegistry *registry)
{
    if (m_registry == registry)
        return;
    if (m_registry) {
        // The registry holds a function that captures this manager; the old one has to give it up,
        // or it would go on asking a manager it no longer belongs to.
        m_registry->setRecordingPredicate({});
        disconnect(m_registry, nullptr, this, nullptr);
    }
    m_registry = registry;
    m_recording->setRegistry(registry);
    m_discovery->setRegistry(registry);
    m_wiredPairing->setRegistry(registry);
    if (!registry)
        return;
    registry->setRecordingPredicate(
        [this](const QString &registeredCameraId) { return isRegisteredCameraRecording(registeredCameraId); });
    // Queued, so the handler runs from the event loop after the registering call has returned. The
    // other connections run their slots at once on the same thread, in the order they are made
    // here, so onRegistryCamerasChanged comes before refreshActiveNames.
    connect(registry, &CameraRegistry::cameraRegistered, this, &CameraManager::onCameraRegistered,
            Qt::QueuedConnection);
    connect(registry, &CameraRegistry::cameraUnregistered, this, &CameraManager::onCameraUnregistered);
    connect(registry, &CameraRegistry::camerasChanged, this, &CameraManager::onRegistryCamerasChanged);
    connect(registry, &CameraRegistry::camerasChanged, this, &CameraManager::refreshActiveNames);
    connect(registry, &CameraRegistry::cameraUpdated, this, &CameraManager::onRegistryCameraUpdated);
}

void CameraManager::setSlotLayoutController(SlotLayoutController *layout)
{
    if (m_layout == layout)
        return;
    if (m_layout)
        disconnect(m_layout, nullptr, this, nullptr);
    m_layout = layout;
    if (!layout)
        return;
    connect(layout, &SlotLayoutController::cameraAssignedToSlot, this, &CameraManager::onCameraAssignedToSlot);
    connect(layout, &SlotLayoutController::layoutChanged, this, &CameraManager::onLayoutChanged);
    connect(layout, &SlotLayoutController::assignmentsChanged, this, &CameraManager::syncSlotPreviews);
    // The remembered ids are emptied before the grace is armed and filled afterwards, so the
    // arming does not see the cameras of a former layout, and later layout changes start from what
    // the slots hold now.
    m_connection->setLastLayoutRegisteredIds({});
    armFirstConnectGraceForLayout();
    m_connection->setLastLayoutRegisteredIds(registeredIdsInLayoutSlots());
}

// ---- capture formats and preview outputs ------------------------------------

void CameraManager::setFormatVerificationTimings(int verificationMs, int firstFrameDeadlineMs)
{
    // The format and preview output calls from here on go straight to m_formats, which keeps modes
    // and pending changes by camera id. The manager adds no checks, so an unknown id is dealt with
    // there.
    m_formats->setVerificationTimings(verificationMs, firstFrameDeadlineMs);
}

QVariantList CameraManager::supportedFormats(const QString &cameraId) const
{
    return m_formats->supportedFormats(cameraId);
}

QVariantMap CameraManager::currentFormat(const QString &cameraId) const
{
    return m_formats->currentFormat(cameraId);
}

void CameraManager::applyFormat(const QString &cameraId, int width, int height, int fps, const QString &pixelFormat)
{
    m_formats->applyFormat(cameraId, width, height, fps, pixelFormat);
}

QVariantList CameraManager::supportedResolutionOptions(const QString &cameraId) const
{
    return m_formats->supportedResolutionOptions(cameraId);
}

QVariantList CameraManager::supportedFpsOptions(const QString &cameraId, int width, int height) const
{
    return m_formats->supportedFpsOptions(cameraId, width, height);
}

QVariantList CameraManager::previewResolutionPresets() const
{
    return m_formats->previewResolutionPresets();
}

QVariantList CameraManager::previewFpsPresets(const QString &cameraId) const
{
    return m_formats->previewFpsPresets(cameraId);
}

QVariantMap CameraManager::previewOutput(const QString &cameraId) const
{
    return m_formats->previewOutput(cameraId);
}

void CameraManager::applyPreviewOutput(const QString &cameraId, const QString &resolutionPresetId,
                                       const QString &fpsPresetId)
{
    m_formats->applyPreviewOutput(cameraId, resolutionPresetId, fpsPresetId);
}

QVariantMap CameraManager::outputStatus(const QString &cameraId) const
{
    return m_formats->outputStatus(cameraId);
}

// ---- recording ---------------------------------------------------------------

QString CameraManager::preferredEncoder() const { return m_recording->preferredEncoder(); }
// The recording calls below are passed on unchanged. The recording control reaches players, slots
// and formats through the links given in the constructor, so a call from here can come back into
// the manager, for example through setRecordingPending, before it returns.
QString CameraManager::recordingBasePath() const { return m_recording->recordingBasePath(); }
QUrl CameraManager::recordingBasePathUrl() const { return m_recording->recordingBasePathUrl(); }
QString CameraManager::recordingQualityPreset() const { return m_recording->recordingQualityPreset(); }
QString CameraManager::recordingOutputProfile() const { return m_recording->recordingOutputProfile(); }
// Static on RecordingControl, as are the other encoder questions and the profile choice by size:
// the answers depend neither on a camera nor on this manager.
bool CameraManager::wiredHardwareH264EncoderAvailable() const
{
    return RecordingControl::wiredHardwareH264EncoderAvailable();
}
bool CameraManager::h264EncoderAvailable() const { return RecordingControl::h264EncoderAvailable(); }
bool CameraManager::recordingReencodeAvailable() const { return RecordingControl::recordingReencodeAvailable(); }
QString CameraManager::h264EncoderUnavailableReason() const
{
    return RecordingControl::h264EncoderUnavailableReason();
}
QString CameraManager::recordingOutputProfileIdForSource(int width, int height, int fps) const
{
    return RecordingControl::recordingOutputProfileIdForSource(width, height, fps);
}
QString CameraManager::preferredRecordingOutputProfileForCamera(const QString &cameraId) const
{
    return m_recording->preferredRecordingOutputProfileForCamera(cameraId);
}
void CameraManager::setDesktopTools(const DesktopToolPaths &tools, const QProcessEnvironment &environment)
{
    m_recording->setDesktopTools(tools, environment);
}

bool CameraManager::isRecording(const QString &cameraId) const { return m_recording->isRecording(cameraId); }
bool CameraManager::isRecordingInProgress(const QString &cameraId) const
{
    return m_recording->isRecordingInProgress(cameraId);
}
// Also the answer behind the registry's recording predicate, so a call can arrive here while the
// registry is in the middle of an operation of its own.
bool CameraManager::isRegisteredCameraRecording(const QString &registeredCameraId) const
{
    return m_recording->isRegisteredCameraRecording(registeredCameraId);
}
void CameraManager::toggleRecording(const QString &cameraId) { m_recording->toggleRecording(cameraId); }
void CameraManager::startRecording(const QString &cameraId) { m_recording->startRecording(cameraId); }
void CameraManager::stopRecording(const QString &cameraId) { m_recording->stopRecording(cameraId); }
int CameraManager::startRecordingAllEligible() { return m_recording->startRecordingAllEligible(); }
int CameraManager::stopRecordingAll() { return m_recording->stopRecordingAll(); }
int CameraManager::eligibleRecordingStartCount() const { return m_recording->eligibleRecordingStartCount(); }
int CameraManager::activeRecordingCount() const { return m_recording->activeRecordingCount(); }
bool CameraManager::canStopRecordingAll() const { return m_recording->canStopRecordingAll(); }
QVariantMap CameraManager::recordingInfo(const QString &cameraId) const { return m_recording->recordingInfo(cameraId); }

bool CameraManager::setRecordingBasePath(const QString &path) { return m_recording->setRecordingBasePath(path); }
QString CameraManager::recordingBasePathForSlot(int slotIndex) const
{
    return m_recording->recordingBasePathForSlot(slotIndex);
}
QUrl CameraManager::recordingBasePathUrlForSlot(int slotIndex) const
{
    return m_recording->recordingBasePathUrlForSlot(slotIndex);
}
bool CameraManager::setRecordingBasePathForSlot(int slotIndex, const QString &path)
{
    return m_recording->setRecordingBasePathForSlot(slotIndex, path);
}
void CameraManager::clearRecordingBasePathForSlot(int slotIndex) { m_recording->clearRecordingBasePathForSlot(slotIndex); }
bool CameraManager::tryPickRecordingBasePath() { return m_recording->tryPickRecordingBasePath(); }
bool CameraManager::tryPickRecordingBasePathForSlot(int slotIndex)
{
    return m_recording->tryPickRecordingBasePathForSlot(slotIndex);
}
void CameraManager::openRecordingFolder() { m_recording->openRecordingFolder(); }
void CameraManager::openRecordingFolderForSlot(int slotIndex) { m_recording->openRecordingFolderForSlot(slotIndex); }
void CameraManager::acknowledgeDiskFullDialog() { m_recording->acknowledgeDiskFullDialog(); }
void CameraManager::openDiskFullSalvageFolder() { m_recording->openDiskFullSalvageFolder(); }

// The grace is armed before the recording control hears of the slot. Slot ids are text in the
// layout, while recording folders are kept by slot number, hence the conversion.
void CameraManager::onCameraAssignedToSlot(const QString &slotId, const QString &registeredCameraId)
{
    armFirstConnectGrace(registeredCameraId);
    m_recording->onCameraAssignedToSlot(layoutSlotNumber(slotId), registeredCameraId);
}

// ---- status message ---------------------------------------------------------

void CameraManager::setPlainStatus(const QString &text)
{
    // An empty text means no status at all, which refreshStatusMessage turns into an empty
    // message. The text shares m_statusSource with translated sources and the kind alone tells the
    // two apart, so kind, source and arguments must be set together before the refresh.
    m_statusKind = text.isEmpty() ? StatusKind::None : StatusKind::Plain;
    m_statusSource = text.toUtf8();
    m_statusArgs.clear();
    refreshStatusMessage();
}

// The source and its arguments are kept instead of the finished text, which lets retranslateStatus
// build the message again in a new language. The source is copied, so the caller's pointer need
// not live on.
void CameraManager::setTranslatedStatus(const char *source, const QStringList &args)
{
    m_statusKind = StatusKind::Translated;
    m_statusSource = QByteArray(source);
    m_statusArgs = args;
    refreshStatusMessage();
}

void CameraManager::refreshStatusMessage()
{
    QString text;
    if (m_statusKind == StatusKind::Plain) {
        text = QString::fromUtf8(m_statusSource);
    } else if (m_statusKind == StatusKind::Translated) {
        // The context has to match the one under which the texts were collected, or the lookup
        // finds nothing and the source text itself is shown.
        text = QCoreApplication::translate("pavo::app::CameraManager", m_statusSource.constData());
        // One argument is put in per round, into the lowest numbered marker left: "%1 / %2" with
        // {"A", "B"} becomes "A / %2" and then "A / B".
        for (const QString &arg : std::as_const(m_statusArgs))
            text = text.arg(arg);
    }
    // Setting the same status twice, or a new language with the same wording, sends no signal.
    if (text == m_statusMessage)
        return;
    m_statusMessage = text;
    emit statusChanged();
}

void CameraManager::retranslateStatus()
{
    // Plain text has no source to look up; it stays in the language it was given in.
    if (m_statusKind == StatusKind::Translated)
        refreshStatusMessage();
}

// Compares the source texts, not the translated message, so the answer is the same in any
// language. A message whose source is reworded elsewhere has to be changed here too, or
// clearTransientConnectStatus no longer removes it.
bool CameraManager::isTransientConnectStatusText(const QString &source)
{
    return source == QStringLiteral("연결되었습니다") || source == QStringLiteral("카메라 재연결 중…")
           || source == QStringLiteral("카메라 재시작 중…");
}

void CameraManager::clearTransientConnectStatus()
{
    // Errors and other lasting messages stay: only these passing connection texts are cleared, and
    // a plain status is left alone even if it reads the same.
    if (m_statusKind == StatusKind::Translated && isTransientConnectStatusText(QString::fromUtf8(m_statusSource)))
        setPlainStatus(QString());
}

} // namespace pavo::app
