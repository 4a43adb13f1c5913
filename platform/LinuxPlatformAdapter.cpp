/*
 * Carries out Wi-Fi operations as sequences of nmcli commands and hands codec and serial-port
 * queries to the shared probing helpers. Scan and survey both go through readWifiList().
 * connectToWifi() and turnWifiRadioOn() do not rely on the exit code alone: they poll
 * queryWifiStatus() until the wanted state shows, the attempts run out or the operation is
 * cancelled. A connect that fails over missing key management gets one more try through
 * runRepair(), which builds a new profile.
 */
#include "LinuxPlatformAdapter.h"

#include "DeviceProbing.h"
#include "NmcliCommands.h"
#include "NmcliParsing.h"
#include "OperationCancel.h"
#include "WirelessCameraAddress.h"

#include <QCoreApplication>
#include <QDebug>

namespace pavo::platform {
namespace {

// Texts passed here must be in the translation files under the "QObject" context, since the lookup
// uses that name.
QString trText(const char *source)
{
    return QCoreApplication::translate("QObject", source);
}

// A run counts only when the tool finished normally with exit code 0.
bool runSucceeded(const QStringList &args, QByteArray *out, QByteArray *err, int *exitCode, int timeoutMs,
                  const QByteArray &input = QByteArray())
{
    return runNmcli(args, out, err, exitCode, timeoutMs, input) && *exitCode == 0;
}

// The subnet prefix of the camera access point: its first three octets and
// a '.'.
QString cameraSubnetPrefix()
{
    const QString address = QString::fromLatin1(app::kWirelessCameraAddress);
    // Keeping the final '.' stops a third octet of 1 from also matching 10 or 100 when the result
    // is compared as a prefix.
    return address.left(address.lastIndexOf(QLatin1Char('.')) + 1);
}

// What the tool said, for the log: standard error, else standard output,
// with the key masked should the tool ever echo it.
QString toolMessage(const QByteArray &err, const QByteArray &out, const QString &password = QString())
{
    QString message = QString::fromUtf8(err).trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(out).trimmed();
    // The check for an empty password matters: replacing an empty string would insert the mask
    // between all characters.
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("***"));
    return message;
}

// A radio that is off is a definite answer, so statusKnown is true while radioOn and connected
// keep their defaults.
WifiStatus radioOffStatus()
{
    WifiStatus status;
    status.statusKnown = true;
    return status;
}

// radioOn is set in both cases; known tells a definite "not connected" from a query that could not
// settle the matter.
WifiStatus notConnectedStatus(bool known)
{
    WifiStatus status;
    status.statusKnown = known;
    status.radioOn = true;
    return status;
}

} // namespace

QString LinuxPlatformAdapter::platformName() const
{
    return QStringLiteral("LinuxPlatformAdapter");
}

QVariant LinuxPlatformAdapter::reservedValueA() const
{
    return QVariant();
}

QList<SerialPortChoice> LinuxPlatformAdapter::availableSerialPorts() const
{
    return serialPortChoices(presentSerialPorts());
}

QVariant LinuxPlatformAdapter::reservedValueB() const
{
    return QVariant();
}

H264CodecSupport LinuxPlatformAdapter::h264CodecSupport() const
{
    H264CodecSupport support;
    // Hardware elements come first and the software one last in both lists; availableGstElements()
    // keeps this order, so the first entry is the most preferred one present.
    support.decoders = availableGstElements({QStringLiteral("vaapih264dec"), QStringLiteral("v4l2h264dec"),
                                             QStringLiteral("nvh264dec"), QStringLiteral("avdec_h264")});
    support.encoders = availableGstElements({QStringLiteral("vaapih264enc"), QStringLiteral("v4l2h264enc"),
                                             QStringLiteral("nvh264enc"), QStringLiteral("qsvh264enc"),
                                             QStringLiteral("x264enc")});
    return support;
}

bool LinuxPlatformAdapter::readWifiList(const QStringList &listArgs, QByteArray *out, QByteArray *err)
{
    int exitCode = 0;
    // The result of the rescan is ignored on purpose: nmcli can refuse one, for example when the
    // last was too recent, and the list command still returns the networks already known.
    runNmcli({QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("rescan")}, nullptr, err, &exitCode,
             m_timings.rescanTimeoutMs);
    // A rescan returns before its results are in, so the list is read only after the settle time,
    // 2.5 s by default.
    sleepWithEventLoop(m_timings.scanSettleMs);
    // Drops what the rescan said, so that an error reported to the caller belongs to the list
    // command.
    err->clear();
    return runSucceeded(listArgs, out, err, &exitCode, m_timings.commandTimeoutMs);
}

