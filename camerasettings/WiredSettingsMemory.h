#pragma once

#include "SettingsPortList.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What is remembered of each wired camera: the record in the settings store
// (the toggles and levels last written, the port and the time of sending,
// and the settings port the operator picked for it, by its USB identity)
// and, for the current binding, the toggles last transmitted in the toggle
// register. A record this version wrote says so ("recordVersion"); the
// levels of an earlier one were never read or sent and count as unknown,
// its other keys as they stand. GUI thread; holds a non-owning pointer to the store and owns the
// transmitted toggles.
namespace pavo::app {

class LocalSettingsStore;
struct WiredBatchPlan;

// The camera a send was meant for, taken when the send started.
struct WiredCameraRef
{
    QString cameraId;
    QString registeredCameraId;
    QString portId;

    // The store key: the registered id, else the camera id.
    QString recordKey() const { return registeredCameraId.isEmpty() ? cameraId : registeredCameraId; }
};

struct RestoredWiredSettings
{
    QVariantMap settings;
    QString source; // "lastSent" or "manualDefault"
    QString portId;
    QString sentAt;
};

// A stored wired record with only the levels it may be trusted for: an
// unmarked record's levels were never read from the camera or sent to it.
QVariantMap wiredRecordWithKnownLevels(QVariantMap record);

class WiredSettingsMemory
{
public:
    void setStore(LocalSettingsStore *store) { m_store = store; }

    QVariantMap storedRecord(const WiredCameraRef &camera) const;
    // Merges the sent values into the camera's record and stores it; the
    // returned record carries "portId" and "sentAt". Empty when nothing
    // could be stored (no store or no key).
    QVariantMap rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent);
    RestoredWiredSettings restore(const WiredCameraRef &camera) const;

    // The settings port the operator picked for the camera. A record that
    // names a port only by "portId" holds no pick: that port was the one
    // the values went through, not necessarily one the operator chose.
    std::optional<SerialPortIdentity> portPick(const WiredCameraRef &camera) const;
    // Stores the pick in the camera's record; none forgets it.
    void rememberPortPick(const WiredCameraRef &camera, const std::optional<SerialPortIdentity> &pick);

    void clearTransmittedToggles() { m_transmitted.clear(); }
    QVariantMap transmittedToggles() const { return m_transmitted; }
    void rememberTransmittedToggles(const QVariantMap &requested, const WiredBatchPlan &plan);
    void fillFromTransmittedToggles(QVariantMap &map) const;
    // The toggles the camera's record knows, where the map knows none.
    void fillFromStoredToggles(const WiredCameraRef &camera, QVariantMap &map) const;

private:
    // Stores the record under the camera's key; a record kept under the
    // camera id while no registered id was known moves to the registered id.
    void writeRecord(const WiredCameraRef &camera, const QVariantMap &record);

    LocalSettingsStore *m_store = nullptr;
    QVariantMap m_transmitted;
};

} // namespace pavo::app
