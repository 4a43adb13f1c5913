/*
 * Checks in which order the slot layout controller sends its signals, and where the store's layout
 * write falls among them. A table row holds a setup, an action and the expected events; the test
 * builds a new world, runs the setup unlogged, then attaches a SignalLog and compares what the
 * action alone caused. The full lists are compared, so an extra, missing or moved signal fails the
 * row. A last test checks what a listener can read from controller and store while the signals are
 * being sent.
 */
#include "LayoutWorld.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>

using namespace pavo::app;

namespace {

// The controller's signals in the order they arrive, with the store's
// layout write ("store") where it falls between them.
class SignalLog
{
public:
    // The connections have no context object and their handlers hold this, so they are kept for
    // the destructor to cut.
    SignalLog(SlotLayoutController &layout, LocalSettingsStore &store)
    {
        // The inner lambda copies the event name, because the reference passed to note is gone by
        // the time a signal arrives.
        const auto note = [this](const QString &event) { return [this, event] { m_events << event; }; };
        // Without a context object the handlers run directly inside the emitting call, so the
        // order of the list is the order of emission.
        m_connections << QObject::connect(&layout, &SlotLayoutController::layoutChanged, note("layout"))
                      << QObject::connect(&layout, &SlotLayoutController::selectionChanged, note("selection"))
                      << QObject::connect(&layout, &SlotLayoutController::zoomedChanged, note("zoomed"))
                      << QObject::connect(&layout, &SlotLayoutController::assignmentsChanged, note("assignments"))
                      << QObject::connect(&layout, &SlotLayoutController::cameraAssignedToSlot,
                                          [this](const QString &slotId, const QString &id) {
                                              // Both values go in with one arg call, so a percent
                                              // sign in the slot id is not taken for a place
                                              // marker.
                                              m_events << QStringLiteral("assigned(%1,%2)").arg(slotId, id);
                                          })
                      << QObject::connect(&store, &LocalSettingsStore::layoutChanged, note("store"));
    }
    ~SignalLog()
    {
        for (const auto &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }

    QStringList events() const { return m_events; }

private:
    QStringList m_events;
    QList<QMetaObject::Connection> m_connections;
};
using Action = std::function<void(LayoutWorld &)>;
} // namespace

// Lets a std::function travel through the test table as a column type. The macro specialises a Qt
// template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class SlotLayoutSignalsTest : public QObject
{
    Q_OBJECT
private slots:
    // Lambdas are wrapped in Action because the table checks the type of a streamed value against
    // its column, and a bare lambda has a type of its own.
    void signalOrder_data()
    {
        QTest::addColumn<Action>("setup");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("events");

        // A QVERIFY that fails here leaves just the lambda. The row is marked as failed, but
        // signalOrder goes on.
        const Action dualWithFront = [](LayoutWorld &w) { QVERIFY(w.showInDual(cams::kFront)); };
        const Action dualWithBoth = [](LayoutWorld &w) { QVERIFY(w.showInDual(cams::kFront, cams::kRear)); };
        // The tail shared by changes that are saved: listeners hear of the new layout, the store
        // is written, then the assignments are announced.
        const QStringList commit{"layout", "store", "assignments"};

        // The setup leaves slot-1 selected, so assigning to slot-2 moves the selection first. The
        // next row assigns to slot-1 and expects no selection event.
        QTest::newRow("assign to another slot")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().assignCamera(kSlot2, cams::kRear); })
            << QStringList{"selection", "assigned(slot-2," + cams::kRear + ")"} + commit;
        QTest::newRow("assign to the selected slot")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().assignCamera(kSlot1, cams::kRear); })
            << QStringList{"assigned(slot-1," + cams::kRear + ")"} + commit;
        // Assigning the same camera again is not cut short: the layout is still written and
        // announced.
        QTest::newRow("assign the camera the slot shows")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().assignCamera(kSlot1, cams::kFront); })
            << QStringList{"assigned(slot-1," + cams::kFront + ")"} + commit;
        QTest::newRow("assign an unregistered camera")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().assignCamera(kSlot2, cams::kGone); })
            << QStringList{};
        QTest::newRow("clear a slot")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().clearSlot(kSlot1); }) << commit;
        QTest::newRow("clear an empty slot")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().clearSlot(kSlot2); }) << QStringList{};
        QTest::newRow("swap") << dualWithFront << Action([](LayoutWorld &w) { w.layout().swapSlots(); }) << commit;
        QTest::newRow("to single with slot-2 selected and a zoom")
            << Action([dualWithBoth](LayoutWorld &w) {
                   dualWithBoth(w);
                   w.layout().toggleZoom(QStringLiteral("cam_x"));
               })
            << Action([](LayoutWorld &w) { w.layout().setLayoutMode(kSingle); })
            << QStringList{"selection", "zoomed"} + commit;
        // Starts from the new world without a dual setup, since setting the mode already in force
        // sends nothing.
        QTest::newRow("to dual dropping a zoom")
            << Action([](LayoutWorld &w) { w.layout().toggleZoom(QStringLiteral("cam_x")); })
            << Action([](LayoutWorld &w) { w.layout().setLayoutMode(kDual); })
            << QStringList{"zoomed"} + commit;
        // " 2 " is another spelling of the dual mode already set, so it has to be normalised
        // before it is compared.
        QTest::newRow("same mode again")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().setLayoutMode(QStringLiteral(" 2 ")); })
            << QStringList{};
        QTest::newRow("select a slot")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().setSelectedSlotId(kSlot2); })
            << QStringList{"selection"};
        QTest::newRow("select the selected slot")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().setSelectedSlotId(kSlot1); })
            << QStringList{};
        QTest::newRow("toggle a zoom twice")
            << dualWithFront
            << Action([](LayoutWorld &w) {
                   w.layout().toggleZoom(QStringLiteral("cam_x"));
                   w.layout().toggleZoom(QStringLiteral("cam_x"));
               })
            << QStringList{"zoomed", "zoomed"};
        QTest::newRow("clear an absent zoom")
            << dualWithFront << Action([](LayoutWorld &w) { w.layout().clearZoom(); }) << QStringList{};
        // Loading does not write back, so "store" is absent. The selection follows the layout
        // here, while an assignment sends it first.
        QTest::newRow("load") << dualWithBoth << Action([](LayoutWorld &w) { w.layout().loadFromSettings(); })
                              << QStringList{"layout", "selection", "assignments"};
        QTest::newRow("unregister a camera shown in a slot")
            << dualWithBoth << Action([](LayoutWorld &w) { w.registry().unregisterCamera(cams::kRear); })
            << commit;
        QTest::newRow("unregister a camera in no slot")
            << dualWithBoth << Action([](LayoutWorld &w) { w.registry().unregisterCamera(cams::kSide); })
            << QStringList{};
        // Both slots are emptied in one step, so the three events come once and not once per
        // camera.
        QTest::newRow("unregister both cameras of a unit shown")
            << Action([](LayoutWorld &w) {
                   QVERIFY(w.showInDual(cams::kFrontAir, cams::kRear));
                   // A unit change after the assignment is not checked again.
                   w.registry().setPhysicalUnitId(cams::kRear, QStringLiteral("unit:front"));
               })
            << Action([](LayoutWorld &w) { w.registry().unregisterPhysicalUnit(QStringLiteral("unit:front")); })
            << commit;
    }

    void signalOrder()
    {
        QFETCH(Action, setup);
        QFETCH(Action, action);
        QFETCH(QStringList, events);
        LayoutWorld world;
        setup(world);
        // Attached after the setup, so that the setup's own signals stay out. Declared after the
        // world, so it disconnects while the controller and store still exist.
        SignalLog log(world.layout(), world.store());
        action(world);
        QCOMPARE(log.events(), events);
    }

    // A layoutChanged listener reads the new layout from the controller
    // while the store still holds the old one.
    void layoutChangedPrecedesTheStoreWrite()
    {
        LayoutWorld world;
        QStringList seen;
        QObject::connect(&world.layout(), &SlotLayoutController::layoutChanged, &world.layout(), [&] {
            seen << world.layout().registeredCameraIdInSlot(kSlot1) << storedSlotCameras(world.store()).first();
        });
        QObject::connect(&world.layout(), &SlotLayoutController::assignmentsChanged, &world.layout(),
                         [&] { seen << storedSlotCameras(world.store()).first(); });
        QVERIFY(world.layout().assignCamera(kSlot1, cams::kFront));
        // The first two entries come from layoutChanged: the controller shows the front camera,
        // the store still has an empty slot. The third comes from assignmentsChanged, when the
        // store has caught up.
        QCOMPARE(seen, (QStringList{cams::kFront, "", cams::kFront}));
    }
};

PAVO_REGISTER_TEST(SlotLayoutSignalsTest);
#include "tst_slotlayoutsignals.moc"
