/*
 * Builds default camera names in the current language and recognises them again in stored records.
 * The builders translate one Korean source text, while the recognisers compare against fixed lists
 * of translations, so a name saved under one language is still known after a switch to another. A
 * reworded translation must therefore also be added to the lists.
 */
#include "DefaultCameraNames.h"

#include "RegisteredCameraRecord.h"
#include "WirelessNetworkNames.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace pavo::app::defaultnames {

using namespace record;

namespace {

const QStringList &wiredBaseNames()
{
    static const QStringList kNames = {QStringLiteral("유선 카메라"), QStringLiteral("Wired camera"),
                                       QStringLiteral("有線カメラ")};
    return kNames;
}

const QStringList &wirelessBaseNames()
{
    static const QStringList kNames = {QStringLiteral("무선 카메라"), QStringLiteral("Wireless camera"),
                                       QStringLiteral("無線カメラ")};
    return kNames;
}

} // namespace

// The catalogues hold the default names under the registry's class name,
// where they were translated with tr(); the literal context keeps them there
// for lupdate too.
QString trWiredName()
{
    return QCoreApplication::translate("pavo::app::CameraRegistry", "유선 카메라");
}

QString trWirelessName()
{
    return QCoreApplication::translate("pavo::app::CameraRegistry", "무선 카메라");
}

QString wiredName(int oneBasedNumber)
{
    // Numbers below 1 are raised to 1, so 0 gives the same name as 1.
    return trWiredName() + QLatin1Char(' ') + QString::number(std::max(oneBasedNumber, 1));
}

QString wirelessNameForSsid(const QString &ssid)
{
    const QString canonical = wireless::canonicalSsid(ssid);
    return canonical.isEmpty() ? trWirelessName() : canonical;
}

bool parseWiredNumber(const QString &name, int *number)
{
    const QString trimmed = name.trimmed();
    for (const QString &base : wiredBaseNames()) {
        if (trimmed == base) {
            if (number)
                *number = 1;
            return true;
        }
        if (!trimmed.startsWith(base + QLatin1Char(' ')))
            continue;
        bool ok = false;
        // "Wired camera 12" leaves "12" after the base and its space. "Wired camera 0" or "Wired
        // camera 2b" fails here, and number stays untouched.
        const int value = trimmed.mid(base.size() + 1).trimmed().toInt(&ok, 10);
        if (ok && value > 0) {
            if (number)
                *number = value;
            return true;
        }
    }
    return false;
}

bool isWirelessBaseName(const QString &name)
{
    return wirelessBaseNames().contains(name.trimmed());
}

bool isWiredBaseName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // "Camera" counts as a base name but parseWiredNumber does not know it, so it yields no
    // number.
    return wiredBaseNames().contains(trimmed) || trimmed == QLatin1String("Camera");
}

bool isBaseName(const QString &name)
{
    return isWirelessBaseName(name) || isWiredBaseName(name);
}

int wiredNumberOf(const QVariantMap &record)
{
    // A missing key converts to 0 and falls through to the name. A stored 3 wins over a display
    // name ending in 5.
    const int stored = record.value(kWiredDefaultNumber).toInt();
    if (stored > 0)
        return stored;
    int parsed = 0;
    return parseWiredNumber(text(record, kDisplayName), &parsed) ? parsed : 0;
}

bool hasUserChosenName(const QVariantMap &record)
{
    // The edited flag alone is not enough: a flagged record named "Wired camera" still counts as
    // unnamed.
    return record.value(kNameUserEdited).toBool() && !isBaseName(text(record, kDisplayName));
}

} // namespace pavo::app::defaultnames
