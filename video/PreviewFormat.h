#pragma once

#include <gst/gst.h>

#include <QImage>
#include <QString>
#include <QVariantMap>

// Pure conversions of the preview's end: caps to the source format record,
// the preview limits to caps and rate, and BGRA rows to an image.
namespace pavo::video {

inline constexpr int kMaxFrameSide = 8192;

// The five keys "pixelFormat", "media", "width", "height", "fps"; empty when
// the structure gives no positive size.
QVariantMap sourceFormatFromStructure(const GstStructure *structure);
int fpsFromFraction(bool present, int numerator, int denominator);

struct PreviewLimits
{
    bool preserveSourceSize = true;
    bool preserveSourceFps = true;
    int maxWidth = 0;
    int maxHeight = 0;
    int targetFps = 0;
};
int previewMaxRate(const PreviewLimits &limits);
QString previewCapsText(const PreviewLimits &limits, int sourceWidth, int sourceHeight);

// One copy of a BGRA plane into a fresh ARGB32 image, row by row using the
// stride (which may be negative: data then points at the first row shown).
// A null image when the size is outside 1..8192 or the stride is too short.
// `spare`, when of the same size and held by no one else, is written instead
// of a new allocation: a full-HD frame is 8 MB of fresh pages otherwise.
QImage imageFromBgra(const uchar *data, int width, int height, int stride, QImage spare = QImage());

} // namespace pavo::video
