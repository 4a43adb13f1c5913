#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace pavo::test {

// What gst-rtsp-server cannot play: a port that refuses, a peer that accepts
// and never answers, one that answers every request with 403, one that
// answers with canned bytes (any first line, RTSP or not), and one that
// closes the connection once a request has come. Records every request.
// Listens on 127.0.0.1 only; lives on the thread that creates it.
class ScriptedRtspPeer : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour { Refuse, Silent, Forbidden, Canned, CloseAfterRequest };

    explicit ScriptedRtspPeer(Behaviour behaviour, QObject *parent = nullptr);
    // Canned: every request is answered with these bytes as they stand.
    ScriptedRtspPeer(const QByteArray &cannedAnswer, QObject *parent = nullptr);
    ~ScriptedRtspPeer() override;

    bool start();
    // Listens on the given port instead of a free one.
    bool start(quint16 port);
    int port() const { return m_port; }
    QString url() const;
    int requestCount() const { return m_requests; }
    // The requests as received, up to their blank line.
    QList<QByteArray> requests() const { return m_received; }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);

    Behaviour m_behaviour;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QByteArray m_pending;
    QByteArray m_canned;
    QList<QByteArray> m_received;
    int m_port = 0;
    int m_requests = 0;
};

} // namespace pavo::test
