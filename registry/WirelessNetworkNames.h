#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Network names (SSIDs), stable keys and addresses of the maker's wireless
// cameras: text rules that need no registry. Pure; callable on any thread.
namespace pavo::app::wireless {

// The camera's access point names itself "TARK_" and a suffix the operator
// may change: 8 to 20 letters, digits, '-' or '_'.
inline constexpr int kMinSsidSuffixLength = 8;
inline constexpr int kMaxSsidSuffixLength = 20;

// A C0, DEL or C1 character in the text as it came or in its percent-decoded
// form. Asked before anything is trimmed: "TARK_abcd\n" or "TARK_abcd%0A"
// trimmed would be "TARK_abcd", another camera's network.
bool holdsControlCharacter(const QString &text);
// A display name that is the camera's network name ("TARK_...").
bool isSsidDisplayName(const QString &name);
// The rename field starts with the current name unless that name is still
// the network name the camera came with.
bool shouldPrefillRename(bool nameUserEdited, const QString &displayName);
// The trimmed (percent-decoded) name when it starts with "TARK_"; else empty.
QString prefixedSsid(const QString &ssid);
// "TARK_" + suffix for a prefixed name or a bare valid suffix; empty for
// the placeholder network name, for a name that holds a control character
// (C0, DEL, C1) anywhere, also around it or percent-encoded, and for
// anything else that is not one.
QString canonicalSsid(const QString &ssid);
bool isValidConfigurableSsid(const QString &ssid);
// The part after "TARK_" of a valid configurable name; else empty.
QString configurableSsidSuffix(const QString &ssid);

// "wireless:ssid:<canonical ssid>#sn:<serial>"; empty when either is missing.
QString stableKey(const QString &ssid, const QString &serialNumber);
QString ssidFromStableKey(const QString &stableKey);
// The network name in the camera's HTTP answer, under any of its spellings;
// one that holds a control character comes back untrimmed and undecoded.
QString ssidFromCameraJson(const QByteArray &body);

QString normalizeRtspUrl(const QString &url);
QString defaultRtspUrl();
QUrl defaultSystemUrl();
QString defaultDeviceId();
// The HTTP identity-check address on the RTSP address's host and port.
QUrl registerUrl(const QString &rtspUrl);
// "wireless:" + the normalised RTSP address; empty for an unusable address.
QString deviceId(const QString &rtspUrl);

} // namespace pavo::app::wireless
