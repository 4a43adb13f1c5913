/*
 * Converts capture format maps to short text and back, singly or as lists, so that test tables can
 * state formats as strings. Text that does not parse becomes an empty map, and an empty map
 * becomes empty text.
 */
#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// Capture formats written short for tables: "NV12 640x480@30", with a
// trailing "?" for a format that is not verified.
namespace pavo::test {

inline QString formatText(const QVariantMap &format)
{
    if (format.isEmpty())
        return QString();
    // A map without "verified" counts as unverified and gets the question mark; a missing number
    // is written as 0.
    return QStringLiteral("%1 %2x%3@%4%5")
        .arg(format.value(QStringLiteral("pixelFormat")).toString())
        .arg(format.value(QStringLiteral("width")).toInt())
        .arg(format.value(QStringLiteral("height")).toInt())
        .arg(format.value(QStringLiteral("fps")).toInt())
        .arg(format.value(QStringLiteral("verified")).toBool() ? QString() : QStringLiteral("?"));
}

inline QStringList formatTexts(const QVariantList &formats)
{
    QStringList texts;
    for (const QVariant &format : formats)
        texts << formatText(format.toMap());
    return texts;
}

inline QVariantMap formatFromText(const QString &text)
{
    // The optional fifth group decides "verified": "NV12 640x480@30?" captures "?" there and gives
    // false, without it the capture is empty and gives true.
    static const QRegularExpression pattern(QStringLiteral("^(\\S+) (\\d+)x(\\d+)@(\\d+)(\\?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return {{QStringLiteral("pixelFormat"), match.captured(1)},
            {QStringLiteral("width"), match.captured(2).toInt()},
            {QStringLiteral("height"), match.captured(3).toInt()},
            {QStringLiteral("fps"), match.captured(4).toInt()},
            {QStringLiteral("verified"), match.captured(5).isEmpty()}};
}

// Unreadable text keeps its place as an empty map, so positions in both lists still match.
inline QVariantList formatsFromText(const QStringList &texts)
{
    QVariantList formats;
    for (const QString &text : texts)
        formats << formatFromText(text);
    return formats;
}

} // namespace pavo::test
