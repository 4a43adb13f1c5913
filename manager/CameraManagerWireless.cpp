// Wireless cameras: the PC's link with a camera's network, the operator's
// Wi-Fi actions (reconnect, the password join, the radio), the tiles'
// "connecting" state, and the camera's identity that follows its network
// name.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "CameraManagerLog.h"
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "ConnectionControl.h"
#include "PreviewPlayerPool.h"
#include "RecordKeys.h"
#include "RtspReadinessWait.h"
#include "SlotLayoutController.h"
#include "WifiConnectService.h"
#include "WirelessCameraAddress.h"
#include "WirelessIdentityQuery.h"
#include "WirelessNetworkNames.h"
#include "WirelessWifiJoin.h"

namespace pavo::app {

using namespace keys;

namespace {

// Last resort of wirelessPreviewUrl, used when the caller, the readiness wait and the registration
// all give no URL.
QString fallbackRtspUrl()
{
    return QStringLiteral("rtsp://%1/live").arg(QLatin1String(kWirelessCameraAddress));
}

} // namespace

QString CameraManager::urlForLog(const QString &url)
{
    // The app:: prefix is required. Inside this member the bare name finds the member itself,
    // which would then call itself without end.
    return app::urlForLog(url);
}

// Picks the name a wireless tile's record carries. A name the operator edited is kept unless it is
// blank. An unedited name is kept only if the registry recognises it as a network-style name. All
// other input gets the default name. So an edited "  Garage " becomes "Garage", while an edited "
// " falls through to the default.
QString CameraManager::wirelessRecordName(const QString &name, bool nameUserEdited)
{
    const QString trimmed = name.trimmed();
    if (nameUserEdited && !trimmed.isEmpty())
        return trimmed;
    if (!nameUserEdited && CameraRegistry::isWirelessSsidDisplayName(trimmed))
        return trimmed;
    return CameraRegistry::wirelessDefaultDisplayName();
}

// The result is empty without a registry. Callers pass it on unchecked, since the readiness wait
// and the tile helpers below turn an empty preview id away themselves.
QString CameraManager::wirelessPreviewIdOf(const QString &registeredCameraId) const
{
    return m_registry ? m_registry->previewCameraId(registeredCameraId) : QString();
}

QString CameraManager::cameraItems(const QString &previewId, const QString &registeredCameraId) const
{
    // The three values go into one arg() call, which fills all places in a single pass. With
    // chained calls a network name that holds "%1" would be filled in a second time.
    return QStringLiteral("previewId= %1 regId= %2 ssid= %3")
        .arg(previewId, registeredCameraId, expectedWirelessSsid(registeredCameraId));
}

// Chooses the URL in a fixed order: the caller's, the one the readiness wait holds for this
// preview, the registration's, then the fallback. The result is therefore never empty, and callers
// that have no URL of their own pass an empty string.
QString CameraManager::wirelessPreviewUrl(const QString &previewId, const QString &registeredCameraId,
                                          const QString &url) const
{
    QString chosen = url.trimmed();
    if (chosen.isEmpty())
        chosen = m_readiness->url(previewId);
    if (chosen.isEmpty() && m_registry && !registeredCameraId.isEmpty())
        chosen = m_registry->cameraById(registeredCameraId).value(QStringLiteral("rtspUrl")).toString().trimmed();
    return chosen.isEmpty() ? fallbackRtspUrl() : chosen;
}

// Works out which network the camera should be on. The registration's stable key comes first, then
// its display name, then the camera settings. An empty result means the name is unknown, and
// callers must handle that: wirelessSystemLinkOk falls back to a looser test, and the password
// join refuses to start.
QString CameraManager::expectedWirelessSsid(const QString &registeredCameraId) const
{
    if (!m_registry || registeredCameraId.isEmpty())
        return QString();
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    if (registration.isEmpty())
        return QString();
    // The key carries the name up to "#sn:"; a name may itself hold "#".
    const QString fromKey =
        wireless::canonicalSsid(wireless::ssidFromStableKey(registration.value(QStringLiteral("stableKey")).toString()));
    if (!fromKey.isEmpty())
        return fromKey;
    const QString fromName = wireless::canonicalSsid(registration.value(QStringLiteral("displayName")).toString());
    if (!fromName.isEmpty())
        return fromName;
    // The settings describe one bound camera at a time. Without the id check, the network name of
    // another camera could be taken for this one's.
    if (m_cameraSettings && m_cameraSettings->wifiSsidKnown()
        && m_cameraSettings->registeredCameraId() == registeredCameraId)
        return wireless::canonicalSsid(m_cameraSettings->wifiSsid());
    return QString();
}

// Tells whether the PC is on the camera's network by comparing network names. It does not ask
// whether the camera answers. That is cameraReachable(), which several callers test beside this.
bool CameraManager::wirelessSystemLinkOk(const QString &registeredCameraId) const
{
    // With no Wi-Fi service the link cannot be read, so it counts as up and previews are not held
    // back. reconnectWirelessWifi relies on this answer to get past its own uses of m_wifi.
    if (!m_wifi)
        return true;
    const QString current = m_wifi->connectedSsid().trimmed();
    const QString expected = expectedWirelessSsid(registeredCameraId);
    // With no expected name there is nothing to compare, so the current network passes if the
    // service recognises its name.
    if (expected.isEmpty())
        return WifiConnectService::isTarkSsid(current);
    if (current.isEmpty())
        return false;
    // Case is ignored, so a PC on "cam_ab" counts as linked to a camera whose expected name is
    // "CAM_AB".
    return current.compare(expected, Qt::CaseInsensitive) == 0;
}

// One question for both kinds of camera. A wireless one is linked when the PC is on its network. A
// wired one must be online, not held back from automatic activation, and have a device handle
// behind its preview id. An unknown or blank id is not linked.
bool CameraManager::registeredCameraLinkOk(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty() || !m_registry)
        return false;
    const QVariantMap registration = m_registry->cameraById(id);
    if (registration.isEmpty())
        return false;
    if (isWirelessRecord(registration))
        return wirelessSystemLinkOk(id);
    if (wiredAutoActivateSuppressed(id) || !registration.value(QStringLiteral("online")).toBool())
        return false;
    const QString deviceId = previewIdForRegisteredCamera(id);
    return !deviceId.isEmpty() && deviceHandle(deviceId);
}

