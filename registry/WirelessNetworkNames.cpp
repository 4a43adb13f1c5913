// Network names, stable keys and addresses of the maker's wireless cameras.
#include "WirelessNetworkNames.h"

#include "CameraNameRules.h"
#include "SettingsNormalizers.h"
#include "WirelessCameraAddress.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace pavo::app::wireless {

namespace {

const QString kSsidPrefix = QStringLiteral("TARK_");
const QString kPlaceholderSsid = QStringLiteral("MyNetwork");
// Together with kSerialMarker this forms the layout of stored keys: stableKey writes it and
// ssidFromStableKey reads it, so a change makes existing keys unreadable.
const QString kWirelessSsidKeyPrefix = QStringLiteral("wireless:ssid:");
const QString kSerialMarker = QStringLiteral("#sn:");

QString percentDecoded(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// The second trim is needed as decoding can bring out new blanks at the ends, for example from
// "%20".
QString decodedIfPercent(const QString &trimmed)
{
    return trimmed.contains(QLatin1Char('%')) ? percentDecoded(trimmed).trimmed() : trimmed;
}

bool isConfigurableSuffixCharacter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

} // namespace

// A camera network name goes into the stable key, log lines and the network
// manager's argument list; one that holds such a character is no camera's
// name. Every other character is accepted.
bool holdsControlCharacter(const QString &text)
{
    const auto control = [](const QString &t) {
        return std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    // Both forms are tested, since "TARK_a%0Ab" shows its line feed only after decoding.
    return control(text) || (text.contains(QLatin1Char('%')) && control(percentDecoded(text)));
}

bool isSsidDisplayName(const QString &name)
{
    return name.trimmed().startsWith(kSsidPrefix);
}

// False in one case only: the name is unedited and still starts with the network prefix.
bool shouldPrefillRename(bool nameUserEdited, const QString &displayName)
{
    return nameUserEdited || !isSsidDisplayName(displayName);
}

QString prefixedSsid(const QString &ssid)
{
    const QString t = decodedIfPercent(ssid.trimmed());
    return t.startsWith(kSsidPrefix) ? t : QString();
}

// Turns a network name into the form used in stable keys, or returns empty if it is refused.
// Prefixed names need only fit the length and hold no control characters; a bare suffix is given
// the prefix and must also consist of ASCII letters, digits, "-" or "_".
QString canonicalSsid(const QString &ssid)
{
    // Must look at the untouched text: trimming would drop the line feed of "TARK_cam1\n" and let
    // it pass as "TARK_cam1".
    if (holdsControlCharacter(ssid))
        return {};
    const QString prefixed = prefixedSsid(ssid);
    // Only the part after the five-character prefix counts towards the limit. A name that is too
    // long is refused, not shortened, as a cut name would denote another network.
    if (!prefixed.isEmpty())
        return prefixed.size() - kSsidPrefix.size() <= kMaxSsidSuffixLength ? prefixed : QString();
    QString t = ssid.trimmed();
    if (t.isEmpty())
        return {};
    t = decodedIfPercent(t);
    // Checked after decoding and before the prefix is added, so the placeholder cannot turn into
    // "TARK_MyNetwork".
    if (t.isEmpty() || t.compare(kPlaceholderSsid, Qt::CaseInsensitive) == 0)
        return {};
    const QString candidate = kSsidPrefix + t;
    // Nothing is decoded twice here, because a valid candidate cannot contain "%".
    return isValidConfigurableSsid(candidate) ? prefixedSsid(candidate) : QString();
}

// Judges the text as typed, without percent-decoding: a "%" in the suffix makes it invalid.
bool isValidConfigurableSsid(const QString &ssid)
{
    const QString t = ssid.trimmed();
    if (!t.startsWith(kSsidPrefix) || containsWhitespace(t))
        return false;
    const QString suffix = t.mid(kSsidPrefix.size());
    return suffix.size() >= kMinSsidSuffixLength && suffix.size() <= kMaxSsidSuffixLength
        && std::all_of(suffix.cbegin(), suffix.cend(), isConfigurableSuffixCharacter);
}

QString configurableSsidSuffix(const QString &ssid)
{
    return isValidConfigurableSsid(ssid) ? ssid.trimmed().mid(kSsidPrefix.size()) : QString();
}

// Takes the name between prefix and serial marker, so "wireless:ssid:TARK_cam1#sn:123" gives
// "TARK_cam1". Without a marker the whole rest is the name; a key of another kind gives empty.
QString ssidFromStableKey(const QString &stableKey)
{
    if (!stableKey.startsWith(kWirelessSsidKeyPrefix))
        return {};
    QString rest = stableKey.mid(kWirelessSsidKeyPrefix.size());
    const qsizetype marker = rest.indexOf(kSerialMarker);
    if (marker >= 0)
        rest.truncate(marker);
    return rest.trimmed();
}

QString ssidFromCameraJson(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    // Spellings are tried in this order, and a blank value passes the turn to the next one.
    for (const char *key : {"ssid", "SSID", "wifiSsid", "WifiSsid"}) {
        const QString name = QString::fromLatin1(key);
        if (!object.contains(name))
            continue;
        // Kept untrimmed for the control character test further down, which would miss a trailing
        // line feed in the trimmed value.
        const QString raw = object.value(name).toVariant().toString();
        const QString value = decodedIfPercent(raw.trimmed());
        if (value.isEmpty())
            continue;
        // Trimmed or decoded, a name with a control character could pass as
        // another one; as it came, the canonical form refuses it.
        return holdsControlCharacter(raw) ? raw : value;
    }
    return {};
}

QString normalizeRtspUrl(const QString &url)
{
    return normalizeEndpointRtspUrl(url);
}

QString defaultRtspUrl()
{
    return QStringLiteral("rtsp://%1/live").arg(QLatin1String(kWirelessCameraAddress));
}

QUrl defaultSystemUrl()
{
    return QUrl(QStringLiteral("http://%1/httpapi/system").arg(QLatin1String(kWirelessCameraAddress)));
}

QString defaultDeviceId()
{
    return QStringLiteral("wireless:") + defaultRtspUrl();
}

// Builds the address of the system query from the camera's RTSP address. Only host and port are
// taken over; if the address yields no host, the default camera address remains.
QUrl registerUrl(const QString &rtspUrl)
{
    QUrl url = defaultSystemUrl();
    const QUrl rtsp(normalizeRtspUrl(rtspUrl), QUrl::TolerantMode);
    if (rtsp.isValid() && !rtsp.host().isEmpty()) {
        url.setHost(rtsp.host());
        // Without an explicit port QUrl returns -1, and the URL keeps the default port of HTTP.
        if (rtsp.port() > 0)
            url.setPort(rtsp.port());
    }
    return url;
}

QString deviceId(const QString &rtspUrl)
{
    const QString normalized = normalizeRtspUrl(rtspUrl);
    // An address that normalises to nothing gives an empty id instead of a bare "wireless:", which
    // unrelated cameras would share.
    return normalized.isEmpty() ? QString() : QStringLiteral("wireless:") + normalized;
}

// Yields a key only if the name is acceptable and a serial is present. Since the name is canonical
// first, "TARK%5Fcam1" and "TARK_cam1" with the same serial give the same key.
QString stableKey(const QString &ssid, const QString &serialNumber)
{
    const QString canonical = canonicalSsid(ssid);
    const QString serial = serialNumber.trimmed();
    if (canonical.isEmpty() || serial.isEmpty())
        return {};
    return kWirelessSsidKeyPrefix + canonical + kSerialMarker + serial;
}

} // namespace pavo::app::wireless
