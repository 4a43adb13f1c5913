/*
 * Answers the adapter interface with fixed values for Wi-Fi and with probing for codecs and serial
 * ports. Scan and survey return empty lists, and connecting or switching the radio on returns
 * false without an error text, so callers must cope with a failure that has no message.
 */
#include "WindowsPlatformAdapter.h"

#include "DeviceProbing.h"

namespace pavo::platform {

QString WindowsPlatformAdapter::platformName() const
{
    return QStringLiteral("WindowsPlatformAdapter");
}

QVariant WindowsPlatformAdapter::reservedValueA() const
{
    return QVariant();
}

QList<SerialPortChoice> WindowsPlatformAdapter::availableSerialPorts() const
{
    return serialPortChoices(presentSerialPorts());
}

QVariant WindowsPlatformAdapter::reservedValueB() const
{
    return QVariant();
}

H264CodecSupport WindowsPlatformAdapter::h264CodecSupport() const
{
    // Candidates are passed in order of preference, with the software elements x264enc and
    // avdec_h264 last.
    H264CodecSupport support;
    support.encoders = availableGstElements({QStringLiteral("mfh264enc"), QStringLiteral("qsvh264enc"),
                                             QStringLiteral("nvh264enc"), QStringLiteral("x264enc")});
    support.decoders = availableGstElements({QStringLiteral("d3d11h264dec"), QStringLiteral("qsvh264dec"),
                                             QStringLiteral("nvh264dec"), QStringLiteral("avdec_h264")});
    return support;
}

QList<WifiNetworkInfo> WindowsPlatformAdapter::scanWifiNetworks(QString *)
{
    return {};
}

QList<WifiBssInfo> WindowsPlatformAdapter::surveyWifiChannels(QString *)
{
    return {};
}

bool WindowsPlatformAdapter::connectToWifi(const QString &, const QString &, QString *)
{
    return false;
}

WifiStatus WindowsPlatformAdapter::queryWifiStatus()
{
    WifiStatus status;
    // A known status with connected false is a definite "not connected", so the caller does not
    // keep its earlier network name.
    status.statusKnown = true;
    status.radioOn = true;
    return status;
}

bool WindowsPlatformAdapter::turnWifiRadioOn(QString *)
{
    return false;
}

} // namespace pavo::platform
