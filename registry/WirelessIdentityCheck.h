#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace pavo::app {

// Asks a wireless camera for "/httpapi/system" and confirms it when the
// camera answers with a model name: up to three attempts, each with its own
// transfer time-out, a short pause between them. A generation counter drops
// replies and retry timers of a cancelled or superseded check. GUI thread
// only.
class WirelessIdentityCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxAttempts = 3;
    // A system reply is a few hundred bytes; anything far larger is not a
    // camera and is not buffered.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;

    explicit WirelessIdentityCheck(QObject *parent = nullptr);
    ~WirelessIdentityCheck() override;

    void setTiming(int transferTimeoutMs, int retryDelayMs);
    bool hasNetworkAccess() const { return m_network != nullptr; }
    // Cancels a running check and starts a new one with attempt 1.
    void start(const QUrl &url);
    // Abandons the check; neither confirmed nor failed is emitted.
    void cancel();
    int attempt() const { return m_attempt; }
    quint64 generation() const { return m_generation; }

    // The model text of a system reply body; empty when there is none.
    static QString parseSystemModel(const QByteArray &body);

signals:
    void confirmed();
    void failed(const QString &message);

private:
    void send();
    void resend(quint64 generation);
    void onReplyFinished();
    void onRedirected(const QUrl &target);
    void finishWithFailure(const QString &message);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    quint64 m_generation = 0;
    int m_attempt = 0;
    int m_transferTimeoutMs;
    int m_retryDelayMs;
};

} // namespace pavo::app
