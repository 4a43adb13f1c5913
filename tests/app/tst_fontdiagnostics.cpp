/*
 * Checks the log lines that describe the fonts in use: their text, their order and the moment they
 * are written. The fonts are loaded once into m_fonts, and the tests build lines from it, or from
 * a copy that pretends Japanese fell back to a system font. eventNames() and valueOf() take the
 * lines apart. FontEnvironmentLog is tested with SlowExecutable, which decides when the executable
 * can be read and so shows whether the caller waits for it.
 */
#include "TestRegistry.h"

#include "BundledFonts.h"
#include "FontDiagnostics.h"
#include "LogValue.h"

#include "LogCapture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pavo::app;

namespace {

// The event name is the text before the first blank; comparing names checks the order of lines
// without their values.
QStringList eventNames(const QStringList &lines)
{
    QStringList names;
    for (const QString &line : lines)
        names << line.section(QLatin1Char(' '), 0, 0);
    return names;
}

// The key must follow a blank or the start of the line, so source does not match inside jaSource.
// A quoted value is returned with its quotes and may contain blanks, a bare one ends at the next
// blank, and a missing key gives an empty string.
QString valueOf(const QString &line, const QString &key)
{
    const QRegularExpression re(QStringLiteral("(?:^| )%1=(\"[^\"]*\"|\\S*)").arg(key));
    return re.match(line).captured(1);
}

// A named pipe standing in for the executable: reading it blocks until
// write() is called, or, should the reader be the thread that would call
// it, until a watchdog writes other bytes after a few seconds.
class SlowExecutable
{
public:
    SlowExecutable()
    {
        // Made before the thread starts, since the thread opens the pipe by its path. If this
        // fails, the open fails too and the thread simply ends.
        m_ok = ::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0;
        m_writer = std::thread([this] {
            std::unique_lock lock(m_mutex);
            // The condition is tested before waiting, so a write() that comes before the thread
            // gets here is not missed. After five seconds without one the result is false.
            const bool told = m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_told; });
            const QByteArray bytes = told ? kBytes : QByteArrayLiteral("the reader blocked its own writer");
            // Released before the open, which can block for long; write() would otherwise hang on
            // the mutex.
            lock.unlock();
            // Opening a pipe for writing blocks until somebody opens it for reading, so the path
            // has to be given to a reader. Closing it afterwards gives the reader its end of file.
            const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), bytes.size());
                ::close(fd);
            }
        });
    }
    // Lets the thread go in case the test never called write(), then joins it; destroying a thread
    // that is still joinable would end the program.
    ~SlowExecutable()
    {
        write();
        m_writer.join();
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.filePath(QStringLiteral("exe")); }
    // May be called more than once, as the destructor calls it again: the flag only ever goes from
    // false to true.
    void write()
    {
        std::lock_guard lock(m_mutex);
        m_told = true;
        m_wake.notify_all();
    }
    // The digest of the bytes sent after write(). The watchdog's bytes give another one, so a
    // reader that blocked the test thread is found out by the digest.
    static QString expectedSha256()
    {
        return QString::fromLatin1(QCryptographicHash::hash(kBytes, QCryptographicHash::Sha256).toHex());
    }

private:
    static inline const QByteArray kBytes = QByteArrayLiteral("executable bytes");
    QTemporaryDir m_dir;
    bool m_ok = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex.
    bool m_told = false;
    std::thread m_writer;
};

// The two lines written for each probed language.
const QStringList kProbePair{QStringLiteral("font-match"), QStringLiteral("font-face-probe")};
// Four equal names, one for each glyph line of the Japanese probe.
const QStringList kGlyphLines(4, QStringLiteral("font-glyph-probe"));

} // namespace

class FontDiagnosticsTest : public QObject
{
    Q_OBJECT
    FontPolicyResult m_fonts;

    // Changes only the Japanese fields of a copy, so Korean and English still count as bundled and
    // m_fonts stays as loaded for the other tests.
    FontPolicyResult systemFallback() const
    {
        FontPolicyResult result = m_fonts;
        result.jaFamily = QStringLiteral("DejaVu Sans");
        result.jaSha256.clear();
        result.jaSource = JaSystemFallback;
        result.warningCode = QStringLiteral("FONT-JA-LOAD-001");
        return result;
    }

private slots:
    void initTestCase()
    {
        m_fonts = loadBundledFonts({});
        QVERIFY(isFontPolicyUsable(m_fonts));
    }

