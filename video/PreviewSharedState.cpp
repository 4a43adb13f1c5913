/*
 * Hands calls from any thread to the GUI thread as queued calls that own this state by shared_ptr,
 * so that each finds a null pointer, and does nothing, once the player or branch it was meant for
 * has gone.
 */
#include "PreviewSharedState.h"

#include "CameraPreviewPlayer.h"
#include "RecordingBranch.h"

#include <QMetaObject>

namespace pavo::video {

void PreviewSharedState::post(std::function<void(CameraPreviewPlayer &)> fn)
{
    QMutexLocker lock(&m_mutex);
    if (!m_player)
        return;
    // Posted while the lock keeps the player from being detached; Qt drops
    // the call if the player is deleted before it runs.
    QMetaObject::invokeMethod(
        m_player,
        [self = shared_from_this(), fn = std::move(fn)]() {
            if (CameraPreviewPlayer *player = self->m_player)
                fn(*player);
        },
        Qt::QueuedConnection);
}

void PreviewSharedState::postToRecording(std::function<void(RecordingBranch &)> fn)
{
    post([self = shared_from_this(), fn = std::move(fn)](CameraPreviewPlayer &) {
        if (RecordingBranch *branch = self->m_recordingBranch)
            fn(*branch);
    });
}

void PreviewSharedState::postInSession(std::function<void(CameraPreviewPlayer &)> fn)
{
    const quint64 session = previewSession.load();
    // The raw this stays valid because the call that post() queues holds the state itself. A call
    // posted in session 4 and run in session 5 is dropped.
    post([this, session, fn = std::move(fn)](CameraPreviewPlayer &player) {
        if (!stopping.load() && previewSession.load() == session)
            fn(player);
    });
}

void PreviewSharedState::detachPlayer()
{
    QMutexLocker lock(&m_mutex);
    m_alive = false;
    m_player = nullptr;
}

} // namespace pavo::video