// A connect is pending in two stages: while the camera's join is held, and then while its
// readiness wait runs without a ready mark. Once the mark is set the answer is false, even if the
// wait's entry still exists.
bool CameraManager::wirelessWifiConnectPending(const QString &registeredCameraId) const
{
    if (registeredCameraId.isEmpty())
        return false;
    if (registeredCameraId == m_connection->heldJoin())
        return true;
    if (!m_registry)
        return false;
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    return hasRtspReadinessWait(previewId) && !m_readiness->isReady(previewId);
}

// Puts the camera's tile into "connecting", creating its record if there is none. Callers may
// repeat it freely, as it neither starts nor stops a player. For an existing record the signal
// goes out only when setWirelessState returns true, but the reconnect timer is brought up to date
// either way.
void CameraManager::markWirelessTileConnecting(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (previewId.isEmpty())
        return;
    const QString name = m_registry->displayNameForUiOf(registeredCameraId);
    const QString ssid = expectedWirelessSsid(registeredCameraId);
    const QString hadPlayer = boolLogText(m_players->contains(previewId));
    const ActiveCameraRecord *record = activeRecord(previewId);
    if (!record) {
        // When all places are taken the camera gets no tile, and no signal is sent.
        if (m_active->count() >= ActiveCameras::kMaxActive)
            return;
        makeActiveCameraRecord(previewId, name, QStringLiteral("wireless"), QStringLiteral("connecting"),
                               registeredCameraId);
        qCInfo(lcCameraManager).noquote() << "wireless-tile-connecting regId=" << registeredCameraId
                                          << "previewId=" << previewId << "ssid=" << ssid << "hadPlayer=" << hadPlayer
                                          << "prevStatus=";
        emit activeCamerasChanged();
        updateWirelessReconnectTimer();
        return;
    }
    // Taken before the new state is set, so that the log line can show which status the tile is
    // leaving.
    const QString prevStatus = record->status;
    if (m_active->setWirelessState(previewId, QStringLiteral("connecting"), name, ssid,
                                   wirelessSystemLinkOk(registeredCameraId))) {
        qCInfo(lcCameraManager).noquote() << "wireless-tile-connecting regId=" << registeredCameraId
                                          << "previewId=" << previewId << "ssid=" << ssid << "hadPlayer=" << hadPlayer
                                          << "prevStatus=" << prevStatus;
        emit activeCamerasChanged();
    }
    updateWirelessReconnectTimer();
}

