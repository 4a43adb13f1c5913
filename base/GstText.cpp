/*
 * Turns library text into bounded QStrings, creates elements as owned handles and reads the
 * monotonic clock.
 */
#include "GstText.h"

#include <cstring>

namespace pavo::video {

namespace {
constexpr qsizetype kMaxTextBytes = 4096;
}

QString gstTextToQString(const char *text)
{
    if (!text || !*text)
        return QString();
    const size_t length = std::strlen(text);
    if (length <= size_t(kMaxTextBytes))
        return QString::fromUtf8(text, qsizetype(length));
    // Step back over continuation bytes so no character is cut in half.
    qsizetype cut = kMaxTextBytes;
    // If a three-byte character starts at byte 4095, text[4096] is a continuation byte, so cut
    // drops to 4095 and the whole character is left out.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(text, cut) + QChar(0x2026);
}

bool makeElement(const char *factory, const char *name, GstPtr<GstElement> &element, QString *error)
{
    // adopt sinks the floating reference of a new element.
    element = adopt(gst_element_factory_make(factory, name));
    if (element)
        return true;
    if (error)
        *error = QStringLiteral("Failed to create element '%1'").arg(QLatin1String(factory));
    return false;
}

qint64 monotonicMs()
{
    return g_get_monotonic_time() / 1000;
}

} // namespace pavo::video
