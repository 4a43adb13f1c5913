#pragma once

#include "PlatformAdapter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Readers of the network manager's terse output. Pure functions, any thread.
namespace pavo::platform {

// "SSID,SIGNAL,SECURITY" rows: one entry per exact name, the strongest
// signal kept (the first on a tie), in the order names first appear.
QList<WifiNetworkInfo> parseWifiNetworkList(const QByteArray &output);

// "CHAN,SSID,BSSID" rows: one row per access point key, the first wins.
QList<WifiBssInfo> parseWifiChannelList(const QByteArray &output);

// "TYPE,STATE" rows reduced to one class: 0 no Wi-Fi device, 1 unavailable,
// 2 disconnected, 3 connecting, 4 connected, 5 other.
int classifyWifiDeviceState(const QString &deviceList);

// "NAME,TYPE" rows: the name of the first active Wi-Fi connection, or empty.
QString firstActiveWifiConnection(const QByteArray &output);

// The first IPv4 address of an up, non-loopback interface that begins with
// prefix ("a.b.c."); empty when none does.
QString addressOnSubnet(const QString &prefix);

} // namespace pavo::platform
