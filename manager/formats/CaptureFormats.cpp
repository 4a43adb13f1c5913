/*
 * Turns the caps of a GstDevice into a sorted, capped list of mode maps, and answers lookups and
 * option lists from such a list. Each caps structure first yields plain candidates; these are
 * sorted, stripped of duplicates and cut to the limit before they become maps. The lookup and
 * option functions work on those maps alone and never touch GStreamer, so a list can be read once
 * and queried many times. Nothing is kept between calls: the only shared data are the constant
 * strings below.
 */
#include "CaptureFormats.h"

#include "GstOwnership.h"
#include "GstText.h"
#include "RecordKeys.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace pavo::app {

using namespace keys;

namespace {

const QString kCaps = QStringLiteral("caps");
const QString kRetained = QStringLiteral("retained");
const QString kJpegMedia = QStringLiteral("image/jpeg");
const QString kRawMedia = QStringLiteral("video/x-raw");
// Stands in a label for a size or rate that is zero or negative.
const QString kNoValue = QStringLiteral("—");

// One mode as read from the caps, before it becomes a map.
struct CaptureFormatCandidate
{
    // Member order matters here: appendCandidates fills this struct by position, and sortsBefore
    // relies on the four names, which FormatEntry shares.
    QString pixelFormat;
    int width = 0;
    int height = 0;
    int fps = 0;
};

// Widened before multiplying, because a product of two int sizes can pass the int limit: 50000 by
// 50000 is 2500000000, more than 2147483647.
qint64 areaOf(int width, int height)
{
    return qint64(width) * qint64(height);
}

// Largest area first, then the higher rate, then the pixel format by UTF-16
// code units (so "NV12" before "YUY2" and capitals before small letters).
template <typename Mode>
bool sortsBefore(const Mode &a, const Mode &b)
{
    const qint64 areaA = areaOf(a.width, a.height);
    const qint64 areaB = areaOf(b.width, b.height);
    if (areaA != areaB)
        return areaA > areaB;
    if (a.fps != b.fps)
        return a.fps > b.fps;
    return a.pixelFormat < b.pixelFormat;
}

// Gives nothing for a fraction without a usable rate, such as 0/1, which caps use for a variable
// frame rate. 30000/1001 becomes 61001 / 2002 = 30, and 15/2 becomes 32 / 4 = 8.
std::optional<int> roundedRate(int numerator, int denominator)
{
    if (numerator < 1 || denominator < 1)
        return std::nullopt;
    // n/d rounded half up; both are positive, so halves go away from zero.
    const qint64 rate = (2 * qint64(numerator) + denominator) / (2 * qint64(denominator));
    // A rate below one half would round to 0, which the rest of the code takes for "no rate"; 1/3
    // therefore counts as 1.
    return int(std::max<qint64>(1, rate));
}

void appendFractionRate(const GValue *value, QList<int> &rates)
{
    if (!value || !GST_VALUE_HOLDS_FRACTION(value))
        return;
    if (const auto rate =
            roundedRate(gst_value_get_fraction_numerator(value), gst_value_get_fraction_denominator(value)))
        rates.append(*rate);
}

// Calls read for each member of a list or an array; false for other values.
template <typename Read>
bool forEachMember(const GValue *value, Read read)
{
    if (GST_VALUE_HOLDS_LIST(value)) {
        for (guint i = 0; i < gst_value_list_get_size(value); ++i)
            read(gst_value_list_get_value(value, i));
        return true;
    }
    if (GST_VALUE_HOLDS_ARRAY(value)) {
        for (guint i = 0; i < gst_value_array_get_size(value); ++i)
            read(gst_value_array_get_value(value, i));
        return true;
    }
    return false;
}

// The sort has to come first, since std::unique drops only equal neighbours: 30, 15, 30 becomes
// 30, 30, 15 and then 30, 15.
void sortDescendingUnique(QList<int> &values)
{
    std::sort(values.begin(), values.end(), std::greater<int>());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Matches whole names only, ignoring case. A longer caps text that merely begins with the JPEG
// media type does not count.
bool isJpegName(const QString &pixelFormat)
{
    return pixelFormat.compare(kJpegMedia, Qt::CaseInsensitive) == 0
           || pixelFormat.compare(QLatin1String("MJPEG"), Qt::CaseInsensitive) == 0
           || pixelFormat.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0;
}

// The value of the first "format=" item of a raw caps text such as
// "video/x-raw,format=NV12"; empty when it names none.
QString formatItemOfRawCaps(const QString &text)
{
    // Everything up to the first comma is the media type; a text without a comma has no items to
    // search.
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    const QStringList items = text.mid(comma + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QString trimmed = item.trimmed();
        // Seven is the length of "format=", so the value keeps its own spelling and case.
        if (trimmed.startsWith(QLatin1String("format="), Qt::CaseInsensitive))
            return trimmed.mid(7);
    }
    return QString();
}

// Appends the modes of one caps structure. Only a structure that names one
// width and one height, none of them a range, at discrete rates describes
// modes the device lists; ranges and lists of sizes say what it might do.
void appendCandidates(const GstStructure *structure, QList<CaptureFormatCandidate> &candidates)
{
    const QString name = QString::fromUtf8(gst_structure_get_name(structure));
    QStringList pixelFormats;
    // Both spellings are stored as image/jpeg, the one that isJpegName recognises, so they also
    // fall together when duplicates are removed.
    if (name == kJpegMedia || name == QLatin1String("image/jpg")) {
        pixelFormats << kJpegMedia;
    } else if (name == kRawMedia) {
        pixelFormats = readCapsStrings(gst_structure_get_value(structure, "format"));
        // A raw structure without a format still gives modes. The bare media type takes the place
        // of the format; it is labelled "RAW" and yields source caps without a format item.
        if (pixelFormats.isEmpty())
            pixelFormats << kRawMedia;
    } else {
        return;
    }

    const GValue *widthValue = gst_structure_get_value(structure, "width");
    const GValue *heightValue = gst_structure_get_value(structure, "height");
    const GValue *rateValue = gst_structure_get_value(structure, "framerate");
    // This has to be tested before the values are read, because the readers return the bounds of a
    // range like ordinary values: a rate range from 5/1 to 30/1 would pass for the two discrete
    // rates 5 and 30.
    if (isCapsRangeValue(widthValue) || isCapsRangeValue(heightValue) || isCapsRangeValue(rateValue))
        return;
    QList<int> widths = readCapsInts(widthValue);
    QList<int> heights = readCapsInts(heightValue);
    QList<int> rates = readCapsFrameRates(rateValue);
    sortDescendingUnique(widths);
    sortDescendingUnique(heights);
    sortDescendingUnique(rates);
    // A missing size field is no range and gets this far, but reads as an empty list and ends
    // here. A list that repeats a single number has shrunk to one entry and is accepted.
    if (widths.size() != 1 || heights.size() != 1 || widths.first() <= 0 || heights.first() <= 0)
        return;

    // Each pixel format is paired with each rate, so two formats at three rates give six
    // candidates. Without a readable rate the inner loop adds nothing.
    for (const QString &pixelFormat : std::as_const(pixelFormats)) {
        for (const int fps : std::as_const(rates))
            candidates.append({pixelFormat, widths.first(), heights.first(), fps});
    }
}

QVariantMap captureFormatMap(const CaptureFormatCandidate &candidate, int id)
{
    QVariantMap format{{kId, id},
                       {kPixelFormat, candidate.pixelFormat},
                       {kWidth, candidate.width},
                       {kHeight, candidate.height},
                       {kFps, candidate.fps}};
    // Label and caps are computed from the map itself, so the size, rate and pixel format must
    // already be in it.
    format.insert(kLabel, captureFormatLabel(format));
    format.insert(kCaps, captureFormatCaps(format));
    // The lookup and the option lists skip any map without this flag.
    format.insert(kVerified, true);
    return format;
}

// One capture format as the option lists read it.
struct FormatEntry
{
    QString pixelFormat;
    int width = 0;
    int height = 0;
    int fps = 0;
    bool verified = false;
};

// The verified entries with a size (and a rate, when asked), in format order.
QList<FormatEntry> preparedEntries(const QVariantList &formats, bool withRate)
{
    QList<FormatEntry> entries;
    for (const QVariant &item : formats) {
        const QVariantMap map = item.toMap();
        // A missing or non-numeric value converts to 0 and a missing flag to false, so incomplete
        // maps are dropped by the test below instead of needing checks of their own.
        const FormatEntry entry{map.value(kPixelFormat).toString(), map.value(kWidth).toInt(),
                                map.value(kHeight).toInt(), map.value(kFps).toInt(), map.value(kVerified).toBool()};
        if (entry.verified && entry.width > 0 && entry.height > 0 && (!withRate || entry.fps > 0))
            entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), sortsBefore<FormatEntry>);
    return entries;
}

QString resolutionLabel(int width, int height)
{
    return width <= 0 || height <= 0 ? kNoValue : QStringLiteral("%1×%2").arg(width).arg(height);
}

QString fpsLabel(int fps)
{
    return fps <= 0 ? kNoValue : QStringLiteral("%1 fps").arg(fps);
}

} // namespace

