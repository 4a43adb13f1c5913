#include "LogValue.h"

namespace pavo::app {

QString sanitizeLogValue(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1Char('\''));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out.trimmed();
}

QString quoteLogValue(const QString &text)
{
    return QLatin1Char('"') + sanitizeLogValue(text) + QLatin1Char('"');
}

QString logParts(const QStringList &parts)
{
    return parts.join(QLatin1Char(' '));
}

} // namespace pavo::app
