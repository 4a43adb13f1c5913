#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Installing the serial-port access rule with administrator rights: the
// install script, which carries the rule's text, comes from the
// executable's own resources and reaches the shell that /usr/bin/pkexec
// runs as root on its standard input; nothing of it is read from a file as
// root. Also decides whether start-up offers the installation. GUI thread;
// each call waits synchronously for the child process; owns nothing between
// calls.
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

class SerialUdevInstaller
{
public:
    explicit SerialUdevInstaller(SerialUdevSetup setup = {});

    SerialUdevInstallResult install() const;
    // All conditions of the start-up offer except the once-only marker.
    bool startupOfferWanted(QString *reason = nullptr) const;
    const SerialUdevSetup &setup() const { return m_setup; }

private:
    QStringList devicePaths() const;

    SerialUdevSetup m_setup;
};

} // namespace pavo::app
