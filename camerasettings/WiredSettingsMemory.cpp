/*
 * Keeps one stored record per wired camera and merges two things into it: the values last sent and
 * the operator's port pick. Each writer starts from the stored record, so it leaves the other's
 * keys in place. Lookups try the registered id first and then the camera id, while writes go to
 * one key and drop the copy under the other. A separate in-memory map holds the toggles last
 * transmitted and fills in what the record does not know.
 */
#include "WiredSettingsMemory.h"

#include "ImageSettingsValues.h"
#include "LocalSettingsStore.h"
#include "WiredImageBatch.h"

#include <QDateTime>

namespace pavo::app {

namespace {

const QString kPickVendorKey = QStringLiteral("portUsbVendorId");
const QString kPickProductKey = QStringLiteral("portUsbProductId");
const QString kPickSerialKey = QStringLiteral("portUsbSerial");
// Records written before this mark held "shading": 0 and "sense": 0 that
// were never read from the camera or sent to it; only a marked record's
// levels are what the camera was sent.
const QString kRecordVersionKey = QStringLiteral("recordVersion");
constexpr int kLevelsKnownVersion = 2;

// Gives no id for a missing key, a value that is not a number or one outside 0 to 65535. The range
// check comes before the cast because quint16 would wrap: 65536 would turn into 0.
std::optional<quint16> usbIdOf(const QVariantMap &record, const QString &key)
{
    bool ok = false;
    const int id = record.value(key).toInt(&ok);
    if (!record.contains(key) || !ok || id < 0 || id > 0xFFFF)
        return std::nullopt;
    return quint16(id);
}

} // namespace

QVariantMap wiredRecordWithKnownLevels(QVariantMap record)
{
    // A missing mark reads as 0, which is below 2, so an unmarked record loses both levels here
    // and keeps its other keys.
    if (record.value(kRecordVersionKey).toInt() < kLevelsKnownVersion) {
        record.remove(settingKey(kShadingKey));
        record.remove(settingKey(kSenseKey));
    }
    return record;
}

QVariantMap WiredSettingsMemory::storedRecord(const WiredCameraRef &camera) const
{
    if (!m_store)
        return {};
    // An empty record counts as not found, so one written before the camera had a registered id is
    // still found under the camera id.
    if (!camera.registeredCameraId.isEmpty()) {
        const QVariantMap record = m_store->wiredImageSettingsForCamera(camera.registeredCameraId);
        if (!record.isEmpty())
            return record;
    }
    if (camera.cameraId.isEmpty())
        return {};
    return m_store->wiredImageSettingsForCamera(camera.cameraId);
}

void WiredSettingsMemory::writeRecord(const WiredCameraRef &camera, const QVariantMap &record)
{
    // The store and the key are not checked here; callers do that first.
    const QString key = camera.recordKey();
    if (record.isEmpty())
        m_store->removeWiredImageSettingsForCamera(key);
    else
        m_store->setWiredImageSettingsForCamera(key, record);
    // A copy left under the camera id would come back through the fallback in storedRecord once
    // the registered record is gone. The comparison of the ids keeps the record just written when
    // both are the same.
    if (!camera.registeredCameraId.isEmpty() && !camera.cameraId.isEmpty()
        && camera.registeredCameraId != camera.cameraId)
        m_store->removeWiredImageSettingsForCamera(camera.cameraId);
}

QVariantMap WiredSettingsMemory::rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent)
{
    if (!m_store || camera.recordKey().isEmpty())
        return {};
    const QString sentAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Unknown levels have to go before the version mark is inserted below, or zeros that were
    // never sent would pass as sent from then on.
    QVariantMap record = wiredRecordWithKnownLevels(storedRecord(camera));
    for (const char *toggle : kToggleKeys)
        copyKnownToggle(sent, record, QLatin1String(toggle));
    copyClampedLevels(sent, record);
    record.insert(kRecordVersionKey, kLevelsKnownVersion);
    record.insert(QStringLiteral("portId"), camera.portId);
    record.insert(QStringLiteral("sentAt"), sentAt);
    writeRecord(camera, record);
    return record;
}

