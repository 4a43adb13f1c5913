/*
 * Runs one camera request at a time and hands its outcome on through a signal. Sending first drops
 * the pending request, then records the kind and generation that will accompany the reply. An
 * aborted request emits nothing.
 */
#include "CameraRequestSlot.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace pavo::app {

CameraRequestSlot::CameraRequestSlot(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_baseUrl(defaultCameraBaseUrl())
{
}

CameraRequestSlot::~CameraRequestSlot()
{
    abort();
}

void CameraRequestSlot::send(int kind, quint64 generation, const QString &path, const QByteArray &method,
                             const QByteArray &body)
{
    abort();
    m_kind = kind;
    m_generation = generation;
    m_reply = sendCameraRequest(m_manager, cameraUrl(m_baseUrl, path), method, body);
    if (m_reply)
        connect(m_reply, &QNetworkReply::finished, this, &CameraRequestSlot::onFinished);
}

bool CameraRequestSlot::abort()
{
    m_kind = 0;
    if (!m_reply)
        return false;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Aborting a running reply emits finished at once, so the slot is cleared and disconnected
    // first.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    return true;
}

void CameraRequestSlot::onFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    if (reply != m_reply) {
        reply->deleteLater();
        return;
    }
    // The state is copied and cleared before the signal, so a receiver may call send() from its
    // handler.
    const int kind = m_kind;
    const quint64 generation = m_generation;
    m_reply = nullptr;
    m_kind = 0;
    const CameraReplyResult result = takeCameraReplyResult(reply);
    reply->deleteLater();
    emit replied(kind, generation, result);
}

} // namespace pavo::app
