/*
 * Checks the size fitWithin gives for a source and a box: aspect ratio kept, never enlarged, and
 * invalid sizes returned as they came.
 */
#include "FitWithin.h"
#include "TestRegistry.h"

#include <QTest>

class FitWithinTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("16:9 into 720p") << QSize(1920, 1080) << QSize(1280, 720) << QSize(1280, 720);
        // Height is the tighter limit: 720/1024 is about 0.703, and 1280 times that is 900.
        QTest::newRow("5:4 height-bound") << QSize(1280, 1024) << QSize(1280, 720) << QSize(900, 720);
        QTest::newRow("4:3 height-bound") << QSize(1440, 1080) << QSize(1280, 720) << QSize(960, 720);
        QTest::newRow("never enlarged") << QSize(1280, 720) << QSize(1920, 1080) << QSize(1280, 720);
        // Width scales by 3/10, so the height becomes 1.5 and rounds to 2.
        QTest::newRow("half rounds up") << QSize(10, 5) << QSize(3, 100) << QSize(3, 2);
        // Width scales by 0.16, so the height becomes 0.32, which would round to an empty image.
        QTest::newRow("zero becomes one") << QSize(4000, 2) << QSize(640, 360) << QSize(640, 1);
        QTest::newRow("zero source unchanged") << QSize(0, 1080) << QSize(1280, 720) << QSize(0, 1080);
        QTest::newRow("negative box unchanged") << QSize(1920, 1080) << QSize(-1, 720) << QSize(1920, 1080);
    }
    void fit()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        QCOMPARE(pavo::app::fitWithin(source.width(), source.height(), box.width(), box.height()), expected);
    }
};

PAVO_REGISTER_TEST(FitWithinTest);
#include "tst_fitwithin.moc"
