#pragma once

#include "CameraHttpRequests.h"

#include <QObject>
#include <QNetworkReply>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// The one camera HTTP request in flight of a binding. Starting a request
// aborts the one pending; a reply is delivered only when it is the pending
// one, with the kind and the generation it was sent with. GUI thread; owns
// its access manager and the pending reply.
namespace pavo::app {

class CameraRequestSlot : public QObject
{
    Q_OBJECT

public:
    explicit CameraRequestSlot(QObject *parent = nullptr);
    ~CameraRequestSlot() override;

    void setBaseUrl(const QString &baseUrl) { m_baseUrl = baseUrl; }
    QString baseUrl() const { return m_baseUrl; }
    QNetworkAccessManager *accessManager() const { return m_manager; }

    // Aborts the pending request first.
    void send(int kind, quint64 generation, const QString &path, const QByteArray &method = {},
              const QByteArray &body = {});
    // Drops the request in flight without delivering it; true when one was.
    bool abort();
    bool isPending() const { return m_reply != nullptr; }
    int pendingKind() const { return m_kind; }

signals:
    void replied(int kind, quint64 generation, const pavo::app::CameraReplyResult &result);

private:
    void onFinished();

    QNetworkAccessManager *m_manager = nullptr;
    QString m_baseUrl;
    QPointer<QNetworkReply> m_reply;
    int m_kind = 0;
    quint64 m_generation = 0;
};

} // namespace pavo::app
