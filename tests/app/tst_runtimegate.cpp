/*
 * Writes made-up os-release bytes to a temporary file, runs detectRuntimeEnvironment and then
 * evaluateRuntimeEnvironment on it, and checks the resulting verdict: its level, flags, log line
 * and dialog texts. The verdict tests share verdictFor() for this path. A forced version travels
 * outside it, in the process environment variable PAVO_FORCE_OS_VERSION, so it must be set before
 * verdictFor() is called and is cleared again after each run. Architecture names are also checked
 * directly through normalizeArchitecture.
 */
#include "TestRegistry.h"

#include "RuntimeGate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pavo::app;

namespace {

// The version is pasted in unchecked, so rows can pass malformed ones such as "24. 04". The values
// are quoted, and the expected log lines show them without quotes. They also show NAME, "Ubuntu",
// and not PRETTY_NAME, which would repeat the version.
QByteArray ubuntu(const QByteArray &version)
{
    return "PRETTY_NAME=\"Ubuntu " + version + "\"\nNAME=\"Ubuntu\"\nVERSION_ID=\"" + version
           + "\"\nID=ubuntu\nID_LIKE=debian\n";
}

// Well formed, but of another family: the log lines expect platform=unknown for it while still
// naming the system by its NAME.
const QByteArray kDebian12 = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                             "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n";

} // namespace

class RuntimeGateTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // A null release means that no file exists, while an empty one that is not null gives a file
    // of zero bytes. That is why the test below is isNull() and not isEmpty().
    RuntimeSupportVerdict verdictFor(const QByteArray &release, const QString &arch)
    {
        const QString path = m_dir.filePath(QStringLiteral("os-release"));
        // The folder lives as long as the test object, so without this a null release would be
        // judged by the file of the call before.
        QFile::remove(path);
        if (!release.isNull()) {
            // The inner scope matters: leaving it closes the file and flushes its buffer before
            // detection opens the same path. QVERIFY cannot be used here, as it returns without a
            // value, so a failed open gives a default verdict.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return {};
            file.write(release);
        }
        return evaluateRuntimeEnvironment(detectRuntimeEnvironment(path, arch));
    }

