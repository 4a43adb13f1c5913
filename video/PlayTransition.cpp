/*
 * Takes a preview pipeline to PLAYING, or down to NULL, with waits that would freeze a GUI thread.
 * The play worker requests PLAYING, waits a bounded time, then claims the pending transition to
 * learn whether its result is still wanted. A pipeline that failed or came too late is brought to
 * NULL here before the player is told. Outcomes reach the player only as calls posted through the
 * shared state.
 */
#include "PlayTransition.h"

#include "CameraPreviewPlayer.h"

#include <QDebug>
#include <QElapsedTimer>

namespace pavo::video {

namespace {

QString describePlayResult(const PreviewSharedState &shared, GstElement *pipeline, quint64 session,
                           qint64 elapsedMs, GstStateChangeReturn setRet, GstStateChangeReturn waitRet, bool stale)
{
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    // A timeout of 0 only polls, so describing the result for the log never adds a wait of its
    // own.
    gst_element_get_state(pipeline, &current, &pending, 0);
    const bool stopped = !shared.playerAlive() || shared.stopping.load();
    return QStringLiteral("camera=%1 session=%2 elapsedMs=%3 setRet=%4 waitRet=%5 current=%6 pending=%7 stale=%8 "
                          "stopped=%9 thread=worker")
        .arg(shared.cameraId)
        .arg(session)
        .arg(elapsedMs)
        .arg(QLatin1String(gst_element_state_change_return_get_name(setRet)),
             QLatin1String(gst_element_state_change_return_get_name(waitRet)),
             QLatin1String(gst_element_state_get_name(current)), QLatin1String(gst_element_state_get_name(pending)),
             stale ? QStringLiteral("true") : QStringLiteral("false"),
             stopped ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

// Takes the reference by value: on return it is either released or deliberately leaked, and the
// caller has nothing left to clean up. A null pipeline is a no-op without log lines.
void setPipelineNullBlocking(GstPtr<GstElement> pipeline, const QString &cameraId, int waitMs)
{
    if (!pipeline)
        return;
    qInfo().noquote() << QStringLiteral("pipeline-state-null-begin camera=%1 thread=worker").arg(cameraId);
    QElapsedTimer elapsed;
    elapsed.start();
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    // waitMs must not be negative: GstClockTime is unsigned, so -1 would become a nearly endless
    // wait. 2000 ms becomes 2,000,000,000 ns.
    const GstStateChangeReturn ret =
        gst_element_get_state(pipeline.get(), nullptr, nullptr, GstClockTime(waitMs) * GST_MSECOND);
    // Polls once more, since the change may finish just after the wait expired. Only a pipeline
    // that is still not at NULL is given up; ASYNC with current at NULL falls through to the
    // normal release.
    GstState current = GST_STATE_VOID_PENDING;
    gst_element_get_state(pipeline.get(), &current, nullptr, 0);
    if (ret == GST_STATE_CHANGE_ASYNC && current != GST_STATE_NULL) {
        qWarning().noquote() << QStringLiteral("pipeline-state-null-timeout camera=%1 elapsedMs=%2 state=%3 abandon=true")
                                    .arg(cameraId)
                                    .arg(elapsed.elapsed())
                                    .arg(int(current));
        // Releasing a pipeline that is still changing state can crash inside
        // GStreamer; leaking it is the lesser harm.
        (void)pipeline.release();
        return;
    }
    pipeline.reset();
    qInfo().noquote() << QStringLiteral("pipeline-state-null-end camera=%1 elapsedMs=%2 waitRet=%3 thread=worker")
                             .arg(cameraId)
                             .arg(elapsed.elapsed())
                             .arg(int(ret));
}

void runPlayWorker(PreviewSharedPtr shared, GstPtr<GstElement> pipeline, quint64 session, int playWaitMs,
                   int nullWaitMs)
{
    PreviewSharedState &state = *shared;
    // Set only while there is a player; the end of the function clears it on each path.
    if (state.playerAlive())
        state.playWorkerActive = true;
    qInfo().noquote() << QStringLiteral("pipeline-state-playing-begin camera=%1 session=%2 thread=worker")
                             .arg(state.cameraId)
                             .arg(session);
    QElapsedTimer elapsed;
    elapsed.start();

    const GstStateChangeReturn setRet = gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    // Starts as the direct result, so a refused change reaches the failure report below without
    // any waiting.
    GstStateChangeReturn waitRet = setRet;
    // A worker whose session has been replaced or stopped skips the wait, which could otherwise
    // hold up the teardown by the full playWaitMs.
    if (state.playerAlive() && state.previewSession.load() == session && !state.stopping.load()
        && setRet != GST_STATE_CHANGE_FAILURE) {
        waitRet = gst_element_get_state(pipeline.get(), nullptr, nullptr, GstClockTime(playWaitMs) * GST_MSECOND);
    }

    // The exchange turns playTransitionPending from true to false and fails if someone else
    // cleared it first, so one side alone settles the transition. It comes last in the condition:
    // a worker of session 4 that finds session 5 current stops at the comparison and leaves the
    // flag of session 5 alone.
    bool expected = true;
    const bool current = state.playerAlive() && state.previewSession.load() == session && !state.stopping.load()
                         && state.playTransitionPending.compare_exchange_strong(expected, false);

    // Every report is queued before playWorkerActive is cleared: whoever
    // deletes the player on that report finds the worker no longer needs it,
    // and the worker itself only ever touches the shared state.
    if (!current) {
        qInfo().noquote() << QStringLiteral("pipeline-state-playing-abandon %1")
                                 .arg(describePlayResult(state, pipeline.get(), session, elapsed.elapsed(), setRet,
                                                         waitRet, true));
        // Teardown blocks before the report is posted, so the player hears of the abandonment only
        // once the pipeline is at NULL or given up.
        setPipelineNullBlocking(std::move(pipeline), state.cameraId, nullWaitMs);
        state.post([](CameraPreviewPlayer &player) { player.onPlayAbandoned(); });
    } else {
        qInfo().noquote() << QStringLiteral("pipeline-state-playing-end %1")
                                 .arg(describePlayResult(state, pipeline.get(), session, elapsed.elapsed(), setRet,
                                                         waitRet, false));
        // NO_PREROLL counts as success: it is what live sources such as cameras return, as they
        // produce no data while paused.
        if (waitRet == GST_STATE_CHANGE_SUCCESS || waitRet == GST_STATE_CHANGE_NO_PREROLL) {
            pipeline.reset();
            state.post([session](CameraPreviewPlayer &player) { player.onPlaySucceeded(session); });
        } else {
            // ASYNC here means that playWaitMs ran out before PLAYING was reached. It is handled
            // as a failure, and passing waitRet on lets the player tell an expired wait from a
            // refusal.
            if (waitRet == GST_STATE_CHANGE_ASYNC) {
                qInfo().noquote() << QStringLiteral("pipeline-state-playing-async-expired camera=%1 session=%2 elapsedMs=%3")
                                         .arg(state.cameraId)
                                         .arg(session)
                                         .arg(elapsed.elapsed());
            }
            setPipelineNullBlocking(std::move(pipeline), state.cameraId, nullWaitMs);
            state.post([session, waitRet](CameraPreviewPlayer &player) { player.onPlayFailed(session, waitRet); });
        }
    }
    state.playWorkerActive = false;
}

} // namespace pavo::video
