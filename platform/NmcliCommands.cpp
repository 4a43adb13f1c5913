/*
 * Runs nmcli as a child process under a time limit and builds the argument lists, input and
 * password file for it. Argument builders only assemble text; runNmcli() does the work, and both
 * it and sleepWithEventLoop() watch CancellationScope in short slices so that a long operation can
 * be stopped. Passwords reach the tool through standard input or NmcliPasswordFile, not through
 * its arguments, which other processes could list.
 */
#include "NmcliCommands.h"

#include "OperationCancel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace pavo::platform {
namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr int kKillWaitMs = 2000;
// Upper bound of one wait slice, and so roughly the longest delay before a cancellation is
// noticed.
constexpr int kCancelPollMs = 100;

QString nmcliProgram()
{
    // Only these two fixed paths are tried, in this order; PATH is not searched.
    for (const char *path : {kNmcliPath, kNmcliFallbackPath}) {
        const QFileInfo info(QString::fromLatin1(path));
        if (info.isFile() && info.isExecutable())
            return info.filePath();
    }
    return QString();
}

QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Library and plugin paths set for this process could make the system's nmcli load the wrong
    // libraries.
    for (const char *name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "QT_PLUGIN_PATH", "QML2_IMPORT_PATH"})
        environment.remove(QLatin1String(name));
    return environment;
}

// The runtime location is normally private to the user and cleared at logout; the temporary folder
// is used only if there is none.
QString runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

// stdErr and exitCode must not be null, while stdOut may be. Returns true whenever the tool exited
// normally, even with a non-zero code. On a failed start, time-out or cancellation exitCode is -1,
// stdErr holds a fixed text and stdOut is not written.
bool runNmcli(const QStringList &args, QByteArray *stdOut, QByteArray *stdErr, int *exitCode, int timeoutMs,
              const QByteArray &input)
{
    const QString program = nmcliProgram();
    if (program.isEmpty()) {
        *stdErr = QByteArrayLiteral("nmcli not available");
        *exitCode = -1;
        return false;
    }
    QProcess process;
    process.setProcessEnvironment(toolEnvironment());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // With the null device as input, a prompt from the tool meets end of file instead of waiting
    // for an answer until the time-out.
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted(kStartTimeoutMs)) {
        *stdErr = QByteArrayLiteral("nmcli not available");
        *exitCode = -1;
        return false;
    }
    if (!input.isEmpty()) {
        process.write(input);
        // Closing takes effect once the input is written, so the tool reads the password and then
        // end of file.
        process.closeWriteChannel();
    }

    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    while (!finished) {
        const qint64 left = timeoutMs - clock.elapsed();
        const bool cancelled = CancellationScope::cancelled();
        if (left <= 0 || cancelled) {
            process.kill();
            // Lets the killed process be reaped before the QProcess is destroyed.
            process.waitForFinished(kKillWaitMs);
            *stdErr = cancelled ? QByteArrayLiteral("nmcli cancelled") : QByteArrayLiteral("nmcli timed out");
            *exitCode = -1;
            return false;
        }
        // A limit of 250 ms is waited out in slices of about 100, 100 and 50 ms. waitForFinished()
        // also returns false for a process that has already ended, so the state is checked as
        // well.
        finished = process.waitForFinished(int(qMin<qint64>(left, kCancelPollMs)))
                   || process.state() == QProcess::NotRunning;
    }
    if (stdOut)
        *stdOut = process.readAllStandardOutput();
    *stdErr = process.readAllStandardError();
    *exitCode = process.exitCode();
    return process.exitStatus() == QProcess::NormalExit;
}

// Events of the calling thread are delivered during the wait, so its slots and timers may run
// before this returns. Cancellation ends it early.
void sleepWithEventLoop(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!CancellationScope::cancelled()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(qMin<qint64>(left, kCancelPollMs)));
        loop.exec();
    }
}

