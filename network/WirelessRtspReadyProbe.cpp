/*
 * Turns one RTSP exchange into a ready or not-ready verdict through socket and timer signals.
 * probe() validates the URL and starts the deadline and the connection; onConnected() sends the
 * request, and onReadyRead() reads the verdict from the reply. Reply, socket error and deadline
 * meet in finish(), where m_active lets just the first of them report.
 */
#include "WirelessRtspReadyProbe.h"

#include <QUrl>

namespace pavo::app {

WirelessRtspReadyProbe::WirelessRtspReadyProbe(QObject *parent) : QObject(parent)
{
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] { finish(false, 0, QStringLiteral("timeout")); });
    connect(&m_socket, &QTcpSocket::connected, this, &WirelessRtspReadyProbe::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &WirelessRtspReadyProbe::onReadyRead);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &WirelessRtspReadyProbe::onError);
}

QString WirelessRtspReadyProbe::requestUrl(const QString &rtspUrl)
{
    const QUrl url(rtspUrl.trimmed(), QUrl::TolerantMode);
    if (url.host().isEmpty())
        return QString();
    // The request carries no credentials, so a protected stream is expected to answer 401.
    QString text = url.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

void WirelessRtspReadyProbe::probe(const QString &rtspUrl)
{
    cancel();
    m_rtspUrl = rtspUrl.trimmed();
    const QUrl url(m_rtspUrl, QUrl::TolerantMode);
    m_requestUrl = requestUrl(m_rtspUrl);
    if (url.host().isEmpty() || m_requestUrl.isEmpty()) {
        // This is emitted before probe() returns, so receivers must be connected beforehand;
        // cancel() has already left the probe inactive.
        emit finished(m_rtspUrl, false, 0, QStringLiteral("bad-url"));
        return;
    }
    m_active = true;
    m_requestSent = false;
    m_deadlineTimer.start(kDeadlineMs);
    // QUrl::port() gives -1 when the URL names no port, which selects 554.
    const int port = url.port();
    m_socket.connectToHost(url.host(), port > 0 ? quint16(port) : quint16(kDefaultPort), QIODevice::ReadWrite,
                           QAbstractSocket::AnyIPProtocol);
}

void WirelessRtspReadyProbe::cancel()
{
    m_deadlineTimer.stop();
    m_active = false;
    m_requestSent = false;
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
}

void WirelessRtspReadyProbe::finish(bool ready, int status, const QString &detail)
{
    if (!m_active)
        return;
    // The URL is copied and the state reset before emitting, because a receiver may call probe()
    // again from its slot and overwrite m_rtspUrl.
    const QString url = m_rtspUrl;
    cancel();
    emit finished(url, ready, status, detail);
}

void WirelessRtspReadyProbe::onConnected()
{
    if (!m_active || m_requestSent)
        return;
    m_requestSent = true;
    m_socket.write(QStringLiteral("DESCRIBE %1 RTSP/1.0\r\nCSeq: 1\r\nAccept: application/sdp\r\n\r\n")
                       .arg(m_requestUrl)
                       .toLatin1());
    m_socket.flush();
}

void WirelessRtspReadyProbe::onReadyRead()
{
    if (!m_active)
        return;
    const QString text = QString::fromLatin1(m_socket.readAll());
    // Without a line feed indexOf() gives -1, and left(-1) keeps the whole chunk.
    const QString statusLine = text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
    const QStringList parts = statusLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int code = 0;
    // "RTSP/1.0 401 Unauthorized" gives the parts "RTSP/1.0", "401" and "Unauthorized", so code
    // becomes 401; a line of another shape leaves it 0.
    if (parts.size() >= 2 && parts.at(0).startsWith(QLatin1String("RTSP/"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int value = parts.at(1).toInt(&ok, 10);
        if (ok && value > 0)
            code = value;
    }
    // A refusal without a parsable status code is still recognised by its wording.
    if (code == 0 && (statusLine.contains(QLatin1String("403"))
                      || statusLine.contains(QLatin1String("Forbidden"), Qt::CaseInsensitive)))
        code = 403;
    switch (code) {
    case 403:
        finish(false, 403, QStringLiteral("forbidden-403"));
        break;
    case 401:
        // 401 counts as ready: the server is up and handling requests, and just asks for a login.
        finish(true, 401, QStringLiteral("unauthorized-401"));
        break;
    case 200:
        finish(true, 200, QStringLiteral("ok-200"));
        break;
    default:
        finish(false, code, QStringLiteral("status-%1").arg(code));
        break;
    }
}

void WirelessRtspReadyProbe::onError(QAbstractSocket::SocketError error)
{
    if (!m_active)
        return;
    // A close after the request does not fail the probe by itself, since the answer may still be
    // waiting to be read; if none comes, the deadline reports "timeout".
    if (error == QAbstractSocket::RemoteHostClosedError && m_requestSent)
        return;
    if (error == QAbstractSocket::ConnectionRefusedError)
        finish(false, 0, QStringLiteral("refused"));
    else
        finish(false, 0, QStringLiteral("socket-error"));
}

} // namespace pavo::app
