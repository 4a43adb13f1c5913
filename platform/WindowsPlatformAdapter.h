#pragma once

#include "PlatformAdapter.h"

namespace pavo::platform {

// The Windows side of the interface: the same codec and serial-port probing
// with the Windows element lists; its Wi-Fi operations are stubs that do
// nothing, never block and never write an error. Built and tested here but
// never created by the system. Any thread.
class WindowsPlatformAdapter : public PlatformAdapter
{
public:
    WindowsPlatformAdapter() = default;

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
};

} // namespace pavo::platform
