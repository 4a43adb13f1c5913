// Connection management: wireless previews, first-connect grace, the
// reconnect tick and the suppression of wired auto-activation (the binding
// and pairing of wired devices are in CameraManagerWiredPairing).
//
// Least members until the Wi-Fi services and the full connection
// management exist: no Wi-Fi join, no RTSP readiness probe and no query of
// the camera's Wi-Fi information. A wireless preview is started straight
// from its RTSP address.
#include "CameraManager.h"

#include "ActiveCameras.h"
#include "CameraSettingsService.h"

#include "CameraManagerLog.h"
#include "PreviewPlayerPool.h"
#include "CameraPreviewPlayer.h"
#include "CameraRegistry.h"
#include "ConnectionControl.h"
#include "DeviceDiscovery.h"
#include "SlotPreviewSync.h"
#include "CaptureFormatControl.h"
#include "DeviceIdentity.h"
#include "RecordKeys.h"
#include "SlotLayoutController.h"
#include "WirelessCameraAddress.h"
#include "WirelessNetworkNames.h"

#include <QTimer>

namespace pavo::app {

using namespace keys;

namespace {

bool isWireless(const QVariantMap &record)
{
    return record.value(kType).toString() == QLatin1String("wireless");
}

} // namespace

void CameraManager::startWirelessPreview(const QString &registeredCameraId, const QString &name,
                                         const QString &rtspUrl)
{
    if (!m_registry || registeredCameraId.isEmpty() || !mayStartPlayers())
        return;
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (registration.isEmpty() || previewId.isEmpty())
        return;
    QString url = rtspUrl.trimmed();
    if (url.isEmpty())
        url = registration.value(QStringLiteral("rtspUrl")).toString().trimmed();
    if (url.isEmpty())
        url = QStringLiteral("rtsp://%1/live").arg(QString::fromLatin1(kWirelessCameraAddress));
    const QString shownName = name.isEmpty() ? m_registry->displayNameForUiOf(registeredCameraId) : name;

    m_wirelessNamesResolved = false;
    m_players->retirePlayerOf(previewId);
    const int index = m_active->findOrAppend(previewId, shownName, QStringLiteral("wireless"),
                                             QStringLiteral("connecting"), registeredCameraId);
    if (index < 0)
        return;
    m_active->at(index).status = QStringLiteral("connecting");
    if (m_active->selectIfNone(previewId))
        emit selectedChanged();
    PlayerPtr player = createPlayer(previewId);
    m_active->notePlayStarted(previewId, nowMs());
    emit activeCamerasChanged();
    if (player->startRtspPreview(url, m_timings.rtspTimeoutMs)) {
        m_formats->applyPreviewOutputToPlayer(previewId);
    } else {
        qCWarning(lcCameraManager).noquote() << "wireless-preview-start-failed cameraId=" << previewId
                                             << "regId=" << registeredCameraId << "message=" << player->lastError();
        failWirelessPreview(registeredCameraId);
    }
    updateWirelessReconnectTimer();
}

void CameraManager::failWirelessPreview(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    if (m_connection->isFirstConnectCamera(registeredCameraId)) {
        markWirelessTileConnecting(registeredCameraId);
        return;
    }
    clearFirstConnectGrace(registeredCameraId);
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (hasPendingWifiConnect(previewId)) {
        markWirelessTileConnecting(registeredCameraId);
        return;
    }
    destroyPreviewPlayer(previewId);
    const int index = m_active->findOrAppend(previewId, QString(), QStringLiteral("wireless"),
                                             QStringLiteral("error"), registeredCameraId);
    if (index < 0)
        return;
    ActiveCameraRecord &record = m_active->at(index);
    record.status = QStringLiteral("error");
    record.name = m_registry->displayNameForUiOf(registeredCameraId);
    emit activeCamerasChanged();
}

bool CameraManager::handleRtspProbeFailure(const QString &cameraId, const QString &, const video::PreviewErrorCode &code)
{
    if (cameraId.isEmpty())
        return false;
    Q_UNUSED(code)
    return false; // no readiness wait to continue without the readiness probe
}

bool CameraManager::hasPendingWifiConnect(const QString &) const
{
    return false;
}

void CameraManager::cancelRtspReadyProbe(const QString &) {}

void CameraManager::markWirelessTileConnecting(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const QString previewId = m_registry->previewCameraId(registeredCameraId);
    if (previewId.isEmpty())
        return;
    int index = indexOfActiveCamera(previewId);
    if (index < 0) {
        if (m_active->isFull())
            return;
        makeActiveCameraRecord(previewId, m_registry->displayNameForUiOf(registeredCameraId),
                               QStringLiteral("wireless"), QStringLiteral("connecting"), registeredCameraId);
        emit activeCamerasChanged();
        return;
    }
    if (m_active->markWirelessConnecting(index, registeredCameraId))
        emit activeCamerasChanged();
}

void CameraManager::setActiveCameraStatus(const QString &cameraId, const QString &status)
{
    if (!m_active->setStatus(cameraId, status))
        return;
    const bool wireless = cameraTypeOf(cameraId) == QLatin1String("wireless");
    emit activeCamerasChanged();
    if (wireless)
        updateWirelessReconnectTimer();
}

void CameraManager::updateWirelessLinkStatus()
{
    if (!m_registry)
        return;
    bool changed = false;
    for (const QString &regId : registeredIdsInLayoutSlots()) {
        if (!isWireless(m_registry->cameraById(regId)))
            continue;
        const int index = indexOfActiveCamera(m_registry->previewCameraId(regId));
        if (index < 0)
            continue;
        ActiveCameraRecord &record = m_active->at(index);
        const bool linkOk = wirelessSystemLinkOk(regId);
        const QString ssid = expectedWirelessSsid(regId);
        if (record.wifiLinkOk.value_or(false) == linkOk && record.expectedSsid.value_or(QString()) == ssid)
            continue;
        record.wifiLinkOk = linkOk;
        record.expectedSsid = ssid;
        changed = true;
    }
    if (changed)
        emit activeCamerasChanged();
}

void CameraManager::requestWirelessWifiInfo(const QString &) {}

void CameraManager::cancelWirelessWifiQuery() {}

void CameraManager::applyWirelessIdentityFromSsid(const QString &registeredCameraId, const QString &ssid)
{
    if (m_registry)
        m_registry->updateWirelessSsidIdentity(registeredCameraId, ssid);
    syncSlotPreviews();
}

void CameraManager::flushAssociationReconnect() {}

QString CameraManager::expectedWirelessSsid(const QString &registeredCameraId) const
{
    if (!m_registry || registeredCameraId.isEmpty())
        return QString();
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    const QString key = registration.value(QStringLiteral("stableKey")).toString();
    const QLatin1String prefix("wireless:ssid:");
    if (key.startsWith(prefix)) {
        const QString ssid = wireless::canonicalSsid(key.mid(prefix.size()).section(QLatin1Char('#'), 0, 0));
        if (!ssid.isEmpty())
            return ssid;
    }
    const QString named = wireless::canonicalSsid(registration.value(QStringLiteral("displayName")).toString());
    if (!named.isEmpty() || !m_cameraSettings || !m_cameraSettings->wifiSsidKnown()
        || m_cameraSettings->registeredCameraId() != registeredCameraId)
        return named;
    return wireless::canonicalSsid(m_cameraSettings->wifiSsid());
}

bool CameraManager::wirelessSystemLinkOk(const QString &) const
{
    return true; // no Wi-Fi connect service: the link is taken as up
}

bool CameraManager::registeredCameraLinkOk(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty() || !m_registry)
        return false;
    const QVariantMap registration = m_registry->cameraById(id);
    if (registration.isEmpty())
        return false;
    if (isWireless(registration))
        return wirelessSystemLinkOk(id);
    if (wiredAutoActivateSuppressed(id))
        return false;
    return registration.value(QStringLiteral("online")).toBool() && deviceHandle(m_registry->previewCameraId(id));
}

