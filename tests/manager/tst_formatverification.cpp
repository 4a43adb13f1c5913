/*
 * Checks the frame-rate arithmetic by itself, with made-up timestamps and no camera. Two helpers
 * turn a frame count and a span into timestamps and feed them to an FpsWindow in order. The
 * data-driven cases then test three layers: the window's rate, drop count and discontinuity flag,
 * the functions that compare a rate with a target, and judgeCaptureFormat(), which turns a filled
 * window into an error code and a degraded flag.
 */
#include "FpsWindow.h"
#include "TestRegistry.h"

#include <QTest>

using namespace pavo::app;

using Times = QList<qint64>;

namespace {

// A camera's clock for n frames spread evenly over spanMs, from startMs.
Times evenly(int frames, qint64 spanMs, qint64 startMs = 1000)
{
    // Dividing by frames - 1 puts the first frame at startMs and the last at startMs + spanMs; a
    // single frame skips what would be a division by zero. Times are cut to whole milliseconds: 91
    // frames over 3000 ms give 1000, 1033, 1066 and so on up to 4000.
    Times times;
    for (int i = 0; i < frames; ++i)
        times << startMs + (frames > 1 ? i * spanMs / (frames - 1) : 0);
    return times;
}

FpsWindow windowOf(int targetFps, const Times &times)
{
    FpsWindow window;
    window.setTargetFps(targetFps);
    for (const qint64 t : times)
        window.addSample(t);
    return window;
}

} // namespace

class FrameRateWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void window_data()
    {
        QTest::addColumn<int>("targetFps");
        QTest::addColumn<Times>("times");
        QTest::addColumn<double>("measured");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<bool>("discontinuity");

        QTest::newRow("91 frames over 3 s") << 30 << evenly(91, 3000) << 30.0 << qint64(0) << false;
        QTest::newRow("one frame") << 30 << Times{1000} << 0.0 << qint64(0) << false;
        QTest::newRow("two frames at one time") << 30 << Times{5, 5} << 0.0 << qint64(0) << false;
        // One frame at 30 fps takes 33.3 ms. The gaps round to 1, 1 and 3 frames, so only the last
        // one adds drops, two of them; 49 ms is still under one and a half frames. Three intervals
        // over 182 ms give the rate.
        QTest::newRow("gaps of 33, 49 and 100 ms at 30 fps")
            << 30 << Times{0, 33, 82, 182} << 3000.0 / 182 << qint64(2) << false;
        // The frame at 0 leaves the window, so one interval of 3000 ms is measured, yet the drops
        // of both gaps stay counted: 1500 ms is 45 frame times with 44 frames missed, and 3000 ms
        // is 90 with 89 missed.
        QTest::newRow("frames older than the span before the newest drop out")
            << 30 << Times{0, 1500, 4500} << 1000.0 / 3000 << qint64(44 + 89) << false;
        QTest::newRow("no target counts no drops") << 0 << Times{0, 500} << 2.0 << qint64(0) << false;
        QTest::newRow("a target above 1000 fps counts no drops") << 2000 << Times{0, 100} << 10.0 << qint64(0) << false;
        // The measured value is a filler here: window() skips the rate when a discontinuity is
        // expected.
        QTest::newRow("a time going back") << 30 << Times{100, 133, 120} << 0.0 << qint64(0) << true;
    }

    void window()
    {
        QFETCH(int, targetFps);
        QFETCH(Times, times);
        QFETCH(double, measured);
        QFETCH(qint64, dropped);
        QFETCH(bool, discontinuity);
        const FpsWindow window = windowOf(targetFps, times);
        if (!discontinuity)
            QCOMPARE(window.measuredFps(), measured);
        QCOMPARE(window.estimatedSourceDroppedFrames, dropped);
        QCOMPARE(window.timestampDiscontinuity, discontinuity);
        QCOMPARE(window.receivedFrames, qint64(times.size()));
    }

    void resetForgetsEverything()
    {
        FpsWindow window = windowOf(30, Times{100, 50});
        window.reset();
        QCOMPARE(window.targetFps, 0);
        QCOMPARE(window.receivedFrames, qint64(0));
        QCOMPARE(window.lastTimestampMs, qint64(-1));
        QVERIFY(!window.timestampDiscontinuity);
        QVERIFY(window.samples.isEmpty());
    }

    void rateComparisons_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("measured");
        QTest::addColumn<QString>("expected");
        // The limits belong to the better class: 28.5 / 30 is exactly 95 % and normal, 24 / 30 is
        // exactly 80 % and degraded, while 23.9 / 30 is 79.7 % and falls below.
        QTest::newRow("health 95 %") << "health" << 30 << 28.5 << "normal";
        QTest::newRow("health 80 %") << "health" << 30 << 24.0 << "degraded";
        QTest::newRow("health below 80 %") << "health" << 30 << 23.9 << "error";
        QTest::newRow("health without target") << "health" << 0 << 30.0 << "error";
        QTest::newRow("health without frames") << "health" << 30 << 0.0 << "error";
        QTest::newRow("acceptable at 80 %") << "acceptable" << 30 << 24.0 << "true";
        QTest::newRow("not acceptable below") << "acceptable" << 30 << 23.9 << "false";
        QTest::newRow("not acceptable without target") << "acceptable" << 0 << 30.0 << "false";
        QTest::newRow("equal rates match") << "matches" << 30 << 30.0 << "true";
        // The tolerance is relative to the target: one frame off is within it at 50 and 60 fps but
        // outside it at 30.
        QTest::newRow("2 % of 50 matches") << "matches" << 50 << 49.0 << "true";
        QTest::newRow("1.7 % of 60 matches") << "matches" << 60 << 59.0 << "true";
        QTest::newRow("3.3 % of 60 does not") << "matches" << 60 << 58.0 << "false";
        QTest::newRow("3.3 % of 30 does not") << "matches" << 30 << 29.0 << "false";
        QTest::newRow("no rates never match") << "matches" << 0 << 0.0 << "false";
    }

    void rateComparisons()
    {
        QFETCH(QString, rule);
        QFETCH(int, target);
        QFETCH(double, measured);
        QFETCH(QString, expected);
        QString result;
        if (rule == QLatin1String("health"))
            result = outputHealth(target, measured);
        else if (rule == QLatin1String("acceptable"))
            result = fpsAcceptable(target, measured) ? QStringLiteral("true") : QStringLiteral("false");
        else
            result = fpsMatches(target, int(measured)) ? QStringLiteral("true") : QStringLiteral("false");
        QCOMPARE(result, expected);
    }

    // The camera's clock is injected as its frame times, so a time that goes
    // back, which a monotonic clock never shows, can be fed.
    void verdicts_data()
    {
        QTest::addColumn<Times>("times");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("degraded");

        QTest::newRow("30 of 30") << evenly(91, 3000) << "" << false;
        QTest::newRow("28.6 of 30 is normal") << evenly(87, 3007) << "" << false;
        QTest::newRow("24.0 of 30 is degraded") << evenly(73, 3000) << "" << true;
        // 71 intervals over 2970 ms are 23.906 fps, below the limit of 24, while 72 over 3000 ms
        // in the row above land on it.
        QTest::newRow("23.9 of 30 is too low") << evenly(72, 2970) << "SYSTEM_PERFORMANCE_INSUFFICIENT" << false;
        QTest::newRow("one frame measures nothing") << Times{1000} << "SYSTEM_PERFORMANCE_INSUFFICIENT" << false;
        QTest::newRow("no frame") << Times{} << "FIRST_FRAME_TIMEOUT" << false;
        // The extra frame lies 10 ms before the last one, at 3990 after 4000, so the discontinuity
        // alone is what fails the verdict.
        Times stepped = evenly(91, 3000);
        stepped << stepped.last() - 10;
        QTest::newRow("a step back outweighs a perfect rate") << stepped << "TIMESTAMP_DISCONTINUITY" << false;
    }

    void verdicts()
    {
        QFETCH(Times, times);
        QFETCH(QString, code);
        QFETCH(bool, degraded);
        const CaptureFormatVerdict verdict = judgeCaptureFormat(windowOf(30, times), 30);
        QCOMPARE(verdict.errorCode, code);
        QCOMPARE(verdict.degraded, degraded);
    }

    void theReportedRateIsTheMeasuredOne()
    {
        // 23.906 shown with one decimal is 23.9. Rounded to a whole number it would read 24, the
        // lowest acceptable rate.
        const CaptureFormatVerdict verdict = judgeCaptureFormat(windowOf(30, evenly(72, 2970)), 30);
        QCOMPARE(QString::number(verdict.measuredFps, 'f', 1), QStringLiteral("23.9"));
    }
};

// The moc include after this line supplies the meta-object code that Q_OBJECT needs for a class
// defined in a .cpp.
PAVO_REGISTER_TEST(FrameRateWindowTest);
#include "tst_formatverification.moc"