// An empty result can mean failure or no networks; *error is written only on failure, so a caller
// must clear it beforehand to tell the two apart.
QList<WifiNetworkInfo> LinuxPlatformAdapter::scanWifiNetworks(QString *error)
{
    QByteArray out;
    QByteArray err;
    if (!readWifiList({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("SSID,SIGNAL,SECURITY"),
                       QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("list")},
                      &out, &err)) {
        if (error) {
            const QString message = QString::fromUtf8(err).trimmed();
            *error = message.isEmpty()
                         ? trText("Wi-Fi 검색에 실패했습니다. NetworkManager(nmcli)를 확인하세요.")
                         : trText("Wi-Fi 검색에 실패했습니다: %1").arg(message);
        }
        return {};
    }
    return parseWifiNetworkList(out);
}

QList<WifiBssInfo> LinuxPlatformAdapter::surveyWifiChannels(QString *errorCode)
{
    QByteArray out;
    QByteArray err;
    if (!readWifiList({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("CHAN,SSID,BSSID"),
                       QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("list")},
                      &out, &err)) {
        if (errorCode)
            *errorCode = QStringLiteral("failed");
        return {};
    }
    const QList<WifiBssInfo> rows = parseWifiChannelList(out);
    // Unlike scanWifiNetworks(), a successful but empty survey is reported too, as "empty" rather
    // than "failed".
    if (rows.isEmpty() && errorCode)
        *errorCode = QStringLiteral("empty");
    return rows;
}

// Narrows the state down step by step with up to four commands: radio, device state, active
// connection, then the SSID behind it. A step that settles the answer returns at once, and a
// failed command weakens the answer instead of ending the query.
WifiStatus LinuxPlatformAdapter::queryWifiStatus()
{
    const int timeout = m_timings.commandTimeoutMs;
    QByteArray out;
    QByteArray err;
    int exitCode = 0;

    // Stays false when the radio query fails or prints an unexpected word, so later steps can tell
    // "reported on" from "not reported".
    bool radioReportedOn = false;
    if (runSucceeded({QStringLiteral("-t"), QStringLiteral("radio"), QStringLiteral("wifi")}, &out, &err,
                           &exitCode, timeout)) {
        const QString radio = QString::fromUtf8(out).trimmed().toLower();
        if (radio == QLatin1String("disabled") || radio == QLatin1String("off"))
            return radioOffStatus();
        radioReportedOn = radio == QLatin1String("enabled") || radio == QLatin1String("on");
    }

    // runNmcli() leaves the output buffer untouched on a time-out or failed start, so it is
    // cleared before each reuse to keep old text out of the parsing.
    out.clear();
    // This value stands if the device query fails; it matches none of the classes tested below, so
    // the active connections decide.
    int deviceClass = 5;
    if (runSucceeded({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("TYPE,STATE"),
                            QStringLiteral("device"), QStringLiteral("status")},
                           &out, &err, &exitCode, timeout))
        deviceClass = classifyWifiDeviceState(QString::fromUtf8(out));
    if (deviceClass == 0)
        return radioOffStatus();
    // Class 1 alone does not settle the radio state: it means "on but not connected" only when the
    // first command reported the radio on.
    if (deviceClass == 1)
        return radioReportedOn ? notConnectedStatus(true) : radioOffStatus();

    out.clear();
    // Without the connection list, "not connected" is reported as known only if the device state
    // was class 2 or 3.
    if (!runSucceeded({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME,TYPE"),
                             QStringLiteral("connection"), QStringLiteral("show"), QStringLiteral("--active")},
                            &out, &err, &exitCode, timeout))
        return notConnectedStatus(deviceClass == 2 || deviceClass == 3);
    const QString connection = firstActiveWifiConnection(out);
    if (connection.isEmpty())
        return notConnectedStatus(true);

    WifiStatus status;
    status.connected = true;
    status.statusKnown = true;
    status.radioOn = true;
    // The profile name is a fallback for the SSID. The two can differ, as with the hashed names
    // from nmcliProfileName(), so the profile is asked for its real SSID; "--" is nmcli's mark for
    // an unset value.
    status.ssid = connection;
    out.clear();
    if (runSucceeded(nmcliSsidQueryArgs(connection), &out, &err, &exitCode, timeout)) {
        const QString ssid = QString::fromUtf8(out).trimmed();
        if (!ssid.isEmpty() && ssid != QLatin1String("--"))
            status.ssid = ssid;
    }
    status.cameraSubnetAddress = addressOnSubnet(cameraSubnetPrefix());
    return status;
}

