// The state of connection management: first-connect grace, suppression of
// wired auto-activation and the reconnect tick.
#include "ConnectionControl.h"

#include "CameraManagerLog.h"

#include <QNetworkAccessManager>
#include <QTimer>

namespace pavo::app {

ConnectionControl::ConnectionControl(Links links, QObject *parent) : QObject(parent), m_links(std::move(links))
{
    // The timer is only prepared here, with the default interval; `setReconnectTickWanted` starts
    // it.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setObjectName(QStringLiteral("wirelessReconnectTimer"));
    m_reconnectTimer->setInterval(m_timings.reconnectTickMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &ConnectionControl::reconnectTick);
    m_networkAccess = new QNetworkAccessManager(this);
}

// A running tick takes the new interval at once. Graces already armed keep their end, because
// their deadlines are stored as points in time.
void ConnectionControl::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_reconnectTimer->setInterval(timings.reconnectTickMs);
}

void ConnectionControl::shutdown()
{
    // The flag outlasts the stop: a later `setReconnectTickWanted(true)` no longer starts the
    // timer.
    m_shutDown = true;
    m_reconnectTimer->stop();
}

void ConnectionControl::armFirstConnectGrace(const QString &registeredCameraId, bool wireless)
{
    const int graceMs = wireless ? m_timings.firstConnectGraceWirelessMs : m_timings.firstConnectGraceWiredMs;
    // Arming again replaces the deadline. A wireless grace armed at 100000 with the default 10000
    // ms ends at 110000.
    m_firstConnectDeadlines.insert(registeredCameraId, m_links.nowMs() + graceMs);
    // A camera being connected on purpose may activate on its own again.
    clearWiredAutoActivateSuppression(registeredCameraId);
    qCInfo(lcCameraManager).noquote() << "first-connect-grace-arm regId=" << registeredCameraId
                                      << "type=" << (wireless ? "wireless" : "wired") << "ms=" << graceMs;
    bumpFirstConnectDeferEpoch();
    // The shot is set 50 ms past the deadline because a grace counts as running until the clock
    // reaches it. One left over from an earlier arming does no harm to a newer grace, as
    // `expireFirstConnectGraces` goes by the stored deadline.
    QTimer::singleShot(graceMs + 50, this, [this]() { m_links.graceExpired(); });
}

bool ConnectionControl::isInFirstConnectGrace(const QString &registeredCameraId) const
{
    if (registeredCameraId.isEmpty())
        return false;
    // The held join counts without a deadline of its own. A registration with no entry yields -1,
    // which lies before the clock's time and so reads as over.
    return registeredCameraId == m_firstConnectCameraId
           || m_firstConnectDeadlines.value(registeredCameraId, -1) > m_links.nowMs();
}

bool ConnectionControl::isFirstConnectCamera(const QString &registeredCameraId) const
{
    return !registeredCameraId.isEmpty() && registeredCameraId == m_firstConnectCameraId;
}

bool ConnectionControl::clearFirstConnectGrace(const QString &registeredCameraId)
{
    // Only the deadline is removed; a held join stays until `forgetHeldJoin` or an expiry. The
    // epoch moves only when there was a grace to end.
    if (!m_firstConnectDeadlines.remove(registeredCameraId))
        return false;
    qCInfo(lcCameraManager).noquote() << "wireless-first-connect-grace-clear regId=" << registeredCameraId;
    bumpFirstConnectDeferEpoch();
    return true;
}

bool ConnectionControl::expireFirstConnectGraces()
{
    bool changed = false;
    const qint64 now = m_links.nowMs();
    for (auto it = m_firstConnectDeadlines.begin(); it != m_firstConnectDeadlines.end();) {
        // A deadline equal to the clock has run out, which matches the strict comparison in
        // `isInFirstConnectGrace`.
        if (it.value() > now) {
            ++it;
            continue;
        }
        qCInfo(lcCameraManager).noquote() << "first-connect-grace-expire regId=" << it.key();
        // A held join with a deadline ends with it; otherwise the camera would go on counting as
        // in its grace.
        if (it.key() == m_firstConnectCameraId)
            m_firstConnectCameraId.clear();
        it = m_firstConnectDeadlines.erase(it);
        changed = true;
    }
    // The epoch is not raised here; the caller learns of the change from the result.
    return changed;
}

void ConnectionControl::bumpFirstConnectDeferEpoch()
{
    // Raised before the signal, so a receiver that reads the epoch gets the new number.
    ++m_firstConnectDeferEpoch;
    emit firstConnectDeferEpochChanged();
}

bool ConnectionControl::wiredAutoActivateSuppressed(const QString &registeredCameraId) const
{
    return !registeredCameraId.isEmpty() && m_wiredAutoActivateSuppression.contains(registeredCameraId);
}

void ConnectionControl::suppressWiredAutoActivate(const QString &registeredCameraId)
{
    m_wiredAutoActivateSuppression.insert(registeredCameraId);
}

void ConnectionControl::clearWiredAutoActivateSuppression(const QString &registeredCameraId)
{
    if (m_wiredAutoActivateSuppression.remove(registeredCameraId))
        qCInfo(lcCameraManager).noquote() << "wired-auto-activate-suppress-clear regId=" << registeredCameraId;
}

void ConnectionControl::dropWiredAutoActivateSuppressionUnless(
    const std::function<bool(const QString &registeredCameraId)> &present)
{
    for (auto it = m_wiredAutoActivateSuppression.begin(); it != m_wiredAutoActivateSuppression.end();) {
        // `present` must not change the suppression set, since the loop holds an iterator into it.
        if (present(*it)) {
            ++it;
            continue;
        }
        qCInfo(lcCameraManager).noquote() << "wired-auto-activate-suppress-drop regId=" << *it << "reason=device-gone";
        it = m_wiredAutoActivateSuppression.erase(it);
    }
}

void ConnectionControl::setReconnectTickWanted(bool wanted)
{
    if (wanted && !m_shutDown) {
        // A running timer is left alone: starting it again would push the next tick back, and
        // frequent calls could keep it from ever firing.
        if (m_reconnectTimer->isActive())
            return;
        m_reconnectTimer->start();
        qCInfo(lcCameraManager).noquote() << "Wireless auto-reconnect timer started (interval"
                                          << m_reconnectTimer->interval() << "ms)";
    } else if (m_reconnectTimer->isActive()) {
        m_reconnectTimer->stop();
        qCInfo(lcCameraManager).noquote() << "Wireless auto-reconnect timer stopped";
    }
}

bool ConnectionControl::isConnectStatusPending(const QString &cameraId) const
{
    // An empty id stands for no pending camera, so it must not match an empty argument.
    return !m_pendingConnectStatusCameraId.isEmpty() && m_pendingConnectStatusCameraId == cameraId;
}

void ConnectionControl::clearConnectStatusPending(const QString &cameraId)
{
    // Another camera's failure or first frame leaves the pending mark in place.
    if (isConnectStatusPending(cameraId))
        m_pendingConnectStatusCameraId.clear();
}

} // namespace pavo::app
