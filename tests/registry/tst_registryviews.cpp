/*
 * Checks what the camera registry derives from its records for display and grouping, together with
 * dummy seeding and the removal of a registration after a network name change. The views (names,
 * short ids, duplicate marks, logical cameras) are computed from the loaded records, and display
 * keys stay out of the stored list. Tests load records into a RegistryFixture, read a view and
 * compare it with literal values. Default names are expected in Korean, so a test that switches
 * the language must switch it back.
 */
#include "LogCapture.h"
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "WirelessNetworkNames.h"

#include <QSignalSpy>

using namespace pavo::app;
using pavo::test::LogCapture;

namespace {

QVariantMap shown(const CameraRegistry &registry, const QString &id)
{
    return registry.cameraDisplayInfo(id);
}

} // namespace

class RegistryViewsTest : public QObject
{
    Q_OBJECT
private slots:
    void displayNames()
    {
        // This record serves two checks: its key has no '#', so the short id is its first 16
        // characters in upper case, and its blank model shows as "unknown" with the source
        // "unresolved".
        QVariantMap noModel = wiredRecord("reg_c0000001", "v4l2-by-path:pci-0000:00:14.0-usb-0:2", "3", "Front");
        noModel.insert("cameraModel", " ");
        // The wireless name is padded and shows up trimmed. The wired record has default number 4,
        // so its stored "Old name" is ignored and the name is built from the number.
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "kw", "1", "  TARK_Lobby123  "),
                                 wiredRecord("reg_a0000001", "k1", "2", "Old name", false, 4), noModel});
        CameraRegistry &registry = *fixture.registry;
        QCOMPARE(registry.displayNameForUiOf("reg_w0000001"), QStringLiteral("TARK_Lobby123"));
        QCOMPARE(registry.displayNameForUiOf("reg_a0000001"), QStringLiteral("유선 카메라 4"));
        // Ids are matched exactly here: a leading space makes the camera unknown, which yields an
        // empty name instead of an error.
        QCOMPARE(registry.displayNameForUiOf(" reg_a0000001"), QString());
        QVERIFY(registry.cameraDisplayInfo("reg_none").isEmpty());
        const QVariantMap model = shown(registry, "reg_c0000001");
        QCOMPARE(model.value("cameraModel").toString(), QStringLiteral("unknown"));
        QCOMPARE(model.value("modelConfidence").toString(), QStringLiteral("unknown"));
        QCOMPARE(model.value("modelSource").toString(), QStringLiteral("unresolved"));
        QCOMPARE(shown(registry, "reg_a0000001").value("modelSource").toString(), QStringLiteral("user"));
        QCOMPARE(model.value("shortId").toString(), QStringLiteral("V4L2-BY-PATH:PCI"));
        // Display keys never reach the stored list.
        QVERIFY(!fixture.stored().first().toMap().contains("displayNameForUi"));

        // Only the numbered default name follows the language; the typed name and the network name
        // stay.
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("en")));
        QCOMPARE(registry.displayNameForUiOf("reg_a0000001"), QStringLiteral("Wired camera 4"));
        QCOMPARE(registry.displayNameForUiOf("reg_c0000001"), QStringLiteral("Front"));
        QCOMPARE(registry.displayNameForUiOf("reg_w0000001"), QStringLiteral("TARK_Lobby123"));
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("ko")));
    }

    // Unlike "TARK_Lobby123" in the test above, a stored wireless name such as "Lobby" is not
    // shown, and the translated default takes its place.
    void wirelessDefaultShownWhateverTheStoredName()
    {
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "kw", "1", "Lobby")});
        QCOMPARE(fixture.registry->displayNameForUiOf("reg_w0000001"), QStringLiteral("무선 카메라"));
    }

    void shortIds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rtsp");
        QTest::addColumn<QString>("shortId");
        // The key is split at '#' and the last part that is not blank wins: the trailing " " is
        // skipped, and "serial12" is shown in upper case.
        QTest::newRow("last part") << "wired" << "usb#vid_1#serial12# " << "" << "SERIAL12";
        // Nineteen letters go in and sixteen come out, ending at P.
        QTest::newRow("no hash cut to 16") << "wired" << "abcdefghijklmnopqrs" << "" << "ABCDEFGHIJKLMNOP";
        // With nothing but blank parts there is no last part to take, so the whole key is shown.
        QTest::newRow("only hashes") << "wired" << "# # #" << "" << "# # #";
        QTest::newRow("empty key") << "wired" << "" << "" << "";
        // Only the host of the stream address is used, without scheme, port or path, and its case
        // is kept. Without an address the text is a fixed "AP".
        QTest::newRow("wireless host") << "wireless" << "k" << "rtsp://cam.local:554/live" << "cam.local";
        QTest::newRow("wireless without url") << "wireless" << "k" << "" << "AP";
    }
    void shortIds()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(QString, rtsp);
        QFETCH(QString, shortId);
        // Starts from a wired record and overwrites type and address, so the rows differ in
        // nothing else.
        QVariantMap record = wiredRecord("reg_a0000001", key, "1", "A");
        record.insert("type", type);
        record.insert("rtspUrl", rtsp);
        RegistryFixture fixture({record});
        QCOMPARE(shown(*fixture.registry, "reg_a0000001").value("shortId").toString(), shortId);
    }

    // Names are compared trimmed and without regard to case, so "Front" and " front " clash. The
    // third "Front" has a default number, is shown under its generated name and does not count.
    // Two cameras called "Camera" are not marked either.
    void duplicatedOperatorNames()
    {
        RegistryFixture fixture({wiredRecord("reg_a0000001", "k1", "1", "Front"),
                                 wiredRecord("reg_b0000001", "k2", "2", " front "),
                                 wiredRecord("reg_c0000001", "k3", "3", "Front", false, 3),
                                 wiredRecord("reg_d0000001", "k4", "4", "Back"),
                                 wiredRecord("reg_e0000001", "k5", "5", "Camera"),
                                 wiredRecord("reg_f0000001", "k6", "6", "Camera")});
        QList<bool> marks;
        for (const QVariant &entry : fixture.registry->cameras())
            marks << entry.toMap().value("nameDuplicated").toBool();
        QCOMPARE(marks, (QList<bool>{true, true, false, false, false, false}));
        // The view of a single camera must carry the same mark as the full list, although the mark
        // depends on the other records.
        QCOMPARE(shown(*fixture.registry, "reg_b0000001").value("nameDuplicated"), QVariant(true));
        QCOMPARE(shown(*fixture.registry, "reg_d0000001").value("nameDuplicated"), QVariant(false));
    }

    // Records with the same trimmed physicalUnitId form one logical camera. A record without a
    // unit forms a group of its own, so the two empty ids are not merged: four records give three
    // groups.
    void logicalCameras()
    {
        RegistryFixture empty;
        QVERIFY(empty.registry->logicalCameras().isEmpty());

        QVariantMap wired = wiredRecord("reg_a0000001", "k1", "1", "A");
        wired.insert("physicalUnitId", " unit:one ");
        QVariantMap wireless = wirelessRecord("reg_w0000001", "kw", "2", "TARK_Lobby123");
        wireless.insert("physicalUnitId", "unit:one");
        QVariantMap loneA = wiredRecord("reg_b0000001", "k2", "3", "B");
        loneA.insert("physicalUnitId", "");
        QVariantMap loneB = wiredRecord("reg_c0000001", "k3", "4", "C");
        loneB.insert("physicalUnitId", "");
        // An empty type is treated as wired, which the last group's hasWired confirms.
        loneB.insert("type", "");
        RegistryFixture fixture({wired, loneA, wireless, loneB});
        // Only the wireless member is online, and that is enough to make the whole unit online.
        fixture.registry->setWirelessOnlineStates({{"reg_w0000001", true}});
        const QVariantList groups = fixture.registry->logicalCameras();
        QCOMPARE(groups.size(), 3);
        const QVariantMap unit = groups.at(0).toMap();
        // Trimming applies to the comparison only: the group reports the unit id just as its first
        // member holds it, and takes its camera id and name from that member too.
        QCOMPARE(unit.value("physicalUnitId").toString(), QStringLiteral(" unit:one "));
        QCOMPARE(unit.value("registeredCameraId").toString(), QStringLiteral("reg_a0000001"));
        QCOMPARE(unit.value("displayName").toString(), QStringLiteral("A"));
        QVERIFY(unit.value("online").toBool() && unit.value("hasWired").toBool() && unit.value("hasWireless").toBool());
        const QVariantList profiles = unit.value("profiles").toList();
        QCOMPARE(profiles.size(), 2);
        // Profiles keep the order of the list, so the wireless record is second even though
        // another camera stands between the two. Groups are ordered by their first member.
        QCOMPARE(profiles.at(1).toMap().value("displayNameForUi").toString(), QStringLiteral("TARK_Lobby123"));
        QCOMPARE(groups.at(1).toMap().value("profiles").toList().size(), 1);
        QCOMPARE(groups.at(2).toMap().value("physicalUnitId").toString(), QString());
        QVERIFY(groups.at(2).toMap().value("hasWired").toBool());
        QVERIFY(!groups.at(2).toMap().value("online").toBool());
    }

    void seeding()
    {
        RegistryFixture fixture;
        QSignalSpy changed(fixture.registry.get(), &CameraRegistry::camerasChanged);
        QSignalSpy registered(fixture.registry.get(), &CameraRegistry::cameraRegistered);
        // A count of zero adds nothing, not even the wireless dummy, and stays silent.
        QCOMPARE(fixture.registry->seedDummyCameras(0), 0);
        QCOMPARE(changed.size(), 0);
        LogCapture lines;
        // Five wired dummies are asked for and one wireless dummy comes on top, hence six. The
        // whole batch sends a single camerasChanged and no cameraRegistered.
        QCOMPARE(fixture.registry->seedDummyCameras(5), 6);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(registered.size(), 0);
        QCOMPARE(lines.events("seeded dummy cameras"), QStringList{"seeded dummy cameras 6"});
        QStringList models;
        QList<bool> online;
        QList<int> numbers;
        const QVariantList records = fixture.registry->records();
        for (int b = 0; b < 5; ++b) {
            const QVariantMap record = records.at(b).toMap();
            models << record.value("cameraModel").toString();
            online << record.value("online").toBool();
            numbers << record.value("wiredDefaultNumber").toInt();
            // Serials count up from 9000000001, so index 4 has 9000000005. The LL suffix keeps the
            // sum in 64 bits, as the value does not fit a 32-bit int.
            QCOMPARE(record.value("serialNumber").toString(), QString::number(9000000001LL + b));
            // The device id follows the online state: index 3 is online and has dummy-dev-4, while
            // index 1 is offline and has none.
            QCOMPARE(record.value("deviceId").toString(), record.value("online").toBool()
                                                              ? QStringLiteral("dummy-dev-%1").arg(b + 1)
                                                              : QString());
        }
        // The three models repeat in turn, and every third camera starting with the first is
        // online.
        QCOMPARE(models, (QStringList{"KRT310", "KRT510", "ZQ4+", "KRT310", "KRT510"}));
        QCOMPARE(online, (QList<bool>{true, false, false, true, false}));
        // The first three dummies have names of their own and number 1. Generated names begin at
        // index 3, so the numbers there run 1, 2.
        QCOMPARE(numbers, (QList<int>{1, 1, 1, 1, 2}));
        QCOMPARE(records.at(0).toMap().value("displayName").toString(), QString(20, QLatin1Char('W')));
        // Two dummies share a name on purpose of the data set, which gives the duplicate mark
        // something to show.
        QCOMPARE(records.at(1).toMap().value("displayName"), records.at(2).toMap().value("displayName"));
        QCOMPARE(records.at(3).toMap().value("displayName").toString(), QStringLiteral("유선 카메라 1"));
        const QVariantMap wireless = records.at(5).toMap();
        QCOMPARE(wireless.value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_DUMMYCAM1#sn:9000000099"));
        QCOMPARE(wireless.value("rtspUrl").toString(), wireless::defaultRtspUrl());
        QVERIFY(fixture.stored().isEmpty());
        // The same call again finds its dummies present and adds none.
        QCOMPARE(fixture.registry->seedDummyCameras(5), 0);
    }

    void seedingSkipsTakenSerialsAndCapsTheCount()
    {
        // The first serial is taken by a real camera and a wireless camera is already registered.
        // Of three slots only 2 and 3 are filled, and no wireless dummy is added, so the result is
        // 2.
        RegistryFixture fixture({wiredRecord("reg_a0000001", "k1", "9000000001", "Real"),
                                 wirelessRecord("reg_w0000001", "kw", "2", "TARK_Lobby123")});
        QCOMPARE(fixture.registry->seedDummyCameras(3), 2);
        // The key keeps the slot number: skipping slot 1 does not renumber the rest.
        QCOMPARE(fixture.record(2).value("stableKey").toString(), QStringLiteral("dummy:wired:2"));
        RegistryFixture many;
        // The wired count is capped at 40, and the wireless dummy makes it 41.
        QCOMPARE(many.registry->seedDummyCameras(100), 41);
    }

    void unregisteringAfterANetworkNameChange()
    {
        RegistryFixture fixture({wiredRecord("reg_a0000001", "k1", "1", "A"),
                                 wirelessRecord("reg_w0000001", "kw", "2", "TARK_Lobby123"),
                                 wirelessRecord("reg_w0000002", "kw2", "3", "TARK_Other123")});
        // A blank id falls back to the first wireless registration. The wired camera stands
        // earlier in the list and is passed over, and the second wireless one stays.
        unregisterCameraAfterSsidChange(fixture.registry.get(), QStringLiteral("  "), QStringLiteral("TARK_New12345"));
        QVERIFY(fixture.registry->cameraById("reg_w0000001").isEmpty());
        QVERIFY(!fixture.registry->cameraById("reg_w0000002").isEmpty());
        // A given id is trimmed and used as it is, even for a wired camera.
        unregisterCameraAfterSsidChange(fixture.registry.get(), QStringLiteral(" reg_a0000001 "), QString());
        QCOMPARE(fixture.registry->count(), 1);
        // No registration to remove is no refusal.
        const SsidChangeUnregistration gone =
            unregisterCameraAfterSsidChange(fixture.registry.get(), QStringLiteral("reg_none"), QString());
        QVERIFY(!gone.registered && !gone.unregistered && gone.refusal.isEmpty());
        // A null registry is accepted and does nothing.
        unregisterCameraAfterSsidChange(nullptr, QString(), QString());
        QCOMPARE(fixture.registry->count(), 1);

        // Without an id and without a wireless camera there is no candidate, so the wired one must
        // survive and the reported id is empty.
        RegistryFixture wiredOnly({wiredRecord("reg_a0000001", "k1", "1", "A")});
        const SsidChangeUnregistration none = unregisterCameraAfterSsidChange(wiredOnly.registry.get(), QString(), QString());
        QCOMPARE(wiredOnly.registry->count(), 1);
        QVERIFY(none.registeredCameraId.isEmpty() && !none.registered && !none.unregistered && none.refusal.isEmpty());

        // A camera that records is kept, with the registry's reason.
        RegistryFixture recording({wirelessRecord("reg_w0000001", "kw", "2", "TARK_Lobby123")});
        recording.registry->setRecordingPredicate([](const QString &) { return true; });
        const SsidChangeUnregistration refused =
            unregisterCameraAfterSsidChange(recording.registry.get(), QString(), QStringLiteral("TARK_New12345"));
        // On a refusal the result still names the camera it picked, so the caller can tell
        // "registered but kept" from "nothing to remove".
        QCOMPARE(refused.registeredCameraId, QStringLiteral("reg_w0000001"));
        QVERIFY(refused.registered && !refused.unregistered);
        QVERIFY(!refused.refusal.isEmpty());
        QCOMPARE(refused.refusal, recording.registry->statusMessage());
        QCOMPARE(recording.registry->count(), 1);
        // An empty predicate lifts the recording check, and the same camera can now be removed.
        // The refusal text must be empty this time.
        recording.registry->setRecordingPredicate({});
        const SsidChangeUnregistration done =
            unregisterCameraAfterSsidChange(recording.registry.get(), QStringLiteral("reg_w0000001"), QString());
        QVERIFY(done.registered && done.unregistered && done.refusal.isEmpty());
    }
};

PAVO_REGISTER_TEST(RegistryViewsTest);
#include "tst_registryviews.moc"