// Handles a camera whose network the PC is not on. The readiness wait ends in any case. After that
// the tile either stays "connecting", because a join is held or the first-connect grace runs, or
// goes to failWirelessPreview. prevLinkOk serves only the log line.
void CameraManager::handleWirelessLinkDown(const QString &registeredCameraId, const QString &previewId,
                                           bool prevLinkOk)
{
    const bool hadProbeWait = hasRtspReadinessWait(previewId);
    // The wait must be cancelled before failWirelessPreview runs, because that method keeps the
    // tile at "connecting" as long as a wait exists. hadProbeWait is read first, since afterwards
    // the answer would be lost.
    cancelRtspReadyProbe(previewId);
    // An empty id equals an empty held join, so a call without a registered camera ends here once
    // its wait is cancelled, as long as no join is held.
    if (registeredCameraId == m_connection->heldJoin() || isInFirstConnectGrace(registeredCameraId)) {
        if (!registeredCameraId.isEmpty())
            markWirelessTileConnecting(registeredCameraId);
        return;
    }
    qCInfo(lcCameraManager).noquote() << "wireless-link-down-drop-connecting regId=" << registeredCameraId
                                      << "previewId=" << previewId << "ssid=" << expectedWirelessSsid(registeredCameraId)
                                      << "hadProbeWait=" << boolLogText(hadProbeWait)
                                      << "prevLinkOk=" << boolLogText(prevLinkOk);
    if (!registeredCameraId.isEmpty())
        failWirelessPreview(registeredCameraId);
}

// Tells the password dialog that it is no longer needed because the link came up. It also forgets
// the camera recorded for the radio request, so that a later cancel of the dialog for this camera
// does nothing.
void CameraManager::dismissWirelessWifiPasswordDialog(const QString &registeredCameraId)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return;
    m_wifiJoin->forgetRadioEnableCamera(id);
    qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-password-dismissed regId=" << id << "why=association-up";
    emit wirelessWifiPasswordDialogDismissed(id);
}

// Starts a join with the operator's password. True means the tile is "connecting", either because
// the OS took the join or because the link was already up. After a started join the preview is not
// scheduled here. It follows when onCameraReachabilityFinished reports the camera as reachable.
bool CameraManager::connectWirelessWifiWithPassword(const QString &registeredCameraId, const QString &password)
{
    const QString &id = registeredCameraId;
    if (!m_wifi || id.isEmpty()) {
        qCWarning(lcCameraManager).noquote() << "wireless-wifi-connect-rejected reason=no-service-or-regId regId=" << id;
        return false;
    }
    const QString ssid = expectedWirelessSsid(id);
    if (ssid.isEmpty()) {
        qCWarning(lcCameraManager).noquote() << "wireless-wifi-connect-rejected reason=empty-ssid regId=" << id;
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 Wi-Fi 이름을 확인할 수 없습니다"));
        return false;
    }
    const QString previewId = wirelessPreviewIdOf(id);
    // Already linked, so the password is not used. The held join is dropped first, because it
    // would keep wirelessStartBlocker at "http-hold" until the camera is reachable. The readiness
    // wait is then opened with a fresh window.
    if (m_wifi->cameraReachable() || wirelessSystemLinkOk(id)) {
        m_connection->forgetHeldJoin(id);
        m_wifiJoin->forgetRadioEnableCamera(id);
        const QString url = wirelessPreviewUrl(previewId, id, QString());
        markWirelessTileConnecting(id);
        qCInfo(lcCameraManager).noquote() << "wireless-wifi-connect-already-associated regId=" << id << "ssid=" << ssid
                                          << "previewId=" << previewId << "tile=connecting"
                                          << "preview=wait-rtsp-ready" << "why=link-ok";
        scheduleRtspReadyProbe(previewId, id, url, true);
        return true;
    }
    // The join is recorded before the OS call, since onWifiOsConnectFinished and
    // onCameraReachabilityFinished ignore a result when no join is held. If the call does not
    // start, the record is taken back, or the tile would stay at "connecting" with nothing to end
    // it.
    m_connection->setHeldJoin(id);
    if (!m_wifi->connectToNetwork(ssid, password)) {
        qCWarning(lcCameraManager).noquote() << "wireless-wifi-connect-rejected reason=os-connect-not-started regId="
                                             << id << "ssid=" << ssid;
        m_connection->forgetHeldJoin(id);
        return false;
    }
    m_wifiJoin->forgetRadioEnableCamera(id);
    // The PC is not on the network yet, so the periodic link check sees the link as down. The
    // grace, like the held join, makes handleWirelessLinkDown keep the tile at "connecting".
    armFirstConnectGrace(id);
    markWirelessTileConnecting(id);
    bumpFirstConnectDeferEpoch();
    qCInfo(lcCameraManager).noquote() << "wireless-wifi-connect-started regId=" << id << "ssid=" << ssid
                                      << "previewId=" << previewId << "tile=connecting" << "preview=held-until-http";
    return true;
}

