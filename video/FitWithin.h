#pragma once

#include <QSize>

namespace pavo::app {

// The source size scaled down to fit maxWidth x maxHeight, aspect kept, never
// enlarged; any value of 0 or less leaves the source unchanged. Any thread.
QSize fitWithin(int srcWidth, int srcHeight, int maxWidth, int maxHeight);

} // namespace pavo::app
