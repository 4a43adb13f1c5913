/*
 * Feeds an embedded script to a root shell through pkexec and turns the outcome into a single
 * callback. A run moves from Starting to Running, and to Killing if it overstays, with one timer
 * serving whichever phase is current. Process signals and time-outs all lead to end(), which
 * resets the run's state before telling the caller. The start-up check is separate: it looks at
 * device access, the installed rule and where the program runs from, and starts nothing.
 */
#include "SerialUdevInstaller.h"

#include "CameraSettingsLog.h"
#include "LogValue.h"
#include "SettingsPortList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <utility>

namespace pavo::app {

namespace {

constexpr char kResourceFolder[] = ":/pavo/udev";
constexpr char kOfferedInstallFolder[] = "/opt/pavo-camera-manager/";

bool isDeniedSerialDevice(const QString &path)
{
    QString name = path.trimmed();
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    // Only USB serial names count, so a built-in port such as /dev/ttyS0 that the user can't open
    // doesn't prompt an offer.
    if (!name.startsWith(QLatin1String("ttyUSB"), Qt::CaseInsensitive)
        && !name.startsWith(QLatin1String("ttyACM"), Qt::CaseInsensitive))
        return false;
    return !hasReadWriteAccess(path.trimmed());
}

} // namespace

QString findSerialUdevFiles()
{
    const QDir folder{QString::fromLatin1(kResourceFolder)};
    // The script itself is looked up, not just its folder, so a non-empty result means there is
    // something to install.
    if (folder.exists(QLatin1String(kSerialUdevScriptName)))
        return QLatin1String(kResourceFolder);
    return {};
}

SerialUdevInstaller::SerialUdevInstaller(SerialUdevSetup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{
}

SerialUdevInstaller::~SerialUdevInstaller()
{
    if (!m_process)
        return;
    // The application ends with the prompt still open: so does the prompt.
    m_process->disconnect(this);
    // The signals are cut before this, because waitForFinished can emit finished and would call
    // back into an object being destroyed. The wait is bounded by killWaitMs, and the stored
    // callback isn't run.
    m_process->kill();
    m_process->waitForFinished(m_setup.killWaitMs);
}

bool SerialUdevInstaller::start(Done done)
{
    // A non-null m_process is what marks a run as active, so the second caller's callback is
    // dropped here and the first one's stays in place.
    if (m_process)
        return false;
    // Stored before the checks, since the early failures also report through end(), which takes
    // the callback from this member. They return true because the callback has been run by then.
    m_done = std::move(done);
    SerialUdevInstallResult result;
    const QString folder = findSerialUdevFiles();
    if (folder.isEmpty()) {
        result.errorSource = QStringLiteral("시리얼 권한 설치 파일을 찾을 수 없습니다");
        end(result);
        return true;
    }
    // The script comes out of the executable's resources and goes to the
    // root shell through a pipe: nothing in a file another process of the
    // user could swap between the check and the use.
    m_scriptPath = folder + QLatin1Char('/') + QLatin1String(kSerialUdevScriptName);
    QFile scriptFile(m_scriptPath);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        result.errorSource = QStringLiteral("시리얼 권한 설치 파일을 준비할 수 없습니다");
        end(result);
        return true;
    }
    m_script = scriptFile.readAll();
    if (!QFileInfo::exists(m_setup.pkexecPath)) {
        qCWarning(lcCameraSettings()).noquote() << "installSerialUdevRules: no pkexec at"
                                                << sanitizeLogValue(m_setup.pkexecPath);
        result.errorSource = QStringLiteral("관리자 권한 요청을 시작할 수 없습니다.");
        end(result);
        return true;
    }
    m_process = new QProcess(this);
    // Error output is merged in, so the one readAll() in onFinished() also picks up what the
    // script and pkexec print as errors.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The timer is made once and reused by later runs; connecting it again for each run would call
    // onDeadline() several times per time-out.
    if (!m_deadline) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, &SerialUdevInstaller::onDeadline);
    }
    connect(m_process, &QProcess::started, this, &SerialUdevInstaller::onStarted);
    connect(m_process, &QProcess::finished, this, &SerialUdevInstaller::onFinished);
    // A process that fails to start emits no finished signal, so this is the quick way out of
    // Starting, with the same message as its time-out. Other errors are left to onFinished() and
    // the deadline.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_phase == Phase::Starting)
            onDeadline();
    });
    // Phase and deadline are set before start(), so the handlers find them right whatever signal
    // the launch brings.
    m_phase = Phase::Starting;
    m_deadline->start(m_setup.startTimeoutMs);
    m_process->start(m_setup.pkexecPath, {QLatin1String(kRootShell)});
    return true;
}

void SerialUdevInstaller::onStarted()
{
    m_phase = Phase::Running;
    // Restarting the timer replaces the short start limit with the long one, by default 300000 ms
    // or five minutes, which includes the time spent at the password prompt.
    m_deadline->start(m_setup.finishTimeoutMs);
    m_process->write(m_script);
    // The shell reads its script until end of input, so without this it would wait for more.
    // QProcess closes the channel only after the bytes already queued are written.
    m_process->closeWriteChannel();
}

