#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// Running the network manager's command-line tool and the command lines the
// Linux adapter gives it. Every function uses only its own objects and may
// run on any number of worker threads at once; runNmcli and
// sleepWithEventLoop block their thread.
namespace pavo::platform {

// The tool is only ever run from these absolute paths; nothing is looked up
// on the search path.
inline constexpr char kNmcliPath[] = "/usr/bin/nmcli";
inline constexpr char kNmcliFallbackPath[] = "/bin/nmcli";

// Runs the tool once with args (no shell), the environment minus the
// application's private library and plug-in paths, and input on its
// standard input (empty: it reads end of file at once). Returns true when
// the tool started, finished within timeoutMs and did not crash; stdOut
// (optional) gets its output only then. stdErr and exitCode are always
// written: -1 with "nmcli not available", "nmcli timed out" or "nmcli
// cancelled" when it did not finish. A raised cancellation flag of the
// calling thread kills a running tool within about 100 ms.
bool runNmcli(const QStringList &args, QByteArray *stdOut, QByteArray *stdErr, int *exitCode, int timeoutMs,
              const QByteArray &input = QByteArray());

// Waits ms on a local event loop of the calling thread; returns early when
// the thread's cancellation flag is raised.
void sleepWithEventLoop(int ms);

// One line of terse output: fields split at ':', with '\:' and '\\' inside
// values. Fields are not trimmed.
QStringList splitNmcliTerseLine(const QString &line);

// "PAVO-WiFi-" and the first 12 hex digits of the SHA-256 of the name.
QString nmcliProfileName(const QString &ssid);

// Joins a network. A secured one gets the password from standard input
// ("--ask" makes the tool prompt for it there), so it never shows on the
// command line; the input is nmcliDeviceConnectInput.
QStringList nmcliDeviceConnectArgs(const QString &ssid, const QString &password);
QByteArray nmcliDeviceConnectInput(const QString &password);
// Creates the repair profile with its key management and a secret the
// system stores (psk-flags 0), but without the key itself: the key comes
// with the activation. Empty when the password is empty.
QStringList nmcliConnectionAddArgs(const QString &ssid, const QString &password);
// Activates the repair profile; passwordFile (optional) names the file
// the tool reads the key from.
QStringList nmcliConnectionUpArgs(const QString &ssid, const QString &passwordFile = QString());
QStringList nmcliProfileDeleteArgs(const QString &ssid);
QStringList nmcliSsidQueryArgs(const QString &connectionName);

// The key of one activation in a file only the user can read (0600), in a
// folder of its own (0700) under the runtime folder; the file is
// overwritten and both are removed when the object goes.
class NmcliPasswordFile
{
public:
    explicit NmcliPasswordFile(const QString &password);
    ~NmcliPasswordFile();
    NmcliPasswordFile(const NmcliPasswordFile &) = delete;
    NmcliPasswordFile &operator=(const NmcliPasswordFile &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    qsizetype m_size = 0;
};

} // namespace pavo::platform