bool CameraManager::wirelessWifiConnectPending(const QString &) const
{
    return false;
}

void CameraManager::reconnectWirelessCamera(const QString &cameraId)
{
    if (cameraTypeOf(cameraId) != QLatin1String("wireless") || isConnectStatusPending(cameraId))
        return;
    const QString regId = registeredCameraIdOf(cameraId);
    m_connection->setConnectStatusPending(cameraId);
    setTranslatedStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 재연결 중…"));
    deactivateCamera(cameraId);
    startWirelessPreview(regId, QString(), QString());
}

void CameraManager::reconnectWirelessWifi(const QString &registeredCameraId)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty() || !m_registry)
        return;
    startWirelessPreview(id, QString(), QString());
}

void CameraManager::armFirstConnectGrace(const QString &registeredCameraId)
{
    if (!m_registry || registeredCameraId.isEmpty())
        return;
    const bool wireless = isWireless(m_registry->cameraById(registeredCameraId));
    m_connection->armFirstConnectGrace(registeredCameraId, wireless);
    updateWirelessReconnectTimer();
    if (!wireless)
        markWiredTileConnecting(registeredCameraId);
}

void CameraManager::armFirstConnectGraceForLayout()
{
    if (!m_registry || !m_layout)
        return;
    for (const QString &regId : registeredIdsInLayoutSlots()) {
        if (isWireless(m_registry->cameraById(regId)))
            armFirstConnectGrace(regId);
    }
}