// Undoes nmcli's terse escaping, in which a backslash protects ':' and '\' inside a value:
// "Cafe\:1:70:WPA2" gives "Cafe:1", "70" and "WPA2". A lone backslash at the end is kept, and an
// empty line gives one empty field.
QStringList splitNmcliTerseLine(const QString &line)
{
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            field += line.at(++i);
        } else if (c == QLatin1Char(':')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// The same SSID gives the same name each time, which is how add, up and delete address one profile
// without storing anything. The 12 hex digits also keep odd characters of an SSID out of the name.
QString nmcliProfileName(const QString &ssid)
{
    const QByteArray digest = QCryptographicHash::hash(ssid.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("PAVO-WiFi-") + QString::fromLatin1(digest.left(12));
}

QStringList nmcliDeviceConnectArgs(const QString &ssid, const QString &password)
{
    QStringList args{QStringLiteral("--wait"), QStringLiteral("45"), QStringLiteral("device"),
                     QStringLiteral("wifi"), QStringLiteral("connect"), ssid};
    // --ask makes nmcli read the password from standard input; it is a global option and has to
    // stand before "device". nmcliDeviceConnectInput() supplies the matching line.
    if (!password.isEmpty())
        args.prepend(QStringLiteral("--ask"));
    return args;
}

QByteArray nmcliDeviceConnectInput(const QString &password)
{
    return password.isEmpty() ? QByteArray() : password.toUtf8() + '\n';
}

QStringList nmcliConnectionAddArgs(const QString &ssid, const QString &password)
{
    if (password.isEmpty())
        return {};
    // The profile is created without its key, which is handed over only on activation.
    return {QStringLiteral("--wait"), QStringLiteral("45"), QStringLiteral("connection"), QStringLiteral("add"),
            QStringLiteral("type"), QStringLiteral("wifi"), QStringLiteral("con-name"), nmcliProfileName(ssid),
            QStringLiteral("ssid"), ssid, QStringLiteral("wifi-sec.key-mgmt"), QStringLiteral("wpa-psk"),
            QStringLiteral("wifi-sec.psk-flags"), QStringLiteral("0"), QStringLiteral("ipv4.method"),
            QStringLiteral("auto"), QStringLiteral("ipv6.method"), QStringLiteral("auto")};
}

QStringList nmcliConnectionUpArgs(const QString &ssid, const QString &passwordFile)
{
    QStringList args{QStringLiteral("--wait"), QStringLiteral("45"), QStringLiteral("connection"),
                     QStringLiteral("up"), QStringLiteral("id"), nmcliProfileName(ssid)};
    if (!passwordFile.isEmpty())
        args << QStringLiteral("passwd-file") << passwordFile;
    return args;
}

QStringList nmcliProfileDeleteArgs(const QString &ssid)
{
    return {QStringLiteral("connection"), QStringLiteral("delete"), QStringLiteral("id"), nmcliProfileName(ssid)};
}

QStringList nmcliSsidQueryArgs(const QString &connectionName)
{
    // -g prints the bare value without a field name, so the caller only has to trim it.
    return {QStringLiteral("-t"), QStringLiteral("-g"), QStringLiteral("802-11-wireless.ssid"),
            QStringLiteral("connection"), QStringLiteral("show"), QStringLiteral("id"), connectionName};
}

// m_path is set only after the whole line has been written and flushed, so a failure at any step
// leaves it empty.
NmcliPasswordFile::NmcliPasswordFile(const QString &password)
    : m_dir(std::make_unique<QTemporaryDir>(runtimeFolder() + QStringLiteral("/pavo-nmcli-XXXXXX")))
{
    // QTemporaryDir makes its folder 0700.
    if (!m_dir->isValid())
        return;
    const QString path = m_dir->filePath(QStringLiteral("secrets"));
    QFile file(path);
    // NewOnly refuses a file that already exists, and the owner-only permissions apply from its
    // creation, before the password is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    // The passwd-file format is one "setting.property:secret" per line.
    const QByteArray line = QByteArrayLiteral("802-11-wireless-security.psk:") + password.toUtf8() + '\n';
    if (file.write(line) != line.size() || !file.flush())
        return;
    m_size = line.size();
    m_path = path;
}

NmcliPasswordFile::~NmcliPasswordFile()
{
    if (!m_path.isEmpty()) {
        QFile file(m_path);
        // ReadWrite opens without truncating, so the zeros go over the old bytes; ExistingOnly
        // avoids creating the file anew if it is gone.
        if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            file.write(QByteArray(m_size, '\0'));
    }
    // Removes the folder with the file in it, so it must come after the overwrite.
    m_dir.reset();
}

} // namespace pavo::platform
