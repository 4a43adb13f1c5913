#include "WiredSettingsMemory.h"

#include "ImageSettingsValues.h"
#include "LocalSettingsStore.h"
#include "WiredImageBatch.h"

#include <QDateTime>

namespace pavo::app {

namespace {

const char *const kToggleKeys[] = {kFlipKey, kMirrorKey, kFocusKey};

void copyLevels(const QVariantMap &from, QVariantMap &to)
{
    if (from.contains(QLatin1String(kShadingKey)))
        to.insert(QLatin1String(kShadingKey), clampShading(intValue(from, QLatin1String(kShadingKey))));
    if (from.contains(QLatin1String(kSenseKey)))
        to.insert(QLatin1String(kSenseKey), clampSense(intValue(from, QLatin1String(kSenseKey))));
}

} // namespace

QVariantMap WiredSettingsMemory::storedRecord(const WiredCameraRef &camera) const
{
    if (!m_store)
        return {};
    if (!camera.registeredCameraId.isEmpty()) {
        const QVariantMap record = m_store->wiredImageSettingsForCamera(camera.registeredCameraId);
        if (!record.isEmpty())
            return record;
    }
    if (camera.cameraId.isEmpty())
        return {};
    return m_store->wiredImageSettingsForCamera(camera.cameraId);
}

QVariantMap WiredSettingsMemory::rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent)
{
    const QString key = camera.recordKey();
    if (!m_store || key.isEmpty())
        return {};
    const QString sentAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QVariantMap record = storedRecord(camera);
    for (const char *toggle : kToggleKeys)
        copyKnownToggle(sent, record, QLatin1String(toggle));
    copyLevels(sent, record);
    record.insert(QStringLiteral("portId"), camera.portId);
    record.insert(QStringLiteral("sentAt"), sentAt);
    m_store->setWiredImageSettingsForCamera(key, record);
    if (!camera.registeredCameraId.isEmpty() && !camera.cameraId.isEmpty()
        && camera.registeredCameraId != camera.cameraId)
        m_store->removeWiredImageSettingsForCamera(camera.cameraId);
    return record;
}

RestoredWiredSettings WiredSettingsMemory::restore(const WiredCameraRef &camera) const
{
    RestoredWiredSettings restored;
    restored.settings = QVariantMap{{QLatin1String(kShadingKey), 0}, {QLatin1String(kSenseKey), 0}};
    QVariantMap record;
    if (m_store && !camera.recordKey().isEmpty()) {
        record = storedRecord(camera);
        for (const char *toggle : kToggleKeys)
            copyKnownToggleIfMissing(restored.settings, record, QLatin1String(toggle));
        copyLevels(record, restored.settings);
    }
    fillFromTransmittedToggles(restored.settings);
    if (!record.isEmpty() || hasKnownToggle(restored.settings)) {
        restored.source = QStringLiteral("lastSent");
        restored.portId = record.value(QStringLiteral("portId")).toString();
        restored.sentAt = record.value(QStringLiteral("sentAt")).toString();
    } else {
        restored.source = QStringLiteral("manualDefault");
        restored.settings = QVariantMap{{QLatin1String(kShadingKey), 0}, {QLatin1String(kSenseKey), 0}};
    }
    return restored;
}

void WiredSettingsMemory::rememberTransmittedToggles(const QVariantMap &requested, const WiredBatchPlan &plan)
{
    if (!plan.write8018)
        return;
    const std::pair<const char *, int> sent[] = {{kFlipKey, plan.flip}, {kMirrorKey, plan.mirror}, {kFocusKey, plan.focus}};
    for (const auto &[key, value] : sent) {
        if (requested.contains(QLatin1String(key)))
            m_transmitted.insert(QLatin1String(key), value);
    }
}

void WiredSettingsMemory::fillFromTransmittedToggles(QVariantMap &map) const
{
    if (m_transmitted.isEmpty())
        return;
    for (const char *toggle : kToggleKeys)
        copyKnownToggleIfMissing(map, m_transmitted, QLatin1String(toggle));
}

} // namespace pavo::app