bool CameraManager::isInFirstConnectGrace(const QString &registeredCameraId) const
{
    return m_connection->isInFirstConnectGrace(registeredCameraId);
}

void CameraManager::clearFirstConnectGrace(const QString &registeredCameraId)
{
    m_connection->clearFirstConnectGrace(registeredCameraId);
}

bool CameraManager::shouldDeferFirstConnectError(const QString &registeredCameraId) const
{
    if (registeredCameraId.isEmpty() || !m_registry)
        return false;
    const QVariantMap registration = m_registry->cameraById(registeredCameraId);
    if (registration.isEmpty())
        return false;
    if (isInFirstConnectGrace(registeredCameraId))
        return !isWiredReconnectEligible(registeredCameraId);
    if (isWireless(registration) || isWiredReconnectEligible(registeredCameraId)
        || wiredAutoActivateSuppressed(registeredCameraId))
        return false;
    const QString previewId = previewIdForRegisteredCamera(registeredCameraId);
    if (m_slotSync->isQueued(registeredCameraId))
        return true;
    if (!previewId.isEmpty() && m_active->startRetryPending(previewId))
        return true;
    const qint64 started = m_active->playStartedAtMs(previewId);
    return started > 0 && nowMs() - started < m_timings.connectingProtectMs;
}

void CameraManager::bumpFirstConnectDeferEpoch()
{
    m_connection->bumpFirstConnectDeferEpoch();
}

void CameraManager::updateWirelessReconnectTimer()
{
    bool wirelessAssigned = false;
    if (m_registry) {
        for (const QString &regId : registeredIdsInLayoutSlots())
            wirelessAssigned = wirelessAssigned || isWireless(m_registry->cameraById(regId));
    }
    m_connection->setReconnectTickWanted(wirelessAssigned && !m_destroying);
}

void CameraManager::wirelessReconnectTick()
{
    pruneConnectingCameras();
    scheduleDeviceRefresh();
    updateWirelessLinkStatus();
}

void CameraManager::onRegistryCamerasChanged()
{
    if (m_discovery->isApplying())
        return;
    const QVariantList before = m_discovery->devices();
    bindActiveWiredToRegistry();
    m_discovery->assignOrdinals();
    if (m_discovery->devices() != before)
        emit devicesChanged();
}

void CameraManager::onCameraUnregistered(const QString &)
{
    m_wirelessNamesResolved = false;
    cancelWirelessWifiQuery();
}

void CameraManager::onLayoutChanged()
{
    m_connection->setLastLayoutRegisteredIds(registeredIdsInLayoutSlots());
    updateWirelessReconnectTimer();
}

bool CameraManager::wiredAutoActivateSuppressed(const QString &registeredCameraId) const
{
    return m_connection->wiredAutoActivateSuppressed(registeredCameraId);
}

void CameraManager::clearWiredAutoActivateSuppression(const QString &registeredCameraId)
{
    m_connection->clearWiredAutoActivateSuppression(registeredCameraId);
}

void CameraManager::abortRetriesForGoneDevices()
{
    const QSet<QString> retrying = m_active->retryingIds();
    for (const QString &id : retrying) {
        if (m_discovery->hasDevice(id) || cameraTypeOf(id) == QLatin1String("wireless"))
            continue;
        clearWiredAutoActivateSuppression(registeredCameraIdOf(id));
        m_active->forgetStartRetries(id);
        qCInfo(lcCameraManager).noquote() << "preview-start-retry-aborted cameraId=" << id << "reason=device-gone";
    }
}

bool CameraManager::hasAssignedWiredWithoutPreview() const
{
    if (!m_registry)
        return false;
    for (const QString &regId : registeredIdsInLayoutSlots()) {
        if (isWireless(m_registry->cameraById(regId)))
            continue;
        const QString deviceId = previewIdForRegisteredCamera(regId);
        if (deviceId.isEmpty() || isWiredReconnectEligible(regId))
            continue;
        if (wiredAutoActivateSuppressed(regId) && !wiredPlayTransitionPending())
            continue;
        const ActiveCameraRecord *record = activeRecord(deviceId);
        const QString status = record ? record->status : QString();
        const bool running = status == QLatin1String("streaming")
                             || (status == QLatin1String("connecting") && m_players->contains(deviceId));
        if (!running)
            return true;
    }
    return false;
}

void CameraManager::cancelWirelessWifiPasswordDialog(const QString &)
{
    // No Wi-Fi join is ever waiting for a password yet.
}

} // namespace pavo::app
