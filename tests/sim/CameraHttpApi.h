#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace pavo::sim {

// The HTTP API of a simulated wireless camera, on 127.0.0.1 and a port the
// system picks. Each path answers with a default reply, or with one-shot
// replies queued before it (a camera that fails N times, then answers).
// Runs on the thread that created it.
class CameraHttpApi : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Accept the request and never answer (a camera that hangs).
        bool silent = false;
        // Answer only after this long (a slow camera).
        int delayMs = 0;
        // Send the reply in pieces of this many bytes, trickleIntervalMs apart.
        int trickleBytes = 0;
        int trickleIntervalMs = 0;

        static Reply json(const QByteArray &body, int status = 200);
        static Reply withStatus(int code);
        static Reply silence();
        static Reply redirect(const QString &location, int code = 302);
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };

    // Answers a request itself; replies queued or set for the method and
    // path come first.
    using Handler = std::function<Reply(const Request &)>;

    static constexpr char kSystemPath[] = "/httpapi/system";

    explicit CameraHttpApi(QObject *parent = nullptr);
    ~CameraHttpApi() override;

    bool listen();
    // A chosen address and port (the camera's own address in a namespace).
    bool listen(const QString &address, quint16 port);
    quint16 port() const;
    QString host() const;
    // "http://<host>:<port>".
    QString baseUrl() const;
    // "rtsp://127.0.0.1:<port>/live": the registry asks the HTTP API on the
    // host and port of the stream URL.
    QString rtspUrl() const;

    // The identity reply: {"model": model, ...}; an empty model leaves the
    // key out.
    void setSystemModel(const QString &model);
    void setReply(const QString &path, const Reply &reply);
    void queueReply(const QString &path, const Reply &reply, int times = 1);
    // As above, for one method only ("GET", "POST").
    void setReply(const QByteArray &method, const QString &path, const Reply &reply);
    void queueReply(const QByteArray &method, const QString &path, const Reply &reply, int times = 1);
    void setHandler(const QString &path, Handler handler);

    QList<Request> requests() const { return m_requests; }
    int requestCount(const QString &path) const;

signals:
    void requestReceived(const QString &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Reply &reply);
    void send(QTcpSocket *socket, const QByteArray &bytes, const Reply &reply);
    Reply replyFor(const Request &request);

    QTcpServer *m_server = nullptr;
    QHash<QString, Reply> m_replies;
    QHash<QString, QQueue<Reply>> m_queued;
    QHash<QString, Handler> m_handlers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};

} // namespace pavo::sim
