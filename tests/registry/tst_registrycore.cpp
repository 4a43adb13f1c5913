/*
 * Exercises the camera registry through its public calls, using Qt Test. A test hands record maps
 * to a RegistryFixture, which loads them into a registry backed by a settings store, and then
 * compares three views: the records the registry returns, the list the store holds, and the
 * signals logged in order. Runtime state (online, deviceId) lives only in the registry, so tests
 * that need a bound device set it after loading, through registration or a rebind. Fixtures are
 * local to each test, but the interface language is application-wide, so the test that changes it
 * switches back to Korean at its end.
 */
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "RegisteredCameraRecord.h"

#include <QSignalSpy>

using namespace pavo::app;

namespace {

// The lookup table below accepts this form of key, in contrast to a caps-based or parked key. One
// test appends a letter to it to get a second, distinct key.
const QString kByPath = QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:2:1.0-video-index0");

// Takes the map by value, so the caller's record keeps its time. Only updatedAt is dropped;
// createdAt stays in the comparison and therefore has to survive a reload unchanged.
QVariantMap withoutTimes(QVariantMap record)
{
    record.remove(QStringLiteral("updatedAt"));
    return record;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test
// itself: it fills the rows for the slot of the same name without the suffix.
class RegistryCoreTest : public QObject
{
    Q_OBJECT
private slots:
    void loadKeepsStoredOrderAndResetsRuntimeKeys()
    {
        // A record without a registeredCameraId is dropped on load. It sits between two valid
        // ones, so three records go in, two come out, and the third must move up to index 1.
        QVariantMap nameless = wiredRecord(QString(), QStringLiteral("k2"), QStringLiteral("2"), QStringLiteral("B"));
        QVariantMap first = wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("k1"), QStringLiteral("1"),
                                        QStringLiteral("A"));
        // Stale runtime keys in the stored list: loading must overwrite them, not trust them.
        first.insert(QStringLiteral("online"), true);
        first.insert(QStringLiteral("deviceId"), QStringLiteral("cam_x"));
        const QVariantMap third = wirelessRecord(QStringLiteral("reg_c0000003"),
                                                 QStringLiteral("wireless:ssid:TARK_Front123#sn:3"),
                                                 QStringLiteral("3"), QStringLiteral("TARK_Front123"));
        RegistryFixture fixture({first, nameless, third});
        QCOMPARE(fixture.registry->count(), 2);
        QCOMPARE(fixture.record(0).value("registeredCameraId").toString(), QStringLiteral("reg_a0000001"));
        QCOMPARE(fixture.record(1).value("registeredCameraId").toString(), QStringLiteral("reg_c0000003"));
        for (const QVariant &entry : fixture.registry->records()) {
            // Comparing with a typed QVariant also proves the key is present. A missing key would
            // give an invalid QVariant, which does not equal false.
            QCOMPARE(entry.toMap().value("online"), QVariant(false));
            QCOMPARE(entry.toMap().value("deviceId"), QVariant(QString()));
        }
        QCOMPARE(fixture.registry->wirelessCount(), 1);
    }

    // On load, a wireless key that holds only the network name gets the serial number appended:
    // "wireless:ssid:TARK_Camera01" with serial 77 becomes "wireless:ssid:TARK_Camera01#sn:77".
    // The new key is written back to the store as well.
    void loadRekeysWirelessRecordsKeyedByNetworkNameOnly()
    {
        const QVariantMap legacy = wirelessRecord(QStringLiteral("reg_w0000001"),
                                                  QStringLiteral("wireless:ssid:TARK_Camera01"), QStringLiteral("77"),
                                                  QStringLiteral("TARK_Camera01"));
        RegistryFixture fixture({legacy});
        QCOMPARE(fixture.record(0).value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_Camera01#sn:77"));
        // Rekeying does not count as an update of the record, so updatedAt keeps its loaded value.
        QCOMPARE(fixture.record(0).value("updatedAt").toString(), QStringLiteral("2025-01-01T00:00:00Z"));
        QCOMPARE(fixture.stored().first().toMap().value("stableKey").toString(),
                 QStringLiteral("wireless:ssid:TARK_Camera01#sn:77"));

        // Without a serial number, or with the new key already taken, the
        // old key stays.
        QVariantMap noSerial = legacy;
        // A serial number of blanks counts as none, so no "#sn:" suffix with an empty tail can
        // arise.
        noSerial.insert(QStringLiteral("serialNumber"), QStringLiteral(" "));
        RegistryFixture unchanged({noSerial});
        QCOMPARE(unchanged.record(0).value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_Camera01"));

        // The holder of the wanted key is a wired record, which shows that the check for a taken
        // key is not limited to wireless ones. The legacy record is then at index 1.
        QVariantMap holder = wiredRecord(QStringLiteral("reg_h0000001"), QStringLiteral("wireless:ssid:TARK_Camera01#sn:77"),
                                         QStringLiteral("5"), QStringLiteral("Holder"));
        RegistryFixture taken({holder, legacy});
        QCOMPARE(taken.record(1).value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_Camera01"));
    }

    // Round trip: registers one wired and one wireless camera, opens a second store and registry
    // on the same data, and compares what comes back.
    void aNewStoreAndRegistryLoadWhatTheFirstWrote()
    {
        RegistryFixture fixture;
        // The padded serial numbers and the upper-case cable serial are deliberate input: the
        // cable serial must come back trimmed and in lower case, as "cable1".
        const QString wired = fixture.registry->registerWired(kByPath, QStringLiteral("KRT310 Camera"),
                                                              QStringLiteral("cam_1"), QStringLiteral("krt310"),
                                                              QStringLiteral(" 1001 "), QString(), 0,
                                                              QStringLiteral(" CABLE1 "), QStringLiteral("Front"));
        const QString wireless = fixture.registry->registerWireless(QStringLiteral("2002"), QString(), QString(),
                                                                    QString(), QStringLiteral("zq4"),
                                                                    QStringLiteral("Camera01"));
        QVERIFY(!wired.isEmpty() && !wireless.isEmpty());
        // Registering with a device id puts the camera online at once; the reopened registry must
        // not inherit that.
        QCOMPARE(fixture.registry->isOnline(wired), true);

        // Declared before the registry that uses it, because locals are destroyed in reverse order
        // and the store has to outlive that registry.
        std::unique_ptr<LocalSettingsStore> store;
        auto reopened = fixture.reopen(store);
        QCOMPARE(reopened->count(), 2);
        const QVariantMap wiredAgain = reopened->cameraById(wired);
        QCOMPARE(wiredAgain.value("online"), QVariant(false));
        QCOMPARE(wiredAgain.value("deviceId"), QVariant(QString()));
        // The first registry still has the camera online on cam_1. Setting both runtime keys to
        // their reset values by hand lets the rest of the two maps be compared whole.
        QVariantMap original = fixture.registry->cameraById(wired);
        original.insert(QStringLiteral("online"), false);
        original.insert(QStringLiteral("deviceId"), QString());
        QCOMPARE(withoutTimes(wiredAgain), withoutTimes(original));
        QCOMPARE(wiredAgain.value("wiredCableSerial").toString(), QStringLiteral("cable1"));
        // The model was given as "zq4"; registration turns it into the canonical spelling before
        // it is stored.
        QCOMPARE(reopened->cameraById(wireless).value("cameraModel").toString(), QStringLiteral("ZQ4+"));
    }

    // Runtime keys and seeded dummy cameras stay in memory only. The list in the store is checked
    // entry by entry for their keys.
    void persistedListHoldsNoRuntimeKeysNorDummies()
    {
        RegistryFixture fixture;
        fixture.registry->registerWired(kByPath, QStringLiteral("Cam"), QStringLiteral("cam_1"),
                                        QStringLiteral("KRT510"), QStringLiteral("1"));
        QVERIFY(fixture.registry->seedDummyCameras(2) > 0);
        // This second registration comes after the seeding on purpose: it makes the registry write
        // its list while dummies are in it, so the filter is really put to work.
        fixture.registry->registerWired(kByPath + QStringLiteral("x"), QStringLiteral("Cam"), QString(),
                                        QStringLiteral("KRT510"), QStringLiteral("2"));
        const QVariantList stored = fixture.stored();
        QCOMPARE(stored.size(), 2);
        for (const QVariant &entry : stored) {
            const QVariantMap record = entry.toMap();
            QVERIFY(!record.contains("online"));
            QVERIFY(!record.contains("deviceId"));
            QVERIFY(!record.contains("dummy"));
        }
        // The dummies are still in the registry, so the two stored entries result from filtering
        // and not from their removal.
        QVERIFY(fixture.registry->count() > 2);
    }

    void deviceLookupOfWiredRecords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("boundDevice");
        QTest::addColumn<QString>("askedDevice");
        QTest::addColumn<bool>("found");
        // The asked device id is trimmed before it is compared, so " cam_1 " finds cam_1.
        QTest::newRow("bound and same device") << kByPath << "cam_1" << " cam_1 " << true;
        QTest::newRow("other device") << kByPath << "cam_1" << "cam_2" << false;
        // An empty device id on both sides is not a match: a record without a bound device is
        // never found this way.
        QTest::newRow("offline") << kByPath << "" << "" << false;
        // In this row and the next, key and device both agree and still nothing is found. The kind
        // of key alone rules the record out.
        QTest::newRow("caps-based key") << "Cam|video/x-raw" << "cam_1" << "cam_1" << false;
        QTest::newRow("parked key") << "unbound-wired:reg_x" << "cam_1" << "cam_1" << false;
    }
    void deviceLookupOfWiredRecords()
    {
        QFETCH(QString, key);
        QFETCH(QString, boundDevice);
        QFETCH(QString, askedDevice);
        QFETCH(bool, found);
        // The record starts under another key and without a device, since loading clears deviceId.
        // The rebind then sets key and device together, which a stored record could not do.
        RegistryFixture fixture({wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("old"), QStringLiteral("1"),
                                             QStringLiteral("A"))});
        QVERIFY(fixture.registry->rebindStableKey(QStringLiteral("reg_a0000001"), key, boundDevice));
        // The lookup reports a miss as an empty map, hence the negated flag.
        QCOMPARE(fixture.registry->cameraByStableKeyAndDevice(key, askedDevice).isEmpty(), !found);
    }

    // For a wireless record the key alone decides, so a device id that matches nothing is ignored.
    // An unknown key still gives an empty map.
    void deviceLookupReturnsWirelessRecordsWhateverTheDevice()
    {
        const QString key = QStringLiteral("wireless:ssid:TARK_Camera01#sn:1");
        RegistryFixture fixture({wirelessRecord(QStringLiteral("reg_w0000001"), key, QStringLiteral("1"),
                                                QStringLiteral("TARK_Camera01"))});
        QVERIFY(!fixture.registry->cameraByStableKeyAndDevice(key, QStringLiteral("anything")).isEmpty());
        QVERIFY(fixture.registry->cameraByStableKeyAndDevice(QStringLiteral("nope"), QString()).isEmpty());
    }

    // The preview id depends on the record: wireless ones get a prefix with twelve hex digits,
    // wired ones use their bound device id, and wired ones without a device get "cam_pending_"
    // plus the registered id.
    void previewCameraIds()
    {
        QVariantMap blankDevice = wiredRecord(QStringLiteral("reg_b0000001"), QStringLiteral("kb"), QStringLiteral("1"),
                                              QStringLiteral("B"));
        RegistryFixture fixture({wirelessRecord(QStringLiteral("reg_w0000001"), QString(), QStringLiteral("9"),
                                                QStringLiteral("W")),
                                 wirelessRecord(QStringLiteral("reg_w0000002"),
                                                QStringLiteral("wireless:ssid:TARK_Camera01#sn:123"),
                                                QStringLiteral("8"), QStringLiteral("W2")),
                                 blankDevice});
        // The wireless ids are pinned as literals, so a change in how they are derived fails here
        // even if it is consistent.
        QCOMPARE(fixture.registry->previewCameraId(QStringLiteral("reg_w0000001")),
                 QStringLiteral("cam_wireless_e3b0c44298fc"));
        QCOMPARE(fixture.registry->previewCameraId(QStringLiteral("reg_w0000002")),
                 QStringLiteral("cam_wireless_283a1f569fe8"));
        // A device id of blanks counts as no device, which leads to the pending form.
        QVERIFY(fixture.registry->rebindStableKey(QStringLiteral("reg_b0000001"), QStringLiteral("kb"),
                                                  QStringLiteral("   ")));
        QCOMPARE(fixture.registry->previewCameraId(QStringLiteral("reg_b0000001")),
                 QStringLiteral("cam_pending_reg_b0000001"));
        // A real device id is trimmed, so " cam_9 " previews as "cam_9".
        QVERIFY(fixture.registry->rebindStableKey(QStringLiteral("reg_b0000001"), QStringLiteral("kb"),
                                                  QStringLiteral(" cam_9 ")));
        QCOMPARE(fixture.registry->previewCameraId(QStringLiteral("reg_b0000001")), QStringLiteral("cam_9"));
        // The registered id, unlike the device id, is matched exactly: one leading space makes it
        // unknown, and the result is empty.
        QCOMPARE(fixture.registry->previewCameraId(QStringLiteral(" reg_b0000001")), QString());
    }

    // Two ids name the same unit if they are equal after trimming, if their records share a
    // stableKey, or if their physicalUnitId values agree after trimming. The relation is not
    // transitive: A matches B by key and C by unit, yet B does not match C.
    void samePhysicalUnit()
    {
        QVariantMap a = wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("shared"), QStringLiteral("1"),
                                    QStringLiteral("A"));
        QVariantMap b = wiredRecord(QStringLiteral("reg_b0000001"), QStringLiteral("shared"), QStringLiteral("2"),
                                    QStringLiteral("B"));
        QVariantMap c = wirelessRecord(QStringLiteral("reg_c0000001"), QStringLiteral("kc"), QStringLiteral("3"),
                                       QStringLiteral("C"));
        // The fixture gives a wired record the unit "unit:" plus its own id, so this padded value
        // puts C into A's unit.
        c.insert(QStringLiteral("physicalUnitId"), QStringLiteral(" unit:reg_a0000001 "));
        RegistryFixture fixture({a, b, c});
        CameraRegistry &registry = *fixture.registry;
        // Equal ids match even though no such camera is registered, but two empty ids do not.
        QVERIFY(registry.samePhysicalUnit(QStringLiteral("reg_zz"), QStringLiteral(" reg_zz ")));
        QVERIFY(registry.samePhysicalUnit(QStringLiteral("reg_a0000001"), QStringLiteral("reg_b0000001")));
        QVERIFY(registry.samePhysicalUnit(QStringLiteral("reg_a0000001"), QStringLiteral("reg_c0000001")));
        QVERIFY(!registry.samePhysicalUnit(QStringLiteral("reg_b0000001"), QStringLiteral("reg_c0000001")));
        QVERIFY(!registry.samePhysicalUnit(QStringLiteral("reg_a0000001"), QStringLiteral("reg_zz")));
        QVERIFY(!registry.samePhysicalUnit(QString(), QString()));
    }

    void unregisterIsRefusedWhileRecording()
    {
        RegistryFixture fixture({wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("k1"), QStringLiteral("1"),
                                             QStringLiteral("A"))});
        // Stored so the test can see that a refused removal leaves the camera's settings alone and
        // that a successful one deletes them.
        fixture.store->setWiredImageSettingsForCamera(QStringLiteral("reg_a0000001"), {{"flip", true}});
        fixture.registry->setRecordingPredicate([](const QString &id) { return id == QLatin1String("reg_a0000001"); });
        RegistrySignalLog log(fixture.registry.get());
        QVERIFY(!fixture.registry->unregisterCamera(QStringLiteral("reg_a0000001")));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("녹화 중에는 카메라 등록을 해제할 수 없습니다."));
        // A refusal changes only the status text; no list or camera signal may go out, since
        // nothing was removed.
        QCOMPARE(log.events, QStringList{"statusChanged"});
        QCOMPARE(fixture.registry->count(), 1);
        QVERIFY(!fixture.store->wiredImageSettingsForCamera(QStringLiteral("reg_a0000001")).isEmpty());

