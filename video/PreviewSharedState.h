#pragma once

#include "RecordingSharedState.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace pavo::video {

class CameraPreviewPlayer;
class RecordingBranch;
class VideoImageProvider;

enum class PreviewSourceKind { None = 0, Usb = 1, Rtsp = 2 };

// What the player shares with its play worker, NULL workers, app-sink
// callbacks, pad probes and bus handler. Those hold this object, never the
// player or its recording branch, so the player may be deleted at any moment: afterwards they see
// `player` cleared and reach nothing. Fields are atomics or under `mutex`.
class PreviewSharedState : public std::enable_shared_from_this<PreviewSharedState>
{
public:
    PreviewSharedState(VideoImageProvider *provider, const QString &cameraId)
        : provider(provider), cameraId(cameraId)
    {
    }

    // Queues fn onto the GUI thread with the player as context. Any thread.
    // Dropped when the player is gone before or by the time it runs.
    void post(std::function<void(CameraPreviewPlayer &)> fn);
    // As post, but also dropped when the preview session that was current
    // at posting has been stopped by the time it runs: a frame notice queued
    // just before stop() must not reach the GUI after it.
    void postInSession(std::function<void(CameraPreviewPlayer &)> fn);
    bool playerAlive() const { return m_alive.load(); }
    // GUI thread, from the player's destructor.
    void detachPlayer();
    // GUI thread: the player that owns this state, null once detached.
    CameraPreviewPlayer *player() const { return m_player; }
    void attachPlayer(CameraPreviewPlayer *player) { m_player = player; }
    // As post, for the player's recording branch: dropped when the branch or
    // the player is gone by the time it runs.
    void postToRecording(std::function<void(RecordingBranch &)> fn);
    // GUI thread, from the branch's constructor and destructor.
    void attachRecording(RecordingBranch *branch) { m_recordingBranch = branch; }

    // The provider outlives every player (it lives until shutdown).
    VideoImageProvider *const provider;
    const QString cameraId;

    // Held by the app-sink callback for one whole delivery and by stop()
    // while it raises `stopping`, so that once stop() has raised it no frame
    // is half-way into the provider or the counters.
    QMutex deliveryMutex;
    std::atomic<bool> stopping{false};
    std::atomic<quint64> previewSession{0};
    std::atomic<bool> previewErrorReported{false};
    std::atomic<bool> playTransitionPending{false};
    std::atomic<bool> playWorkerActive{false};
    std::atomic<bool> firstFrameSeen{false};
    std::atomic<int> sourceKind{int(PreviewSourceKind::None)};

    std::atomic<int> rateInputFrames{0};
    std::atomic<int> deliveredFrames{0};
    std::atomic<int> skippedFrames{0};
    std::atomic<int> stallCount{0};
    std::atomic<int> warningCount{0};
    std::atomic<int> recordingQueueOverruns{0};
    std::atomic<quint64> recordingQueueDropsTotal{0};

    // Gap between delivered frames that counts as a stall; raised when the
    // preview rate limit itself spaces frames further apart.
    std::atomic<int> stallThresholdMs{200};
    // Monotonic milliseconds; 0 means none yet.
    std::atomic<qint64> lastFrameMs{0};
    std::atomic<qint64> lastStallLogMs{0};
    std::atomic<qint64> lastFrameReadyMs{0};

    // Written by the recording side on the GUI thread, read by streaming threads.
    std::atomic<bool> recordingRunning{false};
    std::atomic<bool> recordingBusy{false};
    std::atomic<quint64> recordingSession{0};
    RecordingSharedState recording;

    QString jitterProfile() const
    {
        QMutexLocker lock(&m_mutex);
        return m_jitterProfile;
    }
    void setJitterProfile(const QString &name)
    {
        QMutexLocker lock(&m_mutex);
        m_jitterProfile = name;
    }

private:
    mutable QMutex m_mutex;
    std::atomic<bool> m_alive{true};
    // Guarded by m_mutex for post(); written on the GUI thread only.
    CameraPreviewPlayer *m_player = nullptr;
    // GUI thread only.
    RecordingBranch *m_recordingBranch = nullptr;
    QString m_jitterProfile;
};

using PreviewSharedPtr = std::shared_ptr<PreviewSharedState>;

} // namespace pavo::video