// Replaces this program's profile for the network: delete, add with explicit key management, then
// activate with the password from a file. out, err and exitCode end up describing the last step
// that ran, which connectToWifi() then logs.
bool LinuxPlatformAdapter::runRepair(const QString &ssid, const QString &password, QByteArray *out,
                                     QByteArray *err, int *exitCode)
{
    const QString profile = nmcliProfileName(ssid);
    qWarning() << "nmcli wifi profile repair:" << profile << "reason=missing-key-mgmt";
    const int timeout = m_timings.commandTimeoutMs;
    // The result is ignored because the profile may not exist yet. Deleting first matters, as
    // nmcli would otherwise add a second profile of the same name.
    runNmcli(nmcliProfileDeleteArgs(ssid), nullptr, err, exitCode, timeout);

    out->clear();
    err->clear();
    *exitCode = 0;
    bool ok = runSucceeded(nmcliConnectionAddArgs(ssid, password), out, err, exitCode, timeout);
    if (ok) {
        out->clear();
        err->clear();
        // Must stay in scope until the activation has returned: nmcli reads the file by its path,
        // and the destructor wipes it.
        const NmcliPasswordFile secret(password);
        if (!secret.isValid()) {
            *err = QByteArrayLiteral("password file could not be written");
            *exitCode = -1;
            ok = false;
        } else {
            ok = runSucceeded(nmcliConnectionUpArgs(ssid, secret.path()), out, err, exitCode, timeout);
        }
    }
    if (!ok)
        qWarning() << "nmcli wifi profile repair failed:" << profile << "exit" << *exitCode;
    return ok;
}

bool LinuxPlatformAdapter::connectToWifi(const QString &ssidIn, const QString &passwordIn, QString *error)
{
    const QString ssid = ssidIn.trimmed();
    if (ssid.isEmpty()) {
        if (error)
            *error = trText("Wi-Fi 네트워크 이름이 비어 있습니다.");
        return false;
    }
    const QString password = passwordIn.trimmed();

    QByteArray out;
    QByteArray err;
    int exitCode = 0;
    bool ok = runSucceeded(nmcliDeviceConnectArgs(ssid, password), &out, &err, &exitCode,
                                 m_timings.commandTimeoutMs, nmcliDeviceConnectInput(password));
    // Repair is tried only for this one message from nmcli, with a password at hand and no
    // cancellation. runNmcli() reports its own failures in other words, so a time-out does not
    // lead here.
    if (!ok && !password.isEmpty() && !CancellationScope::cancelled()
        && err.contains("802-11-wireless-security.key-mgmt") && err.contains("property is missing"))
        ok = runRepair(ssid, password, &out, &err, &exitCode);
    if (!ok) {
        // The password is passed along only for masking. The details go to the log, while the
        // caller gets a general text.
        const QString message = toolMessage(err, out, password);
        if (!message.isEmpty())
            qWarning() << "nmcli wifi connect failed:" << message << "exit" << exitCode;
        if (error)
            *error = trText("Wi-Fi 연결에 실패했습니다.");
        return false;
    }

    // With the defaults this waits up to 10 x 500 ms = 5 s, plus the time of the queries. The SSID
    // is compared as well, since the machine may still be connected to another network.
    for (int attempt = 0; attempt < m_timings.confirmAttempts && !CancellationScope::cancelled(); ++attempt) {
        const WifiStatus status = queryWifiStatus();
        if (status.connected && status.ssid == ssid)
            return true;
        sleepWithEventLoop(m_timings.connectConfirmWaitMs);
    }
    if (error)
        *error = trText("Wi-Fi 연결 시간이 초과되었습니다.");
    return false;
}

bool LinuxPlatformAdapter::turnWifiRadioOn(QString *error)
{
    // Skips the command when the radio already counts as on.
    if (queryWifiStatus().radioOn)
        return true;
    QByteArray out;
    QByteArray err;
    int exitCode = 0;
    if (!runSucceeded({QStringLiteral("radio"), QStringLiteral("wifi"), QStringLiteral("on")}, &out, &err,
                            &exitCode, m_timings.commandTimeoutMs)) {
        const QString message = toolMessage(err, out);
        if (!message.isEmpty())
            qWarning() << "nmcli radio wifi on failed:" << message << "exit" << exitCode;
        if (error)
            *error = trText("PC에서 Wi-Fi를 켜세요.");
        return false;
    }
    // The radio may come up a little after nmcli returns, so its state is polled, by default for
    // 10 x 300 ms = 3 s plus query time.
    for (int attempt = 0; attempt < m_timings.confirmAttempts && !CancellationScope::cancelled(); ++attempt) {
        if (queryWifiStatus().radioOn)
            return true;
        sleepWithEventLoop(m_timings.radioConfirmWaitMs);
    }
    if (error)
        *error = trText("PC에서 Wi-Fi를 켜세요.");
    return false;
}

} // namespace pavo::platform
