#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace pavo::app {

class WirelessRtspReadyProbe;

// The RTSP readiness waits of the wireless previews: per preview camera id
// a window (its deadline on the manager's monotonic clock), the registered
// camera it belongs to, the URL probed and later played, the generation of
// its deadline timer and the ready mark of a camera whose server answered.
// It owns the one readiness probe of the manager, so that one camera is
// probed at a time and each one at most once per spacing. What a wait that
// ran out, a link that went down or a camera that is ready means for the
// records and players goes back through `Links`. GUI thread only; its
// single-shots carry the preview id by value and check that the wait still
// exists before they act.
class RtspReadinessWait : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        std::function<qint64()> nowMs;
        std::function<bool(const QString &registeredCameraId)> linkOk;
        // The link of that camera is down while it waits.
        std::function<void(const QString &registeredCameraId, const QString &previewId)> linkDown;
        // The window has run out.
        std::function<void(const QString &previewId)> expired;
        // The camera answered ready: its mark is set.
        std::function<void(const QString &previewId, const QString &registeredCameraId, const QString &rtspUrl)>
            ready;
        // The camera items of a log line.
        std::function<QString(const QString &previewId, const QString &registeredCameraId)> cameraItems;
        // A player of that camera is starting: its server is busy with the
        // player's requests, and a probe beside them can make it refuse one.
        std::function<bool(const QString &previewId)> playerStarting;
    };

    struct Timings
    {
        int capMs = 30000;
        int spacingMs = 750;
    };

    // What a wait holds, to be put back after its record was replaced.
    struct Saved
    {
        bool waiting = false;
        bool ready = false;
        quint64 spacingToken = 0;
        qint64 deadlineMs = 0;
        QString registeredCameraId;
        QString url;
    };

    explicit RtspReadinessWait(Links links, QObject *parent = nullptr);

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }
    // No probe result arrives after this.
    void shutdown();

    bool has(const QString &previewId) const { return m_deadlineMs.contains(previewId); }
    bool isReady(const QString &previewId) const { return m_ready.contains(previewId); }
    // Consumes the ready mark; true when there was one.
    bool takeReady(const QString &previewId) { return m_ready.remove(previewId); }
    qint64 deadlineMs(const QString &previewId) const { return m_deadlineMs.value(previewId, 0); }
    QString registeredCameraId(const QString &previewId) const { return m_registeredIds.value(previewId); }
    QString url(const QString &previewId) const { return m_urls.value(previewId); }
    QStringList previewIds() const { return m_deadlineMs.keys(); }
    bool probing(const QString &previewId) const { return !previewId.isEmpty() && m_probePreviewId == previewId; }

    // Opens a window (a new one when `resetWindow` or none is open) for the
    // camera and probes it: at once in a new window, after the spacing in a
    // continued one. The caller has checked the link and chosen the URL.
    void open(const QString &previewId, const QString &registeredCameraId, const QString &url, bool resetWindow);
    // Ends the wait, its ready mark and a probe of it in flight; true when
    // any of these was there.
    bool cancel(const QString &previewId);
    Saved save(const QString &previewId) const;
    void restore(const QString &previewId, const Saved &saved);
    // The deadline timer of the camera's window, re-armed; older ones are
    // left to find their generation stale.
    void armDeadline(const QString &previewId);
    // Notices links gone down and windows run out, then starts a probe of
    // the first waiting camera that has no ready mark, no starting player
    // and no spacing still to wait, when none runs.
    void pump();

private:
    void onProbeFinished(const QString &rtspUrl, bool ready, int status, const QString &detail);
    void afterSpacing(const QString &previewId, bool expireFirst);
    qint64 elapsedMs(const QString &previewId, qint64 now) const;

    Links m_links;
    Timings m_timings;
    WirelessRtspReadyProbe *m_probe = nullptr;
    bool m_shutDown = false;
    // A camera has a wait exactly while it has a deadline; the other tables
    // hold entries only for cameras that have one.
    QHash<QString, qint64> m_deadlineMs;
    QHash<QString, QString> m_registeredIds;
    QHash<QString, QString> m_urls;
    QHash<QString, int> m_generation;
    QSet<QString> m_ready;
    // Cameras whose next probe waits for the spacing, with the token of the
    // single-shot that ends it: an older one finds its token replaced.
    QHash<QString, quint64> m_spacing;
    quint64 m_lastSpacingToken = 0;
    QString m_probePreviewId;
};

} // namespace pavo::app
