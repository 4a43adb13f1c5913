#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace pavo::app {

class CameraRegistry;
class LocalSettingsStore;

// Which registered camera each of the two on-screen slots shows, which slot
// is selected and which tile is zoomed. Mode and assignments are written
// through to the settings store; the zoom lives in memory only.
// GUI thread only.
class SlotLayoutController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString layoutMode READ layoutMode WRITE setLayoutMode NOTIFY layoutChanged)
    Q_PROPERTY(int layoutModeInt READ layoutModeInt NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList layoutSlots READ layoutSlots NOTIFY layoutChanged)
    Q_PROPERTY(QString selectedSlotId READ selectedSlotId WRITE setSelectedSlotId NOTIFY selectionChanged)
    Q_PROPERTY(QString zoomedCameraId READ zoomedCameraId NOTIFY zoomedChanged)
    Q_PROPERTY(int slotCount READ slotCount NOTIFY layoutChanged)

public:
    // Only Single and Dual are ever produced; the other values keep the
    // numbering the interface already knows.
    enum LayoutModeInt { Empty = 0, Single = 1, Dual = 2, Quad = 3 };
    Q_ENUM(LayoutModeInt)

    SlotLayoutController(LocalSettingsStore *store, CameraRegistry *registry, QObject *parent = nullptr);

    QString layoutMode() const { return m_layoutMode; }
    int layoutModeInt() const;
    QVariantList layoutSlots() const;
    QString selectedSlotId() const { return m_selectedSlotId; }
    QString zoomedCameraId() const { return m_zoomedCameraId; }
    int slotCount() const;

    Q_INVOKABLE void setLayoutMode(const QString &mode);
    Q_INVOKABLE void setSelectedSlotId(const QString &slotId);
    Q_INVOKABLE bool assignCamera(const QString &slotId, const QString &registeredCameraId);
    Q_INVOKABLE bool clearSlot(const QString &slotId);
    Q_INVOKABLE QString registeredCameraIdInSlot(const QString &slotId) const;
    Q_INVOKABLE QVariantMap slotAt(int index) const;
    Q_INVOKABLE QVariantList enrichedSlots() const;
    Q_INVOKABLE void toggleZoom(const QString &cameraId);
    Q_INVOKABLE void clearZoom();
    Q_INVOKABLE bool swapSlots();
    Q_INVOKABLE QString firstEmptySlotId() const;

    // Called once at start-up, after the registry has loaded its records.
    void loadFromSettings();
    // Connected to the registry's cameraRegistered and cameraUnregistered
    // once the layout has been loaded.
    void onCameraRegistered(const QString &registeredCameraId);
    void onCameraUnregistered(const QString &registeredCameraId);

signals:
    void layoutChanged();
    void selectionChanged();
    void zoomedChanged();
    void assignmentsChanged();
    void cameraAssignedToSlot(const QString &slotId, const QString &registeredCameraId);

private:
    void normalizeSlots();
    bool pruneUnregisteredAssignments();
    void persistLayout();
    void commitLayout();
    int slotIndexOf(const QString &slotId) const;
    QString slotConnectionType(const QString &registeredCameraId) const;
    void updateSlotConnectionType(QVariantMap &slot, const QString &registeredCameraId) const;
    bool isSamePhysicalUnit(const QString &registeredCameraIdA, const QString &registeredCameraIdB) const;
    bool zoomedCameraIsVisible() const;

    LocalSettingsStore *m_store = nullptr;
    CameraRegistry *m_registry = nullptr;
    QString m_layoutMode = QStringLiteral("single");
    // Always the two entries "slot-1" and "slot-2", in that order, in both
    // modes; "single" shows only the first and keeps the second's camera.
    QVariantList m_assignments;
    QString m_selectedSlotId = QStringLiteral("slot-1");
    // Preview camera id of the enlarged tile.
    QString m_zoomedCameraId;
};

} // namespace pavo::app
