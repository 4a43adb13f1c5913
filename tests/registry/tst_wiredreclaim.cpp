/*
 * Checks how saved wired camera registrations are matched to attached devices, parked when offline
 * and claimed back by serial number. The first tests call the key helpers directly; the rest load
 * records into a RegistryFixture, call the registry, then compare the returned value with the
 * record in memory, the stored list, the status message, the signals or the captured log lines.
 * Two kinds of serial run through the records: the camera's serialNumber, which a user types, and
 * the cable serial, which comes from the USB side. Where a camera must count as connected,
 * rebindStableKey has to run before the call under test.
 */
#include "LogCapture.h"
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "WiredDeviceKeys.h"

using namespace pavo::app;
using pavo::test::LogCapture;

namespace {

// A parked record's key is "unbound-wired:" followed by its own id. The tests spell that key out
// as a literal, so changing an id here means changing those literals too.
const QString kA = QStringLiteral("reg_a0000001");
const QString kB = QStringLiteral("reg_b0000001");

// The record is taken by value, so the caller's map stays as it was. A key that is already present
// is overwritten, and an empty map of keys gives the record back unchanged.
QVariantMap withKeys(QVariantMap record, const QVariantMap &keys)
{
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// Builds one discovery entry. The USB ids are left empty, so a test that uses it can match on the
// key and cable serial but not on vendor and product.
QVariantMap device(const QString &key, const QString &cableSerial, const QString &name = QStringLiteral("KRT310"))
{
    return {{"stableKey", key}, {"wiredCableSerial", cableSerial}, {"name", name}, {"usbVid", ""}, {"usbPid", ""}};
}

} // namespace

// Qt Test runs a slot with a _data twin once per row, and QFETCH finds a column by its name, so
// the names in both functions must stay equal. Each run builds its own fixture, so rows don't
// influence each other.
class WiredReclaimTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix the order of sources: the stored cable serial, then the tail of an
    // mf-usb-serial key, then the last known serial. Results are trimmed and lower-cased, so " AbC
    // " gives "abc". A stored value of blanks counts as absent, which is why the second row falls
    // through to the key and gives "xyz9".
    void recordCableSerial_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("serial");
        QTest::newRow("stored") << QVariantMap{{"wiredCableSerial", " AbC "}} << "abc";
        QTest::newRow("from key") << QVariantMap{{"wiredCableSerial", " "}, {"stableKey", " MF-USB-SERIAL: XyZ9 "}}
                                  << "xyz9";
        // A key tail of the form 6&1a2b&0&2 isn't accepted as a serial, so the lookup goes on to
        // lastWiredCableSerial and gives "last1".
        QTest::newRow("rejected key tail") << QVariantMap{{"stableKey", "mf-usb-serial:6&1a2b&0&2"},
                                                          {"lastWiredCableSerial", "Last1"}}
                                           << "last1";
        QTest::newRow("nothing") << QVariantMap{{"stableKey", "v4l2-by-path:x"}} << "";
    }
    void recordCableSerial()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, serial);
        QCOMPARE(wired::recordCableSerial(record), serial);
    }

    // By-path keys are compared exactly after trimming, so a difference in case means another
    // device. Windows paths are compared more loosely: case, the leading prefix and the trailing
    // {guid} and global parts don't count.
    void sameWiredDevice_data()
    {
        QTest::addColumn<QString>("recordKey");
        QTest::addColumn<QString>("deviceKey");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal") << " v4l2-by-path:a " << "v4l2-by-path:a" << true;
        QTest::newRow("case differs") << "v4l2-by-path:A" << "v4l2-by-path:a" << false;
        QTest::newRow("windows case and prefix") << "//?/USB#VID_0C45&PID_6366#7&2f&0&0000#{guid}\\global"
                                                 << "\\\\?\\usb#vid_0c45&pid_6366#7&2f&0&0000" << true;
        QTest::newRow("windows dot prefix") << "\\\\.\\usb#vid_1#x\\global" << "\\\\?\\USB#VID_1#X" << true;
        // Parked, caps-based and empty keys don't identify a physical device, so they don't match
        // even an identical string. Without this rule two unrelated records could be taken for the
        // same camera.
        QTest::newRow("parked record") << "unbound-wired:reg_x" << "unbound-wired:reg_x" << false;
        QTest::newRow("caps device") << "Cam|video/x-raw" << "Cam|video/x-raw" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void sameWiredDevice()
    {
        QFETCH(QString, recordKey);
        QFETCH(QString, deviceKey);
        QFETCH(bool, same);
        QCOMPARE(wired::isSameDeviceKey(recordKey, deviceKey), same);
    }

    // The ids come out in upper case whatever the case in the key. Up to 24 characters may stand
    // between the vendor and product parts; with 25 the pair is no longer accepted and both
    // outputs stay empty.
    void usbIdsFromKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("pid");
        QTest::newRow("windows") << "\\\\?\\usb#vid_0c45&pid_6366#x" << "0C45" << "6366";
        QTest::newRow("colon form") << "VID:1d6b PID:0104" << "1D6B" << "0104";
        QTest::newRow("24 between") << "vid_1d6b" + QString(24, QLatin1Char('x')) + "pid_0104" << "1D6B" << "0104";
        QTest::newRow("25 between") << "vid_1d6b" + QString(25, QLatin1Char('x')) + "pid_0104" << "" << "";
        QTest::newRow("none") << "v4l2-by-path:pci-0" << "" << "";
    }
    void usbIdsFromKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, vid);
        QFETCH(QString, pid);
        QString foundVid;
        QString foundPid;
        // The return value has to agree with the outputs: true when both ids were found, false
        // with both strings left empty.
        QCOMPARE(wired::usbVidPidFromStableKey(key, &foundVid, &foundPid), !vid.isEmpty());
        QCOMPARE(foundVid, vid);
        QCOMPARE(foundPid, pid);
    }

    // Loading fills in a missing cable serial from a serial-based key, here SER1 as "ser1", and
    // saves it. The second record has a by-path key, and its old last serial must not be promoted
    // to the current one.
    void loadLearnsCableSerialsFromSerialKeys()
    {
        RegistryFixture fixture({wiredRecord(kA, "mf-usb-serial:SER1", "1", "A"),
                                 withKeys(wiredRecord(kB, "v4l2-by-path:b", "2", "B"), {{"lastWiredCableSerial", "old"}})});
        QCOMPARE(fixture.record(0).value("wiredCableSerial").toString(), QStringLiteral("ser1"));
        QVERIFY(!fixture.record(1).contains("wiredCableSerial"));
        QCOMPARE(fixture.stored().first().toMap().value("wiredCableSerial").toString(), QStringLiteral("ser1"));
    }

    void bootstrapFromDiscovery()
    {
        // The three records cover the possible outcomes: A matches by its current key, B is parked
        // and matches by its last live key, and C already has a cable serial that must survive.
        RegistryFixture fixture({wiredRecord(kA, "v4l2-by-path:live", "1", "A"),
                                 withKeys(wiredRecord(kB, "unbound-wired:reg_b0000001", "2", "B"),
                                          {{"lastWiredLiveKey", "v4l2-by-path:live"}}),
                                 withKeys(wiredRecord("reg_c0000001", "v4l2-by-path:live2", "3", "C"),
                                          {{"wiredCableSerial", "kept"}})});
        // The signal log and line capture are created after the fixture, so they hold nothing from
        // loading the records.
        RegistrySignalLog log(fixture.registry.get());
        LogCapture lines;
        // None of these five entries may teach a serial. The first has no serial, the second has a
        // parked key although it equals B's key, the third is caps-based, the fourth matches no
        // record, and the fifth meets a record that already holds "kept".
        QCOMPARE(fixture.registry->bootstrapWiredCableSerialFromDiscovery(
                     {device("v4l2-by-path:live", ""), device("unbound-wired:reg_b0000001", "x"),
                      device("Cam|video/x-raw", "x"), device("/dev/video3", "x", "12ab (V4L2)"),
                      device("v4l2-by-path:live2", "other")}),
                 0);
        QVERIFY(log.events.isEmpty());
        // A single device updates two records, because its trimmed key equals A's stableKey and
        // B's lastWiredLiveKey. The return value counts updated records, not devices.
        QCOMPARE(fixture.registry->bootstrapWiredCableSerialFromDiscovery({device(" v4l2-by-path:live ", " SER9 ")}), 2);
        // Each changed record gets its own cameraUpdated in list order, followed by a single
        // camerasChanged for the whole batch.
        QCOMPARE(log.events, (QStringList{"cameraUpdated:reg_a0000001", "cameraUpdated:reg_b0000001", "camerasChanged"}));
        QCOMPARE(fixture.record(0).value("wiredCableSerial").toString(), QStringLiteral("ser9"));
        QCOMPARE(fixture.record(1).value("wiredCableSerial").toString(), QStringLiteral("ser9"));
        QCOMPARE(fixture.record(2).value("wiredCableSerial").toString(), QStringLiteral("kept"));
        // The evidence field tells which record field led to the match, so the log separates a
        // current binding from a remembered one.
        QCOMPARE(lines.events("wired-cable-serial-migrate"),
                 (QStringList{"wired-cable-serial-migrate registeredCameraId=reg_a0000001 liveStableKey=v4l2-by-path:live "
                              "wiredCableSerial=ser9 evidence=stableKey",
                              "wired-cable-serial-migrate registeredCameraId=reg_b0000001 liveStableKey=v4l2-by-path:live "
                              "wiredCableSerial=ser9 evidence=lastWiredLiveKey"}));
        QCOMPARE(fixture.stored().at(1).toMap().value("wiredCableSerial").toString(), QStringLiteral("ser9"));
    }

    void unbindParksAnOfflineRegistration()
    {
        RegistryFixture fixture({withKeys(wiredRecord(kA, "mf-usb-serial:Ser1", "1", "A"), {}),
                                 wirelessRecord("reg_w0000001", "kw", "2", "W"), wiredRecord(kB, "k2", "3", "B")});
        // Rebinding with a device id brings B online, and a connected camera can't be parked. The
        // wireless record is refused as well, which leaves A as the one that may be parked.
        fixture.registry->rebindStableKey(kB, "k2", "cam_2");
        QVERIFY(!fixture.registry->unbindOfflineWired(kB));
        QVERIFY(!fixture.registry->unbindOfflineWired("reg_w0000001"));
        QVERIFY(fixture.registry->unbindOfflineWired(kA));
        const QVariantMap parked = fixture.registry->cameraById(kA);
        // Parking replaces the live key with one made from the record's id, which frees the device
        // for another registration. The old key moves to lastWiredLiveKey with its case intact,
        // while the cable serial derived from it is kept in lower case, both as current and as
        // last value.
        QCOMPARE(parked.value("stableKey").toString(), QStringLiteral("unbound-wired:reg_a0000001"));
        QCOMPARE(parked.value("lastWiredLiveKey").toString(), QStringLiteral("mf-usb-serial:Ser1"));
        QCOMPARE(parked.value("wiredCableSerial").toString(), QStringLiteral("ser1"));
        QCOMPARE(parked.value("lastWiredCableSerial").toString(), QStringLiteral("ser1"));
        RegistrySignalLog log(fixture.registry.get());
        // Parking an already parked record succeeds without a signal, so callers may repeat the
        // call.
        QVERIFY(fixture.registry->unbindOfflineWired(kA));
        QVERIFY(log.events.isEmpty());
    }

    void offlineRegistrationLists()
    {
        // A has a cable serial but no USB ids in its key, B has ids but no serial, and C is parked
        // and carries both through its last known values. W is wireless and D is brought online
        // below, so neither may appear in an offline wired list.
        RegistryFixture fixture({withKeys(wiredRecord(kA, "k1", "1", "A"), {{"wiredCableSerial", "ser1"}}),
                                 wiredRecord(kB, "\\\\?\\usb#vid_0c45&pid_6366#x", "2", "B"),
                                 withKeys(wiredRecord("reg_c0000001", "unbound-wired:reg_c0000001", "3", "C"),
                                          {{"lastWiredCableSerial", "ser3"}, {"lastWiredLiveKey", "usb#vid_1d6b&pid_0104"}}),
                                 wirelessRecord("reg_w0000001", "kw", "4", "W"),
                                 wiredRecord("reg_d0000001", "k4", "5", "D")});
        fixture.registry->rebindStableKey("reg_d0000001", "k4", "cam_4");
        QCOMPARE(fixture.registry->offlineWiredRegistrations(), (QStringList{kA, kB, "reg_c0000001"}));
        // A record whose cable serial is unknown can't be ruled out, so it stays in the result. B
        // therefore appears for "ser1" and for "ser3", while A and C appear just for their own
        // serial.
        QCOMPARE(fixture.registry->offlineWiredRegistrationsForCableSerial(" SER1 "), (QStringList{kA, kB}));
        QCOMPARE(fixture.registry->offlineWiredRegistrationsForCableSerial("ser3"), (QStringList{kB, "reg_c0000001"}));
        // A blank serial gives an empty list. It must not be treated as a filter that lets every
        // offline record through.
        QCOMPARE(fixture.registry->offlineWiredRegistrationsForCableSerial("  "), QStringList());
        // The same rule holds for USB ids: A has none and stays a possible match for either pair.
        // Case is ignored, so "0c45" and "1D6B" both find their records, and C's ids are read from
        // its last live key.
        QCOMPARE(fixture.registry->offlineWiredRegistrationsForUsbVidPid("0c45", "6366"), (QStringList{kA, kB}));
        QCOMPARE(fixture.registry->offlineWiredRegistrationsForUsbVidPid("1D6B", "0104"), (QStringList{kA, "reg_c0000001"}));
        // Half a pair isn't enough to search with, so an empty vendor id gives no results.
        QCOMPARE(fixture.registry->offlineWiredRegistrationsForUsbVidPid("", "0104"), QStringList());
    }

    void claimTargets()
    {
        // Serial 55 belongs to a wireless camera, 77 is shared by two wired ones, and 88 is
        // unique. Just 88 can lead to a claim target, since a shared serial doesn't say which
        // record is meant.
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "kw", "55", "W"), wiredRecord(kA, "k1", "77", "A"),
                                 wiredRecord(kB, "k2", "77", "B"), wiredRecord("reg_c0000001", "k3", "88", "C")});
        QVERIFY(fixture.registry->wiredClaimTargetForSerial("55").isEmpty());
        QVERIFY(fixture.registry->wiredClaimTargetForSerial("77").isEmpty());
        QCOMPARE(fixture.registry->wiredClaimTargetForSerial(" 88 ").value("registeredCameraId").toString(),
                 QStringLiteral("reg_c0000001"));
        // The reconnect variant also leaves its reason for refusing in the status message, which
        // the next checks read.
        QVERIFY(fixture.registry->wiredReconnectClaimTargetForSerial("55").isEmpty());
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("등록된 카메라가 아닙니다."));
        // With B online, serial 77 still gives no target, although A is offline and has the same
        // number. The message then says that the camera is already connected.
        fixture.registry->rebindStableKey(kB, "k2", "cam_2");
        QVERIFY(fixture.registry->wiredClaimTargetForSerial("77").isEmpty());
        QVERIFY(fixture.registry->wiredReconnectClaimTargetForSerial("77").isEmpty());
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("이미 연결된 카메라입니다."));
    }

    // Padding around the serial and the key is accepted, but a blank inside the serial is refused.
    // An empty result column means that the claim is refused, with the reason in the message
    // column.
    void claimBySerial_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("padded serial") << " 77 " << " v4l2-by-path:new " << "reg_a0000001" << "카메라가 다시 연결되었습니다.";
        QTest::newRow("inner blank") << "7 7" << "v4l2-by-path:new" << "" << "시리얼 번호에는 공백을 넣을 수 없습니다.";
        QTest::newRow("11 digits") << "12345678901" << "v4l2-by-path:new" << "" << "시리얼 번호는 10자 이내로 입력하세요.";
        QTest::newRow("unknown serial") << "99" << "v4l2-by-path:new" << "" << "등록된 유선 카메라가 없습니다.";
        QTest::newRow("wireless serial") << "55" << "v4l2-by-path:new" << "" << "이미 등록된 시리얼 번호입니다.";
        QTest::newRow("no key") << "77" << " " << "" << "장치 식별자가 없어 등록할 수 없습니다.";
        QTest::newRow("caps key") << "77" << "Cam|video/x-raw" << ""
                                  << "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.";
        // Key k2 belongs to record B, and a device can't serve two registrations, so the claim for
        // A fails even though the serial is right.
        QTest::newRow("key of another") << "77" << "k2" << "" << "다른 등록 카메라가 이미 이 장치를 사용합니다.";
    }
    void claimBySerial()
    {
        QFETCH(QString, serial);
        QFETCH(QString, key);
        QFETCH(QString, result);
        QFETCH(QString, message);
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "kw", "55", "W"),
                                 withKeys(wiredRecord(kA, "unbound-wired:reg_a0000001", "77", "A"),
                                          {{"lastWiredLiveKey", "v4l2-by-path:old"}}),
                                 wiredRecord(kB, "k2", "66", "B")});
        QCOMPARE(fixture.registry->claimWiredBySerial(serial, key, "cam_9"), result);
        QCOMPARE(fixture.registry->statusMessage(), message);
        if (!result.isEmpty()) {
            const QVariantMap claimed = fixture.registry->cameraById(kA);
            // The key is stored trimmed. Since the record has a live key again, the remembered one
            // is removed, and the display name stays as it was before the claim.
            QCOMPARE(claimed.value("stableKey").toString(), key.trimmed());
            QVERIFY(claimed.value("online").toBool());
            QVERIFY(!claimed.contains("lastWiredLiveKey"));
            QCOMPARE(claimed.value("displayName").toString(), QStringLiteral("A"));
            // Claiming it again with the same device changes nothing.
            fixture.registry->setStatusMessage(QString());
            // The status was blanked just before, so an empty message after this call shows that
            // the repeated claim returns the id without announcing a reconnection.
            QCOMPARE(fixture.registry->claimWiredBySerial(serial, key, "cam_9"), result);
            QCOMPARE(fixture.registry->statusMessage(), QString());
        }
    }

    // Each row names the reason code expected in the log besides the message shown to the user.
    // Several codes share one message, such as registration-missing and not-wired, so the log line
    // is what tells them apart.
    void claimForCandidate_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << " reg_a0000001 " << "77" << "v4l2-by-path:new" << "ok" << "카메라가 다시 연결되었습니다.";
        // The record's own parked key is accepted, so the conflict check has to leave out the
        // record being claimed.
        QTest::newRow("own key") << "reg_a0000001" << "77" << "unbound-wired:reg_a0000001" << "ok"
                                 << "카메라가 다시 연결되었습니다.";
        QTest::newRow("empty id") << " " << "77" << "v4l2-by-path:new" << "empty-reg-id" << "장치를 찾을 수 없습니다";
        QTest::newRow("missing") << "reg_zz" << "77" << "v4l2-by-path:new" << "registration-missing"
                                 << "등록된 유선 카메라가 없습니다.";
        QTest::newRow("not wired") << "reg_w0000001" << "55" << "v4l2-by-path:new" << "not-wired"
                                   << "등록된 유선 카메라가 없습니다.";
        // Record B is bound to k2 on cam_2. Claiming it with another key and device is refused as
        // already-online, while the next row repeats its present binding and succeeds as
        // already-bound.
        QTest::newRow("online elsewhere") << "reg_b0000001" << "66" << "v4l2-by-path:new" << "already-online"
                                          << "이미 등록된 시리얼 번호입니다.";
        QTest::newRow("already bound") << "reg_b0000001" << "66" << "k2" << "already-bound" << "";
        QTest::newRow("empty serial") << "reg_a0000001" << "" << "v4l2-by-path:new" << "empty-serial"
                                      << "시리얼 번호를 입력하세요.";
        QTest::newRow("serial blank") << "reg_a0000001" << "7 7" << "v4l2-by-path:new" << "serial-whitespace"
                                      << "시리얼 번호에는 공백을 넣을 수 없습니다.";
        // The form of the serial is checked before it is compared with the record. "7a" also
        // differs from the stored "77", yet the reason must be serial-charset and not
        // serial-mismatch.
        QTest::newRow("serial charset") << "reg_a0000001" << "7a" << "v4l2-by-path:new" << "serial-charset"
                                        << "시리얼 번호는 숫자만 입력할 수 있습니다.";
        QTest::newRow("serial long") << "reg_a0000001" << "12345678901" << "v4l2-by-path:new" << "serial-too-long"
                                     << "시리얼 번호는 10자 이내로 입력하세요.";
        QTest::newRow("mismatch") << "reg_a0000001" << "78" << "v4l2-by-path:new" << "serial-mismatch"
                                  << "입력한 S/N가 선택한 카메라와 일치하지 않습니다.";
        // Record C has no serial number. An empty stored serial must not act as a wildcard, so any
        // typed number is a mismatch.
        QTest::newRow("no stored serial") << "reg_c0000001" << "1" << "v4l2-by-path:new" << "serial-mismatch"
                                          << "입력한 S/N가 선택한 카메라와 일치하지 않습니다.";
        QTest::newRow("empty key") << "reg_a0000001" << "77" << " " << "empty-stable-key"
                                   << "장치 식별자가 없어 등록할 수 없습니다.";
        QTest::newRow("caps key") << "reg_a0000001" << "77" << "Cam|video/x-raw" << "caps-based-stable-key"
                                  << "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.";
        QTest::newRow("conflict") << "reg_a0000001" << "77" << "k2" << "stable-key-conflict"
                                  << "다른 등록 카메라가 이미 이 장치를 사용합니다.";
    }
    void claimForCandidate()
    {
        QFETCH(QString, id);
        QFETCH(QString, serial);
        QFETCH(QString, key);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "kw", "55", "W"),
                                 withKeys(wiredRecord(kA, "unbound-wired:reg_a0000001", "77", "A"),
                                          {{"lastWiredLiveKey", "v4l2-by-path:old"}, {"lastWiredCableSerial", "c1"},
                                           {"wiredCableSerial", "c1"}}),
                                 wiredRecord(kB, "k2", "66", "B"), wiredRecord("reg_c0000001", "k3", "", "C")});
        // B goes online before the snapshot is taken, so the comparison with the stored list
        // further down sees changes from the claim alone.
        fixture.registry->rebindStableKey(kB, "k2", "cam_2");
        const QVariantList before = fixture.stored();
        LogCapture lines;
        // Already-bound counts as success and returns the id, but it writes nothing. That is why
        // the later check for an unchanged store tests for "ok" alone.
        const bool ok = reason == QLatin1String("ok") || reason == QLatin1String("already-bound");
        const QString device = reason == QLatin1String("already-bound") ? QStringLiteral("cam_2") : QStringLiteral("cam_9");
        QCOMPARE(fixture.registry->claimWiredBySerialForCandidate(id, serial, key, device, QStringLiteral(" C2 ")),
                 ok ? id.trimmed() : QString());
        // An empty message column means that the reassignment text is expected; the already-bound
        // row uses this.
        QCOMPARE(fixture.registry->statusMessage(), message == QString() ? QStringLiteral("카메라 장치가 다시 배정되었습니다.")
                                                                         : message);
        // Every outcome leaves one attempt line and one result line, including refusals for an
        // empty id. The conflict line is extra and belongs to stable-key-conflict.
        QCOMPARE(lines.events("wired-reconnect-claim-attempt").size(), 1);
        QCOMPARE(lines.events("wired-reconnect-claim-result"),
                 QStringList{QStringLiteral("wired-reconnect-claim-result ok=%1 reason=%2 regId=%3")
                                 .arg(ok ? "true" : "false", reason, id.trimmed())});
        QCOMPARE(lines.events("wired-reconnect-claim-conflict").size(), reason == QLatin1String("stable-key-conflict") ? 1 : 0);
        if (reason != QLatin1String("ok")) {
            QCOMPARE(fixture.stored(), before);
            return;
        }
        const QVariantMap claimed = fixture.registry->cameraById(kA);
        QCOMPARE(claimed.value("stableKey").toString(), key);
        // The cable seen during the claim replaces the remembered one: " C2 " is stored as "c2" in
        // place of "c1". Both last-known fields go away because the current values now hold the
        // facts.
        QCOMPARE(claimed.value("wiredCableSerial").toString(), QStringLiteral("c2"));
        QVERIFY(!claimed.contains("lastWiredCableSerial") && !claimed.contains("lastWiredLiveKey"));
        QVERIFY(claimed.value("online").toBool());
    }

    void claimForCandidateWithoutDeviceOrCable()
    {
        // Without a device id the claim still binds the key, but the camera stays offline. Without
        // a cable serial the known "c1" is kept and just its last-known copy is dropped.
        RegistryFixture fixture({withKeys(wiredRecord(kA, "unbound-wired:reg_a0000001", "77", "A"),
                                          {{"lastWiredCableSerial", "c1"}, {"wiredCableSerial", "c1"}})});
        QCOMPARE(fixture.registry->claimWiredBySerialForCandidate(kA, "77", "v4l2-by-path:new", QString()), kA);
        const QVariantMap claimed = fixture.registry->cameraById(kA);
        QVERIFY(!claimed.value("online").toBool());
        QCOMPARE(claimed.value("deviceId").toString(), QString());
        QCOMPARE(claimed.value("wiredCableSerial").toString(), QStringLiteral("c1"));
        QVERIFY(!claimed.contains("lastWiredCableSerial"));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
PAVO_REGISTER_TEST(WiredReclaimTest);
#include "tst_wiredreclaim.moc"