// The operator's reconnect takes one of three ways. With the link up, the readiness wait starts
// again. With the link down and the radio on, the password is asked for. With the radio off, it is
// switched on first, and onWifiRadioEnableFinished carries on from there.
void CameraManager::reconnectWirelessWifi(const QString &registeredCameraId)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return;
    const QString ssid = expectedWirelessSsid(id);
    const QString previewId = wirelessPreviewIdOf(id);
    const QString connected = m_wifi ? m_wifi->connectedSsid() : QString();
    const bool reachable = m_wifi && m_wifi->cameraReachable();
    if (reachable || wirelessSystemLinkOk(id)) {
        m_connection->forgetHeldJoin(id);
        const QString url = wirelessPreviewUrl(previewId, id, QString());
        markWirelessTileConnecting(id);
        qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-preview-retry regId=" << id << "ssid=" << ssid
                                          << "connectedSsid=" << connected << "previewId=" << previewId
                                          << "tile=connecting" << "preview=wait-rtsp-ready" << "why=link-ok";
        scheduleRtspReadyProbe(previewId, id, url, true);
        return;
    }
    // m_wifi needs no null test from here on: without a service wirelessSystemLinkOk returns true,
    // and the branch above has already returned.
    if (m_wifi->radioOn()) {
        qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-password-required regId=" << id << "ssid=" << ssid
                                          << "connectedSsid=" << connected << "previewId=" << previewId
                                          << "why=link-down";
        emit wirelessWifiPasswordRequired(id, ssid);
        return;
    }
    // Recorded before the request, because onWifiRadioEnableFinished does nothing when it finds no
    // camera here. If the request is refused, the record is cleared again below, so that a later
    // radio result is not credited to this camera.
    m_wifiJoin->setRadioEnableCamera(id);
    qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-enable-radio regId=" << id << "ssid=" << ssid
                                      << "connectedSsid=" << connected << "previewId=" << previewId << "tile=error"
                                      << "why=radio-off";
    if (m_wifi->enableWifiRadio())
        return;
    m_wifiJoin->clearRadioEnableCamera();
    setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "PC에서 Wi-Fi를 켜세요"));
    handleWirelessLinkDown(id, previewId, true);
}

