#pragma once

#include <gst/gst.h>

#include <QMutex>
#include <QString>

#include <atomic>
#include <utility>

namespace pavo::video {

// The part of a player's recording that streaming threads (pad probes, the
// recording queue's overrun handler, the bus sync handler) read or count.
// Everything is atomic or under `mutex`; the rest of the recording is the
// GUI-thread state of RecordingBranch. The recording's active, stopping and
// session values are the preview state's recordingRunning, recordingBusy and
// recordingSession.
struct RecordingSharedState
{
    // Readiness: the first muxed buffer of readinessSession hands over once.
    std::atomic<quint64> readinessSession{0};
    std::atomic<bool> readinessSignalled{false};

    // Overrun reports of "q_rec": this recording's, and the player's life's.
    std::atomic<qint64> droppedRecordingFrames{0};

    // Buffer counters of the flow probes.
    std::atomic<qint64> convertOut{0};
    std::atomic<qint64> encSink{0};
    std::atomic<qint64> encSrc{0};
    std::atomic<qint64> parseSrc{0};
    std::atomic<qint64> muxIngress{0};
    std::atomic<qint64> muxBytes{0};

    // Every branch is a new generation; its elements carry it (see
    // branchGenerationOf), so a message of an element of an earlier branch
    // is told apart from one of the branch that runs now.
    std::atomic<quint64> branchGeneration{0};

    std::atomic<bool> streamCopy{false};
    // One end-of-stream per stop: set by whoever sends it.
    std::atomic<bool> branchEosSent{false};
    // The stop's idle probe on the tee pad has run and removed itself.
    std::atomic<bool> isolateProbeDone{false};

    // The last file sink end-of-stream the bus saw, for a wait on the GUI
    // thread that cannot rely on the queued report reaching it.
    void noteFileSinkEos(quint64 session, quint64 generation)
    {
        QMutexLocker lock(&mutex);
        m_eosSession = session;
        m_eosGeneration = generation;
    }
    bool takeFileSinkEos(quint64 *session, quint64 *generation)
    {
        QMutexLocker lock(&mutex);
        *session = std::exchange(m_eosSession, 0);
        *generation = std::exchange(m_eosGeneration, 0);
        return *generation != 0;
    }

    QString encoder() const
    {
        QMutexLocker lock(&mutex);
        return m_encoder;
    }
    void setEncoder(const QString &name)
    {
        QMutexLocker lock(&mutex);
        m_encoder = name;
    }

    mutable QMutex mutex;

private:
    QString m_encoder;
    quint64 m_eosSession = 0;
    quint64 m_eosGeneration = 0;
};

// The branch generation an element was built for; 0 for an element of no
// recording branch. Any thread.
quint64 branchGenerationOf(GstObject *object);
void tagBranchElement(GstElement *element, quint64 generation);

} // namespace pavo::video
