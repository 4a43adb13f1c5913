/*
 * Tests how discovered devices get their display numbers and how registered cameras are tied to
 * devices. The numbering tests call assignDiscoveryOrdinals directly and carry one map from call
 * to call, because that map is what lets a device keep its number. The binding tests work through
 * a registry: a camera is first bound with rebindStableKey, then matchDiscovered is given a device
 * list and may only confirm or drop that binding. Wireless cameras take another path, where
 * setWirelessOnlineStates decides whether they are online.
 */
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "DiscoveryOrdinals.h"

#include <QSignalSpy>

using namespace pavo::app;

namespace {

// Builds one entry of a discovery list. The number is added only when above 0, so a device without
// one lacks the key altogether.
QVariantMap device(const QString &key, bool registered = false, int number = 0, const QString &id = QString())
{
    QVariantMap map{{QStringLiteral("stableKey"), key}, {QStringLiteral("registered"), registered},
                    {QStringLiteral("id"), id}};
    if (number > 0)
        map.insert(QStringLiteral("wiredDefaultNumber"), number);
    return map;
}

QList<int> ordinals(const QVariantList &devices)
{
    QList<int> out;
    for (const QVariant &entry : devices)
        out << entry.toMap().value(QStringLiteral("discoveryOrdinal")).toInt();
    return out;
}

const QString kA = QStringLiteral("reg_a0000001");

} // namespace

class DiscoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void ordinalsWithoutReservationsAreRenumbered()
    {
        DiscoveryOrdinalMap map;
        const QSet<int> none;
        QVariantList devices{device("a"), device("b"), device("c")};
        assignDiscoveryOrdinals(&devices, &map, &none);
        QCOMPARE(ordinals(devices), (QList<int>{1, 2, 3}));
        // With nothing reserved, numbers close up: after "a" leaves, "b" goes from 2 to 1 and "c"
        // from 3 to 2, although the map still held their old numbers.
        devices.removeFirst();
        assignDiscoveryOrdinals(&devices, &map, &none);
        QCOMPARE(ordinals(devices), (QList<int>{1, 2}));
        QVariantList empty;
        assignDiscoveryOrdinals(&empty, &map, &none);
        // An empty list also clears the map, so numbers are not remembered across a moment without
        // devices.
        QVERIFY(map.isEmpty());
        assignDiscoveryOrdinals(nullptr, &map, &none);
    }

    void ordinalsAvoidReservedNumbersAndStay()
    {
        DiscoveryOrdinalMap map;
        QSet<int> reserved{1};
        QVariantList devices{device("a"), device("b"), device("c")};
        assignDiscoveryOrdinals(&devices, &map, &reserved);
        QCOMPARE(ordinals(devices), (QList<int>{2, 3, 4}));
        devices.removeFirst();
        devices.append(device("d"));
        assignDiscoveryOrdinals(&devices, &map, &reserved);
        // With a reservation present the map counts: "b" and "c" keep 3 and 4, and the new "d"
        // takes 2, which "a" gave up.
        QCOMPARE(ordinals(devices), (QList<int>{3, 4, 2}));
        // A registration starts using 4: its holder moves.
        reserved.insert(4);
        assignDiscoveryOrdinals(&devices, &map, &reserved);
        // "c" held 4 and must leave it. 1 and 4 are reserved, "d" has 2 and "b" has 3, so the
        // smallest number left is 5.
        QCOMPARE(ordinals(devices), (QList<int>{3, 5, 2}));
    }

    void registeredDevicesShowTheirDefaultNumber()
    {
        DiscoveryOrdinalMap map{{"r", 5}, {"x", 3}};
        const QSet<int> reserved{3, 7};
        // "x" takes its own 3 first; "r" then keeps the 5 it had, and "s",
        // which had none, gets the smallest free number.
        QVariantList devices{device("x", true, 3), device("r", true, 3), device("s", true, 3), device("t", true, 7),
                             device(QString())};
        assignDiscoveryOrdinals(&devices, &map, &reserved);
        // The last device has no key and shows 5, which is also its place in the list, even though
        // "r" has 5 too. Without a key it cannot be remembered, so it must not enter the map.
        QCOMPARE(ordinals(devices), (QList<int>{3, 5, 1, 7, 5}));
        QCOMPARE(map.value("t"), 7);
        QVERIFY(!map.contains(QString()));
    }

    void allNumbersTakenGivesOne()
    {
        DiscoveryOrdinalMap map;
        QSet<int> reserved;
        // Every number from 1 to 9999 is reserved here, so the search finds nothing free and falls
        // back to 1, even though 1 is reserved as well.
        for (int i = 1; i <= 9999; ++i)
            reserved.insert(i);
        QVariantList devices{device("a")};
        assignDiscoveryOrdinals(&devices, &map, &reserved);
        QCOMPARE(ordinals(devices), QList<int>{1});
    }

    // A binding survives only if the first listed device with the camera's key also has the bound
    // id. The last two rows match in key and id and still lose the binding, because of the form of
    // their key.
    void matchingKeepsOnlyTheBindingsItCanConfirm_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("boundDevice");
        QTest::addColumn<QVariantList>("devices");
        QTest::addColumn<bool>("online");
        const QString k = QStringLiteral("v4l2-by-path:p1");
        QTest::newRow("same device listed") << k << "cam_1" << QVariantList{device(k, true, 0, "cam_1")} << true;
        QTest::newRow("no devices") << k << "cam_1" << QVariantList{} << false;
        QTest::newRow("another id") << k << "cam_1" << QVariantList{device(k, true, 0, "cam_2")} << false;
        QTest::newRow("only the first device counts")
            << k << "cam_1" << QVariantList{device(k, true, 0, "cam_2"), device(k, true, 0, "cam_1")} << false;
        QTest::newRow("offline is not brought online") << k << "" << QVariantList{device(k, true, 0, "cam_1")} << false;
        QTest::newRow("caps-based key") << "Cam|video/x-raw" << "cam_1"
                                        << QVariantList{device("Cam|video/x-raw", true, 0, "cam_1")} << false;
        QTest::newRow("parked key") << "unbound-wired:reg_a0000001" << "cam_1"
                                    << QVariantList{device("unbound-wired:reg_a0000001", true, 0, "cam_1")} << false;
    }
    void matchingKeepsOnlyTheBindingsItCanConfirm()
    {
        QFETCH(QString, key);
        QFETCH(QString, boundDevice);
        QFETCH(QVariantList, devices);
        QFETCH(bool, online);
        RegistryFixture fixture({wiredRecord(kA, "old", "1", "A")});
        // The rebind comes before the spy is created, so its own camerasChanged is not counted. An
        // empty boundDevice leaves the camera offline.
        fixture.registry->rebindStableKey(kA, key, boundDevice);
        QSignalSpy changed(fixture.registry.get(), &CameraRegistry::camerasChanged);
        fixture.registry->matchDiscovered(devices);
        QCOMPARE(fixture.registry->isOnline(kA), online);
        QCOMPARE(fixture.registry->deviceIdForRegistered(kA), online ? boundDevice : QString());
        // The signal is due only when a bound camera goes offline. A camera that was offline
        // already, or that stays online, gives none.
        QCOMPARE(changed.size(), boundDevice.isEmpty() || online ? 0 : 1);
        fixture.registry->matchDiscovered(devices);
        // Matching the same list again must change nothing, so the count stays where it was.
        QCOMPARE(changed.size(), boundDevice.isEmpty() || online ? 0 : 1);
    }

    void matchingGivesWirelessRecordsTheirPreviewId()
    {
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "wireless:ssid:TARK_Camera01#sn:123", "1", "W"),
                                 wiredRecord(kA, QString(), "2", "A")});
        // The wired id is in the map on purpose: its state is ignored, as the isOnline check below
        // shows. Nor may the wired record's empty key match the listed device, whose key is empty
        // too.
        fixture.registry->setWirelessOnlineStates({{QStringLiteral("reg_w0000001"), true}, {kA, true}});
        fixture.registry->matchDiscovered({device(QString(), false, 0, "cam_1")});
        QCOMPARE(fixture.registry->deviceIdForRegistered("reg_w0000001"), QStringLiteral("cam_wireless_283a1f569fe8"));
        QVERIFY(fixture.registry->isOnline("reg_w0000001"));
        QVERIFY(!fixture.registry->isOnline(kA));
        QSignalSpy changed(fixture.registry.get(), &CameraRegistry::camerasChanged);
        // An empty map and an unknown id both leave the known cameras as they were, so neither
        // raises a signal. A camera missing from the map does not go offline by that.
        fixture.registry->setWirelessOnlineStates({});
        fixture.registry->setWirelessOnlineStates({{QStringLiteral("reg_other"), false}});
        QCOMPARE(changed.size(), 0);
        fixture.registry->setWirelessOnlineStates({{QStringLiteral("reg_w0000001"), false}});
        QCOMPARE(changed.size(), 1);
        // Being online is a state of the running registry and is not written into the stored
        // record.
        QVERIFY(fixture.stored().first().toMap().value("online").isNull());
    }

    void rebind()
    {
        RegistryFixture fixture({wiredRecord(kA, "k1", "1", "A"), wiredRecord("reg_b0000001", "k2", "2", "B")});
        fixture.store->setWiredImageSettingsForCamera(kA, {{"flip", true}});
        RegistrySignalLog log(fixture.registry.get());
        QVERIFY(!fixture.registry->rebindStableKey(QStringLiteral("reg_none"), QStringLiteral("x")));
        QVERIFY(log.events.isEmpty());
        QVERIFY(!fixture.registry->rebindStableKey(kA, QStringLiteral("  ")));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("새 장치 식별자가 비어 있습니다."));
        QVERIFY(!fixture.registry->rebindStableKey(kA, QStringLiteral("k2")));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("다른 등록 카메라가 이미 이 장치를 사용합니다."));
        // The refusals above changed the status message, so their signals are dropped before the
        // exact sequence of a successful rebind is compared.
        log.events.clear();

        // The key is trimmed, so this is the key the camera already has. Only the device id is
        // new, and the image settings are therefore kept.
        QVERIFY(fixture.registry->rebindStableKey(kA, QStringLiteral(" k1 "), QStringLiteral("cam_1")));
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraUpdated:reg_a0000001", "statusChanged"}));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("카메라 장치가 다시 배정되었습니다."));
        QVERIFY(!fixture.store->wiredImageSettingsForCamera(kA).isEmpty());
        QVERIFY(fixture.registry->isOnline(kA));

        // A really different key means another device, so the image settings saved for the old one
        // are removed. As no device id is given, the camera is offline afterwards.
        QVERIFY(fixture.registry->rebindStableKey(kA, QStringLiteral("k3")));
        QVERIFY(fixture.store->wiredImageSettingsForCamera(kA).isEmpty());
        QVERIFY(!fixture.registry->isOnline(kA));
        QCOMPARE(fixture.stored().first().toMap().value("stableKey").toString(), QStringLiteral("k3"));
    }
};

PAVO_REGISTER_TEST(DiscoveryTest);
#include "tst_discovery.moc"
