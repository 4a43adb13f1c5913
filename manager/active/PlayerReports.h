#pragma once

#include "PreviewError.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace pavo::video {
class CameraPreviewPlayer;
}

namespace pavo::app {

// What the manager does when a player reports: an error (the player is
// discarded, then a start retry, the grace of a first connect, the RTSP
// readiness wait or the error and the camera's deactivation), the first
// frame (the camera streams, its retries, readiness window and grace end)
// and the end of a play transition. It owns no state: it reaches the
// players, the records, the activation, the connection state and the
// status message through `Links`, which the manager fills, and tells a
// change the interface is to hear of by its own signal, which the manager
// forwards. GUI thread only; a player's error report arrives queued.
class PlayerReports : public QObject
{
    Q_OBJECT

public:
    using Player = video::CameraPreviewPlayer;

    struct Links
    {
        std::function<qint64()> nowMs;

        // The players and the activation.
        std::function<Player *(const QString &cameraId)> player;
        std::function<Player *(const QString &cameraId)> takePlayer;
        std::function<void(Player *player)> discardPlayer;
        std::function<bool(const QString &cameraId, const video::PreviewErrorCode &code, const QString &errorText)>
            scheduleStartRetry;
        std::function<void(const QString &cameraId)> deactivate;
        std::function<void(const QString &cameraId, const QString &registeredCameraId)> showRetryWaiting;
        std::function<void()> reapRetired;

        // The active records.
        std::function<bool(const QString &cameraId)> isActive;
        std::function<QString(const QString &cameraId)> cameraType;
        std::function<QString(const QString &cameraId)> registeredCameraId;
        std::function<QString(const QString &cameraId)> fallbackName;
        std::function<qint64(const QString &cameraId)> playStartedAtMs;
        std::function<void(const QString &cameraId)> forgetPlayStart;
        // True when attempts or a back-off were forgotten.
        std::function<bool(const QString &cameraId)> forgetStartRetries;
        std::function<void(const QString &cameraId, const QString &status)> setCameraStatus;

        // The slot sync and the device list.
        std::function<void(const QString &cameraId)> releaseSlotSyncWait;
        std::function<void(const QString &cameraId, bool ok)> playTransitionFinished;
        std::function<void()> flushDeferredDeviceRefresh;

        // Connection.
        std::function<bool(const QString &registeredCameraId)> inFirstConnectGrace;
        std::function<void(const QString &registeredCameraId)> clearFirstConnectGrace;
        std::function<void(const QString &registeredCameraId)> markWiredTileConnecting;
        std::function<void(const QString &registeredCameraId)> markWirelessTileConnecting;
        // True when the camera goes back to a readiness wait.
        std::function<bool(const QString &cameraId, const QString &registeredCameraId,
                           const video::PreviewErrorCode &code, const QString &message)>
            handleRtspProbeFailure;
        std::function<bool(const QString &cameraId)> hasReadinessWait;
        std::function<void(const QString &cameraId)> cancelReadiness;
        std::function<void(const QString &cameraId)> forgetAssociationRestart;
        std::function<void(const QString &registeredCameraId)> failWirelessPreview;
        std::function<bool(const QString &cameraId)> connectStatusPending;
        std::function<void(const QString &cameraId)> clearConnectStatusPending;
        std::function<void()> clearTransientConnectStatus;
        // A wireless camera's first frame: its name from the network.
        std::function<void(const QString &registeredCameraId)> wirelessStreaming;

        // Formats and recording.
        std::function<void(const QString &cameraId)> formatsStreaming;
        std::function<void()> resetUnsupportedRecordingProfiles;

        std::function<void(const char *source, const QStringList &args)> setStatus;
    };

    explicit PlayerReports(Links links, QObject *parent = nullptr);

    // Every report of a running player, or only the end of the play
    // transition of a discarded one.
    void connectReports(Player *player);
    void connectEndReports(Player *player);

    void onPlayerError(const QString &cameraId, const QString &message, const video::PreviewErrorCode &code);
    void onPlayerStreaming(const QString &cameraId);
    void onPlayTransitionFinished(const QString &cameraId, bool ok);

signals:
    void activeCamerasChanged();

private:
    Links m_links;
};

// The cause of a wireless preview error, from what the error is rather than
// from its text, which depends on the language.
QString classifyRtspError(const video::PreviewErrorCode &code);

// Whether a wireless preview error of a camera that has no readiness window
// open (it had streamed) is worth a new one: a refusal the server may lift
// (403, or a 5xx status such as 503 while it is busy), a connection that
// could not be opened, or a pipeline that would not play. Inside a window
// every failure before the first frame goes back to the wait.
bool rtspErrorOpensReadinessWait(const video::PreviewErrorCode &code);

} // namespace pavo::app
