#pragma once

#include "CameraPreviewPlayer.h"
#include "VideoImageProvider.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <memory>

namespace pavo::test {

// One player on its own provider, with the long waits shortened and a spy on
// each signal the tests read.
struct PlayerFixture
{
    explicit PlayerFixture(const QString &cameraId = QStringLiteral("cam_0123456789ab"))
        : player(std::make_unique<video::CameraPreviewPlayer>(&provider, cameraId)),
          frames(player.get(), &video::CameraPreviewPlayer::frameReady),
          streaming(player.get(), &video::CameraPreviewPlayer::streaming),
          errors(player.get(), &video::CameraPreviewPlayer::errorOccurred),
          transitions(player.get(), &video::CameraPreviewPlayer::playTransitionFinished)
    {
        video::PreviewPlayerTimings timings;
        timings.playWaitMs = 3000;
        timings.nullWaitMs = 3000;
        timings.statsIntervalMs = 500;
        timings.recordingStopWaitMs = 500;
        player->setTimings(timings);
    }

    QString errorText(int index = 0) const { return errors.value(index).value(1).toString(); }

    // The pool runs the play worker and the NULL transitions.
    static bool poolIdle(int ms = 10000) { return QThreadPool::globalInstance()->waitForDone(ms); }

    video::VideoImageProvider provider;
    std::unique_ptr<video::CameraPreviewPlayer> player;
    QSignalSpy frames;
    QSignalSpy streaming;
    QSignalSpy errors;
    QSignalSpy transitions;
};

// Notices when a GStreamer object is finalised: the last reference is gone.
class FinalizeWatch
{
public:
    explicit FinalizeWatch(gpointer object)
    {
        if (object)
            g_object_weak_ref(G_OBJECT(object), &FinalizeWatch::onFinalized, m_finalized.get());
    }
    bool finalized() const { return m_finalized->load(); }

private:
    static void onFinalized(gpointer data, GObject *) { static_cast<std::atomic<bool> *>(data)->store(true); }
    // Outlives the watch: the object may die after the test lets go of it.
    std::shared_ptr<std::atomic<bool>> m_finalized{new std::atomic<bool>(false), [](std::atomic<bool> *) {}};
};

} // namespace pavo::test
