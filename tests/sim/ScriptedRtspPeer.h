#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace pavo::test {

// What gst-rtsp-server cannot play: a port that refuses, a peer that accepts
// and never answers, one that answers every request with 403, one that
// answers with canned bytes (any first line, RTSP or not), one that closes
// the connection once a request has come, and a relay in front of a real
// server that refuses the first request of one method (a server busy for a
// moment) and passes everything else both ways, until the test cuts its
// connections. Records every request. Listens on 127.0.0.1 only; lives on
// the thread that creates it.
class ScriptedRtspPeer : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour { Refuse, Silent, Forbidden, Canned, CloseAfterRequest, Relay };
    // How a camera that goes away ends its connections: closed in order
    // (the client reads the end of the stream) or reset (its next read
    // fails).
    enum class Cut { Close, Reset };

    explicit ScriptedRtspPeer(Behaviour behaviour, QObject *parent = nullptr);
    // Canned: every request is answered with these bytes as they stand.
    ScriptedRtspPeer(const QByteArray &cannedAnswer, QObject *parent = nullptr);
    // Relay to the server on 127.0.0.1:upstreamPort; the first request whose
    // method is refusedMethod ("SETUP", "OPTIONS", ...; empty: none) is
    // answered with refusedStatus by the relay itself and never reaches the
    // server.
    ScriptedRtspPeer(quint16 upstreamPort, const QByteArray &refusedMethod = QByteArray(), int refusedStatus = 0,
                     QObject *parent = nullptr);
    ~ScriptedRtspPeer() override;

    bool start();
    // Listens on the given port instead of a free one.
    bool start(quint16 port);
    int port() const { return m_port; }
    QString url() const;
    int requestCount() const { return int(m_received.size()); }
    // The requests as received, up to their blank line.
    QList<QByteArray> requests() const { return m_received; }
    // Relay: how many requests it refused (0 or 1).
    int refusedCount() const { return m_refused; }
    // Canned and Forbidden: while held, answers wait until released, so a
    // test can act while a request is on its way.
    void holdAnswers(bool hold) { m_holding = hold; }
    void releaseHeldAnswers();
    // Ends every client connection the way cut says, and the connections
    // to the server behind them, and takes no new ones.
    void cutConnections(Cut cut);

private:
    // One client connection: what came from it that is not handled yet,
    // and the connection to the server it is relayed to.
    struct Connection
    {
        QByteArray pending;
        QPointer<QTcpSocket> upstream;
        // Closed towards the client: what it still sends goes nowhere.
        bool cut = false;
    };

    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &request);
    void relay(QTcpSocket *socket);
    void sendUpstream(Connection &connection, const QByteArray &bytes);

    Behaviour m_behaviour;
    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QByteArray m_canned;
    QList<QByteArray> m_received;
    quint16 m_upstreamPort = 0;
    QByteArray m_refusedMethod;
    int m_refusedStatus = 0;
    int m_refused = 0;
    bool m_holding = false;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_held;
    int m_port = 0;
};

} // namespace pavo::test