void SerialUdevInstaller::onDeadline()
{
    SerialUdevInstallResult result;
    switch (m_phase) {
    case Phase::Starting:
        result.errorSource = QStringLiteral("관리자 권한 요청을 시작할 수 없습니다.");
        end(result);
        return;
    case Phase::Running:
        // Killed, the child is given a last moment to end before the
        // time-out is reported.
        m_phase = Phase::Killing;
        m_process->kill();
        m_deadline->start(m_setup.killWaitMs);
        return;
    case Phase::Killing:
        result.errorSource = QStringLiteral("시리얼 포트 권한 설정 시간이 초과되었습니다");
        end(result);
        return;
    }
}

void SerialUdevInstaller::onFinished()
{
    SerialUdevInstallResult result;
    // Once killing has begun the run counts as timed out, whatever exit code the child managed to
    // leave.
    if (m_phase == Phase::Killing) {
        result.errorSource = QStringLiteral("시리얼 포트 권한 설정 시간이 초과되었습니다");
        end(result);
        return;
    }
    result.output = QString::fromLocal8Bit(m_process->readAll()).trimmed();
    result.exitCode = m_process->exitCode();
    const bool normalExit = m_process->exitStatus() == QProcess::NormalExit;
    if (!normalExit || result.exitCode != 0) {
        qCWarning(lcCameraSettings()).noquote()
            << "installSerialUdevRules failed exit=" << result.exitCode << "helper=" << sanitizeLogValue(m_scriptPath)
            << "output=" << sanitizeLogValue(result.output);
        // pkexec itself exits with 126 when the prompt is dismissed and 127 when authorisation is
        // not obtained. An exit code has no meaning after a crash, hence the test for a normal
        // exit.
        if (normalExit && result.exitCode == 126)
            result.errorSource = QStringLiteral("권한 설정이 취소되었습니다");
        else if (normalExit && result.exitCode == 127)
            result.errorSource = QStringLiteral("권한 설정이 취소되었거나 관리자 권한을 사용할 수 없습니다.");
        else
            result.errorSource = QStringLiteral("시리얼 포트 권한 설정에 실패했습니다");
        end(result);
        return;
    }
    qCInfo(lcCameraSettings()).noquote() << "installSerialUdevRules ok output=" << sanitizeLogValue(result.output);
    result.ok = true;
    end(result);
}

void SerialUdevInstaller::end(SerialUdevInstallResult result)
{
    if (m_deadline)
        m_deadline->stop();
    if (QProcess *process = std::exchange(m_process, nullptr)) {
        // From here a late signal of the abandoned child can't reach the handlers, which would
        // find m_process null or belonging to a later run.
        process->disconnect(this);
        // A child that outlives its kill (pkexec runs as root) is let go
        // when it ends: deleting a running one would wait for it here.
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
        else
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    m_script.clear();
    // The callback is taken out and run last, when isRunning() is already false, so it may start
    // another installation itself. The exchange also keeps it from running twice.
    const Done done = std::exchange(m_done, nullptr);
    if (done)
        done(result);
}

QStringList SerialUdevInstaller::devicePaths() const
{
    if (m_setup.devicePaths)
        return m_setup.devicePaths();
    QStringList paths;
    for (const SerialPortFacts &port : systemSerialPorts()) {
        const QString location = port.systemLocation.trimmed();
        if (!location.isEmpty())
            paths.append(location);
    }
    // QDir lists device nodes only with the System flag. A port often turns up both here and in
    // the enumeration above, hence the removal of duplicates below.
    const QStringList nodes = QDir(QStringLiteral("/dev"))
                                  .entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &node : nodes)
        paths.append(QStringLiteral("/dev/") + node);
    paths.removeDuplicates();
    return paths;
}

bool SerialUdevInstaller::startupOfferWanted(QString *reason) const
{
    // The reason is written only on refusal; when the offer is wanted the caller's string stays as
    // it was.
    auto refuse = [reason](const char *why) {
        if (reason)
            *reason = QLatin1String(why);
        return false;
    };
    const QStringList paths = devicePaths();
    const bool denied = std::any_of(paths.cbegin(), paths.cend(), isDeniedSerialDevice);
    const bool ruleInstalled = QFileInfo::exists(m_setup.installedRulePath);
    if (!qEnvironmentVariable("APPIMAGE").trimmed().isEmpty() || !qEnvironmentVariable("APPDIR").trimmed().isEmpty())
        return refuse("self-contained-image");
    const QString executable = QDir::fromNativeSeparators(
        m_setup.executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : m_setup.executablePath);
    // The trailing slash in the constant keeps a sibling such as /opt/pavo-camera-manager-old/
    // from matching. The folder may appear anywhere in the path, not just at its start.
    if (!executable.contains(QLatin1String(kOfferedInstallFolder)))
        return refuse("not-installed-package");
    // An installed rule alone doesn't stop the offer: if a device is still denied, it is made
    // again. Without the rule it is made even when no device is plugged in.
    if (ruleInstalled && !denied)
        return refuse("rule-installed-no-denied-device");
    if (findSerialUdevFiles().isEmpty())
        return refuse("no-install-files");
    return true;
}

} // namespace pavo::app
