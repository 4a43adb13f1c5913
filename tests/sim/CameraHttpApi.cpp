#include "CameraHttpApi.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace pavo::sim {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

CameraHttpApi::Reply CameraHttpApi::Reply::json(const QByteArray &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return reply;
}

CameraHttpApi::Reply CameraHttpApi::Reply::withStatus(int code)
{
    Reply reply;
    reply.status = code;
    return reply;
}

CameraHttpApi::Reply CameraHttpApi::Reply::silence()
{
    Reply reply;
    reply.silent = true;
    return reply;
}

CameraHttpApi::Reply CameraHttpApi::Reply::redirect(const QString &location, int code)
{
    Reply reply;
    reply.status = code;
    reply.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return reply;
}

CameraHttpApi::CameraHttpApi(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &CameraHttpApi::onNewConnection);
    setSystemModel(QStringLiteral("KRT510"));
}

CameraHttpApi::~CameraHttpApi() = default;

bool CameraHttpApi::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 CameraHttpApi::port() const
{
    return m_server->serverPort();
}

QString CameraHttpApi::rtspUrl() const
{
    return QStringLiteral("rtsp://%1:%2/live").arg(host()).arg(port());
}

void CameraHttpApi::setSystemModel(const QString &model)
{
    QJsonObject object{{QStringLiteral("firmware"), QStringLiteral("1.0.0")},
                       {QStringLiteral("serial"), QStringLiteral("1234567890")}};
    if (!model.isEmpty())
        object.insert(QStringLiteral("model"), model);
    setReply(QString::fromLatin1(kSystemPath), Reply::json(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void CameraHttpApi::setReply(const QString &path, const Reply &reply)
{
    m_replies.insert(path, reply);
}

void CameraHttpApi::queueReply(const QString &path, const Reply &reply, int times)
{
    for (int i = 0; i < times; ++i)
        m_queued[path].enqueue(reply);
}

int CameraHttpApi::requestCount(const QString &path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&path](const Request &request) { return request.path == path; }));
}

void CameraHttpApi::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void CameraHttpApi::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = QString::fromUtf8(requestLine.value(1)).section(QLatin1Char('?'), 0, 0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    m_requests.append(request);

    Reply reply = Reply::withStatus(404);
    QQueue<Reply> &queued = m_queued[request.path];
    if (!queued.isEmpty())
        reply = queued.dequeue();
    else if (m_replies.contains(request.path))
        reply = m_replies.value(request.path);
    emit requestReceived(request.path);
    answer(socket, reply);
}

void CameraHttpApi::answer(QTcpSocket *socket, const Reply &reply)
{
    if (reply.silent)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &header : reply.headers)
        out += header.first + ": " + header.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace pavo::sim
