// The queue of one slot preview sync pass and its wait for each wired start.
#include "SlotPreviewSync.h"

#include "CameraManagerLog.h"

#include <QStringList>

namespace pavo::app {

namespace {

void info(const QString &line)
{
    qCInfo(lcCameraManager).noquote() << line;
}

} // namespace

SlotPreviewSync::SlotPreviewSync(Links links, QObject *parent) : QObject(parent), m_links(std::move(links)) {}

// Looks only at starts still waiting; drain() takes an entry out before starting it, so the one in
// progress is not found here.
bool SlotPreviewSync::isQueued(const QString &registeredCameraId) const
{
    for (const Start &start : m_queue) {
        if (start.registeredCameraId == registeredCameraId)
            return true;
    }
    return false;
}

// The new number separates this pass from earlier ones in the log. A rerun request is not reset
// here; finish() consumes it.
void SlotPreviewSync::begin()
{
    ++m_generation;
    m_running = true;
    m_queue.clear();
    info(QStringLiteral("slot-preview-sync-start generation=%1").arg(m_generation));
}

void SlotPreviewSync::logQueue()
{
    QStringList order;
    for (const Start &start : std::as_const(m_queue))
        order << start.previewId + QLatin1Char(':') + start.registeredCameraId;
    info(QStringLiteral("slot-preview-sync-queue generation=%1 count=%2 order=%3")
             .arg(m_generation)
             .arg(m_queue.size())
             .arg(order.isEmpty() ? QStringLiteral("-") : order.join(QLatin1Char(','))));
}

// With an empty queue the pass still stays open while a play worker is live; the end of a play
// transition then leads through drain() to finish().
void SlotPreviewSync::proceed()
{
    if (!m_queue.isEmpty())
        drain();
    else if (m_links.anyPlayWorkerLive())
        info(QStringLiteral("slot-preview-sync-drain-blocked reason=play-worker-live remaining=0"));
    else
        finish();
}

// Takes at most one start per call. It may be called at any time: during a wait or outside a pass
// it does nothing, so leftover queued calls are harmless.
void SlotPreviewSync::drain()
{
    if (m_waiting || !m_running)
        return;
    if (m_queue.isEmpty()) {
        finish();
        return;
    }
    // The entry stays at the head of the queue and no retry is scheduled;
    // onPlayTransitionFinished() calls drain() again once no worker is live. Wireless starts are
    // not held back.
    if (!m_queue.first().wireless && m_links.anyPlayWorkerLive()) {
        info(QStringLiteral("slot-preview-sync-drain-blocked reason=play-worker-live previewId=%1 remaining=%2")
                 .arg(m_queue.first().previewId)
                 .arg(m_queue.size()));
        return;
    }
    const Start start = m_queue.takeFirst();
    // Has to be read before the start, because only a player that appears during startWired()
    // makes the pass wait.
    const bool hadPlayer = m_links.hasPlayer(start.previewId);
    const QString ids = QStringLiteral("generation=%1 previewId=%2 regId=%3 remaining=%4")
                            .arg(m_generation)
                            .arg(start.previewId, start.registeredCameraId)
                            .arg(m_queue.size());
    info(QStringLiteral("slot-preview-sync-drain %1 wireless=%2 hadPlayer=%3")
             .arg(ids, boolLogText(start.wireless), boolLogText(hadPlayer)));
    if (start.wireless) {
        m_links.startWireless(start);
    } else {
        m_links.startWired(start);
        if (!hadPlayer && m_links.hasPlayer(start.previewId)) {
            m_waiting = true;
            m_expectedPreviewId = start.previewId;
            m_links.waitStarted();
            info(QStringLiteral("slot-preview-sync-wait %1 playerCreated=true").arg(ids));
            return;
        }
        info(QStringLiteral("slot-preview-sync-drain %1 playerCreated=false").arg(ids));
    }
    // Going through the event loop lets pending events run between two starts and keeps a long
    // queue from nesting calls.
    if (!m_queue.isEmpty())
        QMetaObject::invokeMethod(this, &SlotPreviewSync::drain, Qt::QueuedConnection);
    else
        finish();
}

// The state is cleared before any link is called, so a link may begin a new pass from within its
// callback.
void SlotPreviewSync::finish()
{
    if (!m_running)
        return;
    info(QStringLiteral("slot-preview-sync-finish generation=%1 pendingSlotSync=%2")
             .arg(m_generation)
             .arg(boolLogText(m_rerunPending)));
    m_queue.clear();
    m_waiting = false;
    m_expectedPreviewId.clear();
    m_running = false;
    m_links.finished();
    if (m_rerunPending) {
        // Reset before rerun(), so that a request made during the new pass is kept for that pass's
        // end rather than wiped here.
        m_rerunPending = false;
        m_links.rerun();
    }
    m_links.settled();
}

void SlotPreviewSync::releaseWait(const QString &cameraId)
{
    if (m_waiting && m_expectedPreviewId == cameraId) {
        m_waiting = false;
        m_expectedPreviewId.clear();
        // Queued rather than direct, so the caller finishes its own work on the camera before the
        // next start runs.
        QMetaObject::invokeMethod(this, &SlotPreviewSync::drain, Qt::QueuedConnection);
    }
}

// A transition of another camera leaves the wait in place but still reaches the check below, as it
// may have been the worker that blocked the queue. Whether the play succeeded is only logged: the
// queue moves on after a failure too.
void SlotPreviewSync::onPlayTransitionFinished(const QString &cameraId, bool ok)
{
    const int remaining = int(m_queue.size());
    if (m_waiting && m_expectedPreviewId == cameraId) {
        info(QStringLiteral("slot-preview-sync-play-transition generation=%1 previewId=%2 ok=%3 remaining=%4")
                 .arg(m_generation)
                 .arg(cameraId, boolLogText(ok))
                 .arg(remaining));
        m_waiting = false;
        m_expectedPreviewId.clear();
    } else {
        info(QStringLiteral("slot-preview-sync-play-ignored generation=%1 previewId=%2 ok=%3 waiting=%4 "
                            "expectedPreviewId=%5")
                 .arg(m_generation)
                 .arg(cameraId, boolLogText(ok), boolLogText(m_waiting), m_expectedPreviewId));
    }
    if (m_links.anyPlayWorkerLive()) {
        info(QStringLiteral("slot-preview-sync-drain-blocked reason=play-worker-live cameraId=%1 remaining=%2")
                 .arg(cameraId)
                 .arg(remaining));
    } else {
        // If the wait is still on for another camera, drain() returns at once.
        drain();
    }
}

} // namespace pavo::app
