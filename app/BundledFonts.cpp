/*
 * Loads the four compiled-in fonts, checks each against an expected family name and SHA-256, and
 * decides which family each of three languages draws with. readFontAssetFiles reads and hashes,
 * resolveFontPolicy takes the result through loadFont one font at a time, and loadBundledFonts
 * runs both in a row. An empty registeredFamily marks a failed load throughout. Korean and English
 * are both required, while Japanese has two fallbacks. Bytes and table entries are matched by
 * position alone, so reader and resolver must keep the same order.
 */
#include "BundledFonts.h"

#include "LogValue.h"

#include <QDebug>
#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

namespace pavo::app {
namespace {

// Digests of the files under fonts/, checked at every start so that a
// damaged or swapped package font is caught before it draws a single text.
// Regenerate with fonts/make-fonts.py and paste the values from SHA256SUMS.
const FontAssetTable kBundledAssets{
    {QStringLiteral("ko"), QStringLiteral("primary"), QStringLiteral(":/fonts/NotoSansKR-Regular.ttf"),
     QStringLiteral("PAVO Sans KR"),
     QStringLiteral("d087f4d712d439b9084cc568c5f579b4fc93f55f545bb55b11800df0ef8d1243")},
    {QStringLiteral("en"), QStringLiteral("primary"), QStringLiteral(":/fonts/NotoSans-Regular.ttf"),
     QStringLiteral("PAVO Sans"),
     QStringLiteral("6bdb9e900d35482dd3de79c02ed024861861c10ce4bf0a5afea2ba4c658dd832")},
    {QStringLiteral("ja"), QStringLiteral("primary"), QStringLiteral(":/fonts/NotoSansJP-Regular.ttf"),
     QStringLiteral("PAVO Sans JP"),
     QStringLiteral("f1ff3b65186c9d6488a2311d34ae8bf04324913bedcf41278508fab4cd484784")},
    {QStringLiteral("ja"), QStringLiteral("rescue"), QStringLiteral(":/fonts/NotoSansJP-Rescue.ttf"),
     QStringLiteral("PAVO Sans JP Rescue"),
     QStringLiteral("365616a4265b987606a285a2777487e36732c9eb3fb8ef3bcfc0d3db3d767bf0")},
};

// Declared ahead because loadAsset and loadBundledFont call it before its definition further down;
// both unnamed namespace blocks are one and the same namespace.
FontAssetLoadResult loadFont(const QByteArray &bytes, const QString &knownSha256, const QString &language,
                             const QString &role, const QString &resourcePath, const QString &expectedFamily,
                             const QString &expectedSha256);

FontAssetLoadResult loadAsset(const QByteArray &bytes, const QString &knownSha256, const FontAsset &asset)
{
    return loadFont(bytes, knownSha256, asset.language, asset.role, asset.resource, asset.expectedFamily,
                    asset.expectedSha256);
}

// toHex gives lower-case digits, and digests are compared as plain strings, so the expected values
// in a table must be lower case too.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void pumpIfSet(const FontLoadPump &pump)
{
    if (pump)
        pump();
}

// Builds the result for every failed load: no family, the stage, and the digest if the load got
// far enough to have one. Stages are shared between checks, so only the logged code tells a parse
// failure from a refused registration.
FontAssetLoadResult failed(const QString &language, const QString &role, const QString &stage,
                           const QString &code, const QString &sha256 = QString())
{
    qWarning().noquote() << QStringLiteral("font-load-failed language=%1 role=%2 stage=%3 code=%4")
                                .arg(language, role, stage, code);
    return {QString(), sha256, stage};
}

// A resource that can't be opened yields empty bytes rather than an error; loadFont then rejects
// them as an invalid font.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

const FontAssetTable &bundledFontAssets()
{
    return kBundledAssets;
}

// Passes no known digest, so loadFont hashes the bytes itself, on the calling thread.
FontAssetLoadResult loadBundledFont(const QByteArray &bytes, const QString &language,
                                    const QString &role, const QString &resourcePath,
                                    const QString &expectedFamily,
                                    const QString &expectedSha256)
{
    return loadFont(bytes, QString(), language, role, resourcePath, expectedFamily, expectedSha256);
}

namespace {

// knownSha256: the digest of the bytes when it has been computed already
// (on the reading thread), else empty.
FontAssetLoadResult loadFont(const QByteArray &bytes, const QString &knownSha256, const QString &language,
                             const QString &role, const QString &resourcePath, const QString &expectedFamily,
                             const QString &expectedSha256)
{
    qInfo().noquote() << QStringLiteral("font-load-start language=%1 role=%2 resource=%3 expectedFamily=%4")
                             .arg(language, role, resourcePath, quoteLogValue(expectedFamily));

    // QRawFont parses the bytes without adding them to the font database, so a wrong file is
    // turned away before the application can use it. The pixel size has no bearing on the two
    // checks made with it.
    const QRawFont raw(bytes, 16, QFont::PreferDefaultHinting);
    if (!raw.isValid())
        return failed(language, role, QStringLiteral("qt-register"), QStringLiteral("FONT-PARSE-001"));
    if (raw.familyName() != expectedFamily)
        return failed(language, role, QStringLiteral("family-mismatch"), QStringLiteral("FONT-FAMILY-001"));

    // The digest is settled only after the parse and family checks, so a failure in either of
    // those carries an empty sha256 in its result.
    const QString digest = knownSha256.isEmpty() ? sha256Hex(bytes) : knownSha256;
    if (digest != expectedSha256)
        return failed(language, role, QStringLiteral("sha256"), QStringLiteral("FONT-SHA-001"), digest);
    qInfo().noquote() << QStringLiteral("font-integrity-ok language=%1 role=%2 sha256=%3")
                             .arg(language, role, digest);

    // From here on the font is visible to the whole application, so each later failure has to take
    // it out again.
    const int fontId = QFontDatabase::addApplicationFontFromData(bytes);
    if (fontId < 0)
        return failed(language, role, QStringLiteral("qt-register"), QStringLiteral("FONT-REGISTER-001"), digest);
    // The database may list other names than QRawFont reported, and text is drawn by the
    // registered name, so the family is checked a second time. Without the removal a rejected font
    // would stay available.
    if (!QFontDatabase::applicationFontFamilies(fontId).contains(expectedFamily)) {
        QFontDatabase::removeApplicationFont(fontId);
        return failed(language, role, QStringLiteral("family-mismatch"), QStringLiteral("FONT-FAMILY-002"), digest);
    }

    qInfo().noquote() << QStringLiteral("font-register-ok language=%1 role=%2 registeredFamily=%3")
                             .arg(language, role, quoteLogValue(expectedFamily));
    return {expectedFamily, digest, QString()};
}

} // namespace

// Leaves the sha256 entries empty, which makes loadFont compute each digest when it gets to that
// font. The list order must match the indexes used by the overload below.
FontPolicyResult resolveFontPolicy(const QByteArray &korean, const QByteArray &english,
                                   const QByteArray &japanese, const QByteArray &japaneseRescue,
                                   const FontLoadPump &pump, const FontAssetTable &assets)
{
    FontAssetFiles files;
    files.bytes = {korean, english, japanese, japaneseRescue};
    return resolveFontPolicy(files, pump, assets);
}

FontPolicyResult resolveFontPolicy(const FontAssetFiles &files, const FontLoadPump &pump,
                                   const FontAssetTable &assets)
{
    FontPolicyResult result;
    const auto load = [&files](std::size_t index, const FontAsset &asset) {
        return loadAsset(files.bytes[index], files.sha256[index], asset);
    };

    // English is loaded even when Korean has failed, so the log shows both outcomes before the
    // policy gives up.
    const FontAssetLoadResult ko = load(0, assets.korean);
    pumpIfSet(pump);
    const FontAssetLoadResult en = load(1, assets.english);
    pumpIfSet(pump);
    result.koFamily = ko.registeredFamily;
    result.enFamily = en.registeredFamily;
    result.koSha256 = ko.sha256;
    result.enSha256 = en.sha256;

    // One missing family is enough to stop: the result goes back with fatalCode set, the digests
    // known so far, and no Japanese font tried.
    if (result.koFamily.isEmpty() || result.enFamily.isEmpty()) {
        result.fatalCode = QStringLiteral("FONT-LOAD-001");
        qCritical().noquote() << "font-policy-fatal code=FONT-LOAD-001";
        return result;
    }

    // Japanese falls back from the primary to the rescue font and then to
    // the system's general font; none of these steps is fatal.
    const auto takeJapanese = [&result](const FontAssetLoadResult &load, int source) {
        // A failed load leaves the result untouched, so the next fallback starts from the same
        // state.
        if (load.registeredFamily.isEmpty())
            return false;
        result.jaFamily = load.registeredFamily;
        result.jaSha256 = load.sha256;
        result.jaSource = source;
        return true;
    };
    const FontAssetLoadResult primary = load(2, assets.japanese);
    pumpIfSet(pump);
    // Stays empty when the primary loaded. If its digest is wrong, for example, primaryStage is
    // "sha256", the rescue font is tried, and when that loads jaSource is JaBundledRescue with
    // warningCode still empty.
    result.primaryStage = primary.failedStage;
    if (!takeJapanese(primary, JaBundledPrimary)) {
        qWarning().noquote()
            << QStringLiteral("font-fallback-selected language=ja from=primary to=rescue reason=%1")
                   .arg(result.primaryStage);
        const FontAssetLoadResult rescue = load(3, assets.japaneseRescue);
        pumpIfSet(pump);
        result.rescueStage = rescue.failedStage;
        if (!takeJapanese(rescue, JaBundledRescue)) {
            // The system font is neither checked nor registered here, so jaSha256 stays empty.
            // This is the one path that sets warningCode.
            result.jaFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
            result.jaSource = JaSystemFallback;
            result.warningCode = QStringLiteral("FONT-JA-LOAD-001");
            qWarning().noquote()
                << QStringLiteral("font-policy-warning code=FONT-JA-LOAD-001 primaryStage=%1 rescueStage=%2 systemFamily=%3")
                       .arg(result.primaryStage, result.rescueStage, quoteLogValue(result.jaFamily));
        }
    }

    qInfo().noquote()
        << QStringLiteral("font-policy-ready koFamily=%1 enFamily=%2 jaFamily=%3 jaSource=%4 noFontMerging=%5")
               .arg(quoteLogValue(result.koFamily), quoteLogValue(result.enFamily),
                    quoteLogValue(result.jaFamily), jaFontSourceName(result.jaSource),
                    result.jaSource == JaSystemFallback ? QStringLiteral("false")
                                                        : QStringLiteral("true"));
    return result;
}

FontAssetFiles readFontAssetFiles(const FontAssetTable &assets, const FontLoadPump &pump)
{
    // Index 0 is Korean, 1 English, 2 Japanese primary and 3 Japanese rescue, the numbers
    // resolveFontPolicy passes to its load helper.
    const FontAsset *order[] = {&assets.korean, &assets.english, &assets.japanese,
                                &assets.japaneseRescue};
    FontAssetFiles files;
    for (std::size_t i = 0; i < files.bytes.size(); ++i) {
        files.bytes[i] = readResource(order[i]->resource);
        // Empty bytes are hashed as well, so the entry is never empty after this loop and loadFont
        // won't compute it again.
        files.sha256[i] = sha256Hex(files.bytes[i]);
        // The pump runs on the thread that does the reading, so a caller on a worker thread must
        // pass one that may run there, or none.
        pumpIfSet(pump);
    }
    return files;
}

FontPolicyResult loadBundledFonts(const FontLoadPump &pump, const FontAssetTable &assets)
{
    // The pump runs after each read and after each load: 4 + 3 = 7 times when the Japanese primary
    // loads, 4 + 4 = 8 when the rescue is tried, and 4 + 2 = 6 when Korean or English fails.
    return resolveFontPolicy(readFontAssetFiles(assets, pump), pump, assets);
}

} // namespace pavo::app
