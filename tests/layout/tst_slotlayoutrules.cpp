/*
 * Checks the rules of the layout controller one operation at a time, with data tables for those
 * that have many cases. A test brings the layout into a starting state, runs one operation and
 * compares the slots, and where it matters also the selection, the zoom and the store's copy. The
 * starting state has to be built in order, because assigning moves the selection and switching the
 * mode can change both selection and zoom. Two tests leave out the registry or the store to show
 * what still works without them.
 */
#include "LayoutWorld.h"
#include "TestRegistry.h"

#include <QTest>

using namespace pavo::app;

// Assignment, clearing, swapping, selection, zoom and mode switches against
// the real store and registry.
class SlotLayoutRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void assignCamera_data()
    {
        // "before" fills the two slots, "after" is expected in the controller and the store alike,
        // and "selected" is the slot selected at the end, with slot-1 selected at the start.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("slotId");
        QTest::addColumn<QString>("cameraId");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selected");

        using cams::kFront, cams::kFrontAir, cams::kRear;
        QTest::newRow("into an empty slot") << kDual << QStringList{"", ""} << kSlot1 << kFront << true
                                            << QStringList{kFront, ""} << kSlot1;
        QTest::newRow("id with blanks is trimmed") << kDual << QStringList{"", ""} << kSlot2 << "  " + kRear + " "
                                                   << true << QStringList{"", kRear} << kSlot2;
        // A camera is in one slot at a time, so giving it to slot-1 empties slot-2.
        QTest::newRow("taken from the other slot") << kDual << QStringList{"", kFront} << kSlot1 << kFront << true
                                                   << QStringList{kFront, ""} << kSlot1;
        // The replaced camera leaves the layout; it is not moved to the free slot-2.
        QTest::newRow("replaces the slot's camera") << kDual << QStringList{kRear, ""} << kSlot1 << kFront << true
                                                    << QStringList{kFront, ""} << kSlot1;
        // FrontAir and Front share unit:front. Assigning FrontAir to slot-2 therefore changes both
        // slots: Rear is replaced there, and Front is taken out of slot-1.
        QTest::newRow("other registration of the same unit")
            << kDual << QStringList{kFront, kRear} << kSlot2 << kFrontAir << true << QStringList{"", kFrontAir}
            << kSlot2;
        // Assigning what is already there counts as success and disturbs neither slot.
        QTest::newRow("same camera again") << kDual << QStringList{kFront, kRear} << kSlot1 << kFront << true
                                           << QStringList{kFront, kRear} << kSlot1;
        // A hidden slot can be filled and even becomes the selected one, while the mode stays
        // single.
        QTest::newRow("hidden slot in single mode") << kSingle << QStringList{kFront, ""} << kSlot2 << kRear << true
                                                    << QStringList{kFront, kRear} << kSlot2;
        // A refused assignment also leaves the selection alone: slot-1 stays selected although
        // slot-2 was asked for.
        QTest::newRow("camera not registered") << kDual << QStringList{kFront, ""} << kSlot2 << cams::kGone << false
                                               << QStringList{kFront, ""} << kSlot1;
        // Gives "REG_0000000A", which matches no registered camera. Blanks are forgiven, case is
        // not.
        QTest::newRow("ids compare exactly") << kDual << QStringList{"", ""} << kSlot1 << kFront.toUpper() << false
                                             << QStringList{"", ""} << kSlot1;
        QTest::newRow("slot not in the list") << kDual << QStringList{"", ""} << "slot-3" << kFront << false
                                              << QStringList{"", ""} << kSlot1;
        // The id is trimmed to an empty one, which is a request to clear the slot and not an
        // unknown camera, so it succeeds.
        QTest::newRow("blank id clears the slot") << kDual << QStringList{kFront, kRear} << kSlot1 << "   " << true
                                                  << QStringList{"", kRear} << kSlot1;
    }

    void assignCamera()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, before);
        QFETCH(QString, slotId);
        QFETCH(QString, cameraId);
        QFETCH(bool, ok);
        QFETCH(QStringList, after);
        QFETCH(QString, selected);

        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(before.at(0), before.at(1)));
        // Comes after the filling, because showInDual() switches to dual whatever mode the case
        // asks for.
        layout.setLayoutMode(mode);
        // Filling the slots selected the last one assigned; this gives every case the same start.
        layout.setSelectedSlotId(kSlot1);
        // A text that is no camera id, so that an unwanted write would show. It has to follow
        // setSelectedSlotId(), which writes this value itself.
        world.store().setSelectedRegisteredCameraId(QStringLiteral("untouched"));

        QCOMPARE(layout.assignCamera(slotId, cameraId), ok);
        QCOMPARE(slotCameras(layout), after);
        QCOMPARE(layout.selectedSlotId(), selected);
        QCOMPARE(layout.layoutMode(), mode);
        QCOMPARE(storedSlotCameras(world.store()), after);
        QCOMPARE(world.store().selectedSlotId(), selected);
        // Clearing succeeds too but assigns no camera, so the marker must survive it just as it
        // survives a refusal.
        const bool assigned = ok && !cameraId.trimmed().isEmpty();
        QCOMPARE(world.store().selectedRegisteredCameraId(),
                 assigned ? cameraId.trimmed() : QStringLiteral("untouched"));
    }

    // The id has to be looked up in the registry, so without one even a well-formed id is refused
    // and the slots stay empty.
    void assignNeedsARegistry()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        store.load();
        SlotLayoutController layout(&store, nullptr);
        QVERIFY(!layout.assignCamera(kSlot1, cams::kFront));
        QCOMPARE(slotCameras(layout), (QStringList{"", ""}));
        // Refused for two reasons at once: the layout is in single mode and both slots are empty.
        QVERIFY(!layout.swapSlots());
        QCOMPARE(layout.firstEmptySlotId(), kSlot1);
    }

    void withoutAStoreTheLayoutWorksInMemory()
    {
        // This store serves the registry alone. The controller gets none, so its changes have
        // nowhere to be written.
        SettingsSandbox sandbox;
        LocalSettingsStore records;
        records.load();
        records.setRegisteredCameras(cams::standardSet());
        CameraRegistry registry(&records);
        registry.loadFromSettingsStore();
        SlotLayoutController layout(nullptr, &registry);
        layout.loadFromSettings();
        layout.setLayoutMode(kDual);
        QVERIFY(layout.assignCamera(kSlot2, cams::kRear));
        QVERIFY(layout.swapSlots());
        QCOMPARE(slotCameras(layout), (QStringList{cams::kRear, ""}));
        // The swap moved Rear to slot-1, but the selection stays on the slot that the assignment
        // had selected.
        QCOMPARE(layout.selectedSlotId(), kSlot2);
        // Shows that the controller does not write through the registry's store either.
        QCOMPARE(storedSlotCameras(records), (QStringList{"", ""}));
    }

    void connectionTypeOfTheAssignedCamera_data()
    {
        QTest::addColumn<QString>("cameraId");
        // An invalid QVariant stands for a slot without the key, since no text could tell a
        // missing key from an empty value.
        QTest::addColumn<QVariant>("connectionType");
        QTest::newRow("wired") << cams::kFront << QVariant(QStringLiteral("wired"));
        QTest::newRow("wireless") << cams::kFrontAir << QVariant(QStringLiteral("wireless"));
        QTest::newRow("no type, wireless key") << cams::kLegacyAir << QVariant(QStringLiteral("wireless"));
        QTest::newRow("no type, other key") << cams::kUntyped << QVariant();
    }

    void connectionTypeOfTheAssignedCamera()
    {
        QFETCH(QString, cameraId);
        QFETCH(QVariant, connectionType);
        LayoutWorld world;
        QVERIFY(world.layout().assignCamera(kSlot1, cameraId));
        const QVariantMap slot = world.layout().slotAt(0);
        // Checked apart from the value, because value() returns an invalid QVariant for a missing
        // key as well as for an invalid value stored under it.
        QCOMPARE(slot.contains(QStringLiteral("connectionType")), connectionType.isValid());
        QCOMPARE(slot.value(QStringLiteral("connectionType")), connectionType);
    }

    // The slot a camera was taken from keeps its connection type; clearing
    // and swapping bring it up to date.
    void connectionTypeOfEmptiedSlots()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(QString(), cams::kFrontAir));
        QVERIFY(layout.assignCamera(kSlot1, cams::kFrontAir));
        // slot-2 lost its camera to slot-1, yet still says "wireless".
        QCOMPARE(layout.slotAt(1), (QVariantMap{{"slotId", kSlot2}, {"registeredCameraId", ""},
                                                {"connectionType", "wireless"}}));

        // Gives slot-2 a wired camera over the leftover wireless type, so that the swap has a
        // different type to carry each way.
        QVERIFY(layout.assignCamera(kSlot2, cams::kRear));
        // Cameras and their connection types change places; the slot ids stay where they are.
        QVERIFY(layout.swapSlots());
        QCOMPARE(layout.slotAt(0), (QVariantMap{{"slotId", kSlot1}, {"registeredCameraId", cams::kRear},
                                                {"connectionType", "wired"}}));
        QCOMPARE(layout.slotAt(1), (QVariantMap{{"slotId", kSlot2}, {"registeredCameraId", cams::kFrontAir},
                                                {"connectionType", "wireless"}}));

        // Unlike a camera taken away by another slot, an explicit clear removes the connection
        // type with the camera.
        QVERIFY(layout.clearSlot(kSlot2));
        QCOMPARE(layout.slotAt(1), (QVariantMap{{"slotId", kSlot2}, {"registeredCameraId", ""}}));
    }

    void clearSlot()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(cams::kFront, cams::kRear));
        // Rear has no device, so this is the preview id the registry gives it while it is offline.
        layout.toggleZoom(QStringLiteral("cam_pending_") + cams::kRear);

        QVERIFY(layout.clearSlot(kSlot2));
        QCOMPARE(slotCameras(layout), (QStringList{cams::kFront, ""}));
        QCOMPARE(storedSlotCameras(world.store()), (QStringList{cams::kFront, ""}));
        QCOMPARE(layout.selectedSlotId(), kSlot2);
        // Clearing touches the slot alone. The selection, the selected camera in the store and the
        // zoom still point to what was there before.
        QCOMPARE(world.store().selectedRegisteredCameraId(), cams::kRear);
        QCOMPARE(layout.zoomedCameraId(), QStringLiteral("cam_pending_") + cams::kRear);

        // Clearing an empty slot succeeds, so a caller need not look first.
        QVERIFY(layout.clearSlot(kSlot2));
        QVERIFY(!layout.clearSlot(QStringLiteral("slot-0")));
        // Slot ids are compared as given; the trimming that assignCamera() does applies to the
        // camera id.
        QVERIFY(!layout.clearSlot(QStringLiteral(" slot-1")));
        QCOMPARE(slotCameras(layout), (QStringList{cams::kFront, ""}));
    }

    void swapSlots_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("two cameras") << kDual << QStringList{cams::kFront, cams::kRear} << true
                                     << QStringList{cams::kRear, cams::kFront};
        // One camera is enough for a swap, which then simply moves it to the other slot.
        QTest::newRow("one camera moves over") << kDual << QStringList{cams::kFront, ""} << true
                                               << QStringList{"", cams::kFront};
        // With nothing to move the swap reports false, though the slots end up the same either
        // way.
        QTest::newRow("both empty") << kDual << QStringList{"", ""} << false << QStringList{"", ""};
        // Refused because slot-2 is hidden: a swap would replace the visible camera by one the
        // user cannot see in the layout.
        QTest::newRow("single mode") << kSingle << QStringList{cams::kFront, cams::kRear} << false
                                     << QStringList{cams::kFront, cams::kRear};
    }

    void swapSlots()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, before);
        QFETCH(bool, ok);
        QFETCH(QStringList, after);
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(before.at(0), before.at(1)));
        layout.setLayoutMode(mode);
        layout.setSelectedSlotId(kSlot1);
        // Set last, because a switch to single clears the zoom. The text matches no camera, and
        // toggleZoom() takes it all the same.
        layout.toggleZoom(QStringLiteral("cam_zoomed"));

        QCOMPARE(layout.swapSlots(), ok);
        QCOMPARE(slotCameras(layout), after);
        QCOMPARE(storedSlotCameras(world.store()), after);
        // The selection belongs to the slot and does not travel with the camera.
        QCOMPARE(layout.selectedSlotId(), kSlot1);
        QCOMPARE(layout.zoomedCameraId(), QStringLiteral("cam_zoomed"));
    }

    void setLayoutMode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("dual") << "dual" << kDual << 2;
        // "2x2", "quad" and "1x2" all become "dual" and give two slots, also where the name speaks
        // of four.
        QTest::newRow("2x2") << "2x2" << kDual << 2;
        QTest::newRow("quad in capitals with blanks") << "  QUAD " << kDual << 2;
        QTest::newRow("1x2") << "1x2" << kDual << 2;
        // A text that names no two-slot mode ends in single instead of being refused, and so does
        // an empty one.
        QTest::newRow("other word") << "triple" << kSingle << 1;
        QTest::newRow("empty") << "" << kSingle << 1;
    }

    void setLayoutMode()
    {
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QFETCH(int, slotCount);
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        // A new layout is in single mode already, so the cases that end there start from dual to
        // make the call a real change.
        if (mode == kSingle)
            layout.setLayoutMode(kDual);
        layout.setLayoutMode(text);
        QCOMPARE(layout.layoutMode(), mode);
        QCOMPARE(layout.slotCount(), slotCount);
        QCOMPARE(layout.layoutModeInt(),
                 int(mode == kDual ? SlotLayoutController::Dual : SlotLayoutController::Single));
        QCOMPARE(layout.layoutSlots().size(), slotCount);
        QCOMPARE(layout.enrichedSlots().size(), slotCount);
        // The store gets the normalized word: "  QUAD " is stored as "dual".
        QCOMPARE(world.store().layoutMode(), mode);
    }

    // "single" shows only slot-1; the second slot keeps its camera for the
    // return to "dual".
    void singleModeKeepsTheHiddenSlot()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(cams::kFront, cams::kRear));

        layout.setLayoutMode(kSingle);
        QCOMPARE(layout.layoutSlots(), (QVariantList{layout.slotAt(0)}));
        QCOMPARE(layout.slotAt(1).value("registeredCameraId").toString(), cams::kRear);
        QCOMPARE(layout.registeredCameraIdInSlot(kSlot2), cams::kRear);
        // The stored list keeps both slots in single mode, which is what lets a hidden camera come
        // back after a restart.
        QCOMPARE(storedSlotCameras(world.store()), (QStringList{cams::kFront, cams::kRear}));
        // slot-2 was selected through the last assignment. As it is now hidden, the selection
        // falls back to slot-1, in the store as well.
        QCOMPARE(layout.selectedSlotId(), kSlot1);
        QCOMPARE(world.store().selectedSlotId(), kSlot1);

        layout.setLayoutMode(kDual);
        QCOMPARE(layout.layoutSlots().size(), 2);
        QCOMPARE(layout.layoutSlots().at(1).toMap().value("registeredCameraId").toString(), cams::kRear);
    }

    void selectionAcrossModeSwitches_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("toMode");
        QTest::addColumn<QString>("after");
        QTest::newRow("slot-2 to single") << kSlot2 << kSingle << kSlot1;
        QTest::newRow("slot-1 to single") << kSlot1 << kSingle << kSlot1;
        // Going to dual hides nothing, but a selection that names neither slot is still replaced
        // by slot-1, with or without a number at its end.
        QTest::newRow("unknown slot to dual") << "slot-9" << kDual << kSlot1;
        QTest::newRow("no number to dual") << "slot-x" << kDual << kSlot1;
    }

    void selectionAcrossModeSwitches()
    {
        QFETCH(QString, selected);
        QFETCH(QString, toMode);
        QFETCH(QString, after);
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        // Starts from the opposite mode, so that the later call really switches.
        layout.setLayoutMode(toMode == kDual ? kSingle : kDual);
        layout.setSelectedSlotId(selected);
        // The selection is taken without a check against the slots; it is the mode switch that
        // corrects it.
        QCOMPARE(layout.selectedSlotId(), selected);
        layout.setLayoutMode(toMode);
        QCOMPARE(layout.selectedSlotId(), after);
        QCOMPARE(world.store().selectedSlotId(), after);
    }

    void selectedSlotIsMirroredIntoTheStore()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(cams::kFront));
        layout.setSelectedSlotId(kSlot2);
        QCOMPARE(world.store().selectedSlotId(), kSlot2);
        // Selecting an empty slot also clears the selected camera in the store, whereas
        // clearSlot() on the selected slot leaves it.
        QCOMPARE(world.store().selectedRegisteredCameraId(), QString());
        layout.setSelectedSlotId(kSlot1);
        QCOMPARE(world.store().selectedRegisteredCameraId(), cams::kFront);
    }

    void lookups()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QCOMPARE(layout.firstEmptySlotId(), kSlot1);
        QVERIFY(layout.assignCamera(kSlot1, cams::kFront));
        QCOMPARE(layout.layoutMode(), kSingle);
        // The search covers the hidden slot too: in single mode with slot-1 filled the answer is
        // slot-2.
        QCOMPARE(layout.firstEmptySlotId(), kSlot2);
        QVERIFY(layout.assignCamera(kSlot2, cams::kRear));
        // An empty text means that no slot is free, so a caller has to test for it before using
        // the id.
        QCOMPARE(layout.firstEmptySlotId(), QString());

        QCOMPARE(layout.slotAt(1).value("slotId").toString(), kSlot2);
        // An index outside 0 and 1, negative ones included, gives an empty map.
        QVERIFY(layout.slotAt(2).isEmpty());
        QVERIFY(layout.slotAt(-1).isEmpty());
        QCOMPARE(layout.registeredCameraIdInSlot(kSlot1), cams::kFront);
        // An unknown slot gives the same empty text as a slot without a camera.
        QCOMPARE(layout.registeredCameraIdInSlot(QStringLiteral("slot-3")), QString());
    }

    void toggleZoom()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        layout.toggleZoom(QStringLiteral("cam_a"));
        QCOMPARE(layout.zoomedCameraId(), QStringLiteral("cam_a"));
        layout.toggleZoom(QStringLiteral("cam_b"));
        // Another id replaces the zoom directly; the same id a second time ends it.
        QCOMPARE(layout.zoomedCameraId(), QStringLiteral("cam_b"));
        layout.toggleZoom(QStringLiteral("cam_b"));
        QCOMPARE(layout.zoomedCameraId(), QString());
        layout.toggleZoom(QStringLiteral("cam_c"));
        layout.clearZoom();
        QCOMPARE(layout.zoomedCameraId(), QString());
    }

    // A zoom survives the switch to "dual" only on a camera of slot 1 or 2.
    void zoomAcrossModeSwitches_data()
    {
        QTest::addColumn<QString>("zoomed");
        QTest::addColumn<QString>("afterDual");
        // The zoom holds preview ids, and Rear, being offline, has the pending form.
        const QString hidden = QStringLiteral("cam_pending_") + cams::kRear;
        QTest::newRow("camera of the hidden slot") << hidden << hidden;
        // Side is registered, but that is not enough to keep the zoom: it has to be in one of the
        // slots.
        QTest::newRow("camera in no slot") << QStringLiteral("cam_pending_") + cams::kSide << QString();
        // Rear is in slot-2, but its registered id is compared with preview ids and so finds no
        // match.
        QTest::newRow("registered id instead of preview id") << cams::kRear << QString();
    }

    void zoomAcrossModeSwitches()
    {
        QFETCH(QString, zoomed);
        QFETCH(QString, afterDual);
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(QString(), cams::kRear));
        layout.toggleZoom(zoomed);
        layout.setLayoutMode(kSingle);
        // The switch to single ends the zoom in all three cases, whichever camera it was on.
        QCOMPARE(layout.zoomedCameraId(), QString());

        // Zoomed again while Rear's slot is hidden, so the way back to dual is tested on its own.
        layout.toggleZoom(zoomed);
        layout.setLayoutMode(kDual);
        QCOMPARE(layout.zoomedCameraId(), afterDual);
    }

    // Swapping, unregistering and clearing do not look at the zoom. It stays on the preview id
    // even when that camera is gone from the slots and the registry.
    void zoomOutlivesItsCamerasSlot()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(cams::kFront, cams::kRear));
        // Asked for before the removal, while the registry still knows the camera.
        const QString zoomed = world.registry().previewCameraId(cams::kFront);
        layout.toggleZoom(zoomed);
        QVERIFY(layout.swapSlots());
        QVERIFY(world.registry().unregisterCamera(cams::kFront));
        // The swap had moved Front to slot-2, so its removal empties that slot and leaves Rear in
        // slot-1.
        QCOMPARE(slotCameras(layout), (QStringList{cams::kRear, ""}));
        QVERIFY(layout.clearSlot(kSlot1));
        QCOMPARE(layout.zoomedCameraId(), zoomed);
    }
};

PAVO_REGISTER_TEST(SlotLayoutRulesTest);
#include "tst_slotlayoutrules.moc"
