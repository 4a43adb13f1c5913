#pragma once

#include <QList>
#include <QString>

namespace pavo::app {

// The frame times of one wired camera's source over the last three seconds,
// with what they say about its rate. The times are the player's monotonic
// clock (never the wall clock, which can step back and would be taken for a
// broken stream). GUI thread only.
struct FpsWindow
{
    static constexpr qint64 kSpanMs = 3000;

    // The requested rate; 0 when not set.
    int targetFps = 0;
    qint64 receivedFrames = 0;
    qint64 estimatedSourceDroppedFrames = 0;
    // -1 while no frame was seen.
    qint64 lastTimestampMs = -1;
    // A frame time earlier than the one before it was seen since the reset.
    bool timestampDiscontinuity = false;
    // Oldest first, none older than kSpanMs before the newest.
    QList<qint64> samples;

    void reset() { *this = FpsWindow(); }
    void setTargetFps(int fps) { targetFps = fps; }
    void addSample(qint64 monotonicMs);
    // 0 with fewer than two frame times.
    double measuredFps() const;
    QString health() const;
};

// "normal" from 95 % of the target rate, "degraded" from 80 %, else "error"
// (also when either rate is 0 or less).
QString outputHealth(int targetFps, double measuredFps);
// The measured rate reaches 80 % of the target.
bool fpsAcceptable(int targetFps, double measuredFps);
// Equal, or within 2 % of the expected rate; false when either is 0 or less.
bool fpsMatches(int expectedFps, int actualFps);

// What the frames seen since a capture mode was applied say about it. The
// checks go in a fixed order: a timestamp going back outweighs everything,
// no frame at all a low rate.
struct CaptureFormatVerdict
{
    // Empty when the mode is confirmed, otherwise "TIMESTAMP_DISCONTINUITY",
    // "FIRST_FRAME_TIMEOUT" or "SYSTEM_PERFORMANCE_INSUFFICIENT".
    QString errorCode;
    // Confirmed, but below 95 % of the window's target rate.
    bool degraded = false;
    double measuredFps = 0.0;
};
CaptureFormatVerdict judgeCaptureFormat(const FpsWindow &window, int requestedFps);

} // namespace pavo::app
