/*
 * Builds log lines about fonts, screens, locales and the chosen font policy, and writes them
 * through qInfo. The start-up block takes three steps: a draft of what the GUI thread reads, the
 * SHA-256 digests of the executable and the font resources, and an assembly that joins both in a
 * fixed order. fontEnvironmentLines runs the steps in one blocking call, while FontEnvironmentLog
 * hashes on a worker thread and assembles in flush(). The language snapshot reuses the probe lines
 * and hashes nothing.
 */
#include "FontDiagnostics.h"

#include "BundledFonts.h"
#include "LogValue.h"

#include <QDebug>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRawFont>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <future>
#include <thread>

namespace pavo::app {
namespace {

const char *const kReportedVariables[] = {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_FONT_DPI",
                                          "QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "LANG", "LC_ALL"};
// Matched as substrings without regard to case, so "Noto" also finds "Noto Sans KR".
// collisionRisks sees only families that pass this list, so a family it tests for must match a
// keyword here.
const char *const kRelevantKeywords[] = {"Noto", "PAVO", "Yu Gothic", "Meiryo",
                                         "Malgun", "YaHei", "JhengHei", "SimSun"};

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Whatever is neither Japanese nor English, the empty string included, becomes Korean.
// FontPolicy::fontForLanguage has the same default, so the logged language fits the family that
// was requested.
QString normalizedLanguage(const QString &language)
{
    const QString lang = language.toLower();
    if (lang.startsWith(QLatin1String("ja")))
        return QStringLiteral("ja");
    if (lang.startsWith(QLatin1String("en")))
        return QStringLiteral("en");
    return QStringLiteral("ko");
}

QString joinedUiLanguages(const QLocale &locale)
{
    return locale.uiLanguages().join(QLatin1Char('|'));
}

QString screensText()
{
    QStringList entries;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen *screen = screens.at(i);
        // The chained arg calls work because each value is a number and cannot bring in a new
        // place marker. A first screen of 1920x1080 at scale 1 and 96 dpi gives
        // "0:1920x1080,dpr=1,logicalDpi=96,physicalDpi=96".
        entries << QStringLiteral("%1:%2x%3,dpr=%4,logicalDpi=%5,physicalDpi=%6")
                       .arg(i)
                       .arg(screen->size().width())
                       .arg(screen->size().height())
                       .arg(screen->devicePixelRatio())
                       .arg(screen->logicalDotsPerInch())
                       .arg(screen->physicalDotsPerInch());
    }
    return entries.join(QLatin1Char('|'));
}

// Compares whole family names, ignoring case, so "Noto Sans JP Black" does not count as "Noto Sans
// JP". The "-present" entry is added whether or not the PAVO family is there too: with both
// Japanese families the result is "system-noto-jp+pavo-jp|system-noto-jp-present".
QString collisionRisks(const QStringList &relevant)
{
    auto has = [&relevant](const QString &family) {
        return std::any_of(relevant.begin(), relevant.end(), [&family](const QString &name) {
            return name.compare(family, Qt::CaseInsensitive) == 0;
        });
    };
    const bool notoJp = has(QStringLiteral("Noto Sans JP"));
    const bool notoKr = has(QStringLiteral("Noto Sans KR"));
    QStringList risks;
    if (notoJp && has(QStringLiteral("PAVO Sans JP")))
        risks << QStringLiteral("system-noto-jp+pavo-jp");
    if (notoKr && has(QStringLiteral("PAVO Sans KR")))
        risks << QStringLiteral("system-noto-kr+pavo-kr");
    if (notoJp)
        risks << QStringLiteral("system-noto-jp-present");
    if (notoKr)
        risks << QStringLiteral("system-noto-kr-present");
    if (risks.isEmpty())
        risks << QStringLiteral("none");
    return risks.join(QLatin1Char('|'));
}

// One font-asset line as far as the GUI thread knows it; the digest of the
// resource is filled in by the digests step.
struct AssetLineDraft
{
    QString language;
    QString role;
    QString resource;
    QString family;
    QString recordedSha256;
    // Stays 0 when the resource is empty or cannot be opened. The digests step then skips it, and
    // assetLine falls back to the recorded digest.
    qint64 size = 0;
};

// Opens the resource for its size only; hashing the content is left to digestFontEnvironment,
// which may run on another thread.
AssetLineDraft assetDraft(const QString &language, const QString &role, const QString &resource,
                          const QString &family, const QString &recordedSha256)
{
    QFile file(resource);
    qint64 size = 0;
    if (file.open(QIODevice::ReadOnly))
        size = file.size();
    return {language, role, resource, family, recordedSha256, size};
}

// The computed digest counts only for a resource with a size. At size 0 the digest recorded in the
// policy result is printed, or "unavailable" if that is empty too. A resource that has a size but
// fails during hashing shows "unavailable" from fileSha256Hex, not the recorded digest.
QString assetLine(const AssetLineDraft &draft, const QString &resourceSha256)
{
    QString digest = resourceSha256;
    if (draft.size <= 0)
        digest = draft.recordedSha256.isEmpty() ? QStringLiteral("unavailable") : draft.recordedSha256;
    // Without a slash lastIndexOf returns -1, so mid starts at 0 and the whole name is kept.
    const QString fileName = draft.resource.mid(draft.resource.lastIndexOf(QLatin1Char('/')) + 1);
    // The arg overload with several strings fills all markers in one pass, so a "%1" inside a file
    // or family name is printed as it is and not replaced.
    return QStringLiteral("font-asset language=%1 role=%2 resource=%3 size=%4 sha256=%5 expectedFamily=%6")
        .arg(draft.language, draft.role, quoteLogValue(fileName), QString::number(draft.size), digest,
             quoteLogValue(draft.family));
}

// Pairs each code point with the glyph index at the same position, using 0 where the index list is
// shorter. Glyph 0 is a font's missing-glyph entry, so "U+65e5:0" means that the face has no glyph
// for that character. The text is walked as UCS-4 so that a surrogate pair counts as one
// character.
QString glyphList(const QRawFont &font, const QString &text)
{
    const QList<quint32> indexes = font.glyphIndexesForString(text);
    QStringList items;
    int position = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        const quint32 glyph = position < indexes.size() ? indexes.at(position) : 0;
        items << QStringLiteral("U+%1:%2")
                     .arg(QString::number(codePoint, 16).rightJustified(4, QLatin1Char('0')))
                     .arg(glyph);
        ++position;
    }
    return items.join(QLatin1Char(','));
}

// Checks which glyphs the Japanese font really supplies. The probe is the font the policy hands
// out at 16 pixels and weight 400; the reference is the same family requested by name alone.
// Differing glyph indexes for the same text show that the two requests ended in different faces.
QStringList glyphProbeLines(const FontPolicyResult &result, const FontPolicy &policy)
{
    const QRawFont probe = QRawFont::fromFont(policy.fontForLanguage(QStringLiteral("ja"), 16, 400));
    QRawFont reference;
    // With the system fallback the reference stays invalid, and each mismatch below is reported as
    // "n/a".
    if (result.jaSource != JaSystemFallback) {
        QFont referenceFont(result.jaFamily);
        referenceFont.setWeight(QFont::Normal);
        reference = QRawFont::fromFont(referenceFont);
    }

    QString base = QStringLiteral("日本語");
    for (int digit = 0; digit <= 9; ++digit)
        base += QString::number(digit);

    const QString family = quoteLogValue(result.jaFamily);
    QStringList lines;
    lines << QStringLiteral("font-glyph-probe language=ja family=%1 label=%2 glyphs=%3")
                 .arg(family, QStringLiteral("base"), glyphList(probe, base));

    // Each row holds the label for the log, then the text to probe.
    const QString labelled[][2] = {{QStringLiteral("KRT310"), QStringLiteral("KRT310")},
                                   {QStringLiteral("KRT510"), QStringLiteral("KRT510")},
                                   {QStringLiteral("quarter"), QStringLiteral("1/4")}};
    for (const auto &entry : labelled) {
        QString mismatch = QStringLiteral("n/a");
        if (reference.isValid())
            mismatch = boolText(reference.glyphIndexesForString(entry[1])
                                != probe.glyphIndexesForString(entry[1]));
        lines << QStringLiteral("font-glyph-probe language=ja family=%1 label=%2 mismatch=%3 glyphs=%4")
                     .arg(family, entry[0], mismatch, glyphList(probe, entry[1]));
    }
    return lines;
}

void logLines(const QStringList &lines)
{
    // Without noquote, QDebug would wrap the line in quotes and escape the quotes already inside
    // it.
    for (const QString &line : lines)
        qInfo().noquote() << line;
}

} // namespace

