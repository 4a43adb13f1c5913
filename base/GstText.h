#pragma once

#include "GstOwnership.h"

#include <QString>

namespace pavo::video {

// Any GStreamer or GLib text as a QString: at most 4096 bytes of UTF-8 (cut
// at a character boundary), followed by "…" when the text was longer.
QString gstTextToQString(const char *text);

// Creates the element; on failure, when error is given, writes
// "Failed to create element '<factory>'" into it.
bool makeElement(const char *factory, const char *name, GstPtr<GstElement> &element, QString *error);

// Milliseconds of the monotonic clock (CLOCK_MONOTONIC, as QElapsedTimer).
// Frame gaps, stalls and throttles are measured with it, never with the wall
// clock, which can jump.
qint64 monotonicMs();

} // namespace pavo::video