// Second half of the radio path in reconnectWirelessWifi. A result without a recorded camera was
// not asked for there and is ignored.
void CameraManager::onWifiRadioEnableFinished(bool ok)
{
    const QString id = m_wifiJoin->radioEnableCameraId();
    if (id.isEmpty())
        return;
    const QString ssid = expectedWirelessSsid(id);
    const QString previewId = wirelessPreviewIdOf(id);
    const bool reachable = m_wifi && m_wifi->cameraReachable();
    const bool radio = m_wifi && m_wifi->radioOn();
    // Both must hold: a result reported as ok while the radio still reads as off is treated as a
    // failure. The record is cleared, so the operator's next attempt starts afresh.
    if (!ok || !radio) {
        m_wifiJoin->clearRadioEnableCamera();
        qCWarning(lcCameraManager).noquote() << "wireless-wifi-cta-radio-enable-fail regId=" << id << "ssid=" << ssid
                                             << "previewId=" << previewId << "radioOn=" << boolLogText(radio);
        setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "PC에서 Wi-Fi를 켜세요"));
        handleWirelessLinkDown(id, previewId, true);
        return;
    }
    // The PC may have joined the camera's network by itself once the radio was on. Then no
    // password is needed and the preview goes straight to the readiness wait.
    if (reachable || wirelessSystemLinkOk(id)) {
        const QString url = wirelessPreviewUrl(previewId, id, QString());
        dismissWirelessWifiPasswordDialog(id);
        markWirelessTileConnecting(id);
        qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-preview-retry regId=" << id << "ssid=" << ssid
                                          << "previewId=" << previewId << "tile=connecting"
                                          << "preview=wait-rtsp-ready" << "why=radio-on-link-ok";
        scheduleRtspReadyProbe(previewId, id, url, true);
        return;
    }
    // The recorded camera is kept on this path. cancelWirelessWifiPasswordDialog acts only for
    // that id, and updateWirelessLinkStatus uses it to dismiss the dialog when the link comes up.
    qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-password-required regId=" << id << "ssid=" << ssid
                                      << "previewId=" << previewId << "tile=error" << "why=radio-on-link-down";
    emit wirelessWifiPasswordRequired(id, ssid);
}

// Has an effect only for the camera recorded by the radio path, and only while no join is held for
// it. Once a password was submitted the join decides the tile's fate, not the closing of the
// dialog.
void CameraManager::cancelWirelessWifiPasswordDialog(const QString &registeredCameraId)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty() || id != m_wifiJoin->radioEnableCameraId() || id == m_connection->heldJoin())
        return;
    m_wifiJoin->clearRadioEnableCamera();
    const QString previewId = wirelessPreviewIdOf(id);
    const bool reachable = m_wifi && m_wifi->cameraReachable();
    qCInfo(lcCameraManager).noquote() << "wireless-wifi-cta-password-cancelled regId=" << id
                                      << "previewId=" << previewId;
    // If the link came up while the dialog was open, the tile is left alone. Otherwise it goes the
    // normal link-down way.
    if (!reachable && !wirelessSystemLinkOk(id))
        handleWirelessLinkDown(id, previewId, true);
}

// The OS result does not settle the join. In both cases the join stays held and the tile stays
// "connecting", until onCameraReachabilityFinished gives the final answer.
void CameraManager::onWifiOsConnectFinished(bool ok)
{
    const QString id = m_connection->heldJoin();
    if (id.isEmpty())
        return;
    const QString previewId = wirelessPreviewIdOf(id);
    const QString ssid = expectedWirelessSsid(id);
    if (ok) {
        qCInfo(lcCameraManager).noquote() << "wireless-wifi-os-connect-ok regId=" << id << "ssid=" << ssid
                                          << "previewId=" << previewId
                                          << "hadPlayer=" << boolLogText(m_players->contains(previewId))
                                          << "tile=connecting" << "preview=held-until-http";
        markWirelessTileConnecting(id);
        return;
    }
    qCWarning(lcCameraManager).noquote() << "wireless-wifi-reconnect-os-failed regId=" << id << "ssid=" << ssid
                                         << "previewId=" << previewId << "tile=connecting" << "why=nm-ssid-settle";
    // A reported failure can still be followed by the association, so the grace is armed again
    // rather than the tile being failed at once.
    armFirstConnectGrace(id);
    markWirelessTileConnecting(id);
    bumpFirstConnectDeferEpoch();
}