RestoredWiredSettings WiredSettingsMemory::restore(const WiredCameraRef &camera) const
{
    RestoredWiredSettings restored;
    QVariantMap record;
    if (m_store && !camera.recordKey().isEmpty()) {
        record = wiredRecordWithKnownLevels(storedRecord(camera));
        for (const char *toggle : kToggleKeys)
            copyKnownToggleIfMissing(restored.settings, record, QLatin1String(toggle));
        copyClampedLevels(record, restored.settings);
    }
    // Runs after the record's toggles are copied, so a stored toggle wins and a transmitted one
    // only fills a gap. It also works without a store.
    fillFromTransmittedToggles(restored.settings);
    // A record that holds only the port pick was never sent anything.
    if (!imageSettingsOf(record).isEmpty() || hasKnownToggle(restored.settings)) {
        restored.source = QStringLiteral("lastSent");
        // Port and time stay empty when the toggles came only from the transmitted ones and there
        // is no record.
        restored.portId = record.value(QStringLiteral("portId")).toString();
        restored.sentAt = record.value(QStringLiteral("sentAt")).toString();
    } else {
        restored.source = QStringLiteral("manualDefault");
        restored.settings.clear();
    }
    return restored;
}

std::optional<SerialPortIdentity> WiredSettingsMemory::portPick(const WiredCameraRef &camera) const
{
    const QVariantMap record = storedRecord(camera);
    // Both ids must be valid for a pick to count; a missing serial number only leaves that field
    // empty.
    const std::optional<quint16> vendor = usbIdOf(record, kPickVendorKey);
    const std::optional<quint16> product = usbIdOf(record, kPickProductKey);
    if (!vendor || !product)
        return std::nullopt;
    return SerialPortIdentity{*vendor, *product, record.value(kPickSerialKey).toString()};
}

void WiredSettingsMemory::rememberPortPick(const WiredCameraRef &camera, const std::optional<SerialPortIdentity> &pick)
{
    if (!m_store || camera.recordKey().isEmpty())
        return;
    // Taken as stored, with no levels dropped and no mark set: a pick says nothing of what was
    // sent, so an unmarked record stays unmarked.
    QVariantMap record = storedRecord(camera);
    if (pick) {
        record.insert(kPickVendorKey, int(pick->vendorId));
        record.insert(kPickProductKey, int(pick->productId));
        record.insert(kPickSerialKey, pick->serialNumber);
    } else {
        if (!record.contains(kPickVendorKey))
            return;
        record.remove(kPickVendorKey);
        record.remove(kPickProductKey);
        record.remove(kPickSerialKey);
    }
    // If the pick was all the record held, it is empty by now and writeRecord removes it from the
    // store.
    writeRecord(camera, record);
}

void WiredSettingsMemory::rememberTransmittedToggles(const QVariantMap &requested, const WiredBatchPlan &plan)
{
    if (!plan.write8018)
        return;
    const std::pair<const char *, int> sent[] = {{kFlipKey, plan.flip}, {kMirrorKey, plan.mirror}, {kFocusKey, plan.focus}};
    // The plan has a value for all three toggles, but only requested ones are remembered. A
    // request with flip alone updates flip and leaves the entries of mirror and focus as they
    // were.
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

void WiredSettingsMemory::fillFromStoredToggles(const WiredCameraRef &camera, QVariantMap &map) const
{
    if (!m_store || camera.recordKey().isEmpty())
        return;
    // Used without the version check, since the mark concerns only the levels and toggles are all
    // that is copied.
    const QVariantMap record = storedRecord(camera);
    for (const char *toggle : kToggleKeys)
        copyKnownToggleIfMissing(map, record, QLatin1String(toggle));
}

} // namespace pavo::app
