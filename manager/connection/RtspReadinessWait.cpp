/*
 * Keeps wireless previews waiting until their RTSP server answers a probe or their window runs
 * out. `open` sets the window, `pump` gives the single probe to one waiting preview, and
 * `onProbeFinished` reports it ready, spaces out a retry or reports it expired. Single-shots are
 * not cancelled; a generation per preview and a token per spacing tell outdated ones apart. The
 * `Links` callbacks may end a wait while they run, so the code asks `has` again after them.
 */
#include "RtspReadinessWait.h"

#include "CameraManagerLog.h"
#include "WirelessRtspReadyProbe.h"

#include <QTimer>

#include <limits>
#include <utility>

namespace pavo::app {

RtspReadinessWait::RtspReadinessWait(Links links, QObject *parent)
    : QObject(parent), m_links(std::move(links)), m_probe(new WirelessRtspReadyProbe(this))
{
    connect(m_probe, &WirelessRtspReadyProbe::finished, this, &RtspReadinessWait::onProbeFinished);
}

void RtspReadinessWait::shutdown()
{
    // Set before the cancel, so a finish report it might bring about is ignored.
    m_shutDown = true;
    m_probe->cancel();
    m_probePreviewId.clear();
}

qint64 RtspReadinessWait::elapsedMs(const QString &previewId, qint64 now) const
{
    // The window's start is not stored but worked out from its end: with a cap of 30000 and a
    // deadline of 130000, the start is 100000, and a clock of 104000 gives 4000.
    return now - (m_deadlineMs.value(previewId) - m_timings.capMs);
}

void RtspReadinessWait::open(const QString &previewId, const QString &registeredCameraId, const QString &url,
                             bool resetWindow)
{
    if (previewId.isEmpty())
        return;
    const qint64 now = m_links.nowMs();
    // A wait that is already open keeps its deadline, so repeated failures cannot stretch the
    // window.
    const bool newWindow = resetWindow || !has(previewId);
    if (newWindow)
        m_deadlineMs.insert(previewId, now + m_timings.capMs);
    m_registeredIds.insert(previewId, registeredCameraId);
    m_urls.insert(previewId, url);
    // An earlier success no longer counts; the preview has to be probed again.
    m_ready.remove(previewId);
    if (newWindow)
        m_spacing.remove(previewId);
    qCInfo(lcCameraManager).noquote() << "wireless-rtsp-probe-wait" << m_links.cameraItems(previewId, registeredCameraId)
                                      << "url=" << urlForLog(url) << "elapsedMs=" << elapsedMs(previewId, now)
                                      << "capMs=" << m_timings.capMs << "reset=" << boolLogText(newWindow);
    armDeadline(previewId);
    if (!has(previewId))
        return; // it ran out at once
    // A new window is probed at once. In a window that goes on, the retry is spaced, so a camera
    // failing right after each ready answer is not started in a tight loop.
    if (newWindow)
        pump();
    else
        afterSpacing(previewId, false);
}

// A retry after the spacing, for a camera that still waits and is not ready
// meanwhile. Until then no pump probes it, whatever else wakes the pump.
void RtspReadinessWait::afterSpacing(const QString &previewId, bool expireFirst)
{
    // Counted up first, so no token is 0, the value a missing entry gives. If spacing 4 is
    // replaced by 5, the shot of 4 finds 5 and does nothing.
    const quint64 token = ++m_lastSpacingToken;
    m_spacing.insert(previewId, token);
    QTimer::singleShot(m_timings.spacingMs, this, [this, previewId, expireFirst, token] {
        if (m_spacing.value(previewId) != token)
            return; // the wait it was for ended, or a later spacing runs
        m_spacing.remove(previewId);
        if (m_shutDown || !has(previewId) || isReady(previewId))
            return;
        // After a failed probe an overdue wait ends here, without another look at the link. For
        // `open` the flag is false and `pump` judges the deadline.
        if (expireFirst && m_links.nowMs() >= m_deadlineMs.value(previewId)) {
            m_links.expired(previewId);
            return;
        }
        pump();
    });
}

bool RtspReadinessWait::cancel(const QString &previewId)
{
    if (previewId.isEmpty())
        return false;
    // Asked before the entries go, as the log and the result need the state from before the
    // removal.
    const bool wasProbing = probing(previewId);
    const bool pending = has(previewId) || isReady(previewId) || wasProbing;
    const QString registeredCameraId = m_registeredIds.value(previewId);
    m_deadlineMs.remove(previewId);
    m_registeredIds.remove(previewId);
    m_urls.remove(previewId);
    m_ready.remove(previewId);
    m_spacing.remove(previewId);
    m_generation.remove(previewId);
    if (wasProbing) {
        // Cleared before the probe is stopped, so a report coming out of the cancel is not taken
        // for this preview's.
        m_probePreviewId.clear();
        m_probe->cancel();
    }
    if (pending)
        qCInfo(lcCameraManager).noquote() << "wireless-rtsp-probe-cancel previewId=" << previewId
                                          << "regId=" << registeredCameraId;
    return pending;
}

RtspReadinessWait::Saved RtspReadinessWait::save(const QString &previewId) const
{
    Saved saved;
    saved.ready = isReady(previewId);
    // The token is kept so that a spacing shot still under way is valid again after `restore`.
    // This relies on the shot not firing between the two calls.
    saved.spacingToken = m_spacing.value(previewId);
    saved.waiting = has(previewId);
    if (saved.waiting) {
        saved.deadlineMs = m_deadlineMs.value(previewId);
        saved.registeredCameraId = m_registeredIds.value(previewId);
        saved.url = m_urls.value(previewId);
    }
    return saved;
}

void RtspReadinessWait::restore(const QString &previewId, const Saved &saved)
{
    if (saved.waiting) {
        m_deadlineMs.insert(previewId, saved.deadlineMs);
        m_registeredIds.insert(previewId, saved.registeredCameraId);
        m_urls.insert(previewId, saved.url);
        // Gets a fresh generation, and may report the wait expired at once; that is why the ready
        // mark and the spacing below are put back only if the wait still exists.
        armDeadline(previewId);
    }
    if (saved.ready && has(previewId))
        m_ready.insert(previewId);
    if (saved.spacingToken != 0 && has(previewId))
        m_spacing.insert(previewId, saved.spacingToken);
}

void RtspReadinessWait::armDeadline(const QString &previewId)
{
    if (previewId.isEmpty() || !has(previewId))
        return;
    const qint64 deadline = m_deadlineMs.value(previewId);
    const qint64 now = m_links.nowMs();
    if (now >= deadline) {
        m_links.expired(previewId);
        return;
    }
    // Arming again makes the earlier shot outdated, as its generation no longer matches.
    const int generation = m_generation.value(previewId) + 1;
    m_generation.insert(previewId, generation);
    // The remaining time is 64-bit but the timer takes an int, so it is capped to avoid an
    // overflow.
    QTimer::singleShot(int(qMin<qint64>(deadline - now, std::numeric_limits<int>::max())), this,
                       [this, previewId, generation] {
                           // `cancel` drops the generation, so a reopened wait counts from 1 again
                           // and an old shot may match it. The clock test then keeps that shot
                           // from ending the new window early.
                           if (m_shutDown || m_generation.value(previewId) != generation || !has(previewId)
                               || m_links.nowMs() < m_deadlineMs.value(previewId))
                               return;
                           m_links.expired(previewId);
                       });
}

void RtspReadinessWait::pump()
{
    if (m_shutDown)
        return;
    const qint64 now = m_links.nowMs();
    // A list of its own, because the callbacks in the loop may remove entries from the tables.
    const QStringList waiting = previewIds();
    for (const QString &previewId : waiting) {
        if (!has(previewId))
            continue; // ended by an earlier camera's handling
        const QString registeredCameraId = m_registeredIds.value(previewId);
        // A lost link goes before the deadline: a preview that is overdue as well is reported as
        // link down, not expired.
        if (!registeredCameraId.isEmpty() && !m_links.linkOk(registeredCameraId))
            m_links.linkDown(registeredCameraId, previewId);
        else if (now >= m_deadlineMs.value(previewId))
            m_links.expired(previewId);
    }
    // One probe at a time; the id is checked too, so a probe whose result is not yet handled keeps
    // its place.
    if (m_probe->isActive() || !m_probePreviewId.isEmpty())
        return;
    for (auto it = m_deadlineMs.cbegin(); it != m_deadlineMs.cend(); ++it) {
        // The first eligible preview in hash order gets the probe, not the one that has waited
        // longest.
        if (isReady(it.key()) || m_spacing.contains(it.key()) || m_links.playerStarting(it.key()))
            continue;
        // Noted before the probe starts, because `onProbeFinished` finds the preview through it.
        m_probePreviewId = it.key();
        m_probe->probe(m_urls.value(it.key()));
        return;
    }
}

void RtspReadinessWait::onProbeFinished(const QString &rtspUrl, bool ready, int status, const QString &detail)
{
    // Emptied at once, or the `pump` calls below would take the probe as still busy.
    const QString previewId = std::exchange(m_probePreviewId, QString());
    if (m_shutDown)
        return;
    // The wait ended while its probe ran; the result is dropped and the probe goes to the next
    // preview.
    if (previewId.isEmpty() || !has(previewId)) {
        pump();
        return;
    }
    const QString registeredCameraId = m_registeredIds.value(previewId);
    // Even a ready answer is set aside when the link is gone by now.
    if (!registeredCameraId.isEmpty() && !m_links.linkOk(registeredCameraId)) {
        m_links.linkDown(registeredCameraId, previewId);
        pump();
        return;
    }
    const qint64 elapsed = elapsedMs(previewId, m_links.nowMs());
    qCInfo(lcCameraManager).noquote() << "wireless-rtsp-probe" << m_links.cameraItems(previewId, registeredCameraId)
                                      << "url=" << urlForLog(rtspUrl) << "ready=" << boolLogText(ready)
                                      << "status=" << status << "detail=" << detail << "elapsedMs=" << elapsed
                                      << "capMs=" << m_timings.capMs;
    if (ready) {
        // Marked before the callback, so a `pump` from there or from below does not probe it
        // again.
        m_ready.insert(previewId);
        m_links.ready(previewId, registeredCameraId, rtspUrl);
        pump();
        return;
    }
    // With a cap of 30000 and a spacing of 1000, a failure at 29500 is looked at again at 30500;
    // if the wait still exists then, it expires instead of being probed.
    if (elapsed < m_timings.capMs) {
        afterSpacing(previewId, true);
        return;
    }
    m_links.expired(previewId);
    pump();
}

} // namespace pavo::app
