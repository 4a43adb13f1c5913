#pragma once

#include <QString>
#include <QVariantMap>

// What was last sent to each wired camera: the record in the settings store
// (toggles, levels, the port and the time of sending) and, for the current
// binding, the toggles last transmitted in the toggle register. GUI thread;
// holds a non-owning pointer to the store and owns the transmitted toggles.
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

class WiredSettingsMemory
{
public:
    void setStore(LocalSettingsStore *store) { m_store = store; }
    LocalSettingsStore *store() const { return m_store; }

    QVariantMap storedRecord(const WiredCameraRef &camera) const;
    // Merges the sent values into the camera's record and stores it; the
    // returned record carries "portId" and "sentAt". Empty when nothing
    // could be stored (no store or no key).
    QVariantMap rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent);
    RestoredWiredSettings restore(const WiredCameraRef &camera) const;

    void clearTransmittedToggles() { m_transmitted.clear(); }
    QVariantMap transmittedToggles() const { return m_transmitted; }
    void rememberTransmittedToggles(const QVariantMap &requested, const WiredBatchPlan &plan);
    void fillFromTransmittedToggles(QVariantMap &map) const;

private:
    LocalSettingsStore *m_store = nullptr;
    QVariantMap m_transmitted;
};

} // namespace pavo::app
