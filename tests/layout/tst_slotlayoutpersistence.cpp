/*
 * Checks what of the layout comes back after a restart, how stored slots are corrected at load,
 * and how the controller follows cameras that come and go in the registry. The restart tests
 * change the layout, call restart() and compare the new controller and store with what was set.
 * Layouts that assignCamera() would not produce are written straight into the store. The last two
 * tests work through the registry's signals, connected from the start in one and only later in the
 * other.
 */
#include "LayoutWorld.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace pavo::app;

// The layout across restarts (a new store, registry and controller on the
// same files) and its reactions to the registry's changes.
class SlotLayoutPersistenceTest : public QObject
{
    Q_OBJECT
private slots:
    void layoutSurvivesARestart()
    {
        LayoutWorld world;
        SlotLayoutController &before = world.layout();
        QVERIFY(world.showInDual(cams::kFrontAir, cams::kRear));
        // Sets a zoom so that the check for an empty one after the restart means something: mode,
        // slots and selection are stored, the zoom is not.
        before.toggleZoom(world.registry().previewCameraId(cams::kRear));

        world.restart();
        // A new reference is needed, because restart() destroyed the controller that "before"
        // refers to.
        SlotLayoutController &after = world.layout();
        QCOMPARE(after.layoutMode(), kDual);
        QCOMPARE(after.layoutSlots(),
                 (QVariantList{QVariantMap{{"slotId", kSlot1}, {"registeredCameraId", cams::kFrontAir},
                                           {"connectionType", "wireless"}},
                               QVariantMap{{"slotId", kSlot2}, {"registeredCameraId", cams::kRear},
                                           {"connectionType", "wired"}}}));
        // slot-2 was assigned last and so was the selected slot when the layout was stored.
        QCOMPARE(after.selectedSlotId(), kSlot2);
        QCOMPARE(world.store().selectedRegisteredCameraId(), cams::kRear);
        QCOMPARE(after.zoomedCameraId(), QString());
    }

    void hiddenSlotSurvivesARestartInSingleMode()
    {
        LayoutWorld world;
        QVERIFY(world.showInDual(cams::kFront, cams::kRear));
        world.layout().setLayoutMode(kSingle);

        world.restart();
        QCOMPARE(world.layout().layoutMode(), kSingle);
        QCOMPARE(world.layout().layoutSlots().size(), 1);
        QCOMPARE(slotCameras(world.layout()), (QStringList{cams::kFront, cams::kRear}));
        // Assigning Rear had selected slot-2; the switch to single moved the selection to the
        // visible slot, and that is what was stored.
        QCOMPARE(world.layout().selectedSlotId(), kSlot1);
        world.layout().setLayoutMode(kDual);
        QCOMPARE(world.layout().enrichedSlots().at(1).toMap().value("registeredCameraId").toString(), cams::kRear);
    }

