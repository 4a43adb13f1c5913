#include "GstOwnership.h"
#include "PreviewFrameImage.h"
#include "TestRegistry.h"

#include <gst/video/gstvideopool.h>

#include <QTest>
#include <QThread>

using namespace pavo::video;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 4;

GstVideoInfo bgraInfo(int width = kWidth, int height = kHeight)
{
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_BGRA, width, height);
    return info;
}

// A started pool of BGRA buffers; maxBuffers 0 lets it grow as needed.
GstPtr<GstBufferPool> startedPool(guint maxBuffers)
{
    const GstVideoInfo info = bgraInfo();
    GstPtr<GstBufferPool> pool = adopt(gst_video_buffer_pool_new());
    const GstPtr<GstCaps> caps = adopt(gst_video_info_to_caps(&info));
    GstStructure *config = gst_buffer_pool_get_config(pool.get());
    gst_buffer_pool_config_set_params(config, caps.get(), guint(GST_VIDEO_INFO_SIZE(&info)), 1, maxBuffers);
    if (!gst_buffer_pool_set_config(pool.get(), config) || !gst_buffer_pool_set_active(pool.get(), TRUE))
        return {};
    return pool;
}

// A buffer of the pool filled with one byte value, or null when the pool has
// none to give right now.
GstPtr<GstBuffer> acquireFilled(GstBufferPool *pool, guint8 value)
{
    GstBufferPoolAcquireParams params{};
    params.flags = GST_BUFFER_POOL_ACQUIRE_FLAG_DONTWAIT;
    GstBuffer *buffer = nullptr;
    if (gst_buffer_pool_acquire_buffer(pool, &buffer, &params) != GST_FLOW_OK)
        return {};
    gst_buffer_memset(buffer, 0, value, gst_buffer_get_size(buffer));
    return adopt(buffer);
}

QRgb filledPixel(guint8 value)
{
    return qRgba(value, value, value, value);
}

} // namespace

// A delivered buffer as the provider's image: a view of the mapped buffer
// that keeps the buffer out of its pool while any copy of the image lives,
// or a copy where holding the buffer could stall its source.
class FrameImageTest : public QObject
{
    Q_OBJECT

private slots:
    void viewOfTheMappedBuffer()
    {
        const GstPtr<GstBufferPool> pool = startedPool(0);
        QVERIFY(pool);
        const GstPtr<GstBuffer> buffer = acquireFilled(pool.get(), 0x31);
        QVERIFY(buffer);
        std::optional<QImage> image = previewFrameImage(buffer.get(), bgraInfo());
        QVERIFY(image && !image->isNull());
        QCOMPARE(image->size(), QSize(kWidth, kHeight));
        QCOMPARE(image->format(), QImage::Format_ARGB32);
        QCOMPARE(image->pixel(kWidth - 1, kHeight - 1), filledPixel(0x31));
        GstMapInfo map;
        QVERIFY(gst_buffer_map(buffer.get(), &map, GST_MAP_READ));
        const bool sameBytes = image->constBits() == map.data;
        gst_buffer_unmap(buffer.get(), &map);
        QVERIFY(sameBytes);

        // The image only reads the buffer: a writer gets pixels of its own.
        QImage written = *image;
        written.setPixel(0, 0, qRgba(1, 2, 3, 4));
        QVERIFY(written.constBits() != image->constBits());
        QCOMPARE(image->pixel(0, 0), filledPixel(0x31));
    }

    // While the interface holds a frame its buffer stays out of the pool, so
    // the frames that follow never land in it; the last copy to go, on
    // whatever thread, gives it back.
    void heldFrameIsNeverOverwritten()
    {
        const GstPtr<GstBufferPool> pool = startedPool(0);
        QVERIFY(pool);
        GstPtr<GstBuffer> delivered = acquireFilled(pool.get(), 0x11);
        QVERIFY(delivered);
        GstBuffer *const held = delivered.get();
        std::optional<QImage> image = previewFrameImage(held, bgraInfo());
        QVERIFY(image && !image->isNull());
        delivered.reset(); // the app sink's sample lets go

        for (int frame = 0; frame < 4; ++frame) {
            const GstPtr<GstBuffer> next = acquireFilled(pool.get(), 0x77);
            QVERIFY(next);
            QVERIFY(next.get() != held);
        }
        QCOMPARE(image->pixel(0, 0), filledPixel(0x11));
        QCOMPARE(image->pixel(kWidth - 1, kHeight - 1), filledPixel(0x11));

        QImage lastCopy = *image;
        image.reset();
        QThread *releaser = QThread::create([copy = std::move(lastCopy)]() mutable { copy = QImage(); });
        releaser->start();
        QVERIFY(releaser->wait(10000));
        delete releaser;
        bool returned = false;
        for (int tries = 0; tries < 2 && !returned; ++tries)
            returned = acquireFilled(pool.get(), 0).get() == held;
        QVERIFY(returned);
    }

    // A pool of a fixed size (a capture device's) must get its buffers back
    // at once: its frames are copied.
    void boundedPoolIsCopied()
    {
        const GstPtr<GstBufferPool> pool = startedPool(1);
        QVERIFY(pool);
        GstPtr<GstBuffer> delivered = acquireFilled(pool.get(), 0x22);
        QVERIFY(delivered);
        QVERIFY(fromBoundedPool(delivered.get()));
        const std::optional<QImage> image = previewFrameImage(delivered.get(), bgraInfo());
        QVERIFY(image && !image->isNull());
        delivered.reset();
        const GstPtr<GstBuffer> next = acquireFilled(pool.get(), 0x55);
        QVERIFY2(next, "the pool's only buffer is still held");
        QCOMPARE(image->pixel(0, 0), filledPixel(0x22));
    }

    void unusableFrames()
    {
        const GstPtr<GstBuffer> small = adopt(gst_buffer_new_allocate(nullptr, 16, nullptr));
        QVERIFY(!previewFrameImage(small.get(), bgraInfo()).has_value()); // cannot be mapped
        QVERIFY(!previewFrameImage(nullptr, bgraInfo()).has_value());

        const GstVideoInfo wide = bgraInfo(8193, 1);
        const GstPtr<GstBuffer> wideBuffer = adopt(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&wide), nullptr));
        const std::optional<QImage> tooWide = previewFrameImage(wideBuffer.get(), wide);
        QVERIFY(tooWide.has_value());
        QVERIFY(tooWide->isNull()); // mapped, so counted, but not stored
        QVERIFY(!fromBoundedPool(wideBuffer.get()));
    }
};

PAVO_REGISTER_TEST(FrameImageTest);
#include "tst_frameimage.moc"