// jaSource describes the Japanese font alone, so other languages are reported as "bundled-primary"
// whatever it holds.
QString fontJaSourceName(const FontPolicyResult &result, const QString &language)
{
    if (!language.startsWith(QLatin1String("ja"), Qt::CaseInsensitive)
        || result.jaSource == JaBundledPrimary)
        return QStringLiteral("bundled-primary");
    return jaFontSourceName(result.jaSource);
}

QStringList relevantFontFamilies()
{
    QSet<QString> seen;
    QStringList families;
    for (const QString &family : QFontDatabase::families()) {
        const bool relevant = std::any_of(std::begin(kRelevantKeywords), std::end(kRelevantKeywords),
                                          [&family](const char *keyword) {
                                              return family.contains(QLatin1String(keyword),
                                                                     Qt::CaseInsensitive);
                                          });
        if (relevant && !seen.contains(family)) {
            seen.insert(family);
            families << family;
        }
    }
    // Sorted without regard to case, so the order in the log does not depend on the order in which
    // the font database lists the families.
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

// Lets the hash read from the device itself, so a large executable is not loaded into memory as a
// whole. Open and read failures both give "unavailable", which goes into the log line in place of
// a digest. It touches no GUI object, which lets the worker thread call it.
QString fileSha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unavailable");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QStringLiteral("unavailable");
    return QString::fromLatin1(hash.result().toHex());
}

