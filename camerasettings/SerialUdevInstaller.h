#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;
class QTimer;

// Installing the serial-port access rule with administrator rights: the
// install script, which carries the rule's text, comes from the
// executable's own resources and reaches the shell that /usr/bin/pkexec
// runs as root on its standard input; nothing of it is read from a file as
// root. Also decides whether start-up offers the installation. GUI thread;
// the child process runs asynchronously (the administrator's password may
// be asked for minutes, and previews and recordings' timers must go on), so
// an installation reports its result through the callback it was started
// with; owns the running child process and its time-out.
namespace pavo::app {

inline constexpr char kSerialUdevScriptName[] = "pavo-install-serial-udev.sh";
inline constexpr char kInstalledSerialUdevRule[] = "/etc/udev/rules.d/99-pavo-serial.rules";
inline constexpr char kSerialUdevOfferDoneKey[] = "serialUdevStartupOfferDone";
// What pkexec runs; it reads the script from its standard input.
inline constexpr char kRootShell[] = "/bin/sh";

// The resource folder holding the install script; empty when it is missing.
QString findSerialUdevFiles();

struct SerialUdevInstallResult
{
    bool ok = false;
    QString errorSource; // Korean source of the failure; empty on success
    int exitCode = -1;
    QString output;
};

struct SerialUdevSetup
{
    QString pkexecPath = QStringLiteral("/usr/bin/pkexec");
    QString installedRulePath = QLatin1String(kInstalledSerialUdevRule);
    QString executablePath; // empty: the running executable
    int startTimeoutMs = 5000;
    int finishTimeoutMs = 300000;
    int killWaitMs = 3000;
    // The device paths to check at start-up; empty: the system's.
    std::function<QStringList()> devicePaths;
};

class SerialUdevInstaller : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const SerialUdevInstallResult &result)>;

    explicit SerialUdevInstaller(SerialUdevSetup setup = {}, QObject *parent = nullptr);
    ~SerialUdevInstaller() override;

    // Starts an installation; done runs once with its result, at once when
    // it cannot start. False, and done never runs, while one is running.
    bool start(Done done);
    bool isRunning() const { return m_process != nullptr; }
    // All conditions of the start-up offer except the once-only marker.
    bool startupOfferWanted(QString *reason = nullptr) const;
    const SerialUdevSetup &setup() const { return m_setup; }

private:
    enum class Phase { Starting, Running, Killing };

    void onStarted();
    void onFinished();
    void onDeadline();
    void end(SerialUdevInstallResult result);
    QStringList devicePaths() const;

    SerialUdevSetup m_setup;
    // While an installation runs: the child, the script it is fed, the
    // phase its one time-out belongs to, and whom to tell.
    QProcess *m_process = nullptr;
    QByteArray m_script;
    QString m_scriptPath;
    Phase m_phase = Phase::Starting;
    QTimer *m_deadline = nullptr;
    Done m_done;
};

} // namespace pavo::app
