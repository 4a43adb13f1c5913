/*
 * Builds and sends the HTTP requests to a camera and turns a finished reply into a plain result.
 * Sending attaches a body collector to the reply, plus a redirect check that compares each target
 * with the URL first asked for. The collector gathers bytes while the reply runs, and the result
 * is read from it at the end, so the reply must still be alive then.
 */
#include "CameraHttpRequests.h"

#include "CameraSettingsLog.h"
#include "LogValue.h"
#include "WirelessCameraAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace pavo::app {

namespace {

// Holds the first bytes of a reply's body; lives as a child of the reply.
class CappedBody : public QObject
{
public:
    static constexpr char kObjectName[] = "pavoCappedBody";

    explicit CappedBody(QNetworkReply *reply)
        : QObject(reply)
    {
        setObjectName(QLatin1String(kObjectName));
        // With 262000 bytes held, room is 144, so another 1000 bytes add 144 and lose 856.
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            const qsizetype room = kMaxCameraReplyBytes - m_body.size();
            if (room > 0)
                m_body += reply->read(room);
            // Whatever lies beyond the limit is drained, never held.
            while (reply->bytesAvailable() > 0)
                reply->skip(reply->bytesAvailable());
        });
    }
    // Picks up bytes still buffered in the reply after the last readyRead, under the same limit.
    QByteArray takeRest(QNetworkReply *reply)
    {
        const qsizetype room = kMaxCameraReplyBytes - m_body.size();
        if (room > 0)
            m_body += reply->read(room);
        return m_body;
    }

private:
    QByteArray m_body;
};

// A missing port counts as 80, so a URL without one matches the same URL with :80 spelled out.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(80) == b.port(80);
}

} // namespace

QString defaultCameraBaseUrl()
{
    return QStringLiteral("http://") + QLatin1String(kWirelessCameraAddress);
}

QUrl cameraUrl(const QString &baseUrl, const QString &path)
{
    QString fullPath = path;
    // The base URL should come without a trailing slash, since none is removed here and the path
    // would then start with two.
    if (!fullPath.startsWith(QLatin1Char('/')))
        fullPath.prepend(QLatin1Char('/'));
    return QUrl(baseUrl + fullPath, QUrl::TolerantMode);
}

QNetworkRequest makeCameraRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kCameraTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kCameraUserAgent));
    // Each redirect is judged on its own: only the camera itself may answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

QNetworkReply *sendCameraRequest(QNetworkAccessManager *manager, const QUrl &url, const QByteArray &method,
                                 const QByteArray &body)
{
    QNetworkRequest request = makeCameraRequest(url);
    QNetworkReply *reply = nullptr;
    // Only the exact text POST posts; with another method the request is a GET and the body is
    // ignored.
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kFormContentType));
        reply = manager->post(request, body);
    } else {
        reply = manager->get(request);
    }
    if (!reply)
        return nullptr;
    new CappedBody(reply);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url](const QUrl &target) {
        const QUrl resolved = url.resolved(target);
        // Under this policy Qt waits for redirectAllowed before it follows, so the signal has to
        // be emitted here.
        if (sameOrigin(url, resolved)) {
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(lcCameraSettings()).noquote()
            << "camera-redirect-refused from=" << sanitizeLogValue(url.toString())
            << "to=" << sanitizeLogValue(resolved.toString());
        reply->abort();
    });
    return reply;
}

CameraReplyResult takeCameraReplyResult(QNetworkReply *reply)
{
    CameraReplyResult result;
    result.networkError = int(reply->error());
    result.errorText = reply->errorString();
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // CappedBody has no Q_OBJECT, so it is found by its object name and cast statically. A reply
    // without that child gives an empty body.
    if (QObject *child = reply->findChild<QObject *>(QLatin1String(CappedBody::kObjectName), Qt::FindDirectChildrenOnly))
        result.body = static_cast<CappedBody *>(child)->takeRest(reply);
    return result;
}

} // namespace pavo::app
