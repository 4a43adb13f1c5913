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

// A BGRA plane of 1..8192 pixels a side whose stride covers a row.
bool bgraPlaneUsable(const uchar *data, int width, int height, int stride);

// One copy of a BGRA plane into a fresh ARGB32 image, row by row using the
// stride (which may be negative: data then points at the first row shown).
// A null image when the plane is not usable.
QImage imageFromBgra(const uchar *data, int width, int height, int stride);

} // namespace pavo::video
