#pragma once

#include <gst/gst.h>

#include <QtGlobal>

namespace pavo::video {

// Rewrites the PTS and DTS of the buffers entering the muxer so that a
// recording starts near zero and an initial jump (a live source whose first
// buffers carry the time since its start, or a first key frame followed by a
// late second one) leaves no long gap at the head of the file.
//
// One instance belongs to one installation of the pre-mux probe and is used
// only by that probe's streaming thread; a new branch gets a new instance, so
// no thread ever sees the state reset under it.
class RecordingTimestampRepair
{
public:
    // frameDurationNs 0: unknown; repairs then step by 33333333 ns.
    explicit RecordingTimestampRepair(quint64 frameDurationNs = 0) : m_frameDurationNs(frameDurationNs) {}

    struct Result
    {
        GstClockTime pts = GST_CLOCK_TIME_NONE;
        GstClockTime dts = GST_CLOCK_TIME_NONE;
        bool repaired = false; // an initial jump was found with this buffer
    };
    Result rebase(GstClockTime pts, GstClockTime dts);

    quint64 frameDurationNs() const { return m_frameDurationNs; }
    quint64 frameStepNs() const { return m_frameDurationNs ? m_frameDurationNs : kDefaultStepNs; }
    bool ptsBaseSet() const { return m_ptsBaseSet; }
    bool zeroTimestampSeen() const { return m_zeroTimestampSeen; }
    quint64 ptsBaseNs() const { return m_ptsBaseNs; }
    GstClockTime lastOutputPts() const { return m_lastOutputPts; }
    quint64 rebasedBufferCount() const { return m_rebasedBufferCount; }
    quint64 jumpNs() const { return m_jumpNs; }
    quint64 baseAdjustmentNs() const { return m_baseAdjustmentNs; }

    static constexpr quint64 kDefaultStepNs = 33333333;
    static constexpr quint64 kSecondNs = 1000000000;

private:
    GstClockTime rebaseOne(GstClockTime time);

    const quint64 m_frameDurationNs;
    bool m_ptsBaseSet = false;
    bool m_zeroTimestampSeen = false;
    quint64 m_ptsBaseNs = 0;
    GstClockTime m_lastOutputPts = GST_CLOCK_TIME_NONE;
    quint64 m_rebasedBufferCount = 0;
    quint64 m_jumpNs = 0;
    quint64 m_baseAdjustmentNs = 0;
};

} // namespace pavo::video
