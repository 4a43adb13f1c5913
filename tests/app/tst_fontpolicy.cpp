/*
 * Checks how the Korean, English and Japanese fonts are loaded, verified by digest and turned into
 * a policy that picks a QFont for a language. Several cases pass chosen bytes to resolveFontPolicy
 * while a LogCapture is alive, then compare both the logged stages and the FontPolicyResult: a
 * Japanese failure steps down to a rescue font and then to the system font, while a Korean one is
 * fatal. Table-driven cases fill a result by hand and test only the decisions taken from it. The
 * last case runs this executable again as a child process and reads the log file it leaves behind.
 */
#include "LogCapture.h"
#include "TestRegistry.h"

#include "BundledFonts.h"
#include "FileLog.h"
#include "FontPolicy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace pavo::app;
using pavo::test::LogCapture;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell a failed read has to check for emptiness itself.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads all four fonts when it is constructed, so a test can swap one argument for bad bytes and
// keep the others intact.
struct AssetBytes
{
    QByteArray korean = readAll(bundledFontAssets().korean.resource);
    QByteArray english = readAll(bundledFontAssets().english.resource);
    QByteArray japanese = readAll(bundledFontAssets().japanese.resource);
    QByteArray rescue = readAll(bundledFontAssets().japaneseRescue.resource);
};

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Event names only, in order, for the lines of one language and role.
QStringList stagesOf(const LogCapture &log, const QString &language, const QString &role)
{
    // The leading space keeps the match at the start of a key. A line "font-load-start language=ja
    // role=primary" matches for ja and primary, and its text up to the first space,
    // "font-load-start", is what gets listed.
    const QString marker = QStringLiteral(" language=%1 role=%2").arg(language, role);
    QStringList stages;
    for (const QString &line : log.messages()) {
        if (line.contains(marker))
            stages << line.section(QLatin1Char(' '), 0, 0);
    }
    return stages;
}

} // namespace

class FontPolicyTest : public QObject
{
    Q_OBJECT
private slots:
    void bundledDigestsMatchTheCommittedFiles()
    {
        const FontAssetTable &assets = bundledFontAssets();
        for (const FontAsset *asset : {&assets.korean, &assets.english, &assets.japanese, &assets.japaneseRescue}) {
            const QString fileName = asset->resource.section(QLatin1Char('/'), -1);
            const QByteArray resource = readAll(asset->resource);
            // Has to come before the comparison below: two failed reads would both be empty and
            // compare as equal.
            QVERIFY2(!resource.isEmpty(), qPrintable(asset->resource));
            QCOMPARE(resource, readAll(QStringLiteral(PAVO_FONTS_DIR "/") + fileName));
            QCOMPARE(sha256(resource), asset->expectedSha256);
        }
    }

