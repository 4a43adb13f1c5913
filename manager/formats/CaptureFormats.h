#pragma once

#include <gst/gst.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The capture modes of a wired camera: read from its device caps, labelled,
// turned into source caps, looked up, and offered as resolution and
// frame-rate options. A mode is a CaptureFormat map: "id", "pixelFormat",
// "width", "height", "fps", "label", "caps", "verified". Pure functions, any
// thread.
namespace pavo::app {

// At most this many modes are listed for one device.
inline constexpr int kMaxCaptureFormats = 40;

// Readers of one caps field; a null value gives nothing, and the members of a
// list or array are read in the order the value lists them.
QStringList readCapsStrings(const GValue *value);
// An integer range gives its minimum, then its maximum.
QList<int> readCapsInts(const GValue *value);
// Each fraction n/d with n and d at least 1 as a whole rate (halves away from
// zero, at least 1); a fraction range gives its two bounds.
QList<int> readCapsFrameRates(const GValue *value);
bool isCapsRangeValue(const GValue *value);

// The modes that the caps describe exactly (one width, one height, discrete
// rates), largest first, each listed once.
QVariantList captureFormatsFromCaps(const GstCaps *caps);
// The same for the device's caps, read anew on every call.
QVariantList enumerateCaptureFormats(GstDevice *device);

// "MJPEG" for any spelling of JPEG, the format of a raw caps text, otherwise
// the name upper-cased.
QString displayPixelFormat(const QString &pixelFormat);
// "1920×1080 @ 30fps (MJPEG)".
QString captureFormatLabel(const QVariantMap &format);
// The source caps that select the mode; empty unless the map names a pixel
// format and a positive size and rate.
QString captureFormatCaps(const QVariantMap &format);

// The first verified mode with that size and rate whose pixel format equals
// the given one ignoring case (any, when none is given); when the given pixel
// format has none, the first with that size and rate whatever its format.
QVariantMap findVerifiedFormat(const QVariantList &formats, int width, int height, int fps,
                               const QString &pixelFormat);

// The distinct sizes of the verified modes, largest first; a current size
// that none of them has is kept selectable at the front ("retained").
QVariantList captureResolutionOptions(const QVariantList &formats, const QVariantMap &current);
// The distinct rates of the verified modes of that size, highest first, each
// with the pixel format that sorts first; the current rate of that size is
// kept selectable at the front when none of them has it.
QVariantList captureFpsOptions(const QVariantList &formats, int width, int height, const QVariantMap &current);

} // namespace pavo::app
