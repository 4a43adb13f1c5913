/*
 * Turns loosely written settings text into a small set of canonical values and builds slot
 * assignment maps. Mode, language, connection type and model fall back to a default on unknown
 * text, while an unusable URL gives an empty string and an unusable slot id gives 0. The functions
 * keep no changing state, so they can be called in any order.
 */
#include "SettingsNormalizers.h"

#include <QUrl>

namespace pavo::app {

QString normalizeLayoutMode(const QString &text)
{
    const QString mode = text.trimmed().toLower();
    static const QStringList dual{QStringLiteral("dual"), QStringLiteral("2"), QStringLiteral("1x2"),
                                  QStringLiteral("quad"), QStringLiteral("4"), QStringLiteral("2x2")};
    // The four-tile spellings also end up as "dual", since two slots are the maximum; anything
    // unknown, empty text included, becomes "single".
    return dual.contains(mode) ? QStringLiteral("dual") : QStringLiteral("single");
}

int slotCountForLayoutMode(const QString &text)
{
    return normalizeLayoutMode(text) == QLatin1String("dual") ? 2 : 1;
}

QString normalizeLanguage(const QString &text)
{
    const QString code = text.trimmed().toLower();
    // Matching by prefix lets regional codes through: "en-US" and "en_GB" both give "en".
    if (code.startsWith(QLatin1String("en")))
        return QStringLiteral("en");
    if (code.startsWith(QLatin1String("ja")))
        return QStringLiteral("ja");
    return QStringLiteral("ko");
}

QString normalizeConnectionType(const QString &text)
{
    return text.trimmed().toLower() == QLatin1String("wireless") ? QStringLiteral("wireless")
                                                                  : QStringLiteral("wired");
}

QString normalizeRegisterCameraModel(const QString &text)
{
    const QString model = text.trimmed().toUpper();
    if (model == QLatin1String("KRT510"))
        return model;
    if (model == QLatin1String("ZQ4+") || model == QLatin1String("ZQ4"))
        return QStringLiteral("ZQ4+");
    return QStringLiteral("KRT310");
}

QString normalizeEndpointRtspUrl(const QString &text)
{
    QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("rtsp"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        return {};
    url.setScheme(QStringLiteral("rtsp"));
    url.setHost(url.host().toLower());
    url.setFragment(QString());
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment).toString();
}

bool isValidSlotIndex(int slotIndex)
{
    return slotIndex == 1 || slotIndex == 2;
}

QVariantMap makeSlotAssignment(const QString &slotId, const QString &registeredCameraId)
{
    return {{QStringLiteral("slotId"), slotId},
            {QStringLiteral("registeredCameraId"), registeredCameraId.isNull() ? QString(QLatin1String(""))
                                                                                : registeredCameraId}};
}

QVariantList defaultSlotAssignments(const QString &mode)
{
    QVariantList assignments;
    for (int n = 1; n <= slotCountForLayoutMode(mode); ++n)
        assignments << makeSlotAssignment(QStringLiteral("slot-%1").arg(n), QString());
    return assignments;
}

int slotNumberOf(const QString &slotId)
{
    if (!slotId.startsWith(QLatin1String("slot-")))
        return 0;
    bool ok = false;
    // Skips the five characters of "slot-", so "slot-2" gives 2 and "slot-x" gives 0. The range is
    // not checked: "slot-7" gives 7.
    const int number = slotId.mid(5).toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace pavo::app
