#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace pavo::app {

// Asks the camera's "/httpapi/system" until it answers: one GET at a time,
// each bounded by a transfer time-out, a pause after every failed attempt,
// at most maxAttempts attempts and one overall time-out. Redirects are
// followed only on the same scheme, host and port. GUI thread; owns its
// timers and the reply in flight, not the network access manager.
class CameraReachabilityPoll : public QObject
{
    Q_OBJECT

public:
    struct Timings
    {
        int transferTimeoutMs = 2500;
        int retryDelayMs = 1500;
        int maxAttempts = 20;
    };
    static constexpr int kDefaultOverallTimeoutMs = 80000;

    CameraReachabilityPoll(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~CameraReachabilityPoll() override;

    void setTimings(const Timings &timings) { m_timings = timings; }
    // Trimmed; empty selects the camera access point's default.
    void setCameraUrl(const QString &url) { m_cameraUrl = url.trimmed(); }
    QString cameraUrl() const { return m_cameraUrl; }
    // 0 or less selects the default.
    void setOverallTimeoutMs(int ms) { m_overallTimeoutMs = ms > 0 ? ms : kDefaultOverallTimeoutMs; }
    int overallTimeoutMs() const { return m_overallTimeoutMs; }

    // The URL requested; empty when the camera URL does not parse.
    QString reachabilityUrl() const;

    bool isActive() const { return m_active; }
    int failedAttempts() const { return m_failedAttempts; }

    void start();
    // Ends the poll silently.
    void stop();

signals:
    void answered(int attempt);
    // "max_attempts" or "overall_timeout"; the poll has already stopped.
    void gaveUp(const QString &reason, int failedAttempts);
    // The URL did not parse; the poll has already stopped.
    void urlInvalid();

private:
    void attempt();
    void onReplyFinished(QNetworkReply *reply, int attempt);
    void fail(const QString &reason);
    void abortReply();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_retryTimer;
    QTimer m_overallTimer;
    Timings m_timings;
    QString m_cameraUrl;
    int m_overallTimeoutMs = kDefaultOverallTimeoutMs;
    int m_failedAttempts = 0;
    bool m_active = false;
};

} // namespace pavo::app
