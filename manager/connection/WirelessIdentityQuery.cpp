/*
 * Asks a wireless camera over HTTP for its network name and reports the canonical form by signal.
 * A new request first drops the one in flight, and the reply's end leads to a check of size and
 * status, then to the parsing of the name. The reply pointer tells the current reply from a stale
 * one and is cleared together with the camera id. A failed or empty answer sends no signal and
 * leaves the done flag alone, so the query can be repeated.
 */
#include "WirelessIdentityQuery.h"

#include "CameraHttpRequests.h"
#include "CameraManagerLog.h"
#include "WirelessNetworkNames.h"
#include "WirelessCameraAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <utility>

namespace pavo::app {

namespace {

// Set on the reply itself, so that onFinished can tell a transfer stopped for its size from other
// failures.
constexpr char kOversizeProperty[] = "pavoBodyTooLarge";

} // namespace

WirelessIdentityQuery::WirelessIdentityQuery(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

WirelessIdentityQuery::~WirelessIdentityQuery()
{
    cancel();
}

// Only the host is taken from the stream URL; its port, path and credentials are left out.
QUrl WirelessIdentityQuery::queryUrl(const QString &rtspUrl)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromLatin1(kWirelessCameraAddress));
    url.setPath(QString::fromLatin1(kWifiPath));
    const QUrl stream(rtspUrl.trimmed(), QUrl::TolerantMode);
    if (stream.isValid() && !stream.host().isEmpty())
        url.setHost(stream.host());
    return url;
}

void WirelessIdentityQuery::request(const QString &registeredCameraId, const QUrl &url)
{
    cancel();
    m_registeredCameraId = registeredCameraId;
    QNetworkReply *reply = sendCameraRequest(m_network, url, QByteArray(), QByteArray());
    if (!reply) {
        m_registeredCameraId.clear();
        return;
    }
    m_reply = reply;
    // A body past the limit is not a camera's answer: the transfer stops
    // there rather than running on for as long as the peer sends.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // Exactly 65536 bytes still pass. The property is set before the abort, because aborting
        // emits finished and onFinished reads it.
        if (received > kMaxBodyBytes && !reply->property(kOversizeProperty).toBool()) {
            reply->setProperty(kOversizeProperty, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

// The members are cleared and the reply disconnected before the abort, so that its finished signal
// does not reach onFinished.
void WirelessIdentityQuery::cancel()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_registeredCameraId.clear();
    if (!reply)
        return;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

void WirelessIdentityQuery::onFinished(QNetworkReply *reply)
{
    if (m_reply != reply) {
        reply->deleteLater();
        return;
    }
    // State is cleared before the signal below, so that a slot may start a new request at once.
    m_reply = nullptr;
    const QString id = std::exchange(m_registeredCameraId, QString());
    const bool oversize = reply->property(kOversizeProperty).toBool();
    const CameraReplyResult result = takeCameraReplyResult(reply);
    reply->deleteLater();
    if (oversize || !result.succeeded()) {
        const QString error = oversize ? QStringLiteral("reply body larger than %1 bytes").arg(kMaxBodyBytes)
                                       : result.errorText;
        qCWarning(lcCameraManager) << "wireless SSID fetch failed" << "registeredCameraId=" << id
                                   << "error=" << error << "httpStatus=" << result.httpStatus;
        return;
    }
    const QString raw = wireless::ssidFromCameraJson(result.body.left(kMaxBodyBytes));
    if (raw.isEmpty()) {
        qCWarning(lcCameraManager) << "wireless SSID fetch returned empty" << "registeredCameraId=" << id;
        return;
    }
    const QString ssid = wireless::canonicalSsid(raw);
    // The camera did answer, and asking again would give the same unusable name, so the query
    // counts as done.
    if (ssid.isEmpty()) {
        m_done = true;
        qCInfo(lcCameraManager) << "wireless SSID not used as display name" << "registeredCameraId=" << id
                                << "ssid=" << raw;
        return;
    }
    qCInfo(lcCameraManager) << "wireless SSID canonicalized" << "registeredCameraId=" << id << "raw=" << raw
                            << "ssid=" << ssid;
    emit ssidReported(id, ssid);
}

} // namespace pavo::app
