// The copies of the records the interface reads: display names computed in
// the current language, duplicate marks, short ids, logical cameras.
#include "CameraRegistry.h"

#include "DefaultCameraNames.h"
#include "RegisteredCameraRecord.h"
#include "WirelessNetworkNames.h"

#include <QHash>
#include <QUrl>

namespace pavo::app {

using namespace record;

namespace {

// Only operator-chosen names count as duplicates; default names repeat by
// design.
QString duplicateNameKey(const QVariantMap &record)
{
    // An empty key means the record takes no part in duplicate marking. Trimming and lower-casing
    // make "Door " and "door" count as the same name.
    return defaultnames::hasUserChosenName(record) ? text(record, kDisplayName).trimmed().toLower() : QString();
}

// The host of a wireless camera, the last part of a wired key.
QString shortIdOf(const QVariantMap &record)
{
    if (isType(record, kWireless)) {
        // Tolerant parsing accepts slightly malformed addresses; where no host comes out, the
        // fixed text AP stands in.
        const QString host = QUrl(text(record, kRtspUrl), QUrl::TolerantMode).host(QUrl::FullyDecoded);
        return host.isEmpty() ? QStringLiteral("AP") : host;
    }
    const QString key = text(record, kStableKey);
    if (key.isEmpty())
        return {};
    // Walks the parts from the end and takes the first that is not blank, so a trailing separator
    // does no harm: "usb#ab12#" gives "AB12". At most 16 characters are kept.
    const QStringList parts = key.split(QLatin1Char('#'));
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        const QString part = it->trimmed();
        if (!part.isEmpty())
            return part.toUpper().left(16);
    }
    // Reached only when the key consists of separators and blanks; the raw tail is then shown.
    return key.right(12);
}

} // namespace

// Adds display fields to a copy and leaves the stored record alone. Default names are worked out
// again on each call, which is how they follow the current language.
QVariantMap CameraRegistry::decorateCameraForUi(const QVariantMap &record) const
{
    QVariantMap copy = record;
    const QString name = text(record, kDisplayName);
    QString shown = name;
    // A name the user edited is shown as stored. Otherwise a wireless record keeps a network name
    // and falls back to the translated default, while a wired one is rebuilt from its number, with
    // 1 as the lowest.
    if (!record.value(kNameUserEdited).toBool()) {
        if (isType(record, kWireless))
            shown = wireless::isSsidDisplayName(name) ? name.trimmed() : defaultnames::trWirelessName();
        else if (isType(record, kWired))
            shown = defaultnames::wiredName(std::max(defaultnames::wiredNumberOf(record), 1));
    }
    copy.insert(QStringLiteral("displayNameForUi"), shown);
    copy.insert(QStringLiteral("shortId"), shortIdOf(record));
    // A blank model is replaced together with its confidence and source, so the three fields do
    // not contradict each other.
    if (text(record, kCameraModel).trimmed().isEmpty()) {
        copy.insert(kCameraModel, QStringLiteral("unknown"));
        copy.insert(kModelConfidence, QStringLiteral("unknown"));
        copy.insert(kModelSource, QStringLiteral("unresolved"));
    }
    return copy;
}

// Needs two passes: the first counts the names over all records, and only then can the second tell
// whether a given name is shared.
QVariantList CameraRegistry::cameras() const
{
    QHash<QString, int> nameCounts;
    for (const QVariant &entry : m_cameras) {
        const QString key = duplicateNameKey(entry.toMap());
        if (!key.isEmpty())
            ++nameCounts[key];
    }
    QVariantList out;
    out.reserve(m_cameras.size());
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        QVariantMap copy = decorateCameraForUi(record);
        const QString key = duplicateNameKey(record);
        copy.insert(QStringLiteral("nameDuplicated"), !key.isEmpty() && nameCounts.value(key) > 1);
        out.append(copy);
    }
    return out;
}

// Gives one record the same fields as cameras() without decorating the others. An id with no
// record gives an empty map, which displayNameForUiOf turns into an empty string.
QVariantMap CameraRegistry::cameraDisplayInfo(const QString &registeredCameraId) const
{
    const QVariantMap record = cameraById(registeredCameraId);
    if (record.isEmpty())
        return {};
    const QString key = duplicateNameKey(record);
    int count = 0;
    if (!key.isEmpty()) {
        for (const QVariant &entry : m_cameras) {
            if (duplicateNameKey(entry.toMap()) == key)
                ++count;
        }
    }
    QVariantMap copy = decorateCameraForUi(record);
    // The count includes the record itself, hence more than one.
    copy.insert(QStringLiteral("nameDuplicated"), count > 1);
    return copy;
}

QString CameraRegistry::displayNameForUiOf(const QString &registeredCameraId) const
{
    return cameraDisplayInfo(registeredCameraId).value(QStringLiteral("displayNameForUi")).toString();
}

// Groups the decorated records by physical unit id, in order of first appearance. indexByKey maps
// a group key to its position in the list, so later records of the same unit join the group
// already there.
QVariantList CameraRegistry::logicalCameras() const
{
    QVariantList groups;
    QHash<QString, qsizetype> indexByKey;
    for (const QVariant &entry : cameras()) {
        const QVariantMap copy = entry.toMap();
        QString key = text(copy, kPhysicalUnitId).trimmed();
        // Without a key of its own for each registration, all records with no unit id would fall
        // into one group.
        if (key.isEmpty())
            key = QStringLiteral("unpaired:") + text(copy, kRegisteredCameraId);
        if (!indexByKey.contains(key)) {
            // The first record of a unit supplies the group's id and display name; later ones add
            // only their profile, online state and connection type.
            QVariantMap group;
            group.insert(kPhysicalUnitId, copy.value(kPhysicalUnitId, QString()));
            group.insert(kRegisteredCameraId, text(copy, kRegisteredCameraId));
            group.insert(kDisplayName, copy.contains(QStringLiteral("displayNameForUi"))
                                           ? text(copy, QStringLiteral("displayNameForUi"))
                                           : text(copy, kDisplayName));
            group.insert(kOnline, false);
            group.insert(QStringLiteral("hasWired"), false);
            group.insert(QStringLiteral("hasWireless"), false);
            group.insert(QStringLiteral("profiles"), QVariantList());
            indexByKey.insert(key, groups.size());
            groups.append(group);
        }
        // This is a copy of the stored group and must be written back at the end of the loop body.
        QVariantMap group = groups.at(indexByKey.value(key)).toMap();
        QVariantList profiles = group.value(QStringLiteral("profiles")).toList();
        profiles.append(copy);
        group.insert(QStringLiteral("profiles"), profiles);
        // Once a profile is online the group stays online; an offline profile coming later does
        // not reset it.
        if (!group.value(kOnline).toBool())
            group.insert(kOnline, copy.value(kOnline).toBool());
        if (isType(copy, kWireless))
            group.insert(QStringLiteral("hasWireless"), true);
        else
            group.insert(QStringLiteral("hasWired"), true);
        groups[indexByKey.value(key)] = group;
    }
    return groups;
}

} // namespace pavo::app
