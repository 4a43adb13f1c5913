/*
 * Decides from the os-release file and the processor architecture whether the application may run,
 * and words the dialog and the log line for the outcome. detectRuntimeEnvironment gathers the
 * facts and records a failed detection in its result; evaluateRuntimeEnvironment turns them into a
 * verdict without reading anything more. The verdict is a refusal, plain support, or best-effort
 * with a warning the user can continue from. The checks run in a fixed order, and the first one
 * that fails gives the reason.
 */
#include "RuntimeGate.h"

#include "LogValue.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QTextStream>

namespace pavo::app {
namespace {

using OsRelease = QHash<QString, QString>;

// Reads KEY=value lines. The opened flag tells a file that could not be read from one that holds
// no entries, as both return an empty table.
OsRelease readOsRelease(const QString &path, bool *opened)
{
    OsRelease entries;
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*opened)
        return entries;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Covers a line without "=" (-1) as well as one with an empty key (0).
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        // Strips one pair of matching outer quotes, so "Ubuntu" in double or single quotes becomes
        // the bare word. The size test keeps a lone quote character from being taken for a pair.
        // Backslash escapes inside the value stay as they are.
        if (value.size() >= 2) {
            const QChar first = value.front();
            if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
                value = value.mid(1, value.size() - 2);
        }
        // A key that occurs twice keeps its last value.
        entries.insert(line.left(eq), value);
    }
    return entries;
}

QString orUnknown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("unknown") : value;
}

// Strict decimal integer: digits only, optionally signed, so that "jammy"
// or "04a" never read as a version.
bool parseVersionPart(const QString &part, int *value)
{
    // The pattern is needed because toInt alone would also accept surrounding spaces and a plus
    // sign.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+$"));
    if (!decimal.match(part).hasMatch())
        return false;
    // Digits can still overflow: "99999999999" matches the pattern, but toInt reports failure.
    bool ok = false;
    *value = part.toInt(&ok, 10);
    return ok;
}

const QString kSupportedList = QStringLiteral(
    "Windows 11 or later / x64(amd64)\n"
    "Ubuntu Desktop LTS 22.04 / 24.04 / 26.04 / x86_64(amd64) (recommended / officially supported)\n"
    "Ubuntu 22.04+ non-LTS is best-effort (not officially supported)");

// The strings compared here are the reason codes evaluateRuntimeEnvironment passes to refused().
// "detection-error" has no branch and takes the last text, as would a new code added without one.
QString refusalDetail(const QString &reason)
{
    if (reason == QLatin1String("os-family"))
        return QStringLiteral("Only Ubuntu Desktop LTS (22.04 / 24.04 / 26.04) is recommended and officially supported. The current operating system is not officially supported.");
    if (reason == QLatin1String("os-version"))
        return QStringLiteral("Windows 11 or later, or Ubuntu Desktop 22.04 or later, is required. Recommended / officially supported: Ubuntu Desktop LTS (22.04 / 24.04 / 26.04).");
    if (reason == QLatin1String("architecture"))
        return QStringLiteral("Only the x64/amd64 architecture is supported. ARM64 and 32-bit x86 are not supported.");
    return QStringLiteral("The operating system or architecture could not be determined, so the app cannot run.");
}

RuntimeSupportVerdict baseVerdict(const RuntimeEnvironment &env)
{
    RuntimeSupportVerdict v;
    // Copied as detected; sanitising is applied only where the values enter the log line.
    v.os = env.osName;
    v.version = env.osVersion;
    v.arch = env.arch;
    return v;
}

// The release file is outside input: its values go into the log line
// sanitised, so a crafted NAME cannot forge further key=value pairs or lines.
RuntimeSupportVerdict refused(const RuntimeEnvironment &env, const QString &reason,
                              const QString &platform)
{
    RuntimeSupportVerdict v = baseVerdict(env);
    v.allowed = false;
    v.showWarning = false;
    v.platform = platform;
    // For a refusal the level is the reason code itself; allowed verdicts carry "supported" or
    // "best-effort" instead.
    v.level = reason;
    v.title = QStringLiteral("Unsupported runtime environment");
    v.confirmLabel = QStringLiteral("OK");
    const QString current = QStringLiteral("%1 %2 / %3")
                                .arg(orUnknown(env.osName), orUnknown(env.osVersion),
                                     orUnknown(env.arch));
    v.message = QStringLiteral("PAVO Camera Manager can run only in the following environments.\n\n%1\n\n"
                               "Current environment: %2\nReason: %3\nThe application will now exit.")
                    .arg(kSupportedList, current, refusalDetail(reason));
    v.logLine = QStringLiteral("unsupported reason=%1 platform=%2 os=%3 version=%4 arch=%5 detail=%6")
                    .arg(reason, platform, sanitizeLogValue(env.osName),
                         sanitizeLogValue(env.osVersion), sanitizeLogValue(env.arch),
                         sanitizeLogValue(env.detectionError));
    return v;
}

} // namespace

// Maps the common spellings to one name each, because evaluateRuntimeEnvironment compares with
// "x86_64" alone. An unlisted name comes back trimmed and in lower case, and is later refused as
// an architecture.
QString normalizeArchitecture(const QString &reported)
{
    const QString name = reported.trimmed().toLower();
    if (name == QLatin1String("amd64") || name == QLatin1String("x64") || name == QLatin1String("x86_64"))
        return QStringLiteral("x86_64");
    if (name == QLatin1String("x86") || name == QLatin1String("i386") || name == QLatin1String("i686")
        || name == QLatin1String("i586"))
        return QStringLiteral("x86");
    if (name == QLatin1String("arm64") || name == QLatin1String("aarch64"))
        return QStringLiteral("arm64");
    if (name.isEmpty())
        return QStringLiteral("unknown");
    return name;
}

