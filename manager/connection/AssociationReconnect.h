#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace pavo::app {

// The restart owed to the slots' wireless previews after the PC associated
// with a camera network: whether one is latched, whether a settle
// single-shot is pending for it, the previews the restart put into a
// readiness wait (they start without waiting for the settle), and the
// teardown of a failed player during which no wireless start may run. It
// owns that state only; when the restart may run and what it does is the
// manager's, reached through `Links`. GUI thread only.
class AssociationReconnect : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        // The settle single-shot fired, or a zero-delay one ran.
        std::function<void()> flush;
    };

    explicit AssociationReconnect(Links links, QObject *parent = nullptr);

    // No settle single-shot does anything after this.
    void shutdown() { m_shutDown = true; }

    bool latched() const { return m_latched; }
    void setLatched(bool latched) { m_latched = latched; }
    // Latches, and flushes after the delay; with a positive delay at most
    // one single-shot is pending, a delay below 1 flushes on the next turn
    // of the event loop.
    void armSettle(int delayMs);

    bool isRestartPreview(const QString &previewId) const { return m_restartPreviewIds.contains(previewId); }
    void addRestartPreview(const QString &previewId) { m_restartPreviewIds.insert(previewId); }
    void forgetRestartPreview(const QString &previewId) { m_restartPreviewIds.remove(previewId); }

    bool teardownInProgress() const { return m_teardownInProgress; }
    void setTeardownInProgress(bool active) { m_teardownInProgress = active; }

private:
    Links m_links;
    bool m_latched = false;
    bool m_settleArmed = false;
    bool m_teardownInProgress = false;
    bool m_shutDown = false;
    QSet<QString> m_restartPreviewIds;
};

} // namespace pavo::app
