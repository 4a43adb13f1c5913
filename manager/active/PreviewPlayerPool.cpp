#include "PreviewPlayerPool.h"

#include "CameraPreviewPlayer.h"

#include <QThreadPool>
#include <QTimer>

namespace pavo::app {

PreviewPlayerPool::PreviewPlayerPool(QObject *parent) : QObject(parent)
{
    m_reapTimer = new QTimer(this);
    m_reapTimer->setObjectName(QStringLiteral("retiredReapTimer"));
    m_reapTimer->setInterval(20);
    m_reapTimer->setSingleShot(true);
    connect(m_reapTimer, &QTimer::timeout, this, &PreviewPlayerPool::onReapTimer);
}

void PreviewPlayerPool::stopForTeardown(Player *player)
{
    const bool previous = std::exchange(m_teardownActive, true);
    player->stop();
    m_teardownActive = previous;
}

bool PreviewPlayerPool::takeStopAndRetire(const QString &cameraId, bool asTeardown)
{
    Player *player = m_players.take(cameraId);
    if (!player)
        return false;
    if (asTeardown)
        stopForTeardown(player);
    else
        player->stop();
    retireOrDelete(player);
    return true;
}

// The worker may already have sent its last report (or have one that the
// stop made stale), so the reap is armed here rather than left to a later
// report.
void PreviewPlayerPool::retireOrDelete(Player *player)
{
    if (!player->isPlayWorkerActive()) {
        disconnectPlayer(player);
        player->deleteLater();
        return;
    }
    m_retired.append(player);
    armReap();
}

void PreviewPlayerPool::disconnectPlayer(Player *player)
{
    for (QObject *receiver : std::as_const(m_receivers))
        player->disconnect(receiver);
}

void PreviewPlayerPool::armReap()
{
    if (!m_reapTimer->isActive() && !m_shutDown)
        m_reapTimer->start();
}

bool PreviewPlayerPool::reapRetired()
{
    bool reaped = false;
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if ((*it)->isPlayWorkerActive()) {
            ++it;
            continue;
        }
        disconnectPlayer(*it);
        (*it)->deleteLater();
        it = m_retired.erase(it);
        reaped = true;
    }
    // A worker posts its last report just before it lets go of the player,
    // so one that is still winding down is looked at again shortly.
    if (!m_retired.isEmpty())
        armReap();
    return reaped;
}

void PreviewPlayerPool::onReapTimer()
{
    if (reapRetired())
        emit retiredReaped();
}

bool PreviewPlayerPool::anyPlayWorkerLive() const
{
    if (!m_retired.isEmpty())
        return true;
    for (Player *player : m_players) {
        if (player->isPlayTransitionPending())
            return true;
    }
    return false;
}

void PreviewPlayerPool::shutdown()
{
    m_shutDown = true;
    m_reapTimer->stop();
}

void PreviewPlayerPool::deleteRetired(int waitMs)
{
    bool workerLive = false;
    for (Player *player : std::as_const(m_retired))
        workerLive = workerLive || player->isPlayWorkerActive();
    if (workerLive)
        QThreadPool::globalInstance()->waitForDone(waitMs);
    qDeleteAll(m_retired);
    m_retired.clear();
}

} // namespace pavo::app