    void logValuesCannotBreakTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sanitized");
        QTest::newRow("plain") << "PAVO Sans" << "PAVO Sans";
        QTest::newRow("quote") << "My \"Font\"" << "My 'Font'";
        // Each control character becomes its own blank, so the pair of carriage return and line
        // feed leaves two.
        QTest::newRow("line breaks") << "a\nb\r\nc" << "a b  c";
        // Trimming comes after the replacement: the line break at the end first turns into a blank
        // and then goes with the others.
        QTest::newRow("outer blanks") << "  x \n" << "x";
        QTest::newRow("forged pair") << "Ubuntu\nsupported platform=ubuntu" << "Ubuntu supported platform=ubuntu";
        // Every other control character and the line and paragraph
        // separators become blanks too: a terminal acts on them.
        QTest::newRow("tab") << "a\tb=c" << "a b=c";
        // Put together from a QChar, because a plain literal would end at the NUL.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "a b";
        // The literal is split before the b, which would otherwise be read as another hex digit of
        // the escape. Only the control characters turn into blanks; the printable rest of each
        // sequence stays.
        QTest::newRow("escape sequence") << "a\x1b[2J\x1b]0;title\x07" "b" << "a [2J ]0;title b";
        QTest::newRow("backspace and vertical tab") << "ab\b\bx\vy" << "ab  x y";
        QTest::newRow("DEL") << "a\x7f" "b" << "a b";
        QTest::newRow("C1 next line and CSI") << "a\u0085b\u009b2Jc" << "a b 2Jc";
        QTest::newRow("line and paragraph separators") << "a\u2028b\u2029c" << "a b c";
        QTest::newRow("controls around") << QStringLiteral("\x1b\t\u0085x\u2029") + QChar(0) << "x";
        // The neighbours of the replaced ranges: ~ comes just before DEL, and the no-break space
        // just after the last C1 control.
        QTest::newRow("other text kept") << "카메라\u00a0~\u00a1\u200b" << "카메라\u00a0~\u00a1\u200b";
    }

    void logValuesCannotBreakTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, sanitized);
        QCOMPARE(sanitizeLogValue(text), sanitized);
        QCOMPARE(quoteLogValue(text), QLatin1Char('"') + sanitized + QLatin1Char('"'));
    }

    void startupBlockHasEveryLineInOrder()
    {
        const QStringList lines = fontEnvironmentLines(m_fonts);
        // Nineteen lines in all: six on the environment, three assets, a probe pair for each of
        // three languages and four glyph lines. The indexes used below depend on this order.
        QStringList expected{QStringLiteral("font-env"), QStringLiteral("font-locale"),
                             QStringLiteral("font-render-env"), QStringLiteral("font-system-scan"),
                             QStringLiteral("font-substitution"), QStringLiteral("font-collision-hint"),
                             QStringLiteral("font-asset"), QStringLiteral("font-asset"),
                             QStringLiteral("font-asset")};
        expected << kProbePair << kProbePair << kProbePair << kGlyphLines;
        QCOMPARE(eventNames(lines), expected);

        QCOMPARE(valueOf(lines.at(0), QStringLiteral("appVersion")), QStringLiteral("0.1.0"));
        // A SHA-256 digest is 32 bytes, which makes 64 hex digits. The fallback text unavailable
        // would be shorter.
        QCOMPARE(valueOf(lines.at(0), QStringLiteral("exeSha256")).size(), 64);
        QCOMPARE(valueOf(lines.at(2), QStringLiteral("qpaPlatform")), QStringLiteral("\"offscreen\""));
        QVERIFY(lines.at(2).contains(QLatin1String(" QT_QPA_PLATFORM=\"offscreen\" ")));
        // The $ also pins LC_ALL as the last value on the line.
        QVERIFY(lines.at(2).contains(QRegularExpression(QStringLiteral(" LC_ALL=\"[^\"]*\"$"))));

        const QStringList relevant = relevantFontFamilies();
        QVERIFY(relevant.contains(QStringLiteral("PAVO Sans JP")));
        // removeDuplicates() returns how many entries it removed. It works on a copy, as the list
        // is used again below.
        QCOMPARE(QStringList(relevant).removeDuplicates(), 0);
        // Depends on the fonts of the machine: the line can be expected to report no risk only if
        // neither of these families is present.
        if (!relevant.contains(QStringLiteral("Noto Sans JP"), Qt::CaseInsensitive)
            && !relevant.contains(QStringLiteral("Noto Sans KR"), Qt::CaseInsensitive))
            QCOMPARE(lines.at(5), QStringLiteral("font-collision-hint risks=\"none\""));

        const FontAsset &korean = bundledFontAssets().korean;
        // The size is taken from the resource itself, so a new font file changes only the expected
        // digest.
        QFile file(korean.resource);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(lines.at(6), QStringLiteral("font-asset language=ko role=primary resource=\"NotoSansKR-Regular.ttf\" "
                                             "size=%1 sha256=%2 expectedFamily=\"PAVO Sans KR\"")
                                  .arg(file.size())
                                  .arg(korean.expectedSha256));
        QVERIFY(lines.at(8).startsWith(QLatin1String("font-asset language=ja role=selected resource=\"NotoSansJP-Regular.ttf\"")));
    }

    // The executable's digest is read on a worker thread: constructing the
    // log returns while the executable cannot be read yet, and the block
    // comes out, whole and once, from the event loop when it can.
    void startupBlockWaitsForTheDigestOffTheGuiThread()
    {
        SlowExecutable exe;
        QVERIFY(exe.ok());
        pavo::test::LogCapture log;
        // Held by pointer so that the test can destroy it before the end. Reading the pipe on this
        // thread would block here until the watchdog wrote its other bytes.
        auto block = std::make_unique<FontEnvironmentLog>(m_fonts, exe.path());
        QCOMPARE(log.events(QStringLiteral("font-")), QStringList());
        exe.write();
        // Runs the event loop while it waits, which the block needs to come out. The limit is well
        // above the five seconds of the watchdog.
        QTRY_VERIFY_WITH_TIMEOUT(!log.events(QStringLiteral("font-env ")).isEmpty(), 20000);
        const QStringList lines = log.events(QStringLiteral("font-"));
        QCOMPARE(valueOf(lines.first(), QStringLiteral("exeSha256")), SlowExecutable::expectedSha256());

        // Built directly with the digest of the real executable, which is then swapped for that of
        // the pipe. The remaining text has to be equal.
        QStringList expected = fontEnvironmentLines(m_fonts);
        expected.first().replace(QRegularExpression(QStringLiteral(" exeSha256=\\S+ ")),
                                 QStringLiteral(" exeSha256=%1 ").arg(SlowExecutable::expectedSha256()));
        QCOMPARE(lines, expected);
        // The block is already out, so neither flushing nor destroying the object may write it
        // again.
        block->flush();
        block.reset();
        QCOMPARE(log.events(QStringLiteral("font-")).size(), expected.size());
    }

    // An exit before the event loop runs again still gets the block.
    void flushWaitsForTheDigest()
    {
        SlowExecutable exe;
        QVERIFY(exe.ok());
        pavo::test::LogCapture log;
        FontEnvironmentLog block(m_fonts, exe.path());
        // Has to come before flush(), which holds this thread until the digest is there; only the
        // watchdog could end that wait otherwise.
        exe.write();
        block.flush();
        const QStringList lines = log.events(QStringLiteral("font-"));
        QCOMPARE(eventNames(lines).mid(0, 3),
                 (QStringList{QStringLiteral("font-env"), QStringLiteral("font-locale"), QStringLiteral("font-render-env")}));
        QCOMPARE(valueOf(lines.first(), QStringLiteral("exeSha256")), SlowExecutable::expectedSha256());
        // Gives a completion still waiting in the event queue the chance to run. The line count
        // must not grow.
        QCoreApplication::processEvents();
        QCOMPARE(log.events(QStringLiteral("font-")).size(), lines.size());
    }

    void probesSeeTheBundledFontsAndEveryGlyph()
    {
        const QStringList lines = fontLanguageSnapshotLines(m_fonts, QStringLiteral("JA"));
        QStringList expected{QStringLiteral("font-language-snapshot")};
        expected << kProbePair << kGlyphLines;
        QCOMPARE(eventNames(lines), expected);
        // The language is repeated as it was passed, in capitals, although it is matched without
        // regard to case.
        QCOMPARE(lines.at(0), QStringLiteral("font-language-snapshot language=\"JA\" jaSource=bundled-primary"));
        QCOMPARE(valueOf(lines.at(1), QStringLiteral("actualFamily")), QStringLiteral("\"PAVO Sans JP\""));
        QCOMPARE(valueOf(lines.at(2), QStringLiteral("noFontMerging")), QStringLiteral("true"));
        QCOMPARE(valueOf(lines.at(2), QStringLiteral("faceFile")), QStringLiteral("\"unavailable\""));

        // 日本語 and the ten digits, each with a real glyph of the font.
        const QStringList glyphs = valueOf(lines.at(3), QStringLiteral("glyphs")).split(QLatin1Char(','));
        // Three characters and ten digits make 13, so index 3 below is the digit 0, U+0030.
        QCOMPARE(glyphs.size(), 13);
        QVERIFY(glyphs.first().startsWith(QLatin1String("U+65e5:")));
        QCOMPARE(glyphs.at(3).section(QLatin1Char(':'), 0, 0), QStringLiteral("U+0030"));
        // Index 0 is the glyph for a missing character. A number that cannot be parsed also reads
        // as 0 and fails too.
        for (const QString &glyph : glyphs)
            QVERIFY2(glyph.section(QLatin1Char(':'), 1).toUInt() > 0, qPrintable(glyph));
        for (int i = 4; i < 7; ++i)
            QCOMPARE(valueOf(lines.at(i), QStringLiteral("mismatch")), QStringLiteral("false"));
        QCOMPARE(valueOf(lines.at(6), QStringLiteral("label")), QStringLiteral("quarter"));
    }

    void koreanSnapshotHasNoGlyphProbe()
    {
        const QStringList lines = fontLanguageSnapshotLines(m_fonts, QStringLiteral("ko_KR"));
        // Glyph lines belong to Japanese, so Korean gets the header and one probe pair. The header
        // keeps ko_KR as passed, while the probe line shortens it to ko.
        QCOMPARE(eventNames(lines), QStringList{QStringLiteral("font-language-snapshot")} + kProbePair);
        QCOMPARE(lines.at(0), QStringLiteral("font-language-snapshot language=\"ko_KR\" jaSource=bundled-primary"));
        QVERIFY(lines.at(1).startsWith(QLatin1String("font-match language=ko requestedFamily=\"PAVO Sans KR\" actualFamily=\"PAVO Sans KR\"")));
        QVERIFY(lines.at(1).endsWith(QLatin1String(" source=bundled-primary")));
    }

    void systemFallbackIsReportedAsSuch()
    {
        const FontPolicyResult fallback = systemFallback();
        const QStringList block = fontEnvironmentLines(fallback);
        QVERIFY(block.contains(QStringLiteral(
            "font-system-fallback warningCode=FONT-JA-LOAD-001 requestedFamily=\"DejaVu Sans\" sha256=unavailable")));
        // With a system font there is no bundled Japanese file to describe; the fallback line
        // stands in for the asset line.
        QCOMPARE(block.filter(QRegularExpression(QStringLiteral("^font-asset language=ja"))).size(), 0);

        // No header line here, so the indexes are one lower than in a snapshot: 0 is the match, 1
        // the face and 2 to 5 are the glyph lines.
        const QStringList lines = fontProbeLines(fallback, QStringLiteral("ja"));
        QCOMPARE(valueOf(lines.at(1), QStringLiteral("noFontMerging")), QStringLiteral("false"));
        QCOMPARE(valueOf(lines.at(1), QStringLiteral("source")), QStringLiteral("system-fallback"));
        // No comparison with the bundled font is possible for a system font, so the field says n/a
        // and not false.
        for (int i = 3; i < 6; ++i)
            QCOMPARE(valueOf(lines.at(i), QStringLiteral("mismatch")), QStringLiteral("n/a"));
        // The header reports the source of the Japanese font even when another language is asked
        // for.
        QCOMPARE(fontLanguageSnapshotLines(fallback, QStringLiteral("en")).at(0),
                 QStringLiteral("font-language-snapshot language=\"en\" jaSource=system-fallback"));
    }

    void jaSourceNameDependsOnTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        // Source 2 would be the system fallback for Japanese, but for Korean the number is not
        // looked at.
        QTest::newRow("korean ignores the source") << "ko" << 2 << "bundled-primary";
        QTest::newRow("ja primary") << "ja" << 0 << "bundled-primary";
        QTest::newRow("JA rescue") << "JA" << 1 << "bundled-rescue";
        QTest::newRow("ja fallback") << "ja_JP" << 2 << "system-fallback";
        // A number outside 0 to 2 gives a name of its own and is not taken for one of the known
        // sources.
        QTest::newRow("ja out of range") << "ja" << 7 << "unavailable";
    }

    void jaSourceNameDependsOnTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, source);
        QFETCH(QString, name);
        FontPolicyResult result;
        result.jaSource = source;
        QCOMPARE(fontJaSourceName(result, language), name);
    }

    void unreadableFileHasNoDigest()
    {
        // The digest of an unreadable file is a fixed word and not empty, so the log line keeps a
        // value after its key.
        QCOMPARE(fileSha256Hex(QStringLiteral("/nonexistent/file")), QStringLiteral("unavailable"));
        // Resource paths can be hashed like files on disk, and the result must match the digest
        // listed with the font.
        QCOMPARE(fileSha256Hex(bundledFontAssets().english.resource), bundledFontAssets().english.expectedSha256);
    }
};

PAVO_REGISTER_TEST(FontDiagnosticsTest);
#include "tst_fontdiagnostics.moc"
