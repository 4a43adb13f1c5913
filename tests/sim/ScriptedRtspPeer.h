#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace pavo::test {

// What gst-rtsp-server cannot play: a port that refuses, a peer that accepts
// and never answers, and one that answers every request with 403. Listens on
// 127.0.0.1 only; lives on the thread that creates it.
class ScriptedRtspPeer : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour { Refuse, Silent, Forbidden };

    explicit ScriptedRtspPeer(Behaviour behaviour, QObject *parent = nullptr);
    ~ScriptedRtspPeer() override;

    bool start();
    int port() const { return m_port; }
    QString url() const;
    int requestCount() const { return m_requests; }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);

    Behaviour m_behaviour;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QByteArray m_pending;
    int m_port = 0;
    int m_requests = 0;
};

} // namespace pavo::test