    void allFourAssetsLoad()
    {
        const AssetBytes bytes;
        LogCapture log;
        const FontPolicyResult result =
            resolveFontPolicy(bytes.korean, bytes.english, bytes.japanese, bytes.rescue, {});
        // The whole list is compared, so a missing, repeated or reordered stage fails as well as a
        // wrong one.
        const QStringList perAsset{QStringLiteral("font-load-start"), QStringLiteral("font-integrity-ok"),
                                   QStringLiteral("font-register-ok")};
        QCOMPARE(stagesOf(log, QStringLiteral("ko"), QStringLiteral("primary")), perAsset);
        QCOMPARE(stagesOf(log, QStringLiteral("en"), QStringLiteral("primary")), perAsset);
        QCOMPARE(stagesOf(log, QStringLiteral("ja"), QStringLiteral("primary")), perAsset);
        QVERIFY2(stagesOf(log, QStringLiteral("ja"), QStringLiteral("rescue")).isEmpty(),
                 "the rescue font is not loaded when the primary works");
        QCOMPARE(log.events(QStringLiteral("font-policy-ready")),
                 QStringList{QStringLiteral("font-policy-ready koFamily=\"PAVO Sans KR\" enFamily=\"PAVO Sans\" "
                                            "jaFamily=\"PAVO Sans JP\" jaSource=bundled-primary noFontMerging=true")});
        QVERIFY(isFontPolicyUsable(result));
        QCOMPARE(result.jaSource, int(JaBundledPrimary));
        QCOMPARE(result.koSha256, sha256(bytes.korean));
        QCOMPARE(result.jaSha256, sha256(bytes.japanese));
        QVERIFY(result.primaryStage.isEmpty());
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("PAVO Sans JP")));
    }

    void wrongJapaneseDigestFallsBackToTheRescueFont()
    {
        const AssetBytes bytes;
        // A copy, so the altered digest stays within this test and the shared table keeps its
        // values.
        FontAssetTable assets = bundledFontAssets();
        // 64 characters is the length of a SHA-256 in hex, so the expected digest differs in value
        // and not in length. The font bytes themselves stay valid, which leaves the digest as the
        // only thing that can fail.
        assets.japanese.expectedSha256 = QString(64, QLatin1Char('0'));
        LogCapture log;
        const FontPolicyResult result =
            resolveFontPolicy(bytes.korean, bytes.english, bytes.japanese, bytes.rescue, {}, assets);
        QVERIFY(log.messages().contains(
            QStringLiteral("font-load-failed language=ja role=primary stage=sha256 code=FONT-SHA-001")));
        QVERIFY(log.messages().contains(
            QStringLiteral("font-fallback-selected language=ja from=primary to=rescue reason=sha256")));
        QCOMPARE(stagesOf(log, QStringLiteral("ja"), QStringLiteral("rescue")).last(),
                 QStringLiteral("font-register-ok"));
        // The stage at which the primary failed is kept in the result even though the rescue font
        // succeeded and the policy is usable.
        QCOMPARE(result.primaryStage, QStringLiteral("sha256"));
        QCOMPARE(result.jaSource, int(JaBundledRescue));
        QCOMPARE(result.jaFamily, QStringLiteral("PAVO Sans JP Rescue"));
        QCOMPARE(result.jaSha256, sha256(bytes.rescue));
        QVERIFY(isFontPolicyUsable(result));
    }

    // Start-up reads and hashes the files on a worker thread and checks
    // them on the GUI thread: the same checks, the same outcome.
    void filesReadOnAWorkerAreCheckedAlike()
    {
        FontAssetFiles files;
        // The lambda writes to a local by reference, so the join must come before anything reads
        // it; it also makes the worker's writes visible to this thread.
        std::thread reader([&files] { files = readFontAssetFiles(bundledFontAssets()); });
        reader.join();
        const AssetBytes bytes;
        const FontAssetTable &table = bundledFontAssets();
        // The arrays are indexed by asset: 0 is Korean, 2 is Japanese and 3 is the Japanese rescue
        // font.
        QCOMPARE(files.bytes[2], bytes.japanese);
        QCOMPARE(files.sha256[0], table.korean.expectedSha256);
        QCOMPARE(files.sha256[3], table.japaneseRescue.expectedSha256);

        // The expectation is changed only after the worker has hashed the files, so the failure
        // below shows that digests are compared in resolveFontPolicy, against the table given to
        // it, and not while reading.
        FontAssetTable assets = table;
        assets.japanese.expectedSha256 = QString(64, QLatin1Char('0'));
        LogCapture log;
        const FontPolicyResult result = resolveFontPolicy(files, {}, assets);
        QVERIFY(log.messages().contains(
            QStringLiteral("font-load-failed language=ja role=primary stage=sha256 code=FONT-SHA-001")));
        QCOMPARE(log.events(QStringLiteral("font-integrity-ok language=ko ")),
                 QStringList{QStringLiteral("font-integrity-ok language=ko role=primary sha256=") + sha256(bytes.korean)});
        QCOMPARE(result.jaSource, int(JaBundledRescue));
        QCOMPARE(result.jaSha256, sha256(bytes.rescue));
        QCOMPARE(result.enSha256, sha256(bytes.english));
    }

    void bothJapaneseFontsFailingUseTheSystemFont()
    {
        const AssetBytes bytes;
        LogCapture log;
        // Empty bytes and bytes that are no font both end at qt-register. Neither has the expected
        // digest, yet the stage is not sha256: data that cannot be registered is reported as such
        // first.
        const FontPolicyResult result =
            resolveFontPolicy(bytes.korean, bytes.english, QByteArray(), QByteArray("not a font"), {});
        QCOMPARE(result.jaSource, int(JaSystemFallback));
        // The expected family is asked of Qt at run time because it depends on the machine and
        // platform plugin.
        QCOMPARE(result.jaFamily, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(result.warningCode, QStringLiteral("FONT-JA-LOAD-001"));
        QCOMPARE(result.primaryStage, QStringLiteral("qt-register"));
        QCOMPARE(result.rescueStage, QStringLiteral("qt-register"));
        QVERIFY(result.jaSha256.isEmpty());
        QCOMPARE(log.events(QStringLiteral("font-policy-warning")).size(), 1);
        // value(0) gives an empty string when no such event was logged, so the check fails instead
        // of indexing an empty list.
        QVERIFY(log.events(QStringLiteral("font-policy-ready")).value(0).endsWith(
            QLatin1String("jaSource=system-fallback noFontMerging=false")));

        const FontPolicy policy(result);
        // Only the language on the system font may merge, which lets Qt take glyphs that font
        // lacks from other families. The bundled Korean and English fonts keep merging off.
        QVERIFY(!(policy.fontForLanguage(QStringLiteral("ja"), 16).styleStrategy() & QFont::NoFontMerging));
        QVERIFY(policy.fontForLanguage(QStringLiteral("ko"), 16).styleStrategy() & QFont::NoFontMerging);
        QVERIFY(policy.fontForLanguage(QStringLiteral("en"), 16).styleStrategy() & QFont::NoFontMerging);
    }

    void missingKoreanFontIsFatal()
    {
        const AssetBytes bytes;
        LogCapture log;
        const FontPolicyResult result =
            resolveFontPolicy(QByteArray(), bytes.english, bytes.japanese, bytes.rescue, {});
        QVERIFY(log.messages().contains(
            QStringLiteral("font-load-failed language=ko role=primary stage=qt-register code=FONT-PARSE-001")));
        // English is still loaded after the Korean failure, and the fatal event follows; Japanese
        // is then never started, so its source stays unavailable.
        QCOMPARE(stagesOf(log, QStringLiteral("en"), QStringLiteral("primary")).last(),
                 QStringLiteral("font-register-ok"));
        QCOMPARE(log.events(QStringLiteral("font-policy-fatal")),
                 QStringList{QStringLiteral("font-policy-fatal code=FONT-LOAD-001")});
        QVERIFY(stagesOf(log, QStringLiteral("ja"), QStringLiteral("primary")).isEmpty());
        QVERIFY(log.events(QStringLiteral("font-policy-ready")).isEmpty());
        QCOMPARE(result.fatalCode, QStringLiteral("FONT-LOAD-001"));
        QCOMPARE(result.jaSource, int(JaUnavailable));
        QVERIFY(!isFontPolicyUsable(result));
    }

    void familyIsComparedWithLetterCase()
    {
        const AssetBytes bytes;
        LogCapture log;
        // Bytes and digest are both right and the family differs only in letter case, so nothing
        // but an exact comparison of names can reject this font.
        const FontAssetLoadResult result = loadBundledFont(
            bytes.korean, QStringLiteral("ko"), QStringLiteral("primary"), QStringLiteral(":/x.ttf"),
            QStringLiteral("PAVO SANS KR"), bundledFontAssets().korean.expectedSha256);
        QCOMPARE(result.failedStage, QStringLiteral("family-mismatch"));
        QVERIFY(result.registeredFamily.isEmpty());
        // A rejected font reports no digest, although its bytes did match the expected one.
        QVERIFY(result.sha256.isEmpty());
        QVERIFY(log.messages().contains(
            QStringLiteral("font-load-failed language=ko role=primary stage=family-mismatch code=FONT-FAMILY-001")));
    }

    void usableNeedsEveryFamily_data()
    {
        QTest::addColumn<QString>("fatal");
        QTest::addColumn<QString>("jaFamily");
        QTest::addColumn<int>("jaSource");
        QTest::addColumn<bool>("usable");
        QTest::newRow("complete") << "" << "PAVO Sans JP" << 0 << true;
        QTest::newRow("system fallback") << "" << "DejaVu Sans" << 2 << true;
        // Each failing row breaks one condition only: here the family is empty, in the next row
        // the source is 3 with a family present, and in the last a fatal code overrides otherwise
        // complete values.
        QTest::newRow("fallback without a family") << "" << "" << 2 << false;
        QTest::newRow("unresolved") << "" << "PAVO Sans JP" << 3 << false;
        QTest::newRow("fatal") << "FONT-LOAD-001" << "PAVO Sans JP" << 0 << false;
    }

    void usableNeedsEveryFamily()
    {
        QFETCH(QString, fatal);
        QFETCH(QString, jaFamily);
        QFETCH(int, jaSource);
        QFETCH(bool, usable);
        FontPolicyResult result;
        result.koFamily = QStringLiteral("PAVO Sans KR");
        result.enFamily = QStringLiteral("PAVO Sans");
        result.jaFamily = jaFamily;
        result.jaSource = jaSource;
        result.fatalCode = fatal;
        QCOMPARE(isFontPolicyUsable(result), usable);
    }

    void fontFollowsTheStartOfTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("family");
        QTest::newRow("ko") << "ko" << "PAVO Sans KR";
        QTest::newRow("ko_KR") << "ko_KR" << "PAVO Sans KR";
        QTest::newRow("JA-jp") << "JA-jp" << "PAVO Sans JP";
        // Only the first letters count, in either case: "english" is taken as en and "JA-jp" as
        // ja. Anything else, the empty string included, gets the Korean family.
        QTest::newRow("english") << "english" << "PAVO Sans";
        QTest::newRow("zh") << "zh" << "PAVO Sans KR";
        QTest::newRow("empty") << "" << "PAVO Sans KR";
    }

    void fontFollowsTheStartOfTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, family);
        FontPolicyResult result;
        result.koFamily = QStringLiteral("PAVO Sans KR");
        result.enFamily = QStringLiteral("PAVO Sans");
        result.jaFamily = QStringLiteral("PAVO Sans JP");
        // Needed for the style check below: with the system fallback as source, the Japanese row
        // would allow font merging.
        result.jaSource = JaBundledPrimary;
        const FontPolicy policy(result);
        const QFont font = policy.fontForLanguage(language, 18);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), 18);
        QCOMPARE(font.weight(), QFont::Weight(400));
        QVERIFY(!font.italic());
        QCOMPARE(font.styleStrategy(), QFont::StyleStrategy(QFont::PreferQuality | QFont::NoFontMerging));
        QCOMPARE(policy.fontForLanguage(language, 14, 700).weight(), QFont::Weight(700));
    }

    void startupEndsWithOneWithoutTheKoreanFont()
    {
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each variable points to a folder of its own name under the temporary root, so the child
        // neither reads nor writes the user's settings, and its log folder starts out empty.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            const QString folder = root.filePath(QLatin1String(name));
            QDir().mkpath(folder);
            env.insert(QLatin1String(name), folder);
        }
        // The offscreen platform lets the child start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-without-korean-font")});
        // Also false when the child could not be started. The exit status is checked before the
        // code because the code means nothing after a crash.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);

        const QString logs = root.filePath(QStringLiteral("XDG_DATA_HOME/PAVO/CameraManager/logs"));
        const QStringList files = QDir(logs).entryList({QStringLiteral("*.log")});
        // Guards first() below, which must not be called on an empty list, and shows that the run
        // wrote a single log.
        QCOMPARE(files.size(), 1);
        const QString log = QString::fromUtf8(readAll(QDir(logs).filePath(files.first())));
        QVERIFY(log.contains(QLatin1String(
            "[WARN] default: font-load-failed language=ko role=primary stage=qt-register code=FONT-PARSE-001")));
        QVERIFY(log.contains(QLatin1String("[ERROR] default: font-policy-fatal code=FONT-LOAD-001")));
        QVERIFY2(!log.contains(QLatin1String("platform=")), "the gate must not run after a font failure");
        // Trimming drops the final line break so that endsWith can match. The closing line being
        // last shows that the log was ended in order despite the fatal error.
        QVERIFY(log.trimmed().endsWith(QLatin1String("pavo.log: session end")));
    }
};

PAVO_REGISTER_TEST(FontPolicyTest);
#include "tst_fontpolicy.moc"