// Lists and arrays are read by calling this function on each member, which flattens nested ones.
// Values of other types, and empty strings, add nothing.
QStringList readCapsStrings(const GValue *value)
{
    QStringList strings;
    if (!value)
        return strings;
    if (G_VALUE_HOLDS_STRING(value)) {
        const QString text = video::gstTextToQString(g_value_get_string(value));
        if (!text.isEmpty())
            strings << text;
        return strings;
    }
    forEachMember(value, [&strings](const GValue *member) { strings << readCapsStrings(member); });
    return strings;
}

QList<int> readCapsInts(const GValue *value)
{
    QList<int> ints;
    if (!value)
        return ints;
    if (G_VALUE_HOLDS_INT(value)) {
        ints << g_value_get_int(value);
    } else if (G_VALUE_HOLDS_INT64(value)) {
        // A size beyond int is no size a camera has; cutting it to 32 bits
        // would invent one.
        const gint64 wide = g_value_get_int64(value);
        // For example, 4294968576 would turn into 1280 if it were cut.
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
            ints << int(wide);
    } else if (GST_VALUE_HOLDS_INT_RANGE(value)) {
        ints << gst_value_get_int_range_min(value) << gst_value_get_int_range_max(value);
    } else {
        forEachMember(value, [&ints](const GValue *member) { ints << readCapsInts(member); });
    }
    return ints;
}

