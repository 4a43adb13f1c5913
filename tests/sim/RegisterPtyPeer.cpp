/*
 * Plays a register device on the master side of a pseudo-terminal, for a client that opens the
 * slave path. A thread started by start() cuts the incoming bytes into frames, records them,
 * stores written values and answers reads, with optional faults such as delay, silence, a wrong
 * first byte or a split reply. Registers and recorded frames are shared with the calling threads
 * under one mutex.
 */
#include "RegisterPtyPeer.h"

#include <chrono>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace pavo::sim {

RegisterPtyPeer::RegisterPtyPeer() = default;

// The thread must have ended before the master is closed, since it polls and reads that
// descriptor. An idle thread notices the stop flag within the 20 ms poll timeout.
RegisterPtyPeer::~RegisterPtyPeer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

// Call it once: assigning to a thread that is still running ends the process. After a failure the
// descriptor stays in m_master and the destructor closes it.
bool RegisterPtyPeer::start()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return false;
    const char *name = ::ptsname(m_master);
    if (!name)
        return false;
    m_slavePath = QString::fromLocal8Bit(name);
    // The peer's side passes bytes through untouched.
    termios raw{};
    // With a terminal's default settings, replies would be echoed back to the peer and held until
    // a newline, and the 0x03 that ends them would count as the interrupt character.
    if (::tcgetattr(m_master, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(m_master, TCSANOW, &raw);
    }
    m_thread = std::thread([this] { serve(); });
    return true;
}

void RegisterPtyPeer::setRegister(quint16 address, quint32 value)
{
    std::lock_guard lock(m_mutex);
    m_registers.insert(address, value);
}

quint32 RegisterPtyPeer::registerValue(quint16 address) const
{
    std::lock_guard lock(m_mutex);
    return m_registers.value(address);
}

QList<RegisterPtyPeer::Frame> RegisterPtyPeer::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

// Picks the frames with command 0x10 out of the record, in order of arrival.
QList<RegisterPtyPeer::Frame> RegisterPtyPeer::writes() const
{
    std::lock_guard lock(m_mutex);
    QList<Frame> writes;
    for (const Frame &frame : m_frames) {
        if (frame.command == 0x10)
            writes.append(frame);
    }
    return writes;
}

void RegisterPtyPeer::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
}

void RegisterPtyPeer::serve()
{
    // Outlives the single read, because a frame may arrive in several chunks and one chunk may
    // hold several frames.
    QByteArray buffer;
    while (!m_stop) {
        pollfd fd{m_master, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 20);
        if (ready <= 0 || !(fd.revents & POLLIN)) {
            // With the slave side closed the master reports a hang-up; wait
            // for the next open.
            if (ready > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        char chunk[256];
        const ssize_t got = ::read(m_master, chunk, sizeof chunk);
        if (got <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        buffer.append(chunk, got);
        while (!buffer.isEmpty()) {
            // Anything before a start byte is dropped, which brings the parser back in step after
            // stray bytes.
            if (buffer.at(0) != 0x02) {
                buffer.remove(0, 1);
                continue;
            }
            if (buffer.size() < 2)
                break;
            const quint8 command = quint8(buffer.at(1));
            // A read (0x20) is 5 bytes long; any other command is taken as 9. The bytes 02 10 00
            // 05 00 00 01 00 03 write 256 to register 5, high byte first.
            const int size = command == 0x20 ? 5 : 9;
            if (buffer.size() < size)
                break;
            Frame frame;
            frame.command = command;
            frame.address = quint16((quint8(buffer.at(2)) << 8) | quint8(buffer.at(3)));
            if (command == 0x10) {
                for (int i = 4; i < 8; ++i)
                    frame.value = (frame.value << 8) | quint8(buffer.at(i));
            }
            buffer.remove(0, size);
            handle(frame);
        }
    }
}

void RegisterPtyPeer::handle(const Frame &frame)
{
    int count = 0;
    quint32 value = 0;
    {
        std::lock_guard lock(m_mutex);
        m_frames.append(frame);
        // Counts reads and writes alike, this frame included, since the last clearFrames().
        count = int(m_frames.size());
        if (frame.command == 0x10)
            m_registers.insert(frame.address, frame.value);
        // A register that was never set reads as 0. The value is copied here so that the lock is
        // free during the sleeps and writes below.
        value = m_registers.value(frame.address);
    }
    if (frame.command != 0x20 || !m_answers)
        return;
    const int stopAfter = m_stopAfter;
    // With a limit of 3, reads among the first three frames are answered and later ones are not; a
    // negative limit means none.
    if (stopAfter >= 0 && count > stopAfter)
        return;
    if (const int delay = m_replyDelayMs; delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    QByteArray reply;
    // A reply is nine bytes: start byte, three zeros, the value with its high byte first, and
    // 0x03. Garbling changes the start byte alone.
    reply.append(m_garble ? char(0x06) : char(0x02)).append(char(0)).append(char(0)).append(char(0));
    for (int shift = 24; shift >= 0; shift -= 8)
        reply.append(char((value >> shift) & 0xFF));
    reply.append(char(0x03));
    if (m_split) {
        // Four bytes go out, then the other five after a pause, so the client has to join two
        // reads.
        writeAll(reply.left(4));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        writeAll(reply.mid(4));
    } else {
        writeAll(reply);
    }
}

void RegisterPtyPeer::writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped.
        // Interrupted or would-block writes are retried; another error gives up the rest of the
        // reply.
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        done += n;
    }
}

} // namespace pavo::sim