QStringList fontProbeLines(const FontPolicyResult &result, const QString &language)
{
    // A local policy built from a copy of the result, so the probes request fonts by the same
    // rules as the interface.
    const FontPolicy policy{FontPolicyResult(result)};
    // An empty language asks for all three; otherwise the first two letters decide, so "ja_JP" is
    // probed as "ja".
    const QStringList languages = language.isEmpty()
                                      ? QStringList{QStringLiteral("ko"), QStringLiteral("en"),
                                                    QStringLiteral("ja")}
                                      : QStringList{language.toLower().left(2)};
    QStringList lines;
    for (const QString &entry : languages) {
        const QString lang = normalizedLanguage(entry);
        const QFont requested = policy.fontForLanguage(lang, 16, 400);
        // QFontInfo describes the font that was matched, not the one requested. A requestedFamily
        // that differs from actualFamily in the line therefore reveals a substitution.
        const QFontInfo info(requested);
        const QString common =
            QStringLiteral("language=%1 requestedFamily=%2 actualFamily=%3 style=%4 weight=%5 exactMatch=%6")
                .arg(lang, quoteLogValue(requested.family()), quoteLogValue(info.family()),
                     quoteLogValue(info.styleName()), QString::number(info.weight()),
                     boolText(info.exactMatch()));
        const QString source = fontJaSourceName(result, lang);
        lines << QStringLiteral("font-match %1 source=%2").arg(common, source);
        // noFontMerging is false only for Japanese served by the system fallback, the one case in
        // which the policy lets missing glyphs come from other fonts.
        lines << QStringLiteral("font-face-probe %1 noFontMerging=%2 source=%3 faceFile=%4")
                     .arg(common, boolText(requested.styleStrategy() & QFont::NoFontMerging), source,
                          quoteLogValue(QStringLiteral("unavailable")));
    }
    if (language.isEmpty() || language.startsWith(QLatin1String("ja"), Qt::CaseInsensitive))
        lines << glyphProbeLines(result, policy);
    return lines;
}

