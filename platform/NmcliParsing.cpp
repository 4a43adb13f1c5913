/*
 * Turns the terse text of the network manager's tool into typed lists or a single value. The row
 * readers that take bytes share one path: outputLines decodes them, splitNmcliTerseLine undoes the
 * escaping, and rows with too few fields are skipped, not reported. classifyWifiDeviceState takes
 * decoded text and cuts each line at its first colon itself, while addressOnSubnet asks Qt for the
 * interfaces. No state is kept between calls.
 */
#include "NmcliParsing.h"

#include "NmcliCommands.h"

#include <QHash>
#include <QNetworkInterface>
#include <QSet>

namespace pavo::platform {
namespace {

QStringList outputLines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Device rows carry the short type name and connection profiles the long one. The match is
// case-sensitive, so callers lower-case and trim first.
bool isWifiType(const QString &type)
{
    return type == QLatin1String("wifi") || type == QLatin1String("802-11-wireless");
}

// Text that is not a number counts as 0 and numbers are clamped, so "130" gives 100; the row is
// kept either way.
int signalOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? qBound(0, value, 100) : 0;
}

bool securedBy(const QString &text)
{
    const QString security = text.trimmed();
    return !(security.isEmpty() || security == QLatin1String("--")
             || security.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0
             || security.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0);
}

// The order of the tests matters: "disconnecting" also contains "connecting" and must be caught as
// class 2 before the looser search for class 3. That search is a substring test, so "connecting
// (configuring)" matches too.
int stateClass(const QString &state)
{
    if (state == QLatin1String("unavailable") || state == QLatin1String("unmanaged"))
        return 1;
    if (state == QLatin1String("disconnected") || state == QLatin1String("disconnecting"))
        return 2;
    if (state.contains(QLatin1String("connecting")) || state == QLatin1String("prepare")
        || state == QLatin1String("configuring") || state == QLatin1String("deactivating"))
        return 3;
    if (state == QLatin1String("connected"))
        return 4;
    return 5;
}

} // namespace

QList<WifiNetworkInfo> parseWifiNetworkList(const QByteArray &output)
{
    QList<WifiNetworkInfo> networks;
    QHash<QString, qsizetype> indexByName;
    for (const QString &line : outputLines(output)) {
        const QStringList fields = splitNmcliTerseLine(line);
        if (fields.size() < 3)
            continue;
        const QString ssid = fields.at(0).trimmed();
        if (ssid.isEmpty() || ssid == QLatin1String("--"))
            continue;
        const WifiNetworkInfo info{ssid, signalOf(fields.at(1)), securedBy(fields.at(2))};
        const auto found = indexByName.constFind(ssid);
        if (found == indexByName.cend()) {
            indexByName.insert(ssid, networks.size());
            networks << info;
        } else if (info.signalQuality > networks.at(*found).signalQuality) {
            // The whole entry is replaced, so the security flag comes from the same row as the
            // signal. Rows A 40, B 70, A 65 give A 65, B 70: A keeps its first place.
            networks[*found] = info;
        }
    }
    return networks;
}

QList<WifiBssInfo> parseWifiChannelList(const QByteArray &output)
{
    QList<WifiBssInfo> rows;
    QSet<QString> seen;
    for (const QString &line : outputLines(output)) {
        const QStringList fields = splitNmcliTerseLine(line);
        if (fields.size() < 3)
            continue;
        bool ok = false;
        const int channel = fields.at(0).trimmed().toInt(&ok, 10);
        if (!ok || channel < 1)
            continue;
        QString ssid = fields.at(1).trimmed();
        if (ssid.isEmpty() || ssid == QLatin1String("--"))
            ssid = QLatin1String(kHiddenSsid);
        QString key = fields.at(2).trimmed().toUpper();
        // rows.size() grows with each row kept, which makes every made-up key different; a shared
        // one would drop these rows as duplicates. On channel 6 with two rows kept, the key is
        // "unknown-6-2".
        if (key.isEmpty() || key == QLatin1String("--"))
            key = QStringLiteral("unknown-%1-%2").arg(channel).arg(rows.size());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        rows << WifiBssInfo{channel, ssid, key};
    }
    return rows;
}

int classifyWifiDeviceState(const QString &deviceList)
{
    bool any = false;
    bool seen[5] = {};
    for (const QString &line : deviceList.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        if (!isWifiType(line.left(colon).trimmed().toLower()))
            continue;
        any = true;
        seen[stateClass(line.mid(colon + 1).trimmed().toLower()) - 1] = true;
    }
    // With several adapters the most connected one decides: one unavailable and one connected give
    // 4. Class 5 is left for devices that all fall outside classes 1 to 4.
    for (int cls : {4, 3, 2, 1}) {
        if (seen[cls - 1])
            return cls;
    }
    return any ? 5 : 0;
}

QString firstActiveWifiConnection(const QByteArray &output)
{
    for (const QString &line : outputLines(output)) {
        const QStringList fields = splitNmcliTerseLine(line);
        if (fields.size() < 2)
            continue;
        const QString name = fields.at(0).trimmed();
        if (name.isEmpty() || name == QLatin1String("--"))
            continue;
        if (isWifiType(fields.at(1).trimmed().toLower()))
            return name;
    }
    return QString();
}

QString addressOnSubnet(const QString &prefix)
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QString text = address.toString();
            // A plain text comparison, so prefix needs its final dot: "a.b.1" would also match
            // "a.b.10.7".
            if (text.startsWith(prefix))
                return text;
        }
    }
    return QString();
}

} // namespace pavo::platform