        // An unknown id is no refusal: no message either.
        QVERIFY(!fixture.registry->unregisterCamera(QStringLiteral("reg_nobody")));
        QCOMPARE(log.events.size(), 1);

        // The unit-wide removal does not ask the recording check.
        QVERIFY(fixture.registry->unregisterPhysicalUnit(QStringLiteral(" unit:reg_a0000001 ")));
        QCOMPARE(fixture.registry->count(), 0);
        QVERIFY(fixture.store->wiredImageSettingsForCamera(QStringLiteral("reg_a0000001")).isEmpty());
    }

    void unregisterOrderAndStoreCleanup()
    {
        RegistryFixture fixture({wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("k1"), QStringLiteral("1"),
                                             QStringLiteral("A")),
                                 wiredRecord(QStringLiteral("reg_b0000001"), QStringLiteral("k2"), QStringLiteral("2"),
                                             QStringLiteral("B"))});
        fixture.store->setPendingWifiRejoin(QStringLiteral("reg_a0000001"), QStringLiteral("TARK_Camera01"));
        fixture.store->setWiredImageSettingsForCamera(QStringLiteral("reg_a0000001"), {{"flip", true}});
        RegistrySignalLog log(fixture.registry.get());
        // Starts at -1 so that a signal that never came can be told from a store that was empty
        // when it came.
        int storedWhenAnnounced = -1;
        // Reads the store from inside the signal. Finding one entry of the original two proves
        // that the list is written before the change is announced, so listeners may rely on the
        // store.
        connect(fixture.registry.get(), &CameraRegistry::camerasChanged, this,
                [&] { storedWhenAnnounced = int(fixture.stored().size()); });
        QVERIFY(fixture.registry->unregisterCamera(QStringLiteral("reg_a0000001")));
        // The order is part of the contract: when cameraUnregistered arrives, listeners have
        // already been told to refresh the list, and the status text comes last.
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraUnregistered:reg_a0000001", "statusChanged"}));
        QCOMPARE(storedWhenAnnounced, 1);
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("카메라 등록이 해제되었습니다."));
        // The pending rejoin named this camera, so it has to go along with the registration.
        QVERIFY(!fixture.store->hasPendingWifiRejoin());
        QVERIFY(fixture.store->wiredImageSettingsForCamera(QStringLiteral("reg_a0000001")).isEmpty());
    }

    void unregisterPhysicalUnitRemovesEveryRegistrationOfTheUnit()
    {
        QVariantMap wired = wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("k1"), QStringLiteral("1"),
                                        QStringLiteral("A"));
        QVariantMap other = wiredRecord(QStringLiteral("reg_b0000001"), QStringLiteral("k2"), QStringLiteral("2"),
                                        QStringLiteral("B"));
        QVariantMap wireless = wirelessRecord(QStringLiteral("reg_c0000001"), QStringLiteral("kc"), QStringLiteral("3"),
                                              QStringLiteral("C"));
        wireless.insert(QStringLiteral("physicalUnitId"), QStringLiteral("unit:reg_a0000001"));
        RegistryFixture fixture({wired, other, wireless});
        RegistrySignalLog log(fixture.registry.get());
        QVERIFY(fixture.registry->unregisterPhysicalUnit(QStringLiteral("unit:reg_a0000001")));
        // Members are removed from the end of the list to the front, so C at index 2 is reported
        // before A at index 0. The list and status signals are sent once for the whole unit, not
        // once per camera.
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraUnregistered:reg_c0000001",
                                          "cameraUnregistered:reg_a0000001", "statusChanged"}));
        QCOMPARE(fixture.registry->count(), 1);
        // A unit without members and a blank unit id both return false; a blank id must not act as
        // a wildcard.
        QVERIFY(!fixture.registry->unregisterPhysicalUnit(QStringLiteral("unit:none")));
        QVERIFY(!fixture.registry->unregisterPhysicalUnit(QStringLiteral("  ")));
    }

    void setPhysicalUnitId()
    {
        RegistryFixture fixture({wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("k1"), QStringLiteral("1"),
                                             QStringLiteral("A"))});
        RegistrySignalLog log(fixture.registry.get());
        // The trimmed value equals the one already held, so the call succeeds without any signal.
        QVERIFY(fixture.registry->setPhysicalUnitId(QStringLiteral("reg_a0000001"), QStringLiteral(" unit:reg_a0000001 ")));
        QVERIFY(log.events.isEmpty());
        // A real change is trimmed, stored and announced. The result true thus means that the
        // camera exists, not that something changed.
        QVERIFY(fixture.registry->setPhysicalUnitId(QStringLiteral("reg_a0000001"), QStringLiteral(" mine ")));
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraUpdated:reg_a0000001"}));
        QCOMPARE(fixture.stored().first().toMap().value("physicalUnitId").toString(), QStringLiteral("mine"));
        QVERIFY(!fixture.registry->setPhysicalUnitId(QStringLiteral("reg_none"), QStringLiteral("x")));

        // Clearing the unit is allowed, and it is what makes ensurePhysicalUnitId create a new
        // one: "unit:" followed by a lower-case UUID without braces. The id is also kept in the
        // record, not merely returned.
        QVERIFY(fixture.registry->setPhysicalUnitId(QStringLiteral("reg_a0000001"), QString()));
        const QString made = fixture.registry->ensurePhysicalUnitId(QStringLiteral("reg_a0000001"));
        QVERIFY(QRegularExpression(QStringLiteral("^unit:[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$")).match(made).hasMatch());
        QCOMPARE(fixture.registry->cameraById(QStringLiteral("reg_a0000001")).value("physicalUnitId").toString(), made);
    }

    void identifierAndTimeForms()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^reg_[0-9a-f]{8}$"))
                    .match(record::newRegisteredCameraId()).hasMatch());
        RegistryFixture fixture;
        const QString id = fixture.registry->registerWired(kByPath, QStringLiteral("Cam"), QString(),
                                                           QStringLiteral("KRT310"), QStringLiteral("1"));
        const QVariantMap record = fixture.registry->cameraById(id);
        // Times are UTC in whole seconds with a trailing Z, without fractions or an offset.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(record.value("createdAt").toString()).hasMatch());
        // Both fields must agree at registration; two separate clock readings could differ when a
        // second passes between them.
        QCOMPARE(record.value("createdAt"), record.value("updatedAt"));
    }

    void languageChangeRetranslatesDefaultNamesOnly()
    {
        // The final argument, 2, is the default number, and it marks the name as a generated one.
        // The other two names are a network name and one typed by the operator, and neither may be
        // translated.
        RegistryFixture fixture({wiredRecord(QStringLiteral("reg_a0000001"), QStringLiteral("k1"), QStringLiteral("1"),
                                             QStringLiteral("유선 카메라 2"), false, 2),
                                 wirelessRecord(QStringLiteral("reg_w0000001"), QStringLiteral("kw"), QStringLiteral("2"),
                                                QStringLiteral("TARK_Camera01")),
                                 wiredRecord(QStringLiteral("reg_b0000001"), QStringLiteral("k2"), QStringLiteral("3"),
                                             QStringLiteral("Mine"))});
        QSignalSpy changed(fixture.registry.get(), &CameraRegistry::camerasChanged);
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("en")));
        // One signal covers the whole language change, however many names were rewritten.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(fixture.record(0).value("displayName").toString(), QStringLiteral("Wired camera 2"));
        QCOMPARE(fixture.record(1).value("displayName").toString(), QStringLiteral("TARK_Camera01"));
        QCOMPARE(fixture.record(2).value("displayName").toString(), QStringLiteral("Mine"));
        QCOMPARE(fixture.stored().first().toMap().value("displayName").toString(), QStringLiteral("Wired camera 2"));
        QCOMPARE(CameraRegistry::wirelessDefaultDisplayName(), QStringLiteral("Wireless camera"));
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("ja")));
        QCOMPARE(fixture.record(0).value("displayName").toString(), QStringLiteral("有線カメラ 2"));
        // Looks up a message outside the registry, to show that the translation is installed for
        // the application and not just applied to the names.
        QCOMPARE(QCoreApplication::translate("QObject", "이미 등록된 카메라입니다."),
                 QStringLiteral("すでに登録されているカメラです。"));
        // Going back must rebuild the first name from its number. It also restores the language in
        // which other tests expect their texts.
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("ko")));
        QCOMPARE(fixture.record(0).value("displayName").toString(), QStringLiteral("유선 카메라 2"));
    }
};

PAVO_REGISTER_TEST(RegistryCoreTest);
#include "tst_registrycore.moc"