private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed. A
    // reset at the end of decisionTable() would be skipped by a failing QCOMPARE, which returns
    // early, and the forced version would leak into the next row.
    void cleanup()
    {
        qunsetenv("PAVO_FORCE_OS_VERSION");
    }

    // An empty "forced" leaves the variable unset, and an empty "logLine" means that the line's
    // text is not compared. For a refusal, "level" holds the reason itself, such as os-version.
    void decisionTable_data()
    {
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<QString>("arch");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("24.04 supported") << ubuntu("24.04") << "x86_64" << ""
            << "supported" << "supported platform=ubuntu os=Ubuntu version=24.04 arch=x86_64";
        QTest::newRow("22.04 on amd64") << ubuntu("22.04") << "amd64" << ""
            << "supported" << "supported platform=ubuntu os=Ubuntu version=22.04 arch=x86_64";
        QTest::newRow("26.04 supported") << ubuntu("26.04") << "x86_64" << ""
            << "supported" << "supported platform=ubuntu os=Ubuntu version=26.04 arch=x86_64";
        // Not below 22.04, but not one of the LTS versions 22.04, 24.04 and 26.04 either: allowed,
        // with a warning.
        QTest::newRow("24.10 best effort") << ubuntu("24.10") << "x86_64" << ""
            << "best-effort" << "best-effort platform=ubuntu os=Ubuntu version=24.10 arch=x86_64";
        QTest::newRow("23.04 best effort") << ubuntu("23.04") << "x86_64" << "" << "best-effort" << "";
        // Only the exact LTS text counts as supported. 24.04.1 is not 24.04, and 22.4 reaches the
        // minimum, as 4 is not below 04, without being taken for 22.04.
        QTest::newRow("point release best effort") << ubuntu("24.04.1") << "x86_64" << "" << "best-effort" << "";
        QTest::newRow("22.4 best effort") << ubuntu("22.4") << "x86_64" << "" << "best-effort" << "";
        QTest::newRow("20.04 too old") << ubuntu("20.04") << "x86_64" << "" << "os-version"
            << "unsupported reason=os-version platform=ubuntu os=Ubuntu version=20.04 arch=x86_64 detail=";
        // Just below the minimum of 22.04. The rows after it are versions that do not split into
        // two plain numbers; they are refused as os-version too, not as detection-error.
        QTest::newRow("22.03 too old") << ubuntu("22.03") << "x86_64" << "" << "os-version" << "";
        QTest::newRow("one part") << ubuntu("22") << "x86_64" << "" << "os-version" << "";
        QTest::newRow("not a number") << ubuntu("jammy.x") << "x86_64" << "" << "os-version" << "";
        // QString::toInt would accept both "+24" and " 04", so this row and the next fail if the
        // parts are merely converted and not checked for being digits only.
        QTest::newRow("signed part") << ubuntu("+24.04") << "x86_64" << "" << "os-version" << "";
        QTest::newRow("blank part") << ubuntu("24. 04") << "x86_64" << "" << "os-version" << "";
        QTest::newRow("debian") << kDebian12 << "x86_64" << "" << "os-family"
            << "unsupported reason=os-family platform=unknown os=Debian GNU/Linux version=12 arch=x86_64 detail=";
        QTest::newRow("arm64") << ubuntu("24.04") << "aarch64" << "" << "architecture"
            << "unsupported reason=architecture platform=ubuntu os=Ubuntu version=24.04 arch=arm64 detail=";
        QTest::newRow("32-bit") << ubuntu("24.04") << "i686" << "" << "architecture" << "";
        // Both architecture and family are wrong here, and the architecture must be the reason
        // given, which fixes the order of the checks.
        QTest::newRow("arm debian") << kDebian12 << "arm64" << "" << "architecture"
            << "unsupported reason=architecture platform=unknown os=Debian GNU/Linux version=12 arch=arm64 detail=";
        // The detail names /etc/os-release although the file looked for is in the temporary
        // folder: the text is fixed, not built from the path. With nothing to read, the name falls
        // back to Linux and the version to unknown.
        QTest::newRow("no file") << QByteArray() << "x86_64" << "" << "detection-error"
            << "unsupported reason=detection-error platform=unknown os=Linux version=unknown arch=x86_64 "
               "detail=missing or unreadable /etc/os-release";
        // A forced version replaces only the version, so it cannot make up for a missing file.
        // Where the file exists and lacks just VERSION_ID, the forced row further down is
        // supported.
        QTest::newRow("no file, forced") << QByteArray() << "x86_64" << "24.04" << "detection-error" << "";
        QTest::newRow("empty file") << QByteArray("") << "x86_64" << "" << "detection-error" << "";
        QTest::newRow("no ID") << QByteArray("NAME=Ubuntu\nVERSION_ID=24.04\n") << "x86_64" << ""
            << "detection-error" << "";
        // The platform stays unknown in this log line even though ID is ubuntu, and the version is
        // left blank, unlike the "unknown" of a missing file.
        QTest::newRow("no VERSION_ID") << QByteArray("NAME=Ubuntu\nID=ubuntu\n") << "x86_64" << ""
            << "detection-error"
            << "unsupported reason=detection-error platform=unknown os=Ubuntu version= arch=x86_64 "
               "detail=VERSION_ID missing from /etc/os-release";
        QTest::newRow("no VERSION_ID, forced") << QByteArray("NAME=Ubuntu\nID=ubuntu\n") << "x86_64" << "24.04"
            << "supported" << "supported platform=ubuntu os=Ubuntu version=24.04 arch=x86_64";
        // The forced value is trimmed to 24.10 and beats the 24.04 in the file. One of blanks only
        // counts as not set, as the next row shows.
        QTest::newRow("forced over file") << ubuntu("24.04") << "x86_64" << " 24.10 " << "best-effort" << "";
        QTest::newRow("blank force ignored") << ubuntu("24.04") << "x86_64" << "   " << "supported" << "";
        // The comment, the blank line, the empty key and the line without an equals sign are
        // skipped. Of the two ID lines the last one counts, and Ubuntu matches in spite of its
        // capital.
        QTest::newRow("apostrophes, comments, later key wins")
            << QByteArray("# comment\n\n=x\nnoequals\nID=debian\nNAME='Ubuntu'\nID=Ubuntu\nVERSION_ID='24.04'\n")
            << "x86_64" << "" << "supported" << "supported platform=ubuntu os=Ubuntu version=24.04 arch=x86_64";
        // A single quote character is not a pair, so it is not stripped and becomes the name. The
        // log line then writes it as an apostrophe.
        QTest::newRow("lone quote kept") << QByteArray("ID=ubuntu\nNAME=\"\nVERSION_ID=24.04\n") << "x86_64" << ""
            << "supported" << "supported platform=ubuntu os=' version=24.04 arch=x86_64";
        QTest::newRow("name missing uses id") << QByteArray("ID=ubuntu\nVERSION_ID=24.04\n") << "x86_64" << ""
            << "supported" << "supported platform=ubuntu os=ubuntu version=24.04 arch=x86_64";
    }

    void decisionTable()
    {
        QFETCH(QByteArray, release);
        QFETCH(QString, arch);
        QFETCH(QString, forced);
        QFETCH(QString, level);
        QFETCH(QString, logLine);
        // Must come before verdictFor(), whose detection has to see the variable.
        if (!forced.isEmpty())
            qputenv("PAVO_FORCE_OS_VERSION", forced.toUtf8());
        const RuntimeSupportVerdict verdict = verdictFor(release, arch);
        QCOMPARE(verdict.level, level);
        // Both flags follow from the level: supported gives allowed without a warning, best-effort
        // gives allowed with one, and a refusal gives neither.
        QCOMPARE(verdict.allowed, level == QLatin1String("supported") || level == QLatin1String("best-effort"));
        QCOMPARE(verdict.showWarning, level == QLatin1String("best-effort"));
        if (!logLine.isEmpty())
            QCOMPARE(verdict.logLine, logLine);
        // Checked for each row, also where the text itself is not compared: a verdict must stay a
        // single log line.
        QVERIFY(!verdict.logLine.contains(QLatin1Char('\n')));
    }

    void refusalExplainsItself()
    {
        const RuntimeSupportVerdict verdict = verdictFor(QByteArray(), QStringLiteral("x86_64"));
        QCOMPARE(verdict.title, QStringLiteral("Unsupported runtime environment"));
        QCOMPARE(verdict.confirmLabel, QStringLiteral("OK"));
        QCOMPARE(verdict.message,
                 QStringLiteral("PAVO Camera Manager can run only in the following environments.\n\n"
                                "Windows 11 or later / x64(amd64)\n"
                                "Ubuntu Desktop LTS 22.04 / 24.04 / 26.04 / x86_64(amd64) (recommended / officially supported)\n"
                                "Ubuntu 22.04+ non-LTS is best-effort (not officially supported)\n\n"
                                "Current environment: Linux unknown / x86_64\n"
                                "Reason: The operating system or architecture could not be determined, so the app cannot run.\n"
                                "The application will now exit."));
        // An empty NAME is treated like a missing one and falls back to the ID. The missing
        // version reads "unknown" in the message, whereas the log line for the same case leaves it
        // blank.
        const RuntimeSupportVerdict noVersion = verdictFor("NAME=\nID=ubuntu\n", QStringLiteral("x86_64"));
        QVERIFY(noVersion.message.contains(QLatin1String("Current environment: ubuntu unknown / x86_64\n")));
        QVERIFY(verdictFor(kDebian12, QStringLiteral("x86_64")).message.contains(QLatin1String(
            "Reason: Only Ubuntu Desktop LTS (22.04 / 24.04 / 26.04) is recommended and officially supported. "
            "The current operating system is not officially supported.\n")));
    }

    void warningNamesTheVersion()
    {
        const RuntimeSupportVerdict verdict = verdictFor(ubuntu("24.10"), QStringLiteral("x86_64"));
        QCOMPARE(verdict.title, QStringLiteral("Not a recommended runtime environment"));
        QCOMPARE(verdict.confirmLabel, QStringLiteral("Continue"));
        QCOMPARE(verdict.message,
                 QStringLiteral("Only Ubuntu Desktop LTS (22.04 / 24.04 / 26.04) is recommended and officially supported.\n\n"
                                "Your Ubuntu version (24.10) is not an LTS release. It may run on a best-effort basis "
                                "but is not an officially supported target.\n\nYou can continue."));
        // A supported system has nothing to tell the user, so the message must be empty.
        const RuntimeSupportVerdict supported = verdictFor(ubuntu("24.04"), QStringLiteral("x86_64"));
        QVERIFY(supported.message.isEmpty());
        QCOMPARE(supported.platform, QStringLiteral("ubuntu"));
    }

    void architectureNames_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("arch");
        // The last two names show that letter case and surrounding blanks do not matter.
        for (const char *name : {"amd64", "x64", "X86_64", " x86_64 "})
            QTest::newRow(name) << name << "x86_64";
        for (const char *name : {"x86", "i386", "i686", "i586"})
            QTest::newRow(name) << name << "x86";
        QTest::newRow("arm64") << "arm64" << "arm64";
        QTest::newRow("aarch64") << "AArch64" << "arm64";
        // A name outside the known groups passes through in lower case instead of becoming
        // "unknown", which is kept for an empty one.
        QTest::newRow("riscv64") << "RISCV64" << "riscv64";
        QTest::newRow("empty") << "" << "unknown";
    }

    void architectureNames()
    {
        QFETCH(QString, reported);
        QFETCH(QString, arch);
        QCOMPARE(normalizeArchitecture(reported), arch);
    }
};

PAVO_REGISTER_TEST(RuntimeGateTest);
#include "tst_runtimegate.moc"
