#include "LogValue.h"

namespace pavo::app {

namespace {

// A terminal or a log viewer acts on these instead of printing them: an
// escape sequence can rewrite what is already on screen, a tab or a line or
// paragraph separator can make one value read as two pairs or a second line.
bool breaksLogLine(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString sanitizeLogValue(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char('"'))
            c = QLatin1Char('\'');
        else if (breaksLogLine(c))
            c = QLatin1Char(' ');
    }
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
