#pragma once

#include <QString>
#include <QStringList>

namespace pavo::app {

// Values from outside (release files, font names, paths, socket errors) go
// into log lines through these, so that one value can never look like two
// key=value pairs or a second line: a double quote becomes an apostrophe,
// every control character (C0, DEL, C1) and line or paragraph separator a
// blank, and the blanks around are removed.
QString sanitizeLogValue(const QString &text);
QString quoteLogValue(const QString &text);

// A line logged part by part: the parts joined by single blanks, so a key
// that ends in "=" stands one blank before its value.
QString logParts(const QStringList &parts);

} // namespace pavo::app
