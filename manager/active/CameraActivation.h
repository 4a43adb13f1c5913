#pragma once

#include "DiscoveredDevice.h"
#include "PreviewError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

typedef struct _GstDevice GstDevice;

namespace pavo::video {
class CameraPreviewPlayer;
class VideoImageProvider;
} // namespace pavo::video

namespace pavo::app {

// The activation and teardown of a camera's player: the checks before a
// wired camera gets one and the log line of each, the making and starting
// of a player, what follows a failed start (a start retry, the grace of a
// first connect, or the error), a restart in another capture mode, and how
// a camera is deactivated and its player destroyed or discarded. It owns no
// state: the players are the pool's, the records the active cameras', the
// modes the format control's; it reaches each of them through `Links`,
// which the manager fills. A change the interface is to hear of is told by
// its own signals, emitted where the manager emits them, so that the
// manager only forwards them. The players it makes are children of
// `playerParent`. GUI thread only.
class CameraActivation : public QObject
{
    Q_OBJECT

public:
    using Player = video::CameraPreviewPlayer;

    struct Links
    {
        std::function<qint64()> nowMs;
        // How long a player waits for PLAYING, and how long after a play
        // start the connecting tiles are looked at again.
        std::function<int()> playWaitMs;
        std::function<int()> connectingPruneMs;
        std::function<void()> pruneConnecting;
        // False once the manager is being destroyed.
        std::function<bool()> mayStartPlayers;

        // The player pool.
        std::function<bool(const QString &cameraId)> hasPlayer;
        std::function<void(const QString &cameraId, Player *player)> insertPlayer;
        std::function<Player *(const QString &cameraId)> takePlayer;
        std::function<void(Player *player)> retireOrDelete;
        std::function<bool()> teardownActive;
        std::function<void(const QString &cameraId)> tearDownPlayerOf;
        std::function<void(const QString &cameraId)> retirePlayerOf;
        std::function<void(Player *player)> disconnectPlayer;
        // Every report of a new player, or only how a discarded one ends.
        std::function<void(Player *player)> connectReports;
        std::function<void(Player *player)> connectEndReports;

        // Discovery.
        std::function<GstDevice *(const QString &cameraId)> deviceHandle;
        std::function<std::optional<DiscoveredDevice>(const QString &cameraId)> discoveredDevice;

        // The active records.
        std::function<bool(const QString &cameraId)> isActive;
        std::function<bool(const QString &cameraId)> admits;
        std::function<QString(const QString &cameraId)> cameraType;
        std::function<bool(const QString &cameraId)> startRetryPending;
        std::function<void(const QString &cameraId, qint64 monotonicMs)> notePlayStarted;
        std::function<void(const QString &cameraId, const QString &name, const QString &registeredCameraId,
                           const std::optional<DiscoveredDevice> &device)>
            fillWiredActivation;
        // Each true when the selection changed.
        std::function<bool(const QString &cameraId)> selectIfNone;
        std::function<bool(const QString &goneCameraId)> selectFirstIfGone;
        // The record goes without a report (the caller makes one).
        std::function<void(const QString &cameraId)> dropRecord;
        // The record goes, reported when it was there.
        std::function<void(const QString &cameraId)> removeRecord;
        std::function<void(const QString &cameraId, const QString &reason, const QString &errorText)>
            scheduleStartRetry;
        std::function<void(const QString &cameraId)> forgetStart;
        std::function<void(const QString &cameraId, const QString &status)> setCameraStatus;
        std::function<void(const QString &cameraId, bool recording, const QString &status)> setRecordingState;
        std::function<void(const QString &cameraId, bool pending)> setRecordingPending;
        std::function<void(const QString &cameraId)> forgetFrames;

        // Capture formats.
        std::function<QString(const QString &cameraId, const QString &registeredCameraId)> storedSourceCaps;
        std::function<void(const QString &cameraId, const QString &registeredCameraId)> noteStartedInStoredMode;
        std::function<void(const QString &cameraId)> applyPreviewOutput;
        std::function<void(const QString &cameraId)> forgetStartedMode;
        std::function<void(const QString &cameraId)> dropPendingChange;
        std::function<void(const QString &cameraId)> dropModes;
        std::function<void(const QString &cameraId, bool confirmWithoutVerification)> beginRestart;
        std::function<void(const QString &cameraId, const QVariantMap &format)> noteRestarted;

        // Connection and the registration's tile.
        std::function<bool(const QString &registeredCameraId)> deferFirstConnectError;
        std::function<void(const QString &registeredCameraId)> markWiredTileConnecting;
        std::function<void(const QString &cameraId)> cancelReadiness;
        std::function<void(const QString &cameraId)> forgetAssociationRestart;
        std::function<void()> cancelIdentityQuery;
        std::function<void(const QString &cameraId)> releaseSlotSyncWait;
        std::function<void()> updateReconnectTimer;

        // The status message.
        std::function<void(const char *source, const QStringList &args)> setStatus;
    };

    CameraActivation(video::VideoImageProvider *provider, QObject *playerParent, Links links,
                     QObject *parent = nullptr);

    // A new player of the camera in the pool, its reports connected.
    Player *createPlayer(const QString &cameraId);
    // Takes a player whose start failed out of the pool and tears it down;
    // returns why it failed.
    QString dropFailedPlayer(const QString &cameraId, Player *player);
    void activateWired(const QString &cameraId, const QString &registeredCameraId, const QString &displayName);
    // A wired start failed with `code` (`errorText` is what it says): true
    // when a retry is waited for.
    bool scheduleStartRetry(const QString &cameraId, const video::PreviewErrorCode &code, const QString &errorText);
    // While a start retry is waited for, the camera's tile (or its
    // registration's) shows it connecting.
    void showRetryWaiting(const QString &cameraId, const QString &registeredCameraId);
    void restartWired(const QString &cameraId, GstDevice *device, const QString &sourceCaps,
                      const QVariantMap &format, bool confirmWithoutVerification);
    void deactivate(const QString &cameraId);
    void destroyPlayer(const QString &cameraId);
    // A player already taken out of the pool: stopped and retired, keeping
    // only its end reports.
    void discardPlayer(Player *player);

signals:
    void activeCamerasChanged();
    void selectedChanged();
    void formatsChanged();
    void outputStatusChanged(const QString &cameraId);

private:
    video::VideoImageProvider *m_provider = nullptr;
    QObject *m_playerParent = nullptr;
    Links m_links;
};

// The cause of a wired preview error, as a log reason, told by what the error
// is and never by its text (GStreamer translates that); only
// "v4l2-buffer-pool-failed" is retried.
QString classifyWiredPreviewError(const video::PreviewErrorCode &code);

} // namespace pavo::app
