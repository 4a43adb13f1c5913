/*
 * Shifts buffer times by a base that the first non-zero time fixes, and closes a gap of a second
 * or more at the head. rebase sends the PTS and then the DTS through rebaseOne, which may set the
 * base, and corrects that base if the second buffer still lies far off. Buffers must come in
 * stream order, because the result depends on the previous output.
 */
#include "RecordingTimestampRepair.h"

#include <algorithm>

namespace pavo::video {

GstClockTime RecordingTimestampRepair::rebaseOne(GstClockTime time)
{
    if (!GST_CLOCK_TIME_IS_VALID(time))
        return GST_CLOCK_TIME_NONE;
    if (!m_ptsBaseSet) {
        if (time == 0) {
            m_zeroTimestampSeen = true;
            return 0;
        }
        m_ptsBaseSet = true;
        if (!m_zeroTimestampSeen) {
            m_ptsBaseNs = time;
        } else if (time < kSecondNs) {
            m_ptsBaseNs = 0;
        } else {
            // Zero first, then a time a second or more later: a jump.
            m_jumpNs = time;
            const quint64 step = frameStepNs();
            // With a step of 33333333 ns, 0 followed by 10 s gives a base of 9966666667, so the
            // second time becomes 33333333.
            m_ptsBaseNs = time > step ? time - step : 0;
            m_baseAdjustmentNs = m_ptsBaseNs;
        }
    }
    // The subtraction is unsigned and would wrap for a time before the base, such as a DTS below
    // the PTS that set it.
    return time < m_ptsBaseNs ? 0 : time - m_ptsBaseNs;
}

RecordingTimestampRepair::Result RecordingTimestampRepair::rebase(GstClockTime pts, GstClockTime dts)
{
    const quint64 jumpBefore = m_jumpNs;
    const quint64 step = frameStepNs();
    Result out;
    out.pts = rebaseOne(pts);
    out.dts = rebaseOne(dts);
    if (!GST_CLOCK_TIME_IS_VALID(out.pts) && GST_CLOCK_TIME_IS_VALID(out.dts))
        out.pts = out.dts;
    out.repaired = jumpBefore == 0 && m_jumpNs != 0;

    // The second buffer a second or more after the first: the first was a
    // lone early frame. Pull everything after it back to one frame later.
    if (m_rebasedBufferCount == 1 && GST_CLOCK_TIME_IS_VALID(m_lastOutputPts) && GST_CLOCK_TIME_IS_VALID(out.pts)
        && out.pts >= m_lastOutputPts && out.pts - m_lastOutputPts >= kSecondNs) {
        m_ptsBaseSet = true;
        m_jumpNs = out.pts - m_lastOutputPts;
        const quint64 target = m_lastOutputPts + step;
        // A first PTS of 5 s becomes 0 and a second of 8 s becomes 3 s; the base then grows by
        // 2966666667 and the second leaves at 33333333.
        const quint64 adjustment = out.pts - target;
        m_baseAdjustmentNs = adjustment;
        m_ptsBaseNs += adjustment;
        out.pts = target;
        if (!GST_CLOCK_TIME_IS_VALID(dts))
            out.dts = target;
        else
            out.dts = dts < m_ptsBaseNs ? 0 : std::min<quint64>(dts - m_ptsBaseNs, target);
        out.repaired = true;
    }

    if (!GST_CLOCK_TIME_IS_VALID(out.pts)) {
        if (GST_CLOCK_TIME_IS_VALID(m_lastOutputPts)) {
            out.pts = m_lastOutputPts + step;
        } else {
            out.pts = 0;
            m_zeroTimestampSeen = true;
        }
    }
    m_lastOutputPts = out.pts;
    if (!GST_CLOCK_TIME_IS_VALID(out.dts))
        out.dts = out.pts;
    // Only 0, 1 and more need telling apart, so the count stops at 2.
    if (m_rebasedBufferCount < 2)
        ++m_rebasedBufferCount;
    return out;
}

} // namespace pavo::video
