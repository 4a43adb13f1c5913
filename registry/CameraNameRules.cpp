/*
 * Checks serial numbers and names character by character, without changing them. Callers trim
 * first, since a leading or trailing space would otherwise count as part of the text.
 */
#include "CameraNameRules.h"

#include "RegistryMessages.h"

#include <algorithm>

namespace pavo::app {

bool containsWhitespace(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The first broken rule wins, so the order decides the message: "12 34" reports whitespace, not a
// wrong digit, and twelve letters report NotDigits, not TooLong.
SerialNumberProblem serialNumberFormProblem(const QString &trimmedSerial)
{
    if (trimmedSerial.isEmpty())
        return SerialNumberProblem::Empty;
    if (containsWhitespace(trimmedSerial))
        return SerialNumberProblem::Whitespace;
    for (QChar c : trimmedSerial) {
        // The range test admits ASCII digits only; QChar::isDigit would also accept digits of
        // other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return SerialNumberProblem::NotDigits;
    }
    if (trimmedSerial.size() > kMaxSerialNumberLength)
        return SerialNumberProblem::TooLong;
    return SerialNumberProblem::None;
}

QString serialNumberProblemMessage(SerialNumberProblem problem, bool shortTooLongForm)
{
    switch (problem) {
    case SerialNumberProblem::None:
        return {};
    case SerialNumberProblem::Empty:
        return msg::tr(msg::kSerialEmpty);
    case SerialNumberProblem::Whitespace:
        return msg::tr(msg::kSerialWhitespace);
    case SerialNumberProblem::NotDigits:
        return msg::tr(msg::kSerialDigitsOnly);
    case SerialNumberProblem::TooLong:
        return shortTooLongForm ? msg::tr(msg::kSerialTooLong)
                                : msg::tr(msg::kSerialMaxLength).arg(kMaxSerialNumberLength);
    }
    return {};
}

bool isFolderSafeName(const QString &trimmedName)
{
    static const QString kForbidden = QStringLiteral("\"*/:<>?\\|");
    if (trimmedName == QLatin1String(".") || trimmedName == QLatin1String(".."))
        return false;
    for (QChar c : trimmedName) {
        if (c.unicode() < 0x20 || kForbidden.contains(c))
            return false;
    }
    return true;
}

bool isAdoptableExternalName(const QString &trimmedName)
{
    // The empty test is needed here because isFolderSafeName finds nothing to reject in an empty
    // name.
    if (trimmedName.isEmpty() || trimmedName.size() > kMaxExternalNameLength || !isFolderSafeName(trimmedName))
        return false;
    for (QChar c : trimmedName) {
        // Catches what the folder rule lets through: control characters from U+007F to U+009F and
        // invisible format characters such as the zero-width joiner.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

} // namespace pavo::app
