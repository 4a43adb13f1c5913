#include "ScriptedRtspPeer.h"

#include <QRegularExpression>
#include <QTcpSocket>

namespace pavo::test {

ScriptedRtspPeer::ScriptedRtspPeer(Behaviour behaviour, QObject *parent) : QObject(parent), m_behaviour(behaviour)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedRtspPeer::onConnection);
}

ScriptedRtspPeer::ScriptedRtspPeer(const QByteArray &cannedAnswer, QObject *parent)
    : ScriptedRtspPeer(Behaviour::Canned, parent)
{
    m_canned = cannedAnswer;
}

ScriptedRtspPeer::~ScriptedRtspPeer()
{
    for (const QPointer<QTcpSocket> &socket : m_sockets) {
        if (socket)
            socket->abort();
    }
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
        m_sockets << socket;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
    }
}

void ScriptedRtspPeer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending;
    buffer += socket->readAll();
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        const QByteArray request = buffer.left(end);
        buffer.remove(0, end + 4);
        ++m_requests;
        m_received << request;
        if (m_behaviour == Behaviour::Canned) {
            socket->write(m_canned);
            continue;
        }
        if (m_behaviour == Behaviour::CloseAfterRequest) {
            socket->disconnectFromHost();
            return;
        }
        if (m_behaviour != Behaviour::Forbidden)
            continue;
        static const QRegularExpression cseqPattern(QStringLiteral("CSeq:\\s*(\\d+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
        const QString cseq = cseqPattern.match(QString::fromLatin1(request)).captured(1);
        socket->write(QStringLiteral("RTSP/1.0 403 Forbidden\r\nCSeq: %1\r\nContent-Length: 0\r\n\r\n")
                          .arg(cseq.isEmpty() ? QStringLiteral("1") : cseq)
                          .toLatin1());
    }
}

} // namespace pavo::test
