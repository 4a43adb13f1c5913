#include "ScriptedRtspPeer.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <sys/socket.h>

#include <utility>

namespace pavo::test {

namespace {

QByteArray cseqOf(const QByteArray &request)
{
    static const QRegularExpression cseqPattern(QStringLiteral("CSeq:\\s*(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString cseq = cseqPattern.match(QString::fromLatin1(request)).captured(1);
    return cseq.isEmpty() ? QByteArray("1") : cseq.toLatin1();
}

qsizetype contentLengthOf(const QByteArray &head)
{
    static const QRegularExpression lengthPattern(QStringLiteral("(?:^|\\r\\n)Content-Length:\\s*(\\d+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    return lengthPattern.match(QString::fromLatin1(head)).captured(1).toLongLong();
}

QByteArray statusText(int status)
{
    switch (status) {
    case 403:
        return "Forbidden";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

QByteArray statusAnswer(int status, const QByteArray &request)
{
    return "RTSP/1.0 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\nCSeq: " + cseqOf(request)
           + "\r\nContent-Length: 0\r\n\r\n";
}

} // namespace

ScriptedRtspPeer::ScriptedRtspPeer(Behaviour behaviour, QObject *parent) : QObject(parent), m_behaviour(behaviour)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedRtspPeer::onConnection);
}

ScriptedRtspPeer::ScriptedRtspPeer(const QByteArray &cannedAnswer, QObject *parent)
    : ScriptedRtspPeer(Behaviour::Canned, parent)
{
    m_canned = cannedAnswer;
}

ScriptedRtspPeer::ScriptedRtspPeer(quint16 upstreamPort, const QByteArray &refusedMethod, int refusedStatus,
                                   QObject *parent)
    : ScriptedRtspPeer(Behaviour::Relay, parent)
{
    m_upstreamPort = upstreamPort;
    m_refusedMethod = refusedMethod;
    m_refusedStatus = refusedStatus;
}

ScriptedRtspPeer::~ScriptedRtspPeer()
{
    // Aborting emits disconnected, whose handler takes the socket out of
    // m_connections, so the loop runs over a copy of the keys.
    const QList<QTcpSocket *> sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

bool ScriptedRtspPeer::start()
{
    return start(0);
}

bool ScriptedRtspPeer::start(quint16 port)
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    m_port = m_server.serverPort();
    // A port that was just free and is closed again refuses connections.
    if (m_behaviour == Behaviour::Refuse)
        m_server.close();
    return true;
}

QString ScriptedRtspPeer::url() const
{
    return QStringLiteral("rtsp://127.0.0.1:%1/live").arg(m_port);
}

void ScriptedRtspPeer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_connections.insert(socket, Connection());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            const Connection connection = m_connections.take(socket);
            if (connection.upstream)
                connection.upstream->disconnectFromHost();
        });
        if (m_behaviour != Behaviour::Relay)
            continue;
        auto *upstream = new QTcpSocket(socket);
        m_connections[socket].upstream = upstream;
        connect(upstream, &QTcpSocket::readyRead, socket, [socket, upstream] { socket->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, socket, [socket] { socket->disconnectFromHost(); });
        upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    }
}

void ScriptedRtspPeer::onReadable(QTcpSocket *socket)
{
    if (m_behaviour == Behaviour::Relay) {
        relay(socket);
        return;
    }
    QByteArray &buffer = m_connections[socket].pending;
    buffer += socket->readAll();
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        const QByteArray request = buffer.left(end);
        buffer.remove(0, end + 4);
        m_received << request;
        if (m_behaviour == Behaviour::CloseAfterRequest) {
            socket->disconnectFromHost();
            return;
        }
        answer(socket, request);
    }
}

void ScriptedRtspPeer::answer(QTcpSocket *socket, const QByteArray &request)
{
    QByteArray bytes;
    if (m_behaviour == Behaviour::Canned)
        bytes = m_canned;
    else if (m_behaviour == Behaviour::Forbidden)
        bytes = statusAnswer(403, request);
    if (bytes.isEmpty())
        return;
    if (m_holding)
        m_held.append({socket, bytes});
    else
        socket->write(bytes);
}

void ScriptedRtspPeer::releaseHeldAnswers()
{
    m_holding = false;
    for (const auto &[socket, bytes] : std::exchange(m_held, {})) {
        if (socket)
            socket->write(bytes);
    }
}

// The client's bytes are requests, each with its body, and once it plays
// over TCP also interleaved frames ("$", channel, 16-bit length, data),
// which pass as they are.
void ScriptedRtspPeer::relay(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = *it;
    QByteArray &buffer = connection.pending;
    buffer += socket->readAll();
    if (connection.cut)
        buffer.clear();
    while (!buffer.isEmpty()) {
        if (buffer.startsWith('$')) {
            if (buffer.size() < 4)
                return;
            const qsizetype frame = 4 + ((quint8(buffer.at(2)) << 8) | quint8(buffer.at(3)));
            if (buffer.size() < frame)
                return;
            sendUpstream(connection, buffer.left(frame));
            buffer.remove(0, frame);
            continue;
        }
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        const qsizetype whole = end + 4 + contentLengthOf(head);
        if (buffer.size() < whole)
            return;
        const QByteArray request = buffer.left(whole);
        buffer.remove(0, whole);
        m_received << head;
        const QByteArray method = head.left(head.indexOf(' '));
        if (m_refused == 0 && !m_refusedMethod.isEmpty() && method == m_refusedMethod) {
            ++m_refused;
            socket->write(statusAnswer(m_refusedStatus, head));
            continue;
        }
        sendUpstream(connection, request);
    }
}

void ScriptedRtspPeer::cutConnections(Cut cut)
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        Connection &connection = m_connections[socket];
        if (QTcpSocket *upstream = connection.upstream) {
            // Its end must not close the client's connection a second way.
            upstream->disconnect(socket);
            upstream->abort();
        }
        const int fd = int(socket->socketDescriptor());
        if (cut == Cut::Reset) {
            // No lingering: closing sends a reset, whatever is in flight.
            const linger none{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &none, sizeof none);
            socket->abort();
        } else {
            // A close would reset the connection too while the client's
            // last bytes are still unread here; shutting the sending side
            // puts the end of the stream behind what was sent, and the
            // socket reads on until the client closes.
            socket->flush();
            connection.cut = true;
            ::shutdown(fd, SHUT_WR);
        }
    }
}

// Bytes written while the socket is still connecting wait in its write
// buffer and go out once it is connected.
void ScriptedRtspPeer::sendUpstream(Connection &connection, const QByteArray &bytes)
{
    if (connection.upstream)
        connection.upstream->write(bytes);
}

} // namespace pavo::test