// Final step of a held join. A reachable camera goes through the association restart, which opens
// its readiness wait. An unreachable one fails.
void CameraManager::onCameraReachabilityFinished(bool reachable)
{
    const QString id = m_connection->heldJoin();
    if (id.isEmpty())
        return;
    // Released before either outcome is handled: while the join is held, failWirelessPreview would
    // only mark the tile "connecting" again. The id above is a copy for the same reason, as the
    // stored one is emptied here.
    m_connection->setHeldJoin(QString());
    const QString previewId = wirelessPreviewIdOf(id);
    const QString ssid = expectedWirelessSsid(id);
    if (reachable) {
        qCInfo(lcCameraManager).noquote() << "wireless-wifi-reconnect-ok regId=" << id << "ssid=" << ssid
                                          << "previewId=" << previewId
                                          << "hadPlayer=" << boolLogText(m_players->contains(previewId))
                                          << "why=http-ready";
        onWirelessAssociationChanged(true);
        return;
    }
    qCWarning(lcCameraManager).noquote() << "wireless-wifi-reconnect-unreachable regId=" << id << "ssid=" << ssid
                                         << "previewId=" << previewId;
    // A wait left in place would make failWirelessPreview return early with the tile at
    // "connecting".
    cancelRtspReadyProbe(previewId);
    failWirelessPreview(id);
}

// Runs on each reconnect tick and works in two passes. The first stores the link state of all
// wireless registrations, whether or not they are in a slot. The second goes through the layout
// slots, updates their tiles, and sorts cameras into newly linked, still linked and down.
void CameraManager::updateWirelessLinkStatus()
{
    if (!m_layout || !m_registry)
        return;
    // Every wireless registration's "online" is its link.
    QHash<QString, bool> online;
    for (const QVariant &entry : m_registry->cameras()) {
        const QVariantMap registration = entry.toMap();
        if (isWirelessRecord(registration)) {
            const QString id = registration.value(kRegisteredCameraId).toString();
            online.insert(id, wirelessSystemLinkOk(id));
        }
    }
    if (!online.isEmpty())
        m_registry->setWirelessOnlineStates(online);

    bool newlyLinkedAny = false;
    for (const QVariant &entry : m_layout->layoutSlots()) {
        const QString id = entry.toMap().value(kRegisteredCameraId).toString();
        if (id.isEmpty() || !isWirelessRecord(m_registry->cameraById(id)))
            continue;
        const bool linked = wirelessSystemLinkOk(id);
        const QString previewId = m_registry->previewCameraId(id);
        bool prevLinkOk = false;
        const ActiveCameraRecord *record = activeRecord(previewId);
        const bool hadRecord = record != nullptr;
        if (record) {
            // A link state not yet known counts as down, so the first reading that shows the link
            // up is treated as a new link.
            prevLinkOk = record->wifiLinkOk.value_or(false);
            if (m_active->setWirelessLink(previewId, expectedWirelessSsid(id), linked))
                emit activeCamerasChanged();
        }
        if (linked) {
            // Example: a slot without a record is newly linked at once. With a record, no player
            // and a link that was down, it is too. If a player exists for the recorded tile it is
            // not, whatever the link was before, so a running preview causes no restart.
            const bool newlyLinked = !hadRecord || (!m_players->contains(previewId) && !prevLinkOk);
            if (id == m_wifiJoin->radioEnableCameraId() || newlyLinked)
                dismissWirelessWifiPasswordDialog(id);
            newlyLinkedAny = newlyLinkedAny || newlyLinked;
        } else {
            handleWirelessLinkDown(id, previewId, prevLinkOk);
        }
    }
    // Called once after all slots, not once per camera, as the restart itself covers the whole
    // layout. With false it still gives a latched restart the chance to run.
    onWirelessAssociationChanged(newlyLinkedAny);
}

// Gives the first-connect grace only to wireless cameras that were not in the layout before. With
// {A} before and {A, B} now, only B gets it. A camera that is taken out and put back later counts
// as new again.
void CameraManager::onLayoutChanged()
{
    if (!m_layout || !m_registry)
        return;
    const QSet<QString> ids = registeredIdsInLayoutSlots();
    const QSet<QString> before = m_connection->lastLayoutRegisteredIds();
    for (const QString &id : ids) {
        if (!before.contains(id) && isWirelessRecord(m_registry->cameraById(id)))
            armFirstConnectGrace(id);
    }
    // Stored only after the comparison above, for which the old set is needed.
    m_connection->setLastLayoutRegisteredIds(ids);
    updateWirelessReconnectTimer();
}

