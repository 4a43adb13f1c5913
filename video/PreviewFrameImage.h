#pragma once

#include <gst/gst.h>
#include <gst/video/video.h>

#include <QImage>

#include <optional>

// A delivered BGRA buffer as the image the provider stores. Called on
// streaming threads; the image it returns may be released on any thread.
namespace pavo::video {

// The buffer's first plane as an ARGB32 image without a pixel copy: the
// image reads the mapped buffer itself, and the last copy of it to go (on
// whatever thread, often the GUI thread) unmaps the frame and drops the
// buffer reference it holds. The image is read-only, so a writer gets its
// own copy and never touches the buffer.
//
// A buffer of a pool with a fixed number of buffers (a capture device's
// pool when the conversion before the sink passes the buffers through) is
// copied instead: frames held by the interface would otherwise keep the
// pool from getting them back and stall the source. So are planes that an
// image cannot describe (rows running upwards, rows or data not 4-byte
// aligned).
//
// nullopt when the buffer cannot be mapped as a video frame of info; a null
// image when the frame is outside 1..8192 pixels a side or its stride is
// shorter than a row.
std::optional<QImage> previewFrameImage(GstBuffer *buffer, const GstVideoInfo &info);

// True when the buffer belongs to a pool with a fixed maximum of buffers.
bool fromBoundedPool(GstBuffer *buffer);

} // namespace pavo::video
