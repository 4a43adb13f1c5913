/*
 * Tests the rules for camera names, wired default numbers and serial numbers. Some tests call the
 * name functions directly; the others load records into a registry, change them through it and
 * check the record, the stored copy, the status message and the signals. Names and numbers are
 * tied together: a default name such as "Wired camera 3" stands for number 3 in each supported
 * language, so it collides with a camera that has this number. Most expected texts are Korean, so
 * a test that switches the language has to switch it back.
 */
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "CameraNameRules.h"
#include "DefaultCameraNames.h"

using namespace pavo::app;

namespace {

const QString kA = QStringLiteral("reg_a0000001");
const QString kB = QStringLiteral("reg_b0000001");
const QString kW = QStringLiteral("reg_w0000001");

// One camera with a name chosen by the user and no default number, and one with a default name and
// number 3. Together they cover a collision by text and a collision by number.
QVariantList twoCameras()
{
    return {wiredRecord(kA, QStringLiteral("k1"), QStringLiteral("1001"), QStringLiteral("Front")),
            wiredRecord(kB, QStringLiteral("k2"), QStringLiteral("1002"), QStringLiteral("유선 카메라 3"), false, 3)};
}

} // namespace

class NameRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // A number of 0 means that the name is not a numbered default name. The bare wired name counts
    // as 1, blanks and leading zeros are tolerated, but letter case must match.
    void defaultWiredNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("korean") << "유선 카메라 7" << 7;
        QTest::newRow("english bare") << "Wired camera" << 1;
        QTest::newRow("japanese") << "有線カメラ 12" << 12;
        QTest::newRow("two blanks") << "유선 카메라  7" << 7;
        QTest::newRow("leading zeros") << " Wired camera 007 " << 7;
        QTest::newRow("zero") << "유선 카메라 0" << 0;
        QTest::newRow("word") << "유선 카메라 abc" << 0;
        QTest::newRow("other case") << "wired camera 2" << 0;
        QTest::newRow("bare camera") << "Camera" << 0;
        // The digits exceed the range of an int, so the name is refused and not cut down to some
        // other number.
        QTest::newRow("too large") << "Wired camera 99999999999" << 0;
    }
    void defaultWiredNames()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        // The start value of -1 makes sure that a matching result was really written by the
        // parser.
        int parsed = -1;
        QCOMPARE(defaultnames::parseWiredNumber(name, &parsed), number > 0);
        if (number > 0)
            QCOMPARE(parsed, number);
    }

    void defaultBaseNames()
    {
        // "Camera" alone is a base name here, although the test above shows that it yields no
        // number.
        QVERIFY(defaultnames::isWiredBaseName(QStringLiteral(" Camera ")));
        QVERIFY(defaultnames::isWirelessBaseName(QStringLiteral("無線カメラ")));
        QVERIFY(!defaultnames::isBaseName(QStringLiteral("wireless camera")));
        QVERIFY(defaultnames::hasUserChosenName({{"nameUserEdited", true}, {"displayName", "Front"}}));
        // The edited flag is not enough: a base name stays a default name even if the record says
        // that the user typed it. Without the flag, "Front" does not count as chosen either.
        QVERIFY(!defaultnames::hasUserChosenName({{"nameUserEdited", true}, {"displayName", "Camera"}}));
        QVERIFY(!defaultnames::hasUserChosenName({{"nameUserEdited", false}, {"displayName", "Front"}}));
    }

    void takenTests()
    {
        RegistryFixture fixture(twoCameras());
        CameraRegistry &registry = *fixture.registry;
        QVERIFY(registry.isSerialNumberTaken(QStringLiteral(" 1001 ")));
        // The second argument names a camera to leave out, so that a camera does not collide with
        // its own value while it is being edited.
        QVERIFY(!registry.isSerialNumberTaken(QStringLiteral("1001"), kA));
        // A blank serial number never counts as taken; whether it is allowed at all is decided
        // elsewhere, as in updateSerialNumber.
        QVERIFY(!registry.isSerialNumberTaken(QStringLiteral("  ")));
        QVERIFY(registry.isDisplayNameTaken(QStringLiteral(" FRONT ")));
        QVERIFY(!registry.isDisplayNameTaken(QStringLiteral("front"), kA));
        // A default name in any language is taken by the number it names.
        QVERIFY(registry.isDisplayNameTaken(QStringLiteral("Wired camera 3")));
        QVERIFY(registry.isDisplayNameTaken(QStringLiteral("有線カメラ 3")));
        QVERIFY(!registry.isDisplayNameTaken(QStringLiteral("Wired camera 3"), kB));
        QVERIFY(registry.isWiredDefaultNumberTaken(3));
        // 0 is no valid default number and is reported as taken, so a caller looking for a free
        // number will not choose it.
        QVERIFY(registry.isWiredDefaultNumberTaken(0));
        QCOMPARE(registry.nextAvailableWiredDefaultNumber(), 1);
        // 3 belongs to the second camera, so the smallest free number, 1, is given instead. 4 is
        // free and comes back unchanged.
        QCOMPARE(registry.resolveWiredDefaultNumber(3), 1);
        QCOMPARE(registry.resolveWiredDefaultNumber(4), 4);
        QCOMPARE(registry.usedWiredDefaultNumbers(), QSet<int>{3});
    }

    void nextAvailableSkipsUsedNumbers()
    {
        RegistryFixture empty;
        QCOMPARE(empty.registry->nextAvailableWiredDefaultNumber(), 1);
        RegistryFixture fixture({wiredRecord(kA, "k1", "1", "유선 카메라 1", false, 1),
                                 wiredRecord(kB, "k2", "2", "유선 카메라 2", false, 2),
                                 wiredRecord("reg_c0000001", "k3", "3", "유선 카메라 4", false, 4)});
        // The gap is filled: with 1, 2 and 4 in use the answer is 3, not 5.
        QCOMPARE(fixture.registry->nextAvailableWiredDefaultNumber(), 3);
    }

    // The one-pass search must agree with the number-by-number test, also
    // for names that read as default names only ignoring letter case or in
    // another language.
    void nextAvailableAgreesWithTheNumberTest()
    {
        RegistryFixture fixture({wiredRecord(kA, "k1", "1", "WIRED CAMERA 1"),
                                 wiredRecord(kB, "k2", "2", "Wired camera 02", true),
                                 wiredRecord("reg_c0000001", "k3", "3", "有線カメラ 2", false, 5),
                                 wirelessRecord("reg_w0000001", "kw", "4", "wired camera 3", true)});
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ko")}) {
            QVERIFY(fixture.store->setLanguageAndRetranslate(language));
            for (const QString &exclude : {QString(), kA, QStringLiteral("reg_w0000001")}) {
                int expected = 1;
                // Builds the expected answer the slow way, asking for 1, 2, 3 and so on until a
                // number is free. Both ways must leave out the same camera for the comparison to
                // mean anything.
                while (fixture.registry->isWiredDefaultNumberTaken(expected, exclude))
                    ++expected;
                QCOMPARE(fixture.registry->nextAvailableWiredDefaultNumber(exclude), expected);
            }
        }
        // A fixed answer as well, because the loop above would also pass if both ways were wrong
        // in the same manner.
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("en")));
        QCOMPARE(fixture.registry->nextAvailableWiredDefaultNumber(), 2);
        // The Korean names and messages expected in the other tests depend on the language, so it
        // is put back here.
        QVERIFY(fixture.store->setLanguageAndRetranslate(QStringLiteral("ko")));
    }

    void loadGivesDefaultNumbersInOrder()
    {
        RegistryFixture fixture({wiredRecord(kA, "k1", "1", "유선 카메라 2", false),
                                 wiredRecord(kB, "k2", "2", "유선 카메라 2", false),
                                 wiredRecord("reg_c0000001", "k3", "3", "Mine", true)});
        // Neither record has a stored number, and the number in the name is not used: the first
        // camera gets 1 in list order and its name is changed from 2 to 1 to match.
        QCOMPARE(fixture.record(0).value("wiredDefaultNumber").toInt(), 1);
        QCOMPARE(fixture.record(0).value("displayName").toString(), QStringLiteral("유선 카메라 1"));
        QCOMPARE(fixture.record(1).value("wiredDefaultNumber").toInt(), 2);
        // A name chosen by the user takes no default number, so none is used up for it.
        QVERIFY(!fixture.record(2).contains("wiredDefaultNumber"));
        // The numbers given during the load are also handed back to the store, so the next start
        // finds them there.
        QCOMPARE(fixture.stored().first().toMap().value("wiredDefaultNumber").toInt(), 1);
    }

    // The name is trimmed before it is tested: three blanks count as empty, and " . " is refused
    // as a single dot. The last row collides by number only, since its text differs from the
    // stored Korean name.
    void renameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "   " << "카메라 이름이 비어 있습니다.";
        QTest::newRow("21 characters") << QString(21, QLatin1Char('n')) << "카메라 이름은 20자 이내로 입력하세요.";
        QTest::newRow("colon") << "a:b" << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        QTest::newRow("tab") << "a\tb" << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        QTest::newRow("dot") << " . " << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        QTest::newRow("dot dot") << ".." << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        QTest::newRow("other camera's name") << "유선 카메라 3" << "이미 사용 중인 카메라 이름입니다.";
        QTest::newRow("other camera's number in English") << "Wired camera 3" << "이미 사용 중인 카메라 이름입니다.";
    }
    void renameRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        RegistryFixture fixture(twoCameras());
        QVERIFY(!fixture.registry->renameCamera(kA, name));
        QCOMPARE(fixture.registry->statusMessage(), message);
        // A refused rename leaves the old name in place.
        QCOMPARE(fixture.record(0).value("displayName").toString(), QStringLiteral("Front"));
    }

    void renameAppliesAndPersists()
    {
        RegistryFixture fixture(twoCameras());
        RegistrySignalLog log(fixture.registry.get());
        // Exactly 20 characters are still allowed; the refusals above start at 21.
        QVERIFY(fixture.registry->renameCamera(kB, QString(20, QLatin1Char('x'))));
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraUpdated:reg_b0000001"}));
        QCOMPARE(fixture.record(1).value("nameUserEdited"), QVariant(true));
        // The camera keeps number 3 after it gets a name of its own, so the number stays with the
        // record.
        QCOMPARE(fixture.record(1).value("wiredDefaultNumber").toInt(), 3);
        QCOMPARE(fixture.stored().at(1).toMap().value("displayName").toString(), QString(20, QLatin1Char('x')));
        // An unknown id is refused without a message, so the status line stays empty.
        QVERIFY(!fixture.registry->renameCamera(QStringLiteral("reg_none"), QStringLiteral("x")));
        QCOMPARE(fixture.registry->statusMessage(), QString());
    }

    void renameToAnotherLetterCaseAppliesTheSpelling()
    {
        RegistryFixture fixture(twoCameras());
        RegistrySignalLog log(fixture.registry.get());
        // The unchanged name is reported as success but raises no signal, as there is nothing to
        // update.
        QVERIFY(fixture.registry->renameCamera(kA, QStringLiteral("Front")));
        QVERIFY(log.events.isEmpty());
        // The taken test ignores letter case, so the camera itself must be left out of it. The
        // comparison with the old name does respect case, otherwise the new spelling would be
        // dropped as no change.
        QVERIFY(fixture.registry->renameCamera(kA, QStringLiteral(" FRONT ")));
        QCOMPARE(fixture.record(0).value("displayName").toString(), QStringLiteral("FRONT"));
        QCOMPARE(fixture.stored().first().toMap().value("displayName").toString(), QStringLiteral("FRONT"));
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraUpdated:reg_a0000001"}));
    }

    void renameIsRefusedWhileRecordingBeforeTheNameIsLookedAt()
    {
        RegistryFixture fixture(twoCameras());
        fixture.registry->setRecordingPredicate([](const QString &) { return true; });
        // "a:b" would be refused for its colon too. The message proves that the recording test
        // comes first.
        QVERIFY(!fixture.registry->renameCamera(kA, QStringLiteral("a:b")));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("녹화 중에는 카메라 이름을 변경할 수 없습니다."));
    }

    void updateSerialNumber_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("eleven digits") << "12345678901" << false << "시리얼 번호가 너무 깁니다.";
        QTest::newRow("inner blank") << "12 34" << false << "시리얼 번호에는 공백을 넣을 수 없습니다.";
        QTest::newRow("letter") << "12a" << false << "시리얼 번호는 숫자만 입력할 수 있습니다.";
        QTest::newRow("empty") << " " << false << "시리얼 번호를 입력하세요.";
        QTest::newRow("taken") << "1002" << false << "이미 등록된 시리얼 번호입니다.";
        // The camera's own number with blanks around it is accepted as no change.
        QTest::newRow("own number") << " 1001 " << true << "";
        QTest::newRow("new number") << "4242" << true << "";
    }
    void updateSerialNumber()
    {
        QFETCH(QString, serial);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        RegistryFixture fixture(twoCameras());
        fixture.store->setWiredImageSettingsForCamera(kA, {{"flip", true}});
        QCOMPARE(fixture.registry->updateSerialNumber(kA, serial), ok);
        QCOMPARE(fixture.registry->statusMessage(), message);
        // Only a really new number counts as a change, and only then are the saved image settings
        // removed. Refused input and the own number leave both the settings and the stored number
        // alone.
        const bool changed = ok && serial.trimmed() != QLatin1String("1001");
        QCOMPARE(fixture.store->wiredImageSettingsForCamera(kA).isEmpty(), changed);
        QCOMPARE(fixture.stored().first().toMap().value("serialNumber").toString(),
                 changed ? serial.trimmed() : QStringLiteral("1001"));
    }

    void updateSerialNumberRekeysAWirelessCamera()
    {
        // The wired record is built to hold the key that the wireless camera would get with serial
        // 2, while its own serial is 3. Serial 2 is therefore free, and only the key collides.
        RegistryFixture fixture({wirelessRecord(kW, "wireless:ssid:TARK_Camera01#sn:1", "1", "TARK_Camera01"),
                                 wiredRecord(kA, "wireless:ssid:TARK_Camera01#sn:2", "3", "Holder")});
        QVERIFY(!fixture.registry->updateSerialNumber(kW, QStringLiteral("2")));
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("다른 등록 카메라가 이미 이 장치를 사용합니다."));
        // The key is tested before anything is written, so the refused call leaves serial 1 in
        // place.
        QCOMPARE(fixture.record(0).value("serialNumber").toString(), QStringLiteral("1"));
        QVERIFY(fixture.registry->updateSerialNumber(kW, QStringLiteral("9")));
        // The serial number is part of a wireless key, so both change together: the key goes from
        // #sn:1 to #sn:9.
        QCOMPARE(fixture.record(0).value("stableKey").toString(), QStringLiteral("wireless:ssid:TARK_Camera01#sn:9"));
    }

    void reportedNames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("wireless network name") << "wireless" << false << " TARK_Lobby123 " << true << "TARK_Lobby123";
        QTest::newRow("wireless other name") << "wireless" << false << "Lobby" << false << "TARK_Camera01";
        // This name has 25 characters and is accepted, so the limit of 20 for wired names does not
        // apply to wireless ones. The overlong row below has 31 and is refused.
        QTest::newRow("wireless full-length name") << "wireless" << false << "TARK_abcdefghijklmnopqrst" << true
                                                   << "TARK_abcdefghijklmnopqrst";
        QTest::newRow("wireless slash") << "wireless" << false << "TARK_a/../b" << false << "TARK_Camera01";
        QTest::newRow("wireless control") << "wireless" << false << "TARK_a\u0085b" << false << "TARK_Camera01";
        QTest::newRow("wireless overlong") << "wireless" << false << "TARK_abcdefghijklmnopqrstuvwxyz" << false
                                           << "TARK_Camera01";
        QTest::newRow("operator named") << "wireless" << true << "TARK_Lobby123" << false << "TARK_Camera01";
        // The same name succeeds without a change; the test below then expects no signal.
        QTest::newRow("same name") << "wireless" << false << "TARK_Camera01" << true << "TARK_Camera01";
        QTest::newRow("taken") << "wired" << false << " FRONT " << false << "TARK_Camera01";
        QTest::newRow("wired 20") << "wired" << false << QString(20, QLatin1Char('w')) << true
                                  << QString(20, QLatin1Char('w'));
        QTest::newRow("wired 21") << "wired" << false << QString(21, QLatin1Char('w')) << false << "TARK_Camera01";
        QTest::newRow("wired dot dot") << "wired" << false << ".." << false << "TARK_Camera01";
        QTest::newRow("wired question mark") << "wired" << false << "why?" << false << "TARK_Camera01";
    }
    void reportedNames()
    {
        QFETCH(QString, type);
        QFETCH(bool, edited);
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        QVariantMap camera = wirelessRecord(kW, "kw", "1", "TARK_Camera01", edited);
        // The record starts as a wireless one and gets its type from the row, so the same camera
        // can be tested under both sets of rules.
        camera.insert(QStringLiteral("type"), type);
        // A numbered wired camera keeps its stored name through the load.
        camera.insert(QStringLiteral("wiredDefaultNumber"), 1);
        RegistryFixture fixture({camera, wiredRecord(kA, "k1", "2", "Front")});
        RegistrySignalLog log(fixture.registry.get());
        QCOMPARE(fixture.registry->applyReportedDisplayName(kW, name), ok);
        QCOMPARE(fixture.record(0).value("displayName").toString(), stored);
        // Signals are due exactly when the stored name changed. A row that succeeds with the same
        // name must stay as quiet as a refused one.
        QCOMPARE(log.events.isEmpty(), stored == QLatin1String("TARK_Camera01"));
        // A reported name does not come from the user, so even a refusal must not write to the
        // status line.
        QVERIFY(!log.events.contains(QStringLiteral("statusChanged")));
    }

    void externalNameRule()
    {
        QVERIFY(isAdoptableExternalName(QStringLiteral("TARK_Cam-1")));
        // U+202E reverses the direction of the text after it, so a name containing it would be
        // displayed differently from what it holds.
        QVERIFY(!isAdoptableExternalName(QStringLiteral("TARK_a\u202eb")));
        QVERIFY(!isAdoptableExternalName(QStringLiteral("TARK_a\u007fb")));
        // The folder rule is the looser one: it accepts the control character U+007F that the rule
        // for external names refuses just above.
        QVERIFY(isFolderSafeName(QStringLiteral("a\u007fb")));
        QVERIFY(!isFolderSafeName(QStringLiteral("..")));
        // Only one or two dots have a special meaning as a folder name; three dots are an ordinary
        // name for this rule.
        QVERIFY(isFolderSafeName(QStringLiteral("...")));
    }
};

PAVO_REGISTER_TEST(NameRulesTest);
#include "tst_namerules.moc"
