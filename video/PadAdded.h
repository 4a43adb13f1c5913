#pragma once

#include <gst/gst.h>

namespace pavo::video {

// Links the first pad of element that fits target's "sink" pad; later pads (a
// second stream, audio) stay unlinked. Runs on a streaming thread; the
// handler holds its own reference on target.
void connectPadAddedTo(GstElement *element, GstElement *target);

} // namespace pavo::video
