/*
 * Runs one HTTP query at a time against a camera and ends it with a single confirmed or failed
 * signal, unless it is cancelled. start leads to send; the reply comes back through
 * onReplyFinished, which confirms, fails or sets a timer that leads through resend to send again.
 * The generation number ties replies and timers to the check they belong to, and it stays the same
 * across the retries of one check. Connect the signals before calling start, since an unusable URL
 * makes failed fire inside that call.
 */
#include "WirelessIdentityCheck.h"

#include "CameraRegistry.h"
#include "LogValue.h"
#include "RegistryLogging.h"
#include "RegistryMessages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pavo::app {

namespace {

const char kGenerationProperty[] = "registerGen";
const char kAttemptProperty[] = "registerAttempt";
// Set when a redirect was refused: the reply is aborted, but it is judged as
// the redirect status it carried, not as a network failure.
const char kRefusedRedirectStatusProperty[] = "refusedRedirectStatus";

bool sameOrigin(const QUrl &from, const QUrl &to)
{
    const int defaultPort = from.scheme() == QLatin1String("https") ? 443 : 80;
    return to.scheme().compare(from.scheme(), Qt::CaseInsensitive) == 0
        && to.host().compare(from.host(), Qt::CaseInsensitive) == 0
        && to.port(defaultPort) == from.port(defaultPort);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

WirelessIdentityCheck::WirelessIdentityCheck(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_transferTimeoutMs(CameraRegistry::kWirelessRegisterTimeoutMs)
    , m_retryDelayMs(CameraRegistry::kWirelessRegisterRetryDelayMs)
{
}

WirelessIdentityCheck::~WirelessIdentityCheck()
{
    cancel();
}

void WirelessIdentityCheck::setTiming(int transferTimeoutMs, int retryDelayMs)
{
    // Zero is raised to 1 because Qt takes a transfer time-out of 0 as no time-out at all.
    m_transferTimeoutMs = std::max(1, transferTimeoutMs);
    m_retryDelayMs = std::max(0, retryDelayMs);
}

void WirelessIdentityCheck::start(const QUrl &url)
{
    cancel();
    ++m_generation;
    m_url = url;
    m_attempt = 1;
    send();
}

void WirelessIdentityCheck::cancel()
{
    // Makes a pending retry timer harmless: resend finds another generation and returns.
    ++m_generation;
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply.clear();
        // Has to come before abort(), which emits finished at once; onReplyFinished would
        // otherwise run in the middle of the cancellation.
        disconnect(reply, nullptr, this, nullptr);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    m_attempt = 0;
}

void WirelessIdentityCheck::send()
{
    // A URL without a host cannot get better by waiting, so this fails at once without using up
    // the retries.
    if (!m_url.isValid() || m_url.host().isEmpty() || !m_network) {
        finishWithFailure(msg::tr(msg::kCameraNameFetchFailed));
        return;
    }
    QNetworkRequest request(m_url);
    request.setTransferTimeout(m_transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("PAVOCameraManager/0.1"));
    // Each redirect is judged by onRedirected: only the camera itself may
    // answer, never a host or port it points to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    reply->setProperty(kGenerationProperty, QVariant::fromValue<quint64>(m_generation));
    reply->setProperty(kAttemptProperty, m_attempt);
    connect(reply, &QNetworkReply::finished, this, &WirelessIdentityCheck::onReplyFinished);
    connect(reply, &QNetworkReply::redirected, this, &WirelessIdentityCheck::onRedirected);
    // Past 64 KiB the reply is aborted. That ends in finished with a cancel error, so it is
    // treated like a network failure and retried. With the reply as context, the connection goes
    // away together with it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxReplyBytes)
            reply->abort();
    });
    qCInfo(lcCameraRegistry).noquote() << logParts({QStringLiteral("wireless-register-http-start"),
                                                    QStringLiteral("attempt="), QString::number(m_attempt),
                                                    QStringLiteral("maxAttempts="), QString::number(kMaxAttempts),
                                                    QStringLiteral("timeoutMs="),
                                                    QString::number(m_transferTimeoutMs), QStringLiteral("url="),
                                                    quoteLogValue(m_url.toString())});
}

void WirelessIdentityCheck::onRedirected(const QUrl &target)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // The reply already names the new target here; the camera's own
    // address is the one the check was started with.
    if (sameOrigin(m_url, m_url.resolved(target))) {
        // Under the user-verified policy Qt follows a redirect only after this signal.
        emit reply->redirectAllowed();
        return;
    }
    // Has to be stored before abort(), because finished is emitted during that call and
    // onReplyFinished reads the property there.
    reply->setProperty(kRefusedRedirectStatusProperty,
                       reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    reply->abort();
}

void WirelessIdentityCheck::onReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // A reply that is no longer the current one is only disposed of; its result must not touch the
    // running check.
    if (!m_reply || m_reply.data() != reply) {
        reply->deleteLater();
        return;
    }
    const quint64 generation = reply->property(kGenerationProperty).value<quint64>();
    const int attempt = reply->property(kAttemptProperty).toInt();
    m_reply.clear();

