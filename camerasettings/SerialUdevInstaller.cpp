#include "SerialUdevInstaller.h"

#include "CameraSettingsLog.h"
#include "LogValue.h"
#include "SettingsPortList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace pavo::app {

namespace {

constexpr char kResourceFolder[] = ":/pavo/udev";
constexpr char kOfferedInstallFolder[] = "/opt/pavo-camera-manager/";

bool isDeniedSerialDevice(const QString &path)
{
    QString name = path.trimmed();
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    if (!name.startsWith(QLatin1String("ttyUSB"), Qt::CaseInsensitive)
        && !name.startsWith(QLatin1String("ttyACM"), Qt::CaseInsensitive))
        return false;
    return !hasReadWriteAccess(path.trimmed());
}

} // namespace

QString findSerialUdevFiles()
{
    const QDir folder{QString::fromLatin1(kResourceFolder)};
    if (folder.exists(QLatin1String(kSerialUdevScriptName)))
        return QLatin1String(kResourceFolder);
    return {};
}

SerialUdevInstaller::SerialUdevInstaller(SerialUdevSetup setup)
    : m_setup(std::move(setup))
{
}

SerialUdevInstallResult SerialUdevInstaller::install() const
{
    SerialUdevInstallResult result;
    const QString folder = findSerialUdevFiles();
    if (folder.isEmpty()) {
        result.errorSource = QStringLiteral("시리얼 권한 설치 파일을 찾을 수 없습니다");
        return result;
    }
    // The script comes out of the executable's resources and goes to the
    // root shell through a pipe: nothing in a file another process of the
    // user could swap between the check and the use.
    const QString scriptPath = folder + QLatin1Char('/') + QLatin1String(kSerialUdevScriptName);
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        result.errorSource = QStringLiteral("시리얼 권한 설치 파일을 준비할 수 없습니다");
        return result;
    }
    const QByteArray script = scriptFile.readAll();
    if (!QFileInfo::exists(m_setup.pkexecPath)) {
        qCWarning(lcCameraSettings()).noquote() << "installSerialUdevRules: no pkexec at"
                                                << sanitizeLogValue(m_setup.pkexecPath);
        result.errorSource = QStringLiteral("관리자 권한 요청을 시작할 수 없습니다.");
        return result;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_setup.pkexecPath, {QLatin1String(kRootShell)});
    if (!process.waitForStarted(m_setup.startTimeoutMs)) {
        result.errorSource = QStringLiteral("관리자 권한 요청을 시작할 수 없습니다.");
        return result;
    }
    process.write(script);
    process.closeWriteChannel();
    if (!process.waitForFinished(m_setup.finishTimeoutMs)) {
        process.kill();
        process.waitForFinished(m_setup.killWaitMs);
        result.errorSource = QStringLiteral("시리얼 포트 권한 설정 시간이 초과되었습니다");
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    result.exitCode = process.exitCode();
    if (process.exitStatus() != QProcess::NormalExit || result.exitCode != 0) {
        qCWarning(lcCameraSettings()).noquote()
            << "installSerialUdevRules failed exit=" << result.exitCode << "helper=" << sanitizeLogValue(scriptPath)
            << "output=" << sanitizeLogValue(result.output);
        if (process.exitStatus() == QProcess::NormalExit && result.exitCode == 126)
            result.errorSource = QStringLiteral("권한 설정이 취소되었습니다");
        else if (process.exitStatus() == QProcess::NormalExit && result.exitCode == 127)
            result.errorSource = QStringLiteral("권한 설정이 취소되었거나 관리자 권한을 사용할 수 없습니다.");
        else
            result.errorSource = QStringLiteral("시리얼 포트 권한 설정에 실패했습니다");
        return result;
    }
    qCInfo(lcCameraSettings()).noquote() << "installSerialUdevRules ok output=" << sanitizeLogValue(result.output);
    result.ok = true;
    return result;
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
    if (!executable.contains(QLatin1String(kOfferedInstallFolder)))
        return refuse("not-installed-package");
    if (ruleInstalled && !denied)
        return refuse("rule-installed-no-denied-device");
    if (findSerialUdevFiles().isEmpty())
        return refuse("no-install-files");
    return true;
}

} // namespace pavo::app
