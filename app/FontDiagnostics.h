#pragma once

#include "FontPolicy.h"

#include <QString>
#include <QStringList>

namespace pavo::app {

// Log lines that explain, after the fact, why a text was drawn in the wrong
// font or with missing glyphs. They change nothing.
QStringList fontEnvironmentLines(const FontPolicyResult &result);
QStringList fontLanguageSnapshotLines(const FontPolicyResult &result, const QString &language);
QStringList fontProbeLines(const FontPolicyResult &result, const QString &language);

void logFontEnvironment(const FontPolicyResult &result);
void logFontLanguageSnapshot(const FontPolicyResult &result, const QString &language);

QString fontJaSourceName(const FontPolicyResult &result, const QString &language);
QStringList relevantFontFamilies();
QString fileSha256Hex(const QString &path);

} // namespace pavo::app