// Fractions that cannot be used are left out, so the result can be shorter than the list in the
// caps, or empty. The bounds of a range look like two plain rates; a caller that must tell them
// apart asks isCapsRangeValue first.
QList<int> readCapsFrameRates(const GValue *value)
{
    QList<int> rates;
    if (!value)
        return rates;
    if (GST_VALUE_HOLDS_FRACTION(value)) {
        appendFractionRate(value, rates);
    } else if (GST_VALUE_HOLDS_FRACTION_RANGE(value)) {
        appendFractionRate(gst_value_get_fraction_range_min(value), rates);
        appendFractionRate(gst_value_get_fraction_range_max(value), rates);
    } else {
        forEachMember(value, [&rates](const GValue *member) { rates << readCapsFrameRates(member); });
    }
    return rates;
}

bool isCapsRangeValue(const GValue *value)
{
    return value && (GST_VALUE_HOLDS_INT_RANGE(value) || GST_VALUE_HOLDS_FRACTION_RANGE(value));
}

QVariantList captureFormatsFromCaps(const GstCaps *caps)
{
    QVariantList formats;
    if (!caps || gst_caps_is_empty(caps))
        return formats;
    QList<CaptureFormatCandidate> candidates;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i)
        appendCandidates(gst_caps_get_structure(caps, i), candidates);

    // Only exact modes are candidates, so the cut below never gives a place
    // to a range; the stable sort keeps the device's order among equals.
    std::stable_sort(candidates.begin(), candidates.end(), sortsBefore<CaptureFormatCandidate>);
    QSet<QString> seen;
    for (const CaptureFormatCandidate &candidate : std::as_const(candidates)) {
        // The rate in the key is already rounded, so 30/1 and 30000/1001 from two structures count
        // as one mode. The separators keep neighbouring numbers from running together.
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(candidate.pixelFormat)
                                .arg(candidate.width)
                                .arg(candidate.height)
                                .arg(candidate.fps);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The id is the size of the list before the append, hence the mode's index. It has a
        // meaning only within this one list.
        formats.append(captureFormatMap(candidate, int(formats.size())));
        // As the list is sorted by then, the modes cut off are those that sort last, with the
        // smallest areas.
        if (formats.size() == kMaxCaptureFormats)
            break;
    }
    return formats;
}

