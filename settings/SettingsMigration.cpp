/*
 * Brings older stores to the current form in two separate steps that change their arguments in
 * place. One empties a legacy QSettings store, copying its keys first if the current store has
 * none. The other cuts the wireless cameras down to one: surplus registrations go first, and an
 * endpoint is promoted only if no wireless registration remains.
 */
#include "SettingsMigration.h"

#include "SettingsNormalizers.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QUuid>

#include <algorithm>

namespace pavo::app {
namespace {

constexpr int kLastVersionWithEndpoints = 5;

QString textOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

// UTC times in this one form sort as plain text in time order, which the createdAt comparisons
// below depend on.
QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The endpoint must have passed isValidEndpoint(), otherwise the stable key would be the bare
// "wireless:" prefix. The key uses the normalised URL, so spellings that differ only in host case
// or fragment give the same key. The endpoint's own createdAt is kept when it has one.
QVariantMap recordFromEndpoint(const QVariantMap &endpoint)
{
    const QString now = isoNow();
    const QString rtspUrl = normalizeEndpointRtspUrl(textOf(endpoint, "rtspUrl"));
    const QString createdAt = textOf(endpoint, "createdAt");
    return {
        {QStringLiteral("registeredCameraId"),
         QStringLiteral("reg_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)},
        {QStringLiteral("type"), QStringLiteral("wireless")},
        {QStringLiteral("pavoCapable"), true},
        {QStringLiteral("displayName"), textOf(endpoint, "displayName").trimmed()},
        {QStringLiteral("stableKey"), QStringLiteral("wireless:") + rtspUrl},
        {QStringLiteral("physicalUnitId"), QString(QLatin1String(""))},
        {QStringLiteral("rtspUrl"), rtspUrl},
        {QStringLiteral("createdAt"), createdAt.isEmpty() ? now : createdAt},
        {QStringLiteral("updatedAt"), now},
        {QStringLiteral("nameUserEdited"), false},
    };
}

bool isValidEndpoint(const QVariantMap &endpoint)
{
    return !normalizeEndpointRtspUrl(textOf(endpoint, "rtspUrl")).isEmpty();
}

} // namespace

bool absorbLegacySettingsStore(QSettings &current, QSettings &legacy)
{
    const QStringList legacyKeys = legacy.allKeys();
    const QString legacyFile = legacy.fileName();
    bool copied = false;
    if (!legacyKeys.isEmpty()) {
        // Legacy data is never merged into a store that has data of its own.
        if (current.allKeys().isEmpty()) {
            for (const QString &key : legacyKeys)
                current.setValue(key, legacy.value(key));
            // Written out before the legacy store is cleared below, so the copied keys are not
            // held in memory alone while their source is erased.
            current.sync();
            copied = true;
        }
        // Runs even when nothing was copied: if the current store already had keys, the legacy
        // ones are discarded.
        legacy.clear();
        legacy.sync();
    }
    // With the Windows registry as backend the file name is a registry path, so no file is found
    // and clear() alone has removed the keys.
    if (!legacyFile.isEmpty() && QFile::exists(legacyFile))
        QFile::remove(legacyFile);
    return copied;
}

void applySingleWirelessPolicy(int storedVersion, QVariantList &registeredCameras,
                               const QVariantList &endpoints, QStringList &log)
{
    if (storedVersion > kLastVersionWithEndpoints)
        return;

    // Oldest first; std::stable_sort keeps list order on equal times, and an
    // empty time sorts before every other.
    QList<int> wireless;
    for (int i = 0; i < registeredCameras.size(); ++i) {
        if (textOf(registeredCameras.at(i).toMap(), "type") == QLatin1String("wireless"))
            wireless << i;
    }
    std::stable_sort(wireless.begin(), wireless.end(), [&](int a, int b) {
        return textOf(registeredCameras.at(a).toMap(), "createdAt")
               < textOf(registeredCameras.at(b).toMap(), "createdAt");
    });
    // Takes the newest first, so the oldest is left. Removing a record shifts those behind it,
    // hence the correction of the remaining positions: with positions 3, 0, 2 in age order,
    // removing 2 turns 3 into 2, then removing 0 turns it into 1.
    while (wireless.size() > 1) {
        const int position = wireless.takeLast();
        const QVariantMap dropped = registeredCameras.at(position).toMap();
        log << QStringLiteral("dropped extra wireless registration %1 (%2)")
                   .arg(textOf(dropped, "registeredCameraId"), textOf(dropped, "rtspUrl"));
        registeredCameras.removeAt(position);
        for (int &other : wireless) {
            if (other > position)
                --other;
        }
    }
    const bool keptRegistration = !wireless.isEmpty();

    QList<QVariantMap> sorted;
    for (const QVariant &endpoint : endpoints)
        sorted << endpoint.toMap();
    // Equal times fall back to the URL, so the endpoint chosen does not depend on the order of the
    // stored list.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariantMap &a, const QVariantMap &b) {
        const QString ca = textOf(a, "createdAt");
        const QString cb = textOf(b, "createdAt");
        if (ca != cb)
            return ca < cb;
        return textOf(a, "rtspUrl") < textOf(b, "rtspUrl");
    });

    // Walks from the oldest endpoint to the first valid one and stops there; invalid endpoints are
    // logged only if they come before it.
    if (!keptRegistration) {
        for (const QVariantMap &endpoint : std::as_const(sorted)) {
            if (!isValidEndpoint(endpoint)) {
                log << QStringLiteral("ignored invalid wireless endpoint %1").arg(textOf(endpoint, "rtspUrl"));
                continue;
            }
            registeredCameras << recordFromEndpoint(endpoint);
            log << QStringLiteral("promoted wireless endpoint %1 to registration").arg(textOf(endpoint, "rtspUrl"));
            break;
        }
    }

    // With a kept registration each valid endpoint gets its own log line. Without one, the
    // promoted endpoint is subtracted and the rest share a line: three valid endpoints give
    // "ignored 2 additional wireless endpoints".
    int valid = 0;
    for (const QVariantMap &endpoint : std::as_const(sorted)) {
        if (!isValidEndpoint(endpoint))
            continue;
        ++valid;
        if (keptRegistration)
            log << QStringLiteral("ignored wireless endpoint %1 (single wireless policy)")
                       .arg(textOf(endpoint, "rtspUrl"));
    }
    if (!keptRegistration && valid > 1)
        log << QStringLiteral("ignored %1 additional wireless endpoints").arg(valid - 1);
}

} // namespace pavo::app
