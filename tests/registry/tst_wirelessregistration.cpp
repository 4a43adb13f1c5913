/*
 * Exercises registering a wireless camera and later changing its network name, against a registry
 * built from chosen records. Each test, and each row of a table, creates its own RegistryFixture,
 * so no registration carries over to the next. The checks follow one path: the input is refused or
 * accepted, then the return value, status message, emitted signals and resulting record must
 * agree. The stable key and the display name both come from the network name where it is usable,
 * yet they can part ways, and many rows cover exactly that.
 */
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "WirelessNetworkNames.h"

using namespace pavo::app;

class WirelessRegistrationTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row breaks one rule, and the expected message shows which check stopped the
    // registration. Empty columns are values left out, which are acceptable except for the serial.
    void refusals_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rtsp");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("message");
        QTest::newRow("serial empty") << "" << "" << "" << "" << "시리얼 번호를 입력하세요.";
        QTest::newRow("serial taken") << "1001" << "" << "" << "" << "이미 등록된 시리얼 번호입니다.";
        // The model is trimmed and compared without regard to case before the wired-only rule
        // applies.
        QTest::newRow("krt310") << "5" << "" << "" << " krt310 " << "KRT310은 유선으로만 등록할 수 있습니다.";
        QTest::newRow("bad rtsp") << "5" << "" << "http://x/live" << "" << "올바른 RTSP 주소를 입력하세요.";
        QTest::newRow("name 21") << "5" << QString(21, QLatin1Char('n')) << "" << ""
                                 << "카메라 이름은 20자 이내로 입력하세요.";
        QTest::newRow("name star") << "5" << "a*b" << "" << "" << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        // A single dot holds no special character but means the current folder, so it gets the
        // same refusal as "a*b".
        QTest::newRow("name dot") << "5" << "." << "" << "" << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        // The existing record is named "Front"; names that differ just in case collide.
        QTest::newRow("name taken") << "5" << "front" << "" << "" << "이미 사용 중인 카메라 이름입니다.";
    }
    void refusals()
    {
        QFETCH(QString, serial);
        QFETCH(QString, name);
        QFETCH(QString, rtsp);
        QFETCH(QString, model);
        QFETCH(QString, message);
        RegistryFixture fixture({wiredRecord("reg_a0000001", "k1", "1001", "Front")});
        // The network name "Camera01" is usable in every row, so it cannot be the cause of a
        // refusal. A refusal returns an empty id and leaves the one existing record alone.
        QCOMPARE(fixture.registry->registerWireless(serial, name, rtsp, QString(), model, QStringLiteral("Camera01")),
                 QString());
        QCOMPARE(fixture.registry->statusMessage(), message);
        QCOMPARE(fixture.registry->count(), 1);
    }

    void namedFromTheNetworkName()
    {
        RegistryFixture fixture;
        RegistrySignalLog log(fixture.registry.get());
        const QString id = fixture.registry->registerWireless(QStringLiteral(" 42 "), QString(), QString(), QString(),
                                                              QStringLiteral("zq4"), QStringLiteral("Camera01"));
        QVERIFY(!id.isEmpty());
        // The order matters to listeners: the list change is announced before the new id, and the
        // status text comes last.
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraRegistered:" + id, "statusChanged"}));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("무선 카메라가 등록되었습니다."));
        const QVariantMap record = fixture.registry->cameraById(id);
        QCOMPARE(record.value("displayName").toString(), QStringLiteral("TARK_Camera01"));
        // Comparing with QVariant(false) also demands that the field exists, because a missing key
        // yields an invalid QVariant, which does not equal false.
        QCOMPARE(record.value("nameUserEdited"), QVariant(false));
        // The serial was passed as " 42 " and is trimmed before it goes into the key.
        QCOMPARE(record.value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_Camera01#sn:42"));
        QCOMPARE(record.value("cameraModel").toString(), QStringLiteral("ZQ4+"));
        QCOMPARE(record.value("pavoCapable"), QVariant(true));
        QCOMPARE(record.value("online"), QVariant(false));
        // No RTSP address was given, so the record stores the default one instead of an empty
        // string.
        QCOMPARE(record.value("rtspUrl").toString(), wireless::defaultRtspUrl());

        // One wireless camera at most; the same camera again is refused first.
        QCOMPARE(fixture.registry->registerWireless(QStringLiteral("43"), QString(), QString(), QString(), QString(),
                                                    QStringLiteral("Camera02")),
                 QString());
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("무선 카메라는 최대 1대까지 등록할 수 있습니다."));
    }

    // "MyNetwork" is refused as a placeholder, so the key falls back to the normalized RTSP
    // address and the name to the default. The serial is not part of such a key.
    void withoutUsableNetworkName()
    {
        RegistryFixture fixture;
        const QString id = fixture.registry->registerWireless(QStringLiteral("42"), QString(),
                                                              QStringLiteral("RTSP://Cam.Local/live"), QString(),
                                                              QString(), QStringLiteral("MyNetwork"));
        const QVariantMap record = fixture.registry->cameraById(id);
        QCOMPARE(record.value("stableKey").toString(), QStringLiteral("wireless:rtsp://cam.local/live"));
        QCOMPARE(record.value("displayName").toString(), QStringLiteral("무선 카메라"));
        // Without a model the three model fields are left out of the record, not stored empty.
        QVERIFY(!record.contains("cameraModel") && !record.contains("modelConfidence") && !record.contains("modelSource"));
    }

    // These names carry the prefix, yet a display name must also work as a folder name.
    // Separators, a colon or a control character rule that out.
    void networkNamesThatCannotNameAFolderAreNotAdopted_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::newRow("slash") << "TARK_a/b";
        QTest::newRow("parent folder") << "TARK_..\\..";
        QTest::newRow("encoded control character") << "TARK_ab%0Acd";
        QTest::newRow("colon") << "TARK_x:y";
    }
    void networkNamesThatCannotNameAFolderAreNotAdopted()
    {
        QFETCH(QString, ssid);
        RegistryFixture fixture;
        const QString id = fixture.registry->registerWireless(QStringLiteral("42"), QString(), QString(), QString(),
                                                              QString(), ssid);
        // An unusable network name does not stop the registration; the camera just gets the
        // default name. A typed name with such characters is refused instead.
        QVERIFY(!id.isEmpty());
        QCOMPARE(fixture.registry->cameraById(id).value("displayName").toString(), QStringLiteral("무선 카메라"));
        QCOMPARE(fixture.registry->cameraById(id).value("nameUserEdited"), QVariant(false));
    }

    // A typed name counts as edited by the operator unless it looks like a network name or equals
    // the default. "TARK_Front" therefore stays unedited although it was typed.
    void typedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edited");
        QTest::newRow("network-style name") << "TARK_Front" << false;
        QTest::newRow("plain name") << "Front" << true;
        QTest::newRow("default name") << "무선 카메라" << false;
    }
    void typedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, edited);
        RegistryFixture fixture;
        const QString id = fixture.registry->registerWireless(QStringLiteral("42"), name, QString(), QString(),
                                                              QString(), QStringLiteral("Camera01"));
        // The typed name wins over "TARK_Camera01", which the network name would have given.
        QCOMPARE(fixture.registry->cameraById(id).value("displayName").toString(), name);
        QCOMPARE(fixture.registry->cameraById(id).value("nameUserEdited").toBool(), edited);
    }

    void sameKeyReturnsTheExistingId()
    {
        // A wired record may hold a wireless-form key (legacy data); the
        // registration answers with its id.
        RegistryFixture fixture({wiredRecord("reg_a0000001", "wireless:ssid:TARK_Camera01#sn:42", "1", "Front")});
        // The existing record has serial "1", so the duplicate serial check does not answer first,
        // and being wired it does not use up the wireless limit. The match on the key is what
        // returns its id.
        QCOMPARE(fixture.registry->registerWireless(QStringLiteral("42"), QString(), QString(), QString(), QString(),
                                                    QStringLiteral("TARK_Camera01")),
                 QStringLiteral("reg_a0000001"));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("이미 등록된 카메라입니다."));
    }

    // A seeded dummy takes the single wireless place just as a real camera would, and
    // beginRegisterWireless reports the same refusal by returning false.
    void seededWirelessDummyBlocksRegistration()
    {
        RegistryFixture fixture;
        fixture.registry->seedDummyCameras(1);
        QCOMPARE(fixture.registry->registerWireless(QStringLiteral("42"), QString(), QString(), QString(), QString(),
                                                    QStringLiteral("Camera01")),
                 QString());
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("무선 카메라는 최대 1대까지 등록할 수 있습니다."));
        QVERIFY(!fixture.registry->beginRegisterWireless(QStringLiteral("42"), QString(), QString(), QString(),
                                                         QStringLiteral("Camera01")));
    }

    // edited is the state before the change; key and name are what the record must hold
    // afterwards. When ok is false both keep their old values, so a refused change must not be
    // half applied.
    void networkNameChanges_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString oldKey = QStringLiteral("wireless:ssid:TARK_Camera01#sn:42");
        QTest::newRow("same name") << false << "TARK_Camera01" << true << oldKey << "TARK_Camera01" << "";
        QTest::newRow("new name") << false << "Lobby123" << true << "wireless:ssid:TARK_Lobby123#sn:42"
                                  << "TARK_Lobby123" << "";
        // An operator's name stays while the key follows the network: the key moves to
        // TARK_Lobby123 and the display name remains TARK_Camera01.
        QTest::newRow("operator name kept") << true << "Lobby123" << true << "wireless:ssid:TARK_Lobby123#sn:42"
                                            << "TARK_Camera01" << "";
        // A name that is unusable in itself is refused without a message; the two conflicts with
        // another camera below do set one.
        QTest::newRow("not a camera name") << false << "MyNetwork" << false << oldKey << "TARK_Camera01" << "";
        QTest::newRow("name in use") << false << "TARK_Taken123" << false << oldKey << "TARK_Camera01"
                                     << "이미 사용 중인 카메라 이름입니다.";
        // The key is built from the new name and the camera's own serial 42, giving
        // "wireless:ssid:TARK_Holder12#sn:42", which the second record already holds.
        QTest::newRow("key in use") << false << "TARK_Holder12" << false << oldKey << "TARK_Camera01"
                                    << "다른 등록 카메라가 이미 이 장치를 사용합니다.";
        QTest::newRow("unsafe name refused") << false << "TARK_a/b" << false << oldKey << "TARK_Camera01" << "";
        QTest::newRow("control character refused") << false << "TARK_a%09b" << false << oldKey << "TARK_Camera01"
                                                   << "";
        // The operator's name is not at stake, the key still is.
        QTest::newRow("control character refused for the key") << true << "TARK_Lobby\n123" << false << oldKey
                                                               << "TARK_Camera01" << "";
    }
    void networkNameChanges()
    {
        QFETCH(bool, edited);
        QFETCH(QString, ssid);
        QFETCH(bool, ok);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The wired record serves both conflict rows: its display name blocks TARK_Taken123 and
        // its key blocks TARK_Holder12.
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "wireless:ssid:TARK_Camera01#sn:42", "42",
                                                "TARK_Camera01", edited),
                                 wiredRecord("reg_a0000001", "wireless:ssid:TARK_Holder12#sn:42", "1", "TARK_Taken123")});
        RegistrySignalLog log(fixture.registry.get());
        QCOMPARE(fixture.registry->updateWirelessSsidIdentity(QStringLiteral("reg_w0000001"), ssid), ok);
        QCOMPARE(fixture.record(0).value("stableKey").toString(), key);
        QCOMPARE(fixture.record(0).value("displayName").toString(), name);
        QCOMPARE(fixture.registry->statusMessage(), message);
        // Success alone does not mean a change: setting the same name again returns true but must
        // not emit cameraUpdated.
        const bool changed = ok && key != QLatin1String("wireless:ssid:TARK_Camera01#sn:42");
        QCOMPARE(log.events.contains(QStringLiteral("cameraUpdated:reg_w0000001")), changed);
        // The stored copy is compared as well, so a key changed just in memory, or saved despite a
        // refusal, fails here.
        QCOMPARE(fixture.stored().first().toMap().value("stableKey").toString(), key);
        // A wired record is refused even with a usable network name and a key in wireless form.
        QVERIFY(!fixture.registry->updateWirelessSsidIdentity(QStringLiteral("reg_a0000001"), QStringLiteral("Lobby123")));
    }
};

PAVO_REGISTER_TEST(WirelessRegistrationTest);
#include "tst_wirelessregistration.moc"
