/*
 * Checks a per-camera frame store that is written with setFrame and read back with requestImage
 * and frameSize. The single-threaded cases each build their own provider, so no state passes
 * between them; they pin how an id is matched, what a reader gets when there is no frame, and what
 * a null frame leaves behind. The last case runs three writer threads against one reader on a
 * shared provider and compares whole images, so a torn or mixed-up frame shows.
 */
#include "TestRegistry.h"
#include "VideoImageProvider.h"

#include <QTest>
#include <QThread>

#include <atomic>

using pavo::video::VideoImageProvider;

namespace {

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Size, format and two opposite corners are enough here: no frame these tests store is 16x16, so a
// stored frame cannot pass for the fallback.
bool isBlackFallback(const QImage &image)
{
    return image.size() == QSize(16, 16) && image.format() == QImage::Format_ARGB32
           && image.pixel(0, 0) == qRgb(0, 0, 0) && image.pixel(15, 15) == qRgb(0, 0, 0);
}

} // namespace

class ImageProviderTest : public QObject
{
    Q_OBJECT

private slots:
    void queryIsIgnored_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("tick 17") << QStringLiteral("cam_0123456789ab?17");
        QTest::newRow("tick 18") << QStringLiteral("cam_0123456789ab?18");
        QTest::newRow("bare") << QStringLiteral("cam_0123456789ab");
    }
    void queryIsIgnored()
    {
        QFETCH(QString, id);
        VideoImageProvider provider;
        const QImage frame = filled(64, 36, qRgb(10, 200, 30));
        provider.setFrame(QStringLiteral("cam_0123456789ab"), frame);
        QSize size;
        // size starts out as the invalid QSize(-1, -1), so the 64x36 found below must have been
        // written by this call.
        const QImage got = provider.requestImage(id, &size, QSize(8, 8));
        QCOMPARE(got, frame);
        QCOMPARE(size, QSize(64, 36)); // requested size has no effect
        QCOMPARE(provider.frameSize(id), QSize(64, 36));
    }

    void unknownOrRemovedGivesBlackFallback()
    {
        VideoImageProvider provider;
        QSize size;
        QVERIFY(isBlackFallback(provider.requestImage(QStringLiteral("cam_unknown?1"), &size, QSize())));
        QCOMPARE(size, QSize(16, 16));
        // The two readers differ for an unknown camera: requestImage reports the 16x16 of its
        // fallback, frameSize an invalid size.
        QCOMPARE(provider.frameSize(QStringLiteral("cam_unknown")), QSize(-1, -1));

        provider.setFrame(QStringLiteral("cam_a"), filled(1280, 720, qRgb(255, 0, 0)));
        provider.removeCamera(QStringLiteral("cam_a"));
        QVERIFY(isBlackFallback(provider.requestImage(QStringLiteral("cam_a?2"), nullptr, QSize())));
        QCOMPARE(provider.frameSize(QStringLiteral("cam_a")), QSize(-1, -1));
    }

    void nullFrameKeepsLastSize()
    {
        VideoImageProvider provider;
        provider.setFrame(QStringLiteral("cam_a"), filled(1280, 720, qRgb(255, 0, 0)));
        // A null image takes away the picture but not the size, unlike removeCamera, which clears
        // both.
        provider.setFrame(QStringLiteral("cam_a"), QImage());
        QCOMPARE(provider.frameSize(QStringLiteral("cam_a")), QSize(1280, 720));
        QVERIFY(isBlackFallback(provider.requestImage(QStringLiteral("cam_a"), nullptr, QSize())));
    }

    void idWithQuestionMarkIsUnreachable()
    {
        VideoImageProvider provider;
        provider.setFrame(QStringLiteral("cam_a?x"), filled(8, 8, qRgb(1, 2, 3)));
        // Readers cut the id at the question mark and so look for cam_a, under which nothing was
        // stored.
        QVERIFY(isBlackFallback(provider.requestImage(QStringLiteral("cam_a?x"), nullptr, QSize())));
        QCOMPARE(provider.frameSize(QStringLiteral("cam_a?x")), QSize(-1, -1));
        QCOMPARE(VideoImageProvider::imageIdWithoutQuery(QStringLiteral("?5")), QString());
    }

    // Frames arrive on streaming threads while the GUI thread reads them:
    // each read is a whole frame of the camera asked for, never another
    // camera's and, once a camera has sent one, never the fallback.
    void concurrentWritersAndReaders()
    {
        VideoImageProvider provider;
        std::atomic<bool> done{false};
        QList<QThread *> writers;
        // Width and red tell the camera, green tells which of its two frames it is: camera 2,
        // frame 1 is 34x16 with red 100 and green 1.
        const auto frameOf = [](int camera, int n) { return filled(32 + camera, 16, qRgb(camera * 50, n % 2, 0)); };
        for (int i = 0; i < 3; ++i) {
            // i is captured by value because the loop goes on changing it while the thread runs.
            writers << QThread::create([&, i] {
                const QImage frames[] = {frameOf(i, 0), frameOf(i, 1)};
                for (int n = 0; !done; ++n)
                    provider.setFrame(QStringLiteral("cam_%1").arg(i), frames[n % 2]);
            });
            writers.last()->start();
        }
        // Until a camera's first frame is in, the fallback would be a correct answer, so reading
        // starts only after this wait.
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(provider.frameSize(QStringLiteral("cam_%1").arg(i)), QSize(32 + i, 16));
        // A mismatch is noted here and checked after the join, because a failing QVERIFY2 returns
        // from the function at once.
        QString wrong;
        for (int n = 0; n < 20000 && wrong.isEmpty(); ++n) {
            const int camera = n % 3;
            const QImage got = provider.requestImage(QStringLiteral("cam_%1?%2").arg(camera).arg(n), nullptr, QSize());
            // The writer keeps alternating, so either of the camera's two frames is right.
            if (got != frameOf(camera, 0) && got != frameOf(camera, 1)) {
                wrong = QStringLiteral("read %1 of cam_%2: %3x%4, first pixel %5")
                            .arg(n)
                            .arg(camera)
                            .arg(got.width())
                            .arg(got.height())
                            .arg(got.pixel(0, 0), 0, 16);
            }
        }
        done = true;
        for (QThread *thread : writers) {
            thread->wait();
            delete thread;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

PAVO_REGISTER_TEST(ImageProviderTest);
#include "tst_imageprovider.moc"
