#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace pavo::sim {

// A wired camera's settings port on a pseudo-terminal: the application opens
// the slave side (slavePath()) as its serial port, the peer answers register
// reads from its register table and records every write. Faults: stay silent
// on reads, send each reply in two pieces, garble the reply's first byte, or
// stop answering after N frames. The peer's own thread serves the master
// side; the table and the records are under a mutex. A reply may also be
// held back a while, as a slow camera's is.
class RegisterPtyPeer
{
public:
    struct Frame
    {
        quint8 command = 0; // 0x20 read, 0x10 write
        quint16 address = 0;
        quint32 value = 0;
    };

    RegisterPtyPeer();
    ~RegisterPtyPeer();

    bool start();
    QString slavePath() const { return m_slavePath; }

    void setRegister(quint16 address, quint32 value);
    quint32 registerValue(quint16 address) const;
    // A write to a register also sets it, as the camera keeps what it is sent.
    void setAnswersReads(bool answers) { m_answers = answers; }
    void setSplitReplies(bool split) { m_split = split; }
    void setGarbleReplies(bool garble) { m_garble = garble; }
    void setReplyDelayMs(int ms) { m_replyDelayMs = ms; }
    // Frames after the first n get no answer (-1: no limit).
    void setStopAfterFrames(int n) { m_stopAfter = n; }

    QList<Frame> frames() const;
    QList<Frame> writes() const;
    void clearFrames();

private:
    void serve();
    void handle(const Frame &frame);
    void writeAll(const QByteArray &bytes);

    int m_master = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_answers{true};
    std::atomic_bool m_split{false};
    std::atomic_bool m_garble{false};
    std::atomic_int m_stopAfter{-1};
    std::atomic_int m_replyDelayMs{0};
    mutable std::mutex m_mutex;
    QHash<quint16, quint32> m_registers;
    QList<Frame> m_frames;
};

} // namespace pavo::sim
