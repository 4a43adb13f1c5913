#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>

class QNetworkAccessManager;
class QTimer;

namespace pavo::app {

// Connection management's own state: the first-connect grace of each
// registration (its deadline, and the epoch the tiles follow to re-read
// whether an error is deferred) with the held Wi-Fi join that counts as in
// its grace, the wired registrations kept from activating on their own, the
// wireless reconnect tick, the camera whose reconnect waits to report
// "connected", and the registrations last seen in the layout's slots. The
// readiness waits, the identity query, the association restart and the
// wired reconnect pairing are classes of their own beside it. What a
// connection step does to the records and players stays
// with the manager. GUI thread only.
class ConnectionControl : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        std::function<qint64()> nowMs;
        // A grace period has run out: the connecting tiles are looked at again.
        std::function<void()> graceExpired;
    };

    struct Timings
    {
        int reconnectTickMs = 3000;
        int firstConnectGraceWiredMs = 3000;
        int firstConnectGraceWirelessMs = 10000;
    };

    explicit ConnectionControl(Links links, QObject *parent = nullptr);

    void setTimings(const Timings &timings);
    // Stops the tick for good.
    void shutdown();

    // First-connect grace.
    void armFirstConnectGrace(const QString &registeredCameraId, bool wireless);
    bool isInFirstConnectGrace(const QString &registeredCameraId) const;
    bool isFirstConnectCamera(const QString &registeredCameraId) const;
    // True when the camera had a grace.
    bool clearFirstConnectGrace(const QString &registeredCameraId);
    bool anyFirstConnectGrace() const { return !m_firstConnectDeadlines.isEmpty(); }
    // The held join: the camera whose password join waits for its HTTP
    // answer; it counts as in its grace until then.
    QString heldJoin() const { return m_firstConnectCameraId; }
    void setHeldJoin(const QString &registeredCameraId) { m_firstConnectCameraId = registeredCameraId; }
    void forgetHeldJoin(const QString &registeredCameraId)
    {
        if (m_firstConnectCameraId == registeredCameraId)
            m_firstConnectCameraId.clear();
    }
    // Drops the graces that have run out; true when one did.
    bool expireFirstConnectGraces();
    int firstConnectDeferEpoch() const { return m_firstConnectDeferEpoch; }
    void bumpFirstConnectDeferEpoch();

    // Wired registrations that do not activate on their own.
    bool wiredAutoActivateSuppressed(const QString &registeredCameraId) const;
    void suppressWiredAutoActivate(const QString &registeredCameraId);
    void clearWiredAutoActivateSuppression(const QString &registeredCameraId);
    // Keeps only the registrations whose device is still there.
    void dropWiredAutoActivateSuppressionUnless(const std::function<bool(const QString &registeredCameraId)> &present);

    // The reconnect tick runs while a wireless camera is in a slot.
    void setReconnectTickWanted(bool wanted);

    // The camera whose reconnect reports "connected" once it streams.
    bool isConnectStatusPending(const QString &cameraId) const;
    void setConnectStatusPending(const QString &cameraId) { m_pendingConnectStatusCameraId = cameraId; }
    void clearConnectStatusPending(const QString &cameraId);

    void setLastLayoutRegisteredIds(const QSet<QString> &ids) { m_lastLayoutRegisteredIds = ids; }
    QSet<QString> lastLayoutRegisteredIds() const { return m_lastLayoutRegisteredIds; }

signals:
    void firstConnectDeferEpochChanged();
    void reconnectTick();

private:
    Links m_links;
    Timings m_timings;
    QNetworkAccessManager *m_networkAccess = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    bool m_shutDown = false;

    int m_firstConnectDeferEpoch = 0;
    // Registered id -> monotonic deadline of its grace.
    QHash<QString, qint64> m_firstConnectDeadlines;
    QString m_firstConnectCameraId;
    QSet<QString> m_wiredAutoActivateSuppression;
    QString m_pendingConnectStatusCameraId;
    QSet<QString> m_lastLayoutRegisteredIds;
};

} // namespace pavo::app
