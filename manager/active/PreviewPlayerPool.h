#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QTimer;

namespace pavo::video {
class CameraPreviewPlayer;
}

namespace pavo::app {

// The preview players of the active cameras, one per camera id, and the
// stopped ones whose play worker still runs (a camera can leave several
// behind), each deleted once its own worker has ended. It owns every
// player it holds; which player a camera gets, and when, is the manager's
// call. GUI thread only; a play worker only touches its player's shared
// state, but the player is not deleted before every worker has let go of it.
class PreviewPlayerPool : public QObject
{
    Q_OBJECT

public:
    using Player = video::CameraPreviewPlayer;

    explicit PreviewPlayerPool(QObject *parent = nullptr);

    // The objects a player reports to; a player that goes is cut off from
    // each of them.
    void setReceivers(std::initializer_list<QObject *> receivers) { m_receivers = receivers; }

    Player *player(const QString &cameraId) const { return m_players.value(cameraId); }
    bool contains(const QString &cameraId) const { return m_players.contains(cameraId); }
    QStringList cameraIds() const { return m_players.keys(); }
    QList<Player *> players() const { return m_players.values(); }
    void insert(const QString &cameraId, Player *player) { m_players.insert(cameraId, player); }
    Player *take(const QString &cameraId) { return m_players.take(cameraId); }

    // Stops a player taken out of the table; a stop that runs a nested
    // event loop can be told by `teardownActive`.
    void stopForTeardown(Player *player);
    bool teardownActive() const { return m_teardownActive; }
    // Deletes a stopped player, or keeps it among the retired until its
    // play worker has ended.
    void retireOrDelete(Player *player);
    // Takes the camera's player out of the table, stops it, and retires or
    // deletes it; true when it had one. `tearDownPlayerOf` stops it as
    // `stopForTeardown` does.
    bool retirePlayerOf(const QString &cameraId) { return takeStopAndRetire(cameraId, false); }
    bool tearDownPlayerOf(const QString &cameraId) { return takeStopAndRetire(cameraId, true); }
    void disconnectPlayer(Player *player);
    // Deletes the retired players whose worker has ended; true when one was.
    bool reapRetired();
    int retiredCount() const { return int(m_retired.size()); }
    // A play worker of a retired player still runs, or a player's play
    // transition is pending.
    bool anyPlayWorkerLive() const;
    // No reap is armed after this.
    void shutdown();
    // At teardown: waits up to `waitMs` for the retired players' workers
    // and deletes those players.
    void deleteRetired(int waitMs);

signals:
    // The reap timer deleted at least one retired player.
    void retiredReaped();

private:
    bool takeStopAndRetire(const QString &cameraId, bool asTeardown);
    void armReap();
    void onReapTimer();

    QList<QObject *> m_receivers;
    QHash<QString, Player *> m_players;
    QList<Player *> m_retired;
    QTimer *m_reapTimer = nullptr;
    bool m_teardownActive = false;
    bool m_shutDown = false;
};

} // namespace pavo::app