    const QByteArray body = reply->readAll();
    int netError = int(reply->error());
    int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant refusedRedirect = reply->property(kRefusedRedirectStatusProperty);
    // Replaces the cancel error caused by our own abort. A refused 302 thus counts as an answer
    // with status 302 and leads to kNameInfoUnreadable, not to kWirelessUnreachable.
    if (refusedRedirect.isValid()) {
        netError = QNetworkReply::NoError;
        httpStatus = refusedRedirect.toInt();
    }
    reply->deleteLater();
    if (generation != m_generation)
        return;

    QString model;
    bool httpOk = false;
    // Qt reports HTTP errors such as 404 through error() as well, so their bodies are not parsed
    // and they count as network errors below.
    if (netError == QNetworkReply::NoError) {
        model = parseSystemModel(body);
        httpOk = httpStatus >= 200 && httpStatus <= 299;
    }
    const bool success = httpOk && !model.isEmpty();
    qCInfo(lcCameraRegistry).noquote() << logParts(
        {QStringLiteral("wireless-register-http-result"), QStringLiteral("attempt="), QString::number(attempt),
         QStringLiteral("netError="), QString::number(netError), QStringLiteral("httpStatus="),
         QString::number(httpStatus), QStringLiteral("modelEmpty="), boolText(model.isEmpty()),
         QStringLiteral("success="), boolText(success)});

    if (success) {
        // Reset before the signal, so that a slot may call start() right away without its new
        // attempt number being overwritten.
        m_attempt = 0;
        emit confirmed();
        return;
    }
    QString message;
    if (netError != QNetworkReply::NoError)
        message = msg::tr(msg::kWirelessUnreachable);
    else if (httpOk)
        message = msg::tr(msg::kNoModelName);
    else
        message = msg::tr(msg::kNameInfoUnreadable);

    // Each kind of failure is retried, a missing model name included. Attempts 1 and 2 schedule
    // another one; attempt 3 reports the message of that last failure.
    if (attempt < kMaxAttempts) {
        m_attempt = attempt + 1;
        qCInfo(lcCameraRegistry).noquote() << logParts({QStringLiteral("wireless-register-http-retry"),
                                                        QStringLiteral("nextAttempt="), QString::number(m_attempt),
                                                        QStringLiteral("delayMs="),
                                                        QString::number(m_retryDelayMs)});
        // Captured by value, so the timer compares the generation of its own check with the one
        // current when it fires.
        const quint64 current = m_generation;
        QTimer::singleShot(m_retryDelayMs, this, [this, current] { resend(current); });
        return;
    }
    finishWithFailure(message);
}

void WirelessIdentityCheck::resend(quint64 generation)
{
    // Either condition means that the check was cancelled, replaced or finished during the pause.
    if (generation != m_generation || m_attempt == 0)
        return;
    send();
}

void WirelessIdentityCheck::finishWithFailure(const QString &message)
{
    m_attempt = 0;
    emit failed(message);
}

QString WirelessIdentityCheck::parseSystemModel(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {};
    // The conversion through QVariant also accepts a number as model; a missing or null value
    // gives empty text, which counts as no model.
    return document.object().value(QStringLiteral("model")).toVariant().toString().trimmed();
}

} // namespace pavo::app
