/*
 * Polls a camera's HTTP address until its server answers, the attempts run out or an overall time
 * limit passes. start() launches the first attempt at once; each reply ends in onReplyFinished(),
 * which reports success, gives up, or arms the retry timer for the next attempt. At most one
 * request is in flight, held in m_reply. Each outcome calls stop() before its signal is emitted,
 * so a receiver may call start() again from its slot.
 */
#include "CameraReachabilityPoll.h"

#include "LogValue.h"
#include "WifiLogging.h"
#include "WirelessCameraAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace pavo::app {
namespace {

// Missing ports are filled in from the scheme, so an http URL without a port matches the same host
// with port 80.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Removes user name and password, which a camera URL may carry, before the text reaches the log.
QString logUrl(const QString &url)
{
    return sanitizeLogValue(QUrl(url).toString(QUrl::RemoveUserInfo));
}

// An answer from the camera's HTTP server counts, 4xx included: the network
// layer marks those as content or protocol errors, but the server is up.
bool cameraAnswered(QNetworkReply::NetworkError error, int httpStatus)
{
    // Without any HTTP response the status attribute is missing and reads as 0, which fails here,
    // as does a 5xx.
    if (httpStatus < 200 || httpStatus > 499)
        return false;
    if (error == QNetworkReply::NoError)
        return true;
    // Qt numbers its connection errors below ProxyConnectionRefusedError and its content errors
    // above it. A 404 arrives as ContentNotFoundError and counts; a 404 whose transfer was then
    // cut off by a timeout does not.
    return httpStatus >= 400 && error >= QNetworkReply::ProxyConnectionRefusedError;
}

} // namespace

CameraReachabilityPoll::CameraReachabilityPoll(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network)
{
    m_retryTimer.setSingleShot(true);
    m_overallTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &CameraReachabilityPoll::attempt);
    connect(&m_overallTimer, &QTimer::timeout, this, [this] { fail(QStringLiteral("overall_timeout")); });
}

CameraReachabilityPoll::~CameraReachabilityPoll()
{
    abortReply();
}

// A configured URL with a path of its own, such as "/status", keeps it; only an empty or root path
// gets the default one. An empty result means the URL cannot be parsed, and attempt() ends the
// poll on it.
QString CameraReachabilityPoll::reachabilityUrl() const
{
    if (m_cameraUrl.isEmpty()) {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QString::fromLatin1(kWirelessCameraAddress));
        url.setPath(QStringLiteral("/httpapi/system"));
        return url.toString();
    }
    QUrl url(m_cameraUrl, QUrl::TolerantMode);
    if (!url.isValid())
        return QString();
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QStringLiteral("/httpapi/system"));
    return url.toString();
}

// Calling it during a poll restarts from zero. The overall limit starts before the first attempt
// and spans all attempts and the delays between them. An unusable URL makes urlInvalid() fire
// before this call returns.
void CameraReachabilityPoll::start()
{
    abortReply();
    m_retryTimer.stop();
    m_active = true;
    m_failedAttempts = 0;
    m_overallTimer.start(m_overallTimeoutMs);
    qCInfo(lcWifiConnect).noquote() << logParts(
        {QStringLiteral("wifi-reachability-start url="), logUrl(reachabilityUrl()), QStringLiteral("maxAttempts="),
         QString::number(m_timings.maxAttempts), QStringLiteral("transferTimeoutMs="),
         QString::number(m_timings.transferTimeoutMs), QStringLiteral("overallTimeoutMs="),
         QString::number(m_overallTimeoutMs)});
    attempt();
}

void CameraReachabilityPoll::stop()
{
    m_retryTimer.stop();
    m_overallTimer.stop();
    abortReply();
    m_active = false;
    m_failedAttempts = 0;
}

void CameraReachabilityPoll::attempt()
{
    if (!m_active)
        return;
    const QString urlText = reachabilityUrl();
    if (urlText.isEmpty()) {
        stop();
        emit urlInvalid();
        return;
    }
    abortReply();
    const QUrl url(urlText);
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timings.transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("PAVOCameraManager/0.1"));
    // With this policy Qt holds each redirect until redirectAllowed() is emitted, which gives the
    // handler below the chance to refuse it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    const int number = m_failedAttempts + 1;
    qCInfo(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-reachability-http-start attempt="),
                                                 QString::number(number), QStringLiteral("maxAttempts="),
                                                 QString::number(m_timings.maxAttempts), QStringLiteral("url="),
                                                 logUrl(urlText)});
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // A redirect elsewhere (a captive portal, say) is not the camera
    // answering: the attempt fails instead of following it.
    connect(reply, &QNetworkReply::redirected, this, [reply, url](const QUrl &target) {
        // The target may be relative, such as "/login", so it is resolved against the request URL
        // before comparing.
        if (sameOrigin(url, url.resolved(target)))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, number] { onReplyFinished(reply, number); });
}

void CameraReachabilityPoll::onReplyFinished(QNetworkReply *reply, int attempt)
{
    if (reply == m_reply)
        m_reply = nullptr;
    // Deletion is deferred because this runs inside the reply's own signal.
    reply->deleteLater();
    if (!m_active)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qCInfo(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-reachability-http-result attempt="),
                                                 QString::number(attempt), QStringLiteral("netError="),
                                                 QString::number(int(error)), QStringLiteral("httpStatus="),
                                                 QString::number(httpStatus)});
    if (cameraAnswered(error, httpStatus)) {
        stop();
        emit answered(attempt);
        return;
    }
    // With maxAttempts 3, the first two failures arm the retry timer and the third gives up.
    ++m_failedAttempts;
    if (m_failedAttempts >= m_timings.maxAttempts)
        fail(QStringLiteral("max_attempts"));
    else
        m_retryTimer.start(m_timings.retryDelayMs);
}

void CameraReachabilityPoll::fail(const QString &reason)
{
    if (!m_active)
        return;
    // stop() resets the counter, so the count is saved first for the signal.
    const int failed = m_failedAttempts;
    stop();
    emit gaveUp(reason, failed);
}

void CameraReachabilityPoll::abortReply()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // abort() emits finished() right away; disconnecting first keeps a deliberate cancel from
    // being counted as a failed attempt.
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

} // namespace pavo::app
