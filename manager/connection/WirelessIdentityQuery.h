#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace pavo::app {

// The query of a wireless camera's current network name ("/httpapi/wifi"):
// at most one in flight, for one registered camera, and the flag that says
// the camera's name needs no further query. It owns the network access
// manager of the query and the reply in flight; a reply that was replaced
// or cancelled is deleted unread. The body is read up to 64 KiB (a longer
// one fails the query) and a redirect is followed only on the same scheme,
// host and port. GUI thread only.
class WirelessIdentityQuery : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024;

    explicit WirelessIdentityQuery(QObject *parent = nullptr);
    ~WirelessIdentityQuery() override;

    // "http://<host>/httpapi/wifi" on port 80, the host that of the camera's
    // stream URL when that names one, else the access point's address.
    static QUrl queryUrl(const QString &rtspUrl);

    bool isDone() const { return m_done; }
    void setDone(bool done) { m_done = done; }
    bool isPending() const { return !m_reply.isNull(); }
    QString pendingRegisteredCameraId() const { return m_registeredCameraId; }

    // Replaces a pending query.
    void request(const QString &registeredCameraId, const QUrl &url);
    void cancel();

signals:
    // The camera reported a network name that has a canonical form.
    void ssidReported(const QString &registeredCameraId, const QString &ssid);

private:
    void onFinished(QNetworkReply *reply);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_registeredCameraId;
    bool m_done = false;
};

} // namespace pavo::app