namespace {

// The start-up block in two halves: what the GUI thread reads (screens,
// locales, the font database, the probes) and the digests, which read some
// hundred megabytes and may run on any thread.
struct FontEnvironmentDraft
{
    // The line is kept in two parts because the executable's digest belongs in the middle and is
    // not known until the digests step has run.
    QStringList envHead;  // parts of the font-env line before exeSha256
    QStringList envTail;  // and after it
    QString executablePath;
    QStringList middle;   // font-locale .. font-collision-hint
    QList<AssetLineDraft> assets;
    QString systemFallbackLine;  // in place of the Japanese asset line, when set
    QStringList probes;
};

struct FontEnvironmentDigests
{
    QString executable;
    QStringList assets;  // one per draft asset, empty where the size is 0
};

// Must run on the GUI thread, since it reads screens and resolves fonts. The draft holds plain
// values only, so a copy can be handed to another thread.
FontEnvironmentDraft draftFontEnvironment(const FontPolicyResult &result, const QString &executablePath)
{
    FontEnvironmentDraft draft;
    // Facts that are not determined here keep their key, with "unknown", 0 or false as the value,
    // so the set of fields in a line does not change.
    const QString unknown = QStringLiteral("unknown");

    // Built part by part: the values come from outside and may hold "%".
    draft.envHead = QStringList{
        QStringLiteral("font-env schema=1"),
        QStringLiteral("appVersion=") + sanitizeLogValue(QCoreApplication::applicationVersion()),
        QStringLiteral("buildRevision=unknown"),
        QStringLiteral("buildDirty=false"),
    };
    draft.executablePath = executablePath;
    draft.envTail = QStringList{
        QStringLiteral("qtCompile=") + QStringLiteral(QT_VERSION_STR),
        QStringLiteral("qtRuntime=") + QString::fromLatin1(qVersion()),
        QStringLiteral("osProduct=") + quoteLogValue(QSysInfo::prettyProductName()),
        QStringLiteral("osEdition=") + quoteLogValue(unknown),
        QStringLiteral("displayVersion=") + quoteLogValue(unknown),
        QStringLiteral("osBuild=") + sanitizeLogValue(QSysInfo::productVersion()),
        QStringLiteral("ubr=") + sanitizeLogValue(unknown),
        QStringLiteral("cpuArch=") + sanitizeLogValue(QSysInfo::currentCpuArchitecture()),
        QStringLiteral("logicalCpu=") + QString::number(QThread::idealThreadCount()),
        QStringLiteral("ramMiB=0"),
    };

    QStringList &lines = draft.middle;
    const QLocale system = QLocale::system();
    // A default-constructed QLocale is the application's default locale. It equals the system
    // locale unless QLocale::setDefault was called, so a difference between the two names in the
    // line shows such a call.
    const QLocale user;
    lines << QStringLiteral("font-locale uiLanguages=%1 userLocale=%2 systemLocale=%3 userUiLanguage=%4 "
                            "systemUiLanguage=%5 installedUiLanguages=%6 acp=0 oemcp=0 utf8Acp=false")
                 .arg(quoteLogValue(joinedUiLanguages(system)), quoteLogValue(user.name()),
                      quoteLogValue(system.name()), quoteLogValue(joinedUiLanguages(user)),
                      quoteLogValue(joinedUiLanguages(system)), quoteLogValue(unknown));

    // An unset variable is still listed, with the empty string as its value.
    QStringList variables;
    for (const char *name : kReportedVariables)
        variables << QStringLiteral("%1=%2").arg(QLatin1String(name),
                                                 quoteLogValue(qEnvironmentVariable(name)));
    // %5 occurs three times and takes the same "unknown" in each place. The environment variables
    // come last, already joined as name=value pairs.
    lines << QStringLiteral("font-render-env qpaPlatform=%1 textRender=native graphicsApi=unknown "
                            "displayAdapters=%2 screenCount=%3 screens=%4 fontSmoothing=%5 "
                            "fontSmoothingType=%5 fontSmoothingGamma=%5 %6")
                 .arg(quoteLogValue(QGuiApplication::platformName()), quoteLogValue(unknown),
                      QString::number(QGuiApplication::screens().size()), quoteLogValue(screensText()),
                      quoteLogValue(unknown), variables.join(QLatin1Char(' ')));

    const QStringList relevant = relevantFontFamilies();
    lines << QStringLiteral("font-system-scan familyCount=%1 relevantFamilies=%2")
                 .arg(QString::number(QFontDatabase::families().size()),
                      quoteLogValue(relevant.join(QLatin1Char('|'))));
    lines << QStringLiteral("font-substitution substitutes=%1 systemLinks=%1")
                 .arg(quoteLogValue(QStringLiteral("none")));
    lines << QStringLiteral("font-collision-hint risks=%1").arg(quoteLogValue(collisionRisks(relevant)));

    const FontAssetTable &assets = bundledFontAssets();
    // The order of the additions is the order of the lines in the log, and digests are matched to
    // assets by position.
    draft.assets << assetDraft(QStringLiteral("ko"), QStringLiteral("primary"), assets.korean.resource,
                               result.koFamily, result.koSha256);
    draft.assets << assetDraft(QStringLiteral("en"), QStringLiteral("primary"), assets.english.resource,
                               result.enFamily, result.enSha256);
    // A system font has no bundled resource to hash, so the draft then holds two assets, and a
    // line with the warning code stands where the Japanese asset line would be.
    if (result.jaSource == JaSystemFallback) {
        draft.systemFallbackLine =
            QStringLiteral("font-system-fallback warningCode=%1 requestedFamily=%2 sha256=unavailable")
                .arg(result.warningCode, quoteLogValue(result.jaFamily));
    } else {
        // Each remaining source other than the rescue, JaUnavailable included, names the primary
        // Japanese resource.
        const QString &resource = result.jaSource == JaBundledRescue ? assets.japaneseRescue.resource
                                                                     : assets.japanese.resource;
        draft.assets << assetDraft(QStringLiteral("ja"), QStringLiteral("selected"), resource,
                                   result.jaFamily, result.jaSha256);
    }

    draft.probes = fontProbeLines(result, QString());
    return draft;
}

// Any thread: reads files only.
FontEnvironmentDigests digestFontEnvironment(const FontEnvironmentDraft &draft)
{
    FontEnvironmentDigests digests;
    digests.executable = fileSha256Hex(draft.executablePath);
    // The empty entry for a skipped asset keeps both lists aligned. Without it, the digests after
    // a gap would move up and appear on the line of the wrong font.
    for (const AssetLineDraft &asset : draft.assets)
        digests.assets << (asset.size > 0 ? fileSha256Hex(asset.resource) : QString());
    return digests;
}

QStringList assembleFontEnvironment(const FontEnvironmentDraft &draft, const FontEnvironmentDigests &digests)
{
    QStringList lines;
    lines << (draft.envHead + QStringList{QStringLiteral("exeSha256=") + digests.executable} + draft.envTail)
                 .join(QLatin1Char(' '));
    lines << draft.middle;
    // value(i) yields an empty string past the end of the list, where at(i) would assert.
    for (int i = 0; i < draft.assets.size(); ++i)
        lines << assetLine(draft.assets.at(i), digests.assets.value(i));
    if (!draft.systemFallbackLine.isEmpty())
        lines << draft.systemFallbackLine;
    lines << draft.probes;
    return lines;
}

} // namespace

