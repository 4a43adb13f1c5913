// Network names, addresses and model names of the maker's wireless cameras:
// pure text rules, usable without a registry instance.
#include "CameraRegistry.h"

#include "SettingsNormalizers.h"
#include "WirelessCameraAddress.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace pavo::app {

namespace {

const QString kSsidPrefix = QStringLiteral("TARK_");
const QString kPlaceholderSsid = QStringLiteral("MyNetwork");
const QString kWirelessSsidKeyPrefix = QStringLiteral("wireless:ssid:");
const QString kSerialMarker = QStringLiteral("#sn:");
// Together with the five characters of kSsidPrefix this allows a network name of at most 25
// characters.
constexpr int kMaxSsidSuffixLength = 20;

QString percentDecoded(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// Expects trimmed text and trims again after decoding, because "%20" at either end turns into a
// blank only then.
QString decodedIfPercent(const QString &trimmed)
{
    return trimmed.contains(QLatin1Char('%')) ? percentDecoded(trimmed).trimmed() : trimmed;
}

// Compares ASCII ranges on purpose: QChar::isLetterOrNumber() would also let Hangul and other
// scripts through.
bool isConfigurableSuffixCharacter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

} // namespace

bool CameraRegistry::containsWhitespace(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

bool CameraRegistry::isWirelessSsidDisplayName(const QString &name)
{
    return name.trimmed().startsWith(kSsidPrefix);
}

// Withholds the name only while it is an unedited "TARK_" network name; a name the user typed is
// offered even if it starts that way.
bool CameraRegistry::shouldPrefillWirelessRename(bool nameUserEdited, const QString &displayName)
{
    return nameUserEdited || !isWirelessSsidDisplayName(displayName);
}

// Gives the decoded name, or empty when the prefix is missing: "TARK%5Fcam1" becomes "TARK_cam1",
// while "cam1" gives empty. The prefix test is case-sensitive.
QString CameraRegistry::prefixedWirelessSsid(const QString &ssid)
{
    const QString t = decodedIfPercent(ssid.trimmed());
    return t.startsWith(kSsidPrefix) ? t : QString();
}

// Brings a network name to the one form used in stable keys, or returns empty. A name that already
// has the prefix is checked for length only, so blanks or Hangul in it are kept; a bare suffix
// gets the prefix and must pass the stricter rules for configurable names.
QString CameraRegistry::canonicalWirelessSsid(const QString &ssid)
{
    const QString prefixed = prefixedWirelessSsid(ssid);
    if (!prefixed.isEmpty())
        return prefixed.size() - kSsidPrefix.size() <= kMaxSsidSuffixLength ? prefixed : QString();
    QString t = ssid.trimmed();
    if (t.isEmpty())
        return {};
    t = decodedIfPercent(t);
    // Tested before the prefix is added, as the placeholder consists of permitted letters and
    // would otherwise look like a real suffix.
    if (t.isEmpty() || t.compare(kPlaceholderSsid, Qt::CaseInsensitive) == 0)
        return {};
    const QString candidate = kSsidPrefix + t;
    // A valid candidate holds no "%", so the second pass through prefixedWirelessSsid cannot
    // decode it twice.
    return isValidConfigurableWifiSsidText(candidate) ? prefixedWirelessSsid(candidate) : QString();
}

bool CameraRegistry::isValidConfigurableWifiSsidText(const QString &ssid)
{
    const QString t = ssid.trimmed();
    if (!t.startsWith(kSsidPrefix) || containsWhitespace(t))
        return false;
    const QString suffix = t.mid(kSsidPrefix.size());
    // The length limits apply to the part after the prefix, not to the whole name.
    return suffix.size() >= kMinWifiSsidLength && suffix.size() <= kMaxWifiSsidLength
        && std::all_of(suffix.cbegin(), suffix.cend(), isConfigurableSuffixCharacter);
}

bool CameraRegistry::isValidConfigurableWifiSsid(const QString &ssid)
{
    return isValidConfigurableWifiSsidText(ssid);
}

QString CameraRegistry::configurableWifiSsidSuffix(const QString &ssid)
{
    return isValidConfigurableWifiSsid(ssid) ? ssid.trimmed().mid(kSsidPrefix.size()) : QString();
}

// Reverses wirelessStableKey for the name part: "wireless:ssid:TARK_cam1#sn:123" gives
// "TARK_cam1". A key without a serial marker yields all that follows the prefix. The key itself is
// not trimmed, so a leading blank makes it unrecognised.
QString CameraRegistry::ssidFromWirelessStableKey(const QString &stableKey)
{
    if (!stableKey.startsWith(kWirelessSsidKeyPrefix))
        return {};
    QString rest = stableKey.mid(kWirelessSsidKeyPrefix.size());
    const qsizetype marker = rest.indexOf(kSerialMarker);
    if (marker >= 0)
        rest.truncate(marker);
    return rest.trimmed();
}

QString CameraRegistry::ssidFromCameraJson(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    // The order of this list decides, not the order in the JSON. A key that is present but blank
    // does not end the search; the next spelling is tried.
    for (const char *key : {"ssid", "SSID", "wifiSsid", "WifiSsid"}) {
        const QString name = QString::fromLatin1(key);
        if (!object.contains(name))
            continue;
        const QString value = decodedIfPercent(object.value(name).toVariant().toString().trimmed());
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString CameraRegistry::normalizeRtspUrl(const QString &url)
{
    return normalizeEndpointRtspUrl(url);
}

QString CameraRegistry::defaultRtspUrl()
{
    return QStringLiteral("rtsp://%1/live").arg(QLatin1String(kWirelessCameraAddress));
}

QUrl CameraRegistry::defaultSystemUrl()
{
    return QUrl(QStringLiteral("http://%1/httpapi/system").arg(QLatin1String(kWirelessCameraAddress)));
}

QString CameraRegistry::defaultWirelessDeviceId()
{
    return QStringLiteral("wireless:") + defaultRtspUrl();
}

// Takes scheme and path from the default system URL and only host and port from the RTSP address.
// An address without a usable host leaves the default camera address in place.
QUrl CameraRegistry::wirelessRegisterUrl(const QString &rtspUrl)
{
    QUrl url = defaultSystemUrl();
    const QUrl rtsp(normalizeRtspUrl(rtspUrl), QUrl::TolerantMode);
    if (rtsp.isValid() && !rtsp.host().isEmpty()) {
        url.setHost(rtsp.host());
        // QUrl::port() is -1 when the URL names no port; the HTTP default then stays in force.
        if (rtsp.port() > 0)
            url.setPort(rtsp.port());
    }
    return url;
}

QString CameraRegistry::wirelessDeviceId(const QString &rtspUrl)
{
    const QString normalized = normalizeRtspUrl(rtspUrl);
    return normalized.isEmpty() ? QString() : QStringLiteral("wireless:") + normalized;
}

// Both parts are required, as a key without a serial could not tell two cameras with the same
// network name apart. The name goes in canonically, so its encoded and plain spellings lead to the
// same key.
QString CameraRegistry::wirelessStableKey(const QString &ssid, const QString &serialNumber)
{
    const QString canonical = canonicalWirelessSsid(ssid);
    const QString serial = serialNumber.trimmed();
    if (canonical.isEmpty() || serial.isEmpty())
        return {};
    return kWirelessSsidKeyPrefix + canonical + kSerialMarker + serial;
}

// Returns one of three fixed spellings, or empty for an unknown model, which isKnownCameraModel
// relies on. Case and outer blanks do not matter, and " zq4 " becomes "ZQ4+".
QString CameraRegistry::normalizeCameraModel(const QString &cameraModel)
{
    const QString model = cameraModel.trimmed().toUpper();
    if (model == QLatin1String("KRT310") || model == QLatin1String("KRT510") || model == QLatin1String("ZQ4+"))
        return model;
    if (model == QLatin1String("ZQ4"))
        return QStringLiteral("ZQ4+");
    return {};
}

bool CameraRegistry::isKnownCameraModel(const QString &cameraModel)
{
    return !normalizeCameraModel(cameraModel).isEmpty();
}

// KRT310 is known but left out here, in line with the message that it can be registered by wire
// only.
bool CameraRegistry::isWirelessCapableModel(const QString &cameraModel)
{
    const QString model = normalizeCameraModel(cameraModel);
    return model == QLatin1String("KRT510") || model == QLatin1String("ZQ4+");
}

QString CameraRegistry::newRegisteredCameraId()
{
    // The first eight characters of a UUID are the hex group before its first hyphen, so the id
    // has 12 characters and no separator but the underscore.
    return QStringLiteral("reg_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

QString CameraRegistry::trWirelessCameraName()
{
    return tr("무선 카메라");
}

QString CameraRegistry::trWiredCameraName()
{
    return tr("유선 카메라");
}

QString CameraRegistry::wirelessDisplayNameForSsid(const QString &ssid)
{
    const QString canonical = canonicalWirelessSsid(ssid);
    return canonical.isEmpty() ? trWirelessCameraName() : canonical;
}

QString CameraRegistry::formatWiredDiscoveryName(int oneBasedIndex)
{
    // Zero and negative indexes are shown as 1.
    return trWiredCameraName() + QLatin1Char(' ') + QString::number(std::max(oneBasedIndex, 1));
}

QString CameraRegistry::wirelessDefaultDisplayName()
{
    return trWirelessCameraName();
}

} // namespace pavo::app