RuntimeEnvironment detectRuntimeEnvironment(const QString &osReleasePath,
                                            const QString &reportedArchitecture)
{
    RuntimeEnvironment env;
    // An empty argument means that the running system is asked; a given one replaces that answer.
    env.arch = normalizeArchitecture(reportedArchitecture.isEmpty()
                                         ? QSysInfo::currentCpuArchitecture()
                                         : reportedArchitecture);

    bool opened = false;
    const OsRelease release = readOsRelease(osReleasePath, &opened);
    // Without ID the family check has nothing to go by, so such a file counts as unreadable. The
    // architecture is already set and still appears in the refusal.
    if (!opened || release.isEmpty() || !release.contains(QStringLiteral("ID"))) {
        env.detectionFailed = true;
        env.detectionError = QStringLiteral("missing or unreadable /etc/os-release");
        env.osId = QStringLiteral("unknown");
        env.osName = QStringLiteral("Linux");
        env.osVersion = QStringLiteral("unknown");
        return env;
    }

    env.osId = release.value(QStringLiteral("ID")).trimmed().toLower();
    env.osName = release.value(QStringLiteral("NAME")).trimmed();
    if (env.osName.isEmpty())
        env.osName = env.osId;
    env.osVersion = release.value(QStringLiteral("VERSION_ID")).trimmed();
    // The ID and name are kept, so the refusal can still tell which system it was.
    if (env.osVersion.isEmpty()) {
        env.detectionFailed = true;
        env.detectionError = QStringLiteral("VERSION_ID missing from /etc/os-release");
    }

    // Replaces the version only, and also lifts the failure of a missing VERSION_ID. A missing
    // file or ID has already returned above, and the architecture and family checks still apply.
    const QString forced = qEnvironmentVariable("PAVO_FORCE_OS_VERSION").trimmed();
    if (!forced.isEmpty()) {
        env.osVersion = forced;
        env.detectionFailed = false;
        env.detectionError.clear();
    }
    return env;
}

RuntimeSupportVerdict evaluateRuntimeEnvironment(const RuntimeEnvironment &env)
{
    // Comes first because after a failed detection the other fields may hold placeholders, which
    // would otherwise be refused for a misleading reason.
    if (env.detectionFailed)
        return refused(env, QStringLiteral("detection-error"), QStringLiteral("unknown"));
    // Tested before the family, so Ubuntu on arm64 is refused for its architecture while the
    // platform still reads "ubuntu".
    if (env.arch != QLatin1String("x86_64"))
        return refused(env, QStringLiteral("architecture"),
                       env.osId == QLatin1String("ubuntu") ? QStringLiteral("ubuntu")
                                                           : QStringLiteral("unknown"));
    if (env.osId != QLatin1String("ubuntu"))
        return refused(env, QStringLiteral("os-family"), QStringLiteral("unknown"));

    const QStringList parts = env.osVersion.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    int major = 0;
    int minor = 0;
    // A bare "22" has too few parts, and "22." leaves an empty second part that fails to parse.
    // The sign test is needed because parseVersionPart accepts a leading minus.
    if (parts.size() < 2 || !parseVersionPart(parts.at(0), &major)
        || !parseVersionPart(parts.at(1), &minor) || major < 0 || minor < 0)
        return refused(env, QStringLiteral("os-version"), QStringLiteral("ubuntu"));
    // "22.04" parses to 22 and 4 and passes, "21.10" fails on the major number, and "22.03" on the
    // minor.
    if (major < 22 || (major == 22 && minor <= 3))
        return refused(env, QStringLiteral("os-version"), QStringLiteral("ubuntu"));

    RuntimeSupportVerdict v = baseVerdict(env);
    v.allowed = true;
    v.platform = QStringLiteral("ubuntu");
    // Compares the whole text, not the parsed numbers: "24.10" goes on to best-effort, and so does
    // "22.4", although it parses like "22.04".
    if (env.osVersion == QLatin1String("22.04") || env.osVersion == QLatin1String("24.04")
        || env.osVersion == QLatin1String("26.04")) {
        v.level = QStringLiteral("supported");
        v.logLine = QStringLiteral("supported platform=ubuntu os=%1 version=%2 arch=%3")
                        .arg(sanitizeLogValue(env.osName), sanitizeLogValue(env.osVersion),
                             sanitizeLogValue(env.arch));
        return v;
    }

    // allowed stays true here, so the warning informs the user but does not stop the start.
    v.showWarning = true;
    v.level = QStringLiteral("best-effort");
    v.title = QStringLiteral("Not a recommended runtime environment");
    v.confirmLabel = QStringLiteral("Continue");
    v.message = QStringLiteral("Only Ubuntu Desktop LTS (22.04 / 24.04 / 26.04) is recommended and officially supported.\n\n"
                               "Your Ubuntu version (%1) is not an LTS release. It may run on a best-effort basis but is not an officially supported target.\n\n"
                               "You can continue.")
                    .arg(orUnknown(env.osVersion));
    v.logLine = QStringLiteral("best-effort platform=ubuntu os=%1 version=%2 arch=%3")
                    .arg(sanitizeLogValue(env.osName), sanitizeLogValue(env.osVersion),
                         sanitizeLogValue(env.arch));
    return v;
}

} // namespace pavo::app
