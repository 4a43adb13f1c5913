/*
 * Measures the frame rate from a sliding window of arrival times and judges whether a capture mode
 * keeps up. Samples older than the span are dropped, while the frame count, the drop estimate and
 * the discontinuity flag keep accumulating.
 */
#include "FpsWindow.h"

#include <algorithm>
#include <cstdlib>

namespace pavo::app {

void FpsWindow::addSample(qint64 monotonicMs)
{
    if (lastTimestampMs >= 0) {
        const qint64 gap = monotonicMs - lastTimestampMs;
        if (gap < 0) {
            timestampDiscontinuity = true;
        } else if (targetFps > 0 && gap != 0) {
            // A gap of more than one and a half frame intervals counts the
            // frames that fit into it as dropped by the source.
            const qint64 interval = 1000 / targetFps;
            // At a target of 30 the interval is 33 ms and the threshold 49 ms; a gap of 100 ms
            // counts 100 / 33 - 1 = 2 frames.
            if (interval > 0 && (interval * 3) / 2 < gap)
                estimatedSourceDroppedFrames += std::max<qint64>(0, gap / interval - 1);
        }
    }
    lastTimestampMs = monotonicMs;
    ++receivedFrames;
    samples.append(monotonicMs);
    while (!samples.isEmpty() && samples.first() < monotonicMs - kSpanMs)
        samples.removeFirst();
}

double FpsWindow::measuredFps() const
{
    if (samples.size() <= 1)
        return 0.0;
    const qint64 span = samples.last() - samples.first();
    // Rates count intervals, not samples: 31 samples over 1000 ms make 30 fps.
    return span > 0 ? double(samples.size() - 1) * 1000.0 / double(span) : 0.0;
}

QString FpsWindow::health() const
{
    return outputHealth(targetFps, measuredFps());
}

QString outputHealth(int targetFps, double measuredFps)
{
    if (targetFps <= 0 || measuredFps <= 0.0)
        return QStringLiteral("error");
    const double ratio = measuredFps / targetFps;
    // For a target of 30, normal starts at 28.5 and degraded at 24, the same limit that
    // fpsAcceptable uses.
    if (ratio >= 0.95)
        return QStringLiteral("normal");
    return ratio >= 0.8 ? QStringLiteral("degraded") : QStringLiteral("error");
}

bool fpsAcceptable(int targetFps, double measuredFps)
{
    return targetFps > 0 && measuredFps > 0.0 && measuredFps / targetFps >= 0.8;
}

bool fpsMatches(int expectedFps, int actualFps)
{
    if (expectedFps <= 0 || actualFps <= 0)
        return false;
    // 59 matches an expected 60 (1.7 % off), but 29 does not match 30 (3.3 %).
    return expectedFps == actualFps || double(std::abs(expectedFps - actualFps)) / double(expectedFps) <= 0.02;
}

CaptureFormatVerdict judgeCaptureFormat(const FpsWindow &window, int requestedFps)
{
    CaptureFormatVerdict verdict;
    verdict.measuredFps = window.measuredFps();
    // The order picks the most specific cause: without any frame the measured rate is 0 and would
    // otherwise be reported as poor performance.
    if (window.timestampDiscontinuity)
        verdict.errorCode = QStringLiteral("TIMESTAMP_DISCONTINUITY");
    else if (window.receivedFrames == 0)
        verdict.errorCode = QStringLiteral("FIRST_FRAME_TIMEOUT");
    else if (!fpsAcceptable(requestedFps, verdict.measuredFps))
        verdict.errorCode = QStringLiteral("SYSTEM_PERFORMANCE_INSUFFICIENT");
    else
        verdict.degraded = window.health() == QLatin1String("degraded");
    return verdict;
}

} // namespace pavo::app
