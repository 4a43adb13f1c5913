#include "PreviewFrameImage.h"

#include "GstOwnership.h"
#include "PreviewFormat.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace pavo::video {

namespace {

// A mapped frame owned by the image over it.
void unmapFrame(void *data)
{
    auto *frame = static_cast<GstVideoFrame *>(data);
    gst_video_frame_unmap(frame);
    delete frame;
}

bool describableByImage(const uchar *data, int stride)
{
    return stride > 0 && stride % 4 == 0 && reinterpret_cast<std::uintptr_t>(data) % 4 == 0;
}

} // namespace

bool fromBoundedPool(GstBuffer *buffer)
{
    // Set while the buffer is out of its pool, which it is while we hold it.
    GstBufferPool *pool = buffer ? buffer->pool : nullptr;
    if (!pool)
        return false;
    const GstStructurePtr config(gst_buffer_pool_get_config(pool));
    guint size = 0;
    guint minBuffers = 0;
    guint maxBuffers = 0;
    if (!config || !gst_buffer_pool_config_get_params(config.get(), nullptr, &size, &minBuffers, &maxBuffers))
        return true;
    return maxBuffers != 0;
}

std::optional<QImage> previewFrameImage(GstBuffer *buffer, const GstVideoInfo &info)
{
    // The frame holds its own reference to the buffer while it is mapped.
    auto frame = std::make_unique<GstVideoFrame>();
    if (!buffer || !gst_video_frame_map(frame.get(), &info, buffer, GST_MAP_READ))
        return std::nullopt;
    const auto *data = static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(frame.get(), 0));
    const int width = GST_VIDEO_FRAME_WIDTH(frame.get());
    const int height = GST_VIDEO_FRAME_HEIGHT(frame.get());
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame.get(), 0);
    if (!bgraPlaneUsable(data, width, height, stride) || !describableByImage(data, stride)
        || fromBoundedPool(buffer)) {
        QImage copy = imageFromBgra(data, width, height, stride);
        gst_video_frame_unmap(frame.get());
        return copy;
    }
    QImage image(data, width, height, stride, QImage::Format_ARGB32, &unmapFrame, frame.get());
    if (image.isNull()) {
        // Without an image nothing calls the clean-up.
        gst_video_frame_unmap(frame.get());
        return image;
    }
    (void)frame.release();
    return image;
}

} // namespace pavo::video