    // Stored slots are brought back to the layout rules at load: a camera
    // the registry no longer holds, the same camera twice, two cameras of
    // one physical unit.
    void storedSlotsAreNormalizedAtLoad_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("loaded");
        // Rear stays in slot-2: the camera behind an emptied slot does not move up.
        QTest::newRow("camera gone from slot-1") << QStringList{cams::kGone, cams::kRear}
                                                 << QStringList{"", cams::kRear};
        QTest::newRow("camera gone from slot-2") << QStringList{cams::kFront, cams::kGone}
                                                 << QStringList{cams::kFront, ""};
        // When two slots conflict, slot-1 keeps its camera and slot-2 is emptied.
        QTest::newRow("same camera twice") << QStringList{cams::kRear, cams::kRear} << QStringList{cams::kRear, ""};
        // The ids differ, but both records name unit:front. Slot order decides here as well, not
        // which of the two is wired.
        QTest::newRow("two cameras of one unit") << QStringList{cams::kFrontAir, cams::kFront}
                                                 << QStringList{cams::kFrontAir, ""};
        QTest::newRow("two different cameras") << QStringList{cams::kRear, cams::kFront}
                                               << QStringList{cams::kRear, cams::kFront};
    }

    void storedSlotsAreNormalizedAtLoad()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, loaded);
        LayoutWorld world;
        // Goes past the controller, since assignCamera() refuses an unknown camera and would
        // itself resolve the two conflicts.
        world.store().setLayout(kDual, storedLayout(stored.at(0), stored.at(1)));
        world.restart();
        QCOMPARE(slotCameras(world.layout()), loaded);
        for (int i = 0; i < 2; ++i) {
            const QVariantMap slot = world.layout().slotAt(i);
            // The stored entries came without a type: the load fills it in for a camera it keeps
            // and leaves none on an emptied slot.
            QCOMPARE(slot.contains("connectionType"), !loaded.at(i).isEmpty());
        }
    }

    // Load does not write back; the emptied slot reaches the files with the
    // next change of the layout.
    void slotEmptiedAtLoadIsStoredWithTheNextChange()
    {
        LayoutWorld world;
        world.store().setLayout(kDual, storedLayout(cams::kGone, QString()));
        world.restart();
        QCOMPARE(slotCameras(world.layout()), (QStringList{"", ""}));
        // The store still holds the unknown id although the controller shows the slot as empty.
        QCOMPARE(storedSlotCameras(world.store()), (QStringList{cams::kGone, ""}));

        // Changes slot-2 alone, yet the whole list is stored, so the unknown id in slot-1
        // disappears with it.
        QVERIFY(world.layout().assignCamera(kSlot2, cams::kRear));
        world.restart();
        QCOMPARE(storedSlotCameras(world.store()), (QStringList{"", cams::kRear}));
        QCOMPARE(slotCameras(world.layout()), (QStringList{"", cams::kRear}));
    }

    // slot-2 is hidden in single mode, but the load does not correct such a selection; that
    // happens when setLayoutMode() switches the mode.
    void storedSelectionIsTakenAsItIs()
    {
        LayoutWorld world;
        world.store().setSelectedSlotId(kSlot2);
        world.restart();
        QCOMPARE(world.layout().layoutMode(), kSingle);
        QCOMPARE(world.layout().selectedSlotId(), kSlot2);
    }

    // Both pointers may be null. The load then keeps the defaults, single mode and two empty
    // slots, and emits no layoutChanged.
    void withoutAStoreLoadChangesNothing()
    {
        SlotLayoutController layout(nullptr, nullptr);
        QSignalSpy layoutSpy(&layout, &SlotLayoutController::layoutChanged);
        layout.loadFromSettings();
        QCOMPARE(layoutSpy.count(), 0);
        QCOMPARE(layout.layoutMode(), kSingle);
        QCOMPARE(slotCameras(layout), (QStringList{"", ""}));
    }

    void unregisteringEmptiesItsSlot()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(cams::kFront, cams::kRear));

        QVERIFY(world.registry().unregisterCamera(cams::kFront));
        // The exact map shows that the connection type goes too, unlike in a slot whose camera was
        // moved to another slot.
        QCOMPARE(layout.slotAt(0), (QVariantMap{{"slotId", kSlot1}, {"registeredCameraId", ""}}));
        QCOMPARE(slotCameras(layout), (QStringList{"", cams::kRear}));
        QCOMPARE(layout.selectedSlotId(), kSlot2);
        world.restart();
        // The controller stored the emptied slot on its own; no layout call was made after the
        // removal.
        QCOMPARE(slotCameras(world.layout()), (QStringList{"", cams::kRear}));
    }

    // A camera removed while the controller was not yet listening (start-up
    // connects the registry only after seeding) leaves its slot at the next
    // registration.
    void registrationDropsSlotsOfRemovedCameras()
    {
        LayoutWorld world(cams::standardSet(), false);
        SlotLayoutController &layout = world.layout();
        QVERIFY(layout.assignCamera(kSlot1, cams::kFront));
        QVERIFY(world.registry().unregisterCamera(cams::kFront));
        // The removal went unnoticed, so the slot still names a camera the registry no longer has.
        QCOMPARE(slotCameras(layout), (QStringList{cams::kFront, ""}));
        // Connecting does not replay the missed signal; it takes the next registration to start
        // the clean-up.
        world.wireRegistry();

        // Created after the preparation, so that it counts only what the registrations cause.
        QSignalSpy assignments(&layout, &SlotLayoutController::assignmentsChanged);
        const QString added = world.registry().registerWired(QStringLiteral("v4l2-by-id:usb-PAVO_Dock#ef56"),
                                                             QStringLiteral("PAVO Dock"), QStringLiteral("dev-7"),
                                                             QStringLiteral("KRT310"), QStringLiteral("3001"));
        QVERIFY2(!added.isEmpty(), qPrintable(world.registry().statusMessage()));
        // The one signal stands for the clean-up. The new camera itself is not put into a slot, as
        // the empty list below shows.
        QCOMPARE(assignments.count(), 1);
        QCOMPARE(slotCameras(layout), (QStringList{"", ""}));
        QCOMPARE(storedSlotCameras(world.store()), (QStringList{"", ""}));

        const QString another = world.registry().registerWired(QStringLiteral("v4l2-by-id:usb-PAVO_Desk#ab78"),
                                                               QStringLiteral("PAVO Desk"), QStringLiteral("dev-8"),
                                                               QStringLiteral("KRT310"), QStringLiteral("3002"));
        QVERIFY(!another.isEmpty());
        // The second registration finds nothing to clean up and so emits nothing.
        QCOMPARE(assignments.count(), 1);
        QVERIFY(layout.assignCamera(kSlot1, another));
    }
};

PAVO_REGISTER_TEST(SlotLayoutPersistenceTest);
#include "tst_slotlayoutpersistence.moc"
