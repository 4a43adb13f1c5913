#pragma once

#include "FontPolicy.h"

#include <QCoreApplication>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace pavo::app {

// Log lines that explain, after the fact, why a text was drawn in the wrong
// font or with missing glyphs. They change nothing.
QStringList fontEnvironmentLines(const FontPolicyResult &result);
QStringList fontLanguageSnapshotLines(const FontPolicyResult &result, const QString &language);
QStringList fontProbeLines(const FontPolicyResult &result, const QString &language);

void logFontEnvironment(const FontPolicyResult &result);

// The start-up block of fontEnvironmentLines, written once its digests are
// known. Hashing the executable (tens of megabytes) and the font resources
// runs on a worker thread of its own; the rest is read at construction.
// The block is written, whole and in order, from the event loop when the
// worker is done, or by flush() or the destructor, which wait for it.
// GUI thread only.
class FontEnvironmentLog : public QObject
{
public:
    explicit FontEnvironmentLog(const FontPolicyResult &result,
                                const QString &executablePath = QCoreApplication::applicationFilePath());
    ~FontEnvironmentLog() override;

    // Writes the block now unless it has been written; waits for the digests.
    void flush();

private:
    struct Pending;
    // Until the block is written.
    std::unique_ptr<Pending> m_pending;
};
void logFontLanguageSnapshot(const FontPolicyResult &result, const QString &language);
// The font the interface's window holds once the main page is up: the one
// every control without a family of its own draws in.
QString interfaceFontLine(const QString &language, const QFont &font);

QString fontJaSourceName(const FontPolicyResult &result, const QString &language);
QStringList relevantFontFamilies();
QString fileSha256Hex(const QString &path);

} // namespace pavo::app