QVariantList enumerateCaptureFormats(GstDevice *device)
{
    if (!device)
        return {};
    // gst_device_get_caps gives the caller a reference of its own, which the smart pointer takes
    // over. The returned maps hold copied values and do not need the caps afterwards.
    const video::GstPtr<GstCaps> caps = video::adopt(gst_device_get_caps(device));
    return captureFormatsFromCaps(caps.get());
}

QString displayPixelFormat(const QString &pixelFormat)
{
    if (isJpegName(pixelFormat))
        return QStringLiteral("MJPEG");
    // "video/x-raw,format=nv12" shows as "NV12" and the bare media type as "RAW". This test must
    // precede the one for a slash, which would hand the whole caps text back.
    if (pixelFormat.startsWith(kRawMedia, Qt::CaseInsensitive)) {
        const QString format = formatItemOfRawCaps(pixelFormat);
        return format.isEmpty() ? QStringLiteral("RAW") : format.toUpper();
    }
    if (!pixelFormat.isEmpty() && !pixelFormat.contains(QLatin1Char('/')))
        return pixelFormat.toUpper();
    // Reached by an empty name and by other media types, which are shown unchanged.
    return pixelFormat;
}

// Nothing is checked here: a size or rate missing from the map appears as 0.
QString captureFormatLabel(const QVariantMap &format)
{
    return QStringLiteral("%1×%2 @ %3fps (%4)")
        .arg(format.value(kWidth).toInt())
        .arg(format.value(kHeight).toInt())
        .arg(format.value(kFps).toInt())
        .arg(displayPixelFormat(format.value(kPixelFormat).toString()));
}

QString captureFormatCaps(const QVariantMap &format)
{
    const QString pixelFormat = format.value(kPixelFormat).toString();
    const int width = format.value(kWidth).toInt();
    const int height = format.value(kHeight).toInt();
    const int fps = format.value(kFps).toInt();
    // An incomplete mode gives no caps at all rather than caps with a zero in them.
    if (width <= 0 || height <= 0 || fps <= 0 || pixelFormat.isEmpty())
        return QString();
    QString caps;
    if (isJpegName(pixelFormat)) {
        caps = kJpegMedia;
    } else {
        caps = kRawMedia;
        // From a caps text only the format item is taken, because size and rate come from the map
        // and would otherwise appear twice. NV12 at 1280 by 720 and 30 gives
        // "video/x-raw,format=NV12,width=1280,height=720,framerate=30/1".
        const QString rawFormat =
            pixelFormat.startsWith(kRawMedia, Qt::CaseInsensitive) ? formatItemOfRawCaps(pixelFormat) : pixelFormat;
        if (!rawFormat.isEmpty())
            caps += QStringLiteral(",format=%1").arg(rawFormat);
    }
    return caps + QStringLiteral(",width=%1,height=%2,framerate=%3/1").arg(width).arg(height).arg(fps);
}

