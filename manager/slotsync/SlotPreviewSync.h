#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace pavo::app {

// One pass of the slot preview sync at a time: the queue of the previews the
// layout's slots want started, started one after the other (a wired start
// waits for its play transition before the next one), a pass asked for while
// one runs kept for when it ends, and the pass number the log lines carry.
// It owns that queue and its wait, and nothing of the players, the records
// or the layout: which previews a pass queues is decided by the manager, and
// the starts go through `Links`. GUI thread only.
class SlotPreviewSync : public QObject
{
    Q_OBJECT

public:
    // One queued start.
    struct Start
    {
        QString previewId;
        QString registeredCameraId;
        QString name;
        QString rtspUrl;
        bool wireless = false;
    };

    struct Links
    {
        std::function<bool()> anyPlayWorkerLive;
        std::function<bool(const QString &previewId)> hasPlayer;
        std::function<void(const Start &start)> startWireless;
        std::function<void(const Start &start)> startWired;
        // A wired start now waits for its play transition.
        std::function<void()> waitStarted;
        // The pass has ended: its queue and wait are cleared.
        std::function<void()> finished;
        // A pass asked for meanwhile runs now.
        std::function<void()> rerun;
        // After the end of a pass and any pass it ran.
        std::function<void()> settled;
    };

    explicit SlotPreviewSync(Links links, QObject *parent = nullptr);

    bool running() const { return m_running; }
    bool waiting() const { return m_waiting; }
    bool queueEmpty() const { return m_queue.isEmpty(); }
    QString expectedPreviewId() const { return m_expectedPreviewId; }
    bool isQueued(const QString &registeredCameraId) const;

    // Begins a pass with an empty queue; the caller has checked that none runs.
    void begin();
    void enqueue(const Start &start) { m_queue.append(start); }
    void logQueue();
    // Starts draining the queue, or ends a pass that queued nothing.
    void proceed();
    // Another pass once this one ends.
    void requestRerun() { m_rerunPending = true; }
    void drain();
    // The camera the pass waits for went away: the queue goes on.
    void releaseWait(const QString &cameraId);
    void onPlayTransitionFinished(const QString &cameraId, bool ok);

private:
    void finish();

    Links m_links;
    QList<Start> m_queue;
    bool m_running = false;
    bool m_rerunPending = false;
    quint64 m_generation = 0;
    // A wired start waits for the play transition of m_expectedPreviewId.
    bool m_waiting = false;
    QString m_expectedPreviewId;
};

} // namespace pavo::app
