/*
 * Converts between GStreamer's video descriptions and the preview's own: it reads a source's caps
 * into a map, writes the caps and rate limit for the preview, and copies BGRA frames into images.
 * Missing or unusable input gives a default or an empty result, never an error.
 */
#include "PreviewFormat.h"

#include "FitWithin.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pavo::video {

// 30000/1001 rounds to 30, and 1/5 would round to 0 but is raised to 1. A fraction of 0/1, as
// variable-rate streams carry, gives the default 30.
int fpsFromFraction(bool present, int numerator, int denominator)
{
    if (!present || numerator <= 0 || denominator <= 0)
        return 30;
    return std::max(1, int(std::lround(double(numerator) / denominator)));
}

QVariantMap sourceFormatFromStructure(const GstStructure *structure)
{
    if (!structure)
        return {};
    int width = 0;
    int height = 0;
    gst_structure_get_int(structure, "width", &width);
    gst_structure_get_int(structure, "height", &height);
    // Caps that are not fixed yet hold ranges, which the int getter refuses, so the sizes stay 0.
    if (width <= 0 || height <= 0)
        return {};
    const QString media = QString::fromUtf8(gst_structure_get_name(structure));
    QString pixelFormat;
    if (media == QLatin1String("image/jpeg") || media == QLatin1String("image/jpg"))
        pixelFormat = QStringLiteral("MJPEG");
    else if (const char *format = gst_structure_get_string(structure, "format"))
        pixelFormat = QString::fromUtf8(format).toUpper();
    int numerator = 0;
    int denominator = 0;
    const bool fraction = gst_structure_get_fraction(structure, "framerate", &numerator, &denominator);
    return {
        {QStringLiteral("pixelFormat"), pixelFormat},
        {QStringLiteral("media"), media},
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
        {QStringLiteral("fps"), fpsFromFraction(fraction, numerator, denominator)},
    };
}

int previewMaxRate(const PreviewLimits &limits)
{
    return limits.preserveSourceFps || limits.targetFps < 1 ? 120 : limits.targetFps;
}

QString previewCapsText(const PreviewLimits &limits, int sourceWidth, int sourceHeight)
{
    // Without both a limit and a known source size the caps fix the pixel format alone, and the
    // size stays the source's.
    if (limits.preserveSourceSize || limits.maxWidth < 1 || limits.maxHeight < 1 || sourceWidth < 1
        || sourceHeight < 1)
        return QStringLiteral("video/x-raw,format=BGRA");
    const QSize fitted = pavo::app::fitWithin(sourceWidth, sourceHeight, limits.maxWidth, limits.maxHeight);
    return QStringLiteral("video/x-raw,format=BGRA,width=%1,height=%2").arg(fitted.width()).arg(fitted.height());
}

bool bgraPlaneUsable(const uchar *data, int width, int height, int stride)
{
    // Widened before abs and the product, so neither can overflow an int. A width of 640 needs a
    // stride of at least 2560 bytes either way.
    return data && width >= 1 && width <= kMaxFrameSide && height >= 1 && height <= kMaxFrameSide
           && std::abs(qint64(stride)) >= qint64(width) * 4;
}

// Returns a deep copy, so the caller may unmap the buffer afterwards. Format_ARGB32 has the byte
// order B, G, R, A on little-endian machines, hence no conversion.
QImage imageFromBgra(const uchar *data, int width, int height, int stride)
{
    if (!bgraPlaneUsable(data, width, height, stride))
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const int rows = std::min(image.height(), height);
    // Copies pixels without row padding: at width 640 and stride 2624, 2560 bytes are copied and
    // source moves on by 2624. A negative stride walks backwards, so data must point at the top
    // row.
    const size_t rowBytes = std::min<size_t>({size_t(std::abs(stride)), size_t(width) * 4,
                                              size_t(image.bytesPerLine())});
    const uchar *source = data;
    for (int row = 0; row < rows; ++row) {
        std::memcpy(image.scanLine(row), source, rowBytes);
        source += stride;
    }
    return image;
}

} // namespace pavo::video
