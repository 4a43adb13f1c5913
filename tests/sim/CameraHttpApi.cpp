/*
 * Serves canned HTTP replies from a local QTcpServer and records the requests it gets. Bytes from
 * a socket gather in a buffer of their own until head and body are complete; the request is then
 * parsed, recorded and matched to a reply, which is written at once, after a delay, in pieces or
 * not at all. Delays run on timers, so other connections are served meanwhile. Replies and
 * handlers may change between requests, and a change takes effect from the next one.
 */
#include "CameraHttpApi.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace pavo::sim {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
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

// The body stays empty, so the client gets the status line with a Content-Length of 0.
CameraHttpApi::Reply CameraHttpApi::Reply::withStatus(int code)
{
    Reply reply;
    reply.status = code;
    return reply;
}

// The request is still recorded and signalled; only answer() stops short, leaving the connection
// open until the client gives up.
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
    // The identity reply is in place from the start, so kSystemPath answers without any setup by
    // the test.
    connect(m_server, &QTcpServer::newConnection, this, &CameraHttpApi::onNewConnection);
    setSystemModel(QStringLiteral("KRT510"));
}

CameraHttpApi::~CameraHttpApi() = default;

bool CameraHttpApi::listen()
{
    // Port 0 lets the system choose a free port, so port() and the URLs are meaningful only after
    // this has succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool CameraHttpApi::listen(const QString &address, quint16 port)
{
    return m_server->listen(QHostAddress(address), port);
}

QString CameraHttpApi::host() const
{
    // The server's address is null while it isn't listening; the loopback address stands in for it
    // then.
    const QHostAddress address = m_server->serverAddress();
    return address.isNull() ? QStringLiteral("127.0.0.1") : address.toString();
}

QString CameraHttpApi::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(host()).arg(port());
}

void CameraHttpApi::setReply(const QByteArray &method, const QString &path, const Reply &reply)
{
    // Replies for one method share the table with replies for a path, under keys such as "POST
    // /a". A request's path is cut at spaces, so it can't be mistaken for such a key.
    setReply(QString::fromLatin1(method) + QLatin1Char(' ') + path, reply);
}

void CameraHttpApi::queueReply(const QByteArray &method, const QString &path, const Reply &reply, int times)
{
    queueReply(QString::fromLatin1(method) + QLatin1Char(' ') + path, reply, times);
}

void CameraHttpApi::setHandler(const QString &path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

// Picks the reply in a fixed order: queued for method and path, queued for the path, set for
// method and path, handler, set for the path, then 404. With one 500 queued for "/a" and a 200 set
// for "GET /a", the first GET gets 500 and later ones 200.
CameraHttpApi::Reply CameraHttpApi::replyFor(const Request &request)
{
    const QString methodKey = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    for (const QString &key : {methodKey, request.path}) {
        QQueue<Reply> &queued = m_queued[key];
        if (!queued.isEmpty())
            return queued.dequeue();
    }
    if (m_replies.contains(methodKey))
        return m_replies.value(methodKey);
    if (m_handlers.contains(request.path))
        return m_handlers.value(request.path)(request);
    if (m_replies.contains(request.path))
        return m_replies.value(request.path);
    return Reply::withStatus(404);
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
    // A count of zero or less queues nothing. Replies leave the queue in the order they were
    // added.
    for (int i = 0; i < times; ++i)
        m_queued[path].enqueue(reply);
}

int CameraHttpApi::requestCount(const QString &path) const
{
    // Counts all methods together. The stored path has no query, so "/a?x=1" counts for "/a".
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&path](const Request &request) { return request.path == path; }));
}

void CameraHttpApi::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied here.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer is keyed by the socket's address, which a later socket may reuse; left in
            // place, its bytes would be read as the start of that socket's request.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Called for each arrival of data, which may hold only part of a request. Until the request is
// complete the bytes stay in the buffer and the next call starts again from the head.
void CameraHttpApi::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // A missing or unreadable length counts as 0. For "POST /a HTTP/1.1" with the single header
    // "Content-Length: 5", the head ends at 35, so 35 + 4 + 5 = 44 bytes must be there.
    qsizetype contentLength = 0;
    for (const QByteArray &line : lines) {
        if (line.trimmed().toLower().startsWith("content-length:"))
            contentLength = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    // The whole body first: a request is answered once it has arrived.
    if (buffer.size() < end + 4 + contentLength)
        return;
    const QByteArray body = buffer.mid(end + 4, contentLength);
    buffer.remove(0, end + 4 + contentLength);
    // Lines were split at the line feed alone; trimming takes off the carriage return. value()
    // gives an empty field where a malformed request line is too short.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = QString::fromUtf8(requestLine.value(1)).section(QLatin1Char('?'), 0, 0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a name before the colon are skipped. Names are stored in lower case for
        // lookup, and a repeated header keeps its last value.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    request.body = body;
    // Recorded before the reply is chosen, so a handler that asks requestCount() finds its own
    // request included.
    m_requests.append(request);

    const Reply reply = replyFor(request);
    emit requestReceived(request.path);
    if (reply.delayMs > 0) {
        // The client may hang up during the delay and the socket be deleted; the guard is null
        // then and the reply is dropped.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard)
                answer(guard, reply);
        });
        return;
    }
    answer(socket, reply);
}

void CameraHttpApi::answer(QTcpSocket *socket, const Reply &reply)
{
    if (reply.silent)
        return;
    // Content-Length and Connection are added here from the actual body, so a Reply's own headers
    // needn't carry them.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &header : reply.headers)
        out += header.first + ": " + header.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += reply.body;
    send(socket, out, reply);
}

void CameraHttpApi::send(QTcpSocket *socket, const QByteArray &bytes, const Reply &reply)
{
    // The pieces are cut from the whole response, head included. With 250 bytes and trickleBytes
    // at 100, the calls write 100, 100 and 50. Only the last closes the connection, and
    // disconnectFromHost() first lets the pending bytes go out.
    if (reply.trickleBytes <= 0 || bytes.size() <= reply.trickleBytes) {
        socket->write(bytes);
        socket->disconnectFromHost();
        return;
    }
    socket->write(bytes.left(reply.trickleBytes));
    QPointer<QTcpSocket> guard(socket);
    const QByteArray rest = bytes.mid(reply.trickleBytes);
    QTimer::singleShot(reply.trickleIntervalMs, this, [this, guard, rest, reply] {
        if (guard)
            send(guard, rest, reply);
    });
}

} // namespace pavo::sim
