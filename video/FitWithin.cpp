/*
 * Shrinks a size by the smaller of the two side ratios: 1920x1080 in 1280x1280 scales by 2/3 to
 * 1280x720. A very thin source keeps at least 1 pixel per side.
 */
#include "FitWithin.h"

#include <algorithm>
#include <cmath>

namespace pavo::app {

QSize fitWithin(int srcWidth, int srcHeight, int maxWidth, int maxHeight)
{
    if (srcWidth <= 0 || srcHeight <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return QSize(srcWidth, srcHeight);
    const double scale = std::min(double(maxWidth) / srcWidth, double(maxHeight) / srcHeight);
    if (scale >= 1.0)
        return QSize(srcWidth, srcHeight);
    // std::lround rounds halves away from zero.
    const int width = std::max(1, int(std::lround(srcWidth * scale)));
    const int height = std::max(1, int(std::lround(srcHeight * scale)));
    return QSize(width, height);
}

} // namespace pavo::app