// Hashes on the calling thread and returns only when the last file has been read;
// FontEnvironmentLog is the variant that does not hold up the GUI thread.
QStringList fontEnvironmentLines(const FontPolicyResult &result)
{
    const FontEnvironmentDraft draft = draftFontEnvironment(result, QCoreApplication::applicationFilePath());
    return assembleFontEnvironment(draft, digestFontEnvironment(draft));
}

struct FontEnvironmentLog::Pending
{
    FontEnvironmentDraft draft;
    std::promise<FontEnvironmentDigests> promise;
    // Initialised from promise, so it has to stay declared after it: members are constructed in
    // the order of declaration.
    std::future<FontEnvironmentDigests> digests = promise.get_future();
    // Destroying a std::thread that is still joinable ends the program, so flush() joins it before
    // it releases this struct.
    std::thread worker;
};

FontEnvironmentLog::FontEnvironmentLog(const FontPolicyResult &result, const QString &executablePath)
    : m_pending(std::make_unique<Pending>())
{
    // The draft is complete before the thread starts. The worker hashes from its own copy and uses
    // m_pending only to reach the promise.
    m_pending->draft = draftFontEnvironment(result, executablePath);
    m_pending->worker = std::thread([this, draft = m_pending->draft] {
        // The promise is fulfilled before the call is queued, so a flush() started from the event
        // loop finds the digests ready and barely waits.
        m_pending->promise.set_value(digestFontEnvironment(draft));
        // The destructor joins this thread first, so this object is alive
        // here; a call still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
    });
}

FontEnvironmentLog::~FontEnvironmentLog()
{
    flush();
}

void FontEnvironmentLog::flush()
{
    // Already written. This makes the queued call harmless when an explicit flush() came first,
    // and keeps the block from being logged twice.
    if (!m_pending)
        return;
    // Blocks until the worker has fulfilled the promise.
    const FontEnvironmentDigests digests = m_pending->digests.get();
    // The worker may still be inside set_value or queueing its call when get() returns. Joining
    // before the reset below keeps the promise alive until the thread has finished with it.
    m_pending->worker.join();
    logLines(assembleFontEnvironment(m_pending->draft, digests));
    m_pending.reset();
}

// The first line names the Japanese source whatever the language is, whereas the probe lines say
// "bundled-primary" for languages other than Japanese.
QStringList fontLanguageSnapshotLines(const FontPolicyResult &result, const QString &language)
{
    QStringList lines;
    lines << QStringLiteral("font-language-snapshot language=%1 jaSource=%2")
                 .arg(quoteLogValue(language), jaFontSourceName(result.jaSource));
    lines << fontProbeLines(result, language);
    return lines;
}

void logFontEnvironment(const FontPolicyResult &result)
{
    logLines(fontEnvironmentLines(result));
}

void logFontLanguageSnapshot(const FontPolicyResult &result, const QString &language)
{
    logLines(fontLanguageSnapshotLines(result, language));
}

// pixelSize is -1 for a font whose size was set in points, and is logged as such.
QString interfaceFontLine(const QString &language, const QFont &font)
{
    return QStringLiteral("font-interface language=%1 family=%2 pixelSize=%3 weight=%4")
        .arg(quoteLogValue(language), quoteLogValue(font.family()), QString::number(font.pixelSize()),
             QString::number(font.weight()));
}

} // namespace pavo::app
