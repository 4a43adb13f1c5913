#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

namespace pavo::app {

// Asks a wireless camera's RTSP server whether it is ready: one TCP
// connection, one DESCRIBE, the status line of the first chunk of the
// answer, all within 800 ms. One probe at a time; a new probe or cancel()
// ends the running one silently. GUI thread; owns its socket and timer.
class WirelessRtspReadyProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDeadlineMs = 800;
    static constexpr int kDefaultPort = 554;

    explicit WirelessRtspReadyProbe(QObject *parent = nullptr);

    void probe(const QString &rtspUrl);
    void cancel();
    bool isActive() const { return m_active; }

    // The request line's URL: the parsed URL without user information, fully
    // encoded so no line break can reach the request; empty without a host.
    static QString requestUrl(const QString &rtspUrl);

signals:
    // Once per probe that is neither cancelled nor replaced; rtspUrl is the
    // trimmed URL as given.
    void finished(const QString &rtspUrl, bool ready, int status, const QString &detail);

private:
    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void finish(bool ready, int status, const QString &detail);

    QTcpSocket m_socket;
    QTimer m_deadlineTimer;
    QString m_rtspUrl;
    QString m_requestUrl;
    bool m_active = false;
    bool m_requestSent = false;
};

} // namespace pavo::app
