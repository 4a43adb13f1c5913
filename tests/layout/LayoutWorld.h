/*
 * Supplies the camera records and the wired set of store, registry and controller that the layout
 * tests run on. LayoutWorld seeds the records into a store, builds the registry and the controller
 * over it, loads both and then connects the registry's signals. Its accessors return references
 * into objects that restart() destroys, so a test has to fetch them again afterwards. The free
 * functions at the end turn the slots of the controller or of the store into plain id lists, so
 * that one comparison covers both slots.
 */
#pragma once

#include "SettingsSandbox.h"

#include "CameraRegistry.h"
#include "LocalSettingsStore.h"
#include "SlotLayoutController.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// Registered cameras the layout tests place in slots. Front and FrontAir are
// the wired and the wireless registration of one physical camera.
namespace cams {
inline const QString kFront = QStringLiteral("reg_0000000a");
inline const QString kFrontAir = QStringLiteral("reg_0000000b");
inline const QString kRear = QStringLiteral("reg_0000000c");
inline const QString kLegacyAir = QStringLiteral("reg_0000000d");
inline const QString kSide = QStringLiteral("reg_0000000e");
inline const QString kUntyped = QStringLiteral("reg_0000000f");
inline const QString kFrontTwin = QStringLiteral("reg_00000010");
// Not in standardSet(), so it stands for a camera the registry does not hold.
inline const QString kGone = QStringLiteral("reg_0badc0de");

// Named because the tests derive the expected preview id by hashing exactly this text.
inline const QString kFrontAirKey = QStringLiteral("wireless:ssid:TARK_FRONTCAM#sn:1001");

inline QVariantMap record(const QString &id, const QString &type, const QString &name, bool userNamed,
                          const QString &stableKey, const QString &unit, const QString &serial)
{
    return {{QStringLiteral("registeredCameraId"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("displayName"), name},
            {QStringLiteral("nameUserEdited"), userNamed},
            {QStringLiteral("stableKey"), stableKey},
            {QStringLiteral("physicalUnitId"), unit},
            {QStringLiteral("serialNumber"), serial},
            {QStringLiteral("rtspUrl"), QString()},
            {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T08:00:00Z")},
            {QStringLiteral("updatedAt"), QStringLiteral("2024-05-01T08:00:00Z")}};
}

inline QVariantList standardSet()
{
    // Has the same unit:front as kFront, which is what makes the two exclude each other in the
    // slots.
    QVariantMap air = record(kFrontAir, QStringLiteral("wireless"), QStringLiteral("TARK_FRONTCAM"), false,
                             kFrontAirKey, QStringLiteral("unit:front"), QStringLiteral("1001"));
    air.insert(QStringLiteral("rtspUrl"), QStringLiteral("rtsp://192.168.0.1/live"));
    QVariantMap side = record(kSide, QStringLiteral("wired"), QStringLiteral("유선 카메라 3"), false,
                              QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:3:1.0"), QString(),
                              QStringLiteral("2003"));
    side.insert(QStringLiteral("wiredDefaultNumber"), 3);
    return {record(kFront, QStringLiteral("wired"), QStringLiteral("Front"), true,
                   QStringLiteral("v4l2-by-id:usb-PAVO_Front#ab12"), QStringLiteral("unit:front"),
                   QStringLiteral("2001")),
            air,
            record(kRear, QStringLiteral("wired"), QStringLiteral("Rear"), true,
                   QStringLiteral("v4l2-by-id:usb-PAVO_Rear#cd34"), QStringLiteral("unit:rear"),
                   QStringLiteral("2002")),
            // Promoted from old settings: no type, but a wireless key.
            record(kLegacyAir, QString(), QStringLiteral("Old"), true, QStringLiteral("wireless:rtsp://10.0.0.5/live"),
                   QString(), QString()),
            side,
            record(kUntyped, QString(), QStringLiteral("Odd"), true, QStringLiteral("v4l2-by-id:usb-Odd"),
                   QString(), QStringLiteral("2004"))};
}
} // namespace cams

inline const QString kSlot1 = QStringLiteral("slot-1");
inline const QString kSlot2 = QStringLiteral("slot-2");
inline const QString kDual = QStringLiteral("dual");
inline const QString kSingle = QStringLiteral("single");

// The settings store, the registry and the layout controller on settings
// files of their own, created, loaded and wired as start-up does.
class LayoutWorld
{
public:
    explicit LayoutWorld(const QVariantList &records = cams::standardSet(), bool wireRegistry = true)
    {
        start(records, wireRegistry);
    }
    ~LayoutWorld() { stop(); }

    // A new store, registry and controller on the same files, as a restart
    // of the application makes them.
    void restart()
    {
        // The old objects go first, so that two sets never work on the same files at once.
        stop();
        // The empty list makes start() skip the seeding: the cameras must come from the files.
        start({}, true);
    }

    // What start-up connects once the layout has been loaded.
    void wireRegistry()
    {
        // Qt drops these connections when either object is destroyed, so they are made again for
        // each new pair. Calling this twice on one pair would run the slots twice per signal.
        QObject::connect(m_registry.get(), &pavo::app::CameraRegistry::cameraRegistered, m_layout.get(),
                         &pavo::app::SlotLayoutController::onCameraRegistered);
        QObject::connect(m_registry.get(), &pavo::app::CameraRegistry::cameraUnregistered, m_layout.get(),
                         &pavo::app::SlotLayoutController::onCameraUnregistered);
    }

    // "dual" with the given cameras assigned to slot-1, then slot-2; an
    // empty id leaves its slot as it is.
    bool showInDual(const QString &first, const QString &second = QString())
    {
        m_layout->setLayoutMode(kDual);
        // An assignment also selects its slot, so with both ids given slot-2 ends up selected. If
        // the first one is refused, the second is not tried.
        return (first.isEmpty() || m_layout->assignCamera(kSlot1, first))
               && (second.isEmpty() || m_layout->assignCamera(kSlot2, second));
    }

    pavo::app::LocalSettingsStore &store() { return *m_store; }
    pavo::app::CameraRegistry &registry() { return *m_registry; }
    pavo::app::SlotLayoutController &layout() { return *m_layout; }

private:
    void start(const QVariantList &records, bool wire)
    {
        m_store = std::make_unique<pavo::app::LocalSettingsStore>();
        m_store->load();
        // Seeding comes after the load, so the given records have the last word over what the
        // files held.
        if (!records.isEmpty())
            m_store->setRegisteredCameras(records);
        m_registry = std::make_unique<pavo::app::CameraRegistry>(m_store.get());
        m_layout = std::make_unique<pavo::app::SlotLayoutController>(m_store.get(), m_registry.get());
        // The registry is loaded before the layout, because loading the layout empties slots whose
        // camera the registry does not hold.
        m_registry->loadFromSettingsStore();
        m_layout->loadFromSettings();
        if (wire)
            wireRegistry();
    }

    void stop()
    {
        // Reverse order of creation: the controller was given raw pointers to the registry and the
        // store, and the registry one to the store.
        m_layout.reset();
        m_registry.reset();
        m_store.reset();
    }

    // Declared first, so it is in place before the store is made and is destroyed after the three
    // objects below.
    SettingsSandbox m_sandbox;
    std::unique_ptr<pavo::app::LocalSettingsStore> m_store;
    std::unique_ptr<pavo::app::CameraRegistry> m_registry;
    std::unique_ptr<pavo::app::SlotLayoutController> m_layout;
};

// The cameras of both slot entries, the hidden second one included.
inline QStringList slotCameras(const pavo::app::SlotLayoutController &layout)
{
    return {layout.slotAt(0).value(QStringLiteral("registeredCameraId")).toString(),
            layout.slotAt(1).value(QStringLiteral("registeredCameraId")).toString()};
}

// Comparing this with slotCameras() shows whether a change of the controller has also reached the
// store.
inline QStringList storedSlotCameras(const pavo::app::LocalSettingsStore &store)
{
    QStringList ids;
    for (const QVariant &entry : store.layoutSlots())
        ids << entry.toMap().value(QStringLiteral("registeredCameraId")).toString();
    return ids;
}

// For putting a layout straight into the store, past the checks of assignCamera(), so that the
// next load has to deal with it.
inline QVariantList storedLayout(const QString &first, const QString &second)
{
    return {pavo::app::makeSlotAssignment(QStringLiteral("slot-1"), first),
            pavo::app::makeSlotAssignment(QStringLiteral("slot-2"), second)};
}
