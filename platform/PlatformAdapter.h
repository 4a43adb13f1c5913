#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The one place that asks the operating system about Wi-Fi, H.264 codecs
// and serial ports. The Wi-Fi operations block for seconds: they are called
// on worker threads only, never on the GUI thread. Implementations hold no
// state between calls, so calls may run on several threads at once.
namespace pavo::platform {

struct WifiStatus
{
    bool connected = false;
    // False: the query reached no definite answer; the caller keeps the
    // network name it had.
    bool statusKnown = false;
    bool radioOn = false;
    QString ssid;
    // The PC's own IPv4 address on the camera access-point subnet.
    QString cameraSubnetAddress;
};

struct WifiNetworkInfo
{
    QString ssid;
    int signalQuality = 0; // 0..100
    bool securityEnabled = false;
};

struct WifiBssInfo
{
    int channel = 0;
    QString ssid;  // "__WIFI_HIDDEN_SSID__" for a network that hides its name
    QString bssid; // upper case, or "unknown-<channel>-<row>"
};

struct SerialPortChoice
{
    QString portName;
    QString label;
};

struct H264CodecSupport
{
    QStringList encoders; // in order of preference
    QStringList decoders;
};

inline constexpr char kHiddenSsid[] = "__WIFI_HIDDEN_SSID__";

class PlatformAdapter
{
public:
    virtual ~PlatformAdapter();

    virtual QString platformName() const = 0;
    // Kept in their place of the interface; both platforms return an empty
    // value.
    virtual QVariant reservedValueA() const = 0;
    virtual QList<SerialPortChoice> availableSerialPorts() const = 0;
    virtual QVariant reservedValueB() const = 0;
    virtual H264CodecSupport h264CodecSupport() const = 0;

    // Error out-parameters may be null and are written only on failure.
    virtual QList<WifiNetworkInfo> scanWifiNetworks(QString *error) = 0;
    virtual QList<WifiBssInfo> surveyWifiChannels(QString *errorCode) = 0;
    virtual bool connectToWifi(const QString &ssid, const QString &password, QString *error) = 0;
    virtual WifiStatus queryWifiStatus() = 0;
    virtual bool turnWifiRadioOn(QString *error) = 0;
};

// The adapter of the running system (the Linux one). The caller owns it for
// the whole run and deletes it after every service that uses it.
std::unique_ptr<PlatformAdapter> createPlatformAdapter();

} // namespace pavo::platform