QVariantMap findVerifiedFormat(const QVariantList &formats, int width, int height, int fps, const QString &pixelFormat)
{
    for (const QVariant &item : formats) {
        const QVariantMap format = item.toMap();
        if (format.value(kVerified).toBool() && format.value(kWidth).toInt() == width
            && format.value(kHeight).toInt() == height && format.value(kFps).toInt() == fps
            && (pixelFormat.isEmpty()
                || format.value(kPixelFormat).toString().compare(pixelFormat, Qt::CaseInsensitive) == 0))
            return format;
    }
    // The second pass runs with an empty pixel format, so it cannot recurse again. Size and rate
    // still have to match exactly, but the mode found may have another pixel format than the one
    // asked for; callers should read it from the result.
    if (!pixelFormat.isEmpty())
        return findVerifiedFormat(formats, width, height, fps, QString());
    return {};
}

QVariantList captureResolutionOptions(const QVariantList &formats, const QVariantMap &current)
{
    QList<QPair<int, int>> sizes;
    QSet<QString> seen;
    // Rates are not required here, so a verified size is offered even if its rate is missing.
    for (const FormatEntry &entry : preparedEntries(formats, false)) {
        const QString key = QStringLiteral("%1x%2").arg(entry.width).arg(entry.height);
        if (!seen.contains(key)) {
            seen.insert(key);
            sizes.append({entry.width, entry.height});
        }
    }
    // The entries arrive ordered by area, rate and pixel format, which can mix sizes of equal
    // area. Here the wider one leads: 1600×900 comes before 1440×1000, both 1440000 pixels. The
    // sizes are distinct, so no ties remain.
    std::sort(sizes.begin(), sizes.end(), [](const QPair<int, int> &a, const QPair<int, int> &b) {
        const qint64 areaA = areaOf(a.first, a.second);
        const qint64 areaB = areaOf(b.first, b.second);
        if (areaA != areaB)
            return areaA > areaB;
        if (a.first != b.first)
            return a.first > b.first;
        return a.second > b.second;
    });

    QVariantList options;
    for (const auto &[width, height] : std::as_const(sizes))
        options.append(QVariantMap{{kWidth, width}, {kHeight, height}, {kLabel, resolutionLabel(width, height)}});
    const int width = current.value(kWidth).toInt();
    const int height = current.value(kHeight).toInt();
    // An empty current map reads as 0 by 0 and adds nothing. The key must be built just like the
    // one above, or a listed size would be offered twice.
    if (width > 0 && height > 0 && !seen.contains(QStringLiteral("%1x%2").arg(width).arg(height))) {
        options.prepend(QVariantMap{
            {kWidth, width}, {kHeight, height}, {kLabel, resolutionLabel(width, height)}, {kRetained, true}});
    }
    return options;
}

QVariantList captureFpsOptions(const QVariantList &formats, int width, int height, const QVariantMap &current)
{
    if (width <= 0 || height <= 0)
        return {};
    // Entries of one size come highest rate first, and within a rate the
    // pixel format that sorts first leads.
    QVariantList options;
    QSet<int> rates;
    for (const FormatEntry &entry : preparedEntries(formats, true)) {
        // The first entry of a rate wins and supplies the pixel format of the option. With NV12
        // and image/jpeg both at 30, NV12 is kept, since capitals sort first.
        if (entry.width != width || entry.height != height || rates.contains(entry.fps))
            continue;
        rates.insert(entry.fps);
        options.append(QVariantMap{{kFps, entry.fps},
                                   {kLabel, fpsLabel(entry.fps)},
                                   {kPixelFormat, entry.pixelFormat},
                                   {kVerified, entry.verified}});
    }
    // The current rate counts only if the current mode has the size asked about; a rate in use at
    // another size says nothing about this one.
    const int fps = current.value(kFps).toInt();
    if (current.value(kWidth).toInt() == width && current.value(kHeight).toInt() == height && fps > 0
        && !rates.contains(fps)) {
        options.prepend(QVariantMap{{kFps, fps},
                                    {kLabel, fpsLabel(fps)},
                                    {kPixelFormat, current.value(kPixelFormat, QString())},
                                    {kVerified, current.value(kVerified, false)},
                                    {kRetained, true}});
    }
    return options;
}

} // namespace pavo::app