// ---- the camera's network name --------------------------------------------------

void CameraManager::requestWirelessWifiInfo(const QString &registeredCameraId)
{
    // The running query is cancelled first, even if this call then finds no camera to ask.
    cancelWirelessWifiQuery();
    if (!m_registry)
        return;
    QString id = registeredCameraId;
    // Without an id the first wireless tile that has a registration is asked, as it is the one on
    // show. Failing that, the first wireless registration is taken.
    if (id.isEmpty()) {
        for (const ActiveCameraRecord &record : m_active->records()) {
            if (record.isWireless() && !record.registeredCameraId.isEmpty()) {
                id = record.registeredCameraId;
                break;
            }
        }
    }
    if (id.isEmpty()) {
        for (const QVariant &entry : m_registry->cameras()) {
            if (isWirelessRecord(entry.toMap())) {
                id = entry.toMap().value(kRegisteredCameraId).toString();
                break;
            }
        }
    }
    if (id.isEmpty())
        return;
    const QVariantMap registration = m_registry->cameraById(id);
    // A name the operator chose must not be replaced by the network's, so the query is marked as
    // done without being sent.
    if (registration.value(QStringLiteral("nameUserEdited")).toBool()) {
        m_identity->setDone(true);
        return;
    }
    m_identity->request(id, WirelessIdentityQuery::queryUrl(registration.value(QStringLiteral("rtspUrl")).toString()));
}

void CameraManager::cancelWirelessWifiQuery()
{
    m_identity->cancel();
}

void CameraManager::applyWirelessIdentityFromSsid(const QString &registeredCameraId, const QString &ssid)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QString canonical = wireless::canonicalSsid(ssid);
    if (canonical.isEmpty())
        return;
    // Read before the update, because a new network name can change the preview id, and the tile
    // is still filed under the old one.
    const QString oldPreviewId = m_registry->previewCameraId(registeredCameraId);
    // The display name is tried only when the identity update reports no change. If neither
    // changes anything, the identity is not marked as done and no tile is touched.
    if (!m_registry->updateWirelessSsidIdentity(registeredCameraId, ssid)
        && !m_registry->applyReportedDisplayName(registeredCameraId, canonical))
        return;
    m_identity->setDone(true);
    const QString newPreviewId = m_registry->previewCameraId(registeredCameraId);
    // A tile under an id that no longer belongs to the camera cannot just be renamed, so the slots
    // are synchronised. If the id stayed the same, setting the name is enough.
    if (!oldPreviewId.isEmpty() && oldPreviewId != newPreviewId && indexOfActiveCamera(oldPreviewId) >= 0)
        syncSlotPreviews();
    else
        setActiveCameraName(newPreviewId.isEmpty() ? oldPreviewId : newPreviewId, canonical);
    qCInfo(lcCameraManager) << "wireless identity from SSID" << "registeredCameraId=" << registeredCameraId
                            << "name=" << canonical << "stableKey="
                            << m_registry->cameraById(registeredCameraId).value(QStringLiteral("stableKey")).toString();
}

void CameraManager::onNetworkSettingsChanged()
{
    // Only the settings of a wireless camera whose network name has been read count here; for
    // other cameras the name says nothing about identity.
    if (!m_cameraSettings || !m_cameraSettings->wifiSsidKnown()
        || m_cameraSettings->cameraType() != QLatin1String("wireless"))
        return;
    const QString boundId = m_cameraSettings->registeredCameraId();
    if (boundId.isEmpty())
        return;
    const QString ssid = wireless::canonicalSsid(m_cameraSettings->wifiSsid());
    // This comparison minds case, unlike wirelessSystemLinkOk, so a name that differs only in case
    // is passed on.
    if (ssid.isEmpty() || ssid == expectedWirelessSsid(boundId))
        return;
    applyWirelessIdentityFromSsid(boundId, ssid);
}

// The done flag and the query are held once for the manager, not per camera, so the id is not
// needed. Clearing the flag lets the identity be asked for again.
void CameraManager::onCameraUnregistered(const QString &)
{
    m_identity->setDone(false);
    cancelWirelessWifiQuery();
}

} // namespace pavo::app
