#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>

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
    };

    static constexpr char kSystemPath[] = "/httpapi/system";

    explicit CameraHttpApi(QObject *parent = nullptr);
    ~CameraHttpApi() override;

    bool listen();
    quint16 port() const;
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "rtsp://127.0.0.1:<port>/live": the registry asks the HTTP API on the
    // host and port of the stream URL.
    QString rtspUrl() const;

    // The identity reply: {"model": model, ...}; an empty model leaves the
    // key out.
    void setSystemModel(const QString &model);
    void setReply(const QString &path, const Reply &reply);
    void queueReply(const QString &path, const Reply &reply, int times = 1);

    QList<Request> requests() const { return m_requests; }
    int requestCount(const QString &path) const;

signals:
    void requestReceived(const QString &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Reply &reply);

    QTcpServer *m_server = nullptr;
    QHash<QString, Reply> m_replies;
    QHash<QString, QQueue<Reply>> m_queued;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};

} // namespace pavo::sim
