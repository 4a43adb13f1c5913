#pragma once

#include "PlatformAdapter.h"

namespace pavo::platform {

// The time-outs and waits of the Linux adapter's Wi-Fi operations. Tests
// shorten them; the system uses the defaults.
struct NmcliTimings
{
    int rescanTimeoutMs = 15000;
    int commandTimeoutMs = 45000;
    int scanSettleMs = 2500;
    int connectConfirmWaitMs = 500;
    int radioConfirmWaitMs = 300;
    int confirmAttempts = 10;
};

// Does all its Wi-Fi work through the network manager's command-line tool,
// one command after the other, on the calling worker thread; probes codecs
// through the GStreamer registry and serial ports through Qt. Holds nothing
// between calls but its timings, so any thread may call it at any time.
class LinuxPlatformAdapter : public PlatformAdapter
{
public:
    LinuxPlatformAdapter() = default;
    explicit LinuxPlatformAdapter(const NmcliTimings &timings) : m_timings(timings) {}

    QString platformName() const override;
    QVariant reservedValueA() const override;
    QList<SerialPortChoice> availableSerialPorts() const override;
    QVariant reservedValueB() const override;
    H264CodecSupport h264CodecSupport() const override;

    QList<WifiNetworkInfo> scanWifiNetworks(QString *error) override;
    QList<WifiBssInfo> surveyWifiChannels(QString *errorCode) override;
    bool connectToWifi(const QString &ssid, const QString &password, QString *error) override;
    WifiStatus queryWifiStatus() override;
    bool turnWifiRadioOn(QString *error) override;

private:
    // Rescan, settle, then the list; false when the list did not succeed.
    bool readWifiList(const QStringList &listArgs, QByteArray *out, QByteArray *err);
    bool runRepair(const QString &ssid, const QString &password, QByteArray *out, QByteArray *err, int *exitCode);

    const NmcliTimings m_timings;
};

} // namespace pavo::platform
