#include "FontPolicy.h"

#include <utility>

namespace pavo::app {

QString jaFontSourceName(int source)
{
    switch (source) {
    case JaBundledPrimary: return QStringLiteral("bundled-primary");
    case JaBundledRescue: return QStringLiteral("bundled-rescue");
    case JaSystemFallback: return QStringLiteral("system-fallback");
    default: return QStringLiteral("unavailable");
    }
}

bool isFontPolicyUsable(const FontPolicyResult &result)
{
    return result.fatalCode.isEmpty() && !result.koFamily.isEmpty()
           && !result.enFamily.isEmpty() && !result.jaFamily.isEmpty()
           && result.jaSource != JaUnavailable;
}

FontPolicy::FontPolicy(FontPolicyResult result, QObject *parent)
    : QObject(parent)
    , m_result(std::move(result))
{
}

QFont FontPolicy::fontForLanguage(const QString &language, int pixelSize, int weight) const
{
    const QString lang = language.toLower();
    const bool japanese = lang.startsWith(QLatin1String("ja"));
    const QString family = japanese                                 ? m_result.jaFamily
                           : lang.startsWith(QLatin1String("en")) ? m_result.enFamily
                                                                   : m_result.koFamily;
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Text is drawn from the chosen family only, so a missing glyph shows as
    // missing instead of silently borrowing from a system font. Only the
    // Japanese system fallback may borrow, since it is a system font already.
    if (japanese && m_result.jaSource == JaSystemFallback)
        font.setStyleStrategy(QFont::PreferQuality);
    else
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::NoFontMerging));
    return font;
}

QFont FontPolicy::fontForLanguage(const QString &language, int pixelSize) const
{
    return fontForLanguage(language, pixelSize, 400);
}

} // namespace pavo::app
