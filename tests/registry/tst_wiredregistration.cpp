/*
 * Checks the first registration of a wired camera and the rules for judging device names. Most
 * tests build a RegistryFixture, call registerWired, and then read the outcome from the returned
 * id, the status message, the signals and the record. A refusal returns an empty id and must leave
 * the store untouched; a success saves the record before announcing it. For a device with a
 * provisional name the result also depends on USB ids, which a small directory tree under the
 * fixture's temporary path supplies through setSysfsRoot.
 */
#include "RegistryFixture.h"
#include "TestRegistry.h"

#include "DeviceNameClassification.h"

#include <QFile>

using namespace pavo::app;

namespace {

// A by-path key is accepted without looking up USB ids, so tests use it when the key itself isn't
// what they check.
const QString kByPath = QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:2:1.0-video-index0");

// A device tree in which /dev/video2 belongs to a USB device with the
// given ids (none when empty).
void writeDeviceTree(const QString &root, const QByteArray &vid, const QByteArray &pid)
{
    const QString usb = root + QStringLiteral("/sys/devices/usb1/1-2");
    const QString node = usb + QStringLiteral("/1-2:1.0/video4linux/video2");
    // The node directory must exist before the links are made. Each call needs its own root,
    // because QFile::link doesn't replace an existing link.
    QDir().mkpath(node);
    QDir().mkpath(root + QStringLiteral("/sys/class/video4linux"));
    // The class link leads from the name video2 to the node, and the node's device link leads to
    // the interface directory 1-2:1.0. The id files lie one level above that, in 1-2, so a lookup
    // has to climb from the interface to its parent.
    QFile::link(node, root + QStringLiteral("/sys/class/video4linux/video2"));
    QFile::link(usb + QStringLiteral("/1-2:1.0"), node + QStringLiteral("/device"));
    for (const auto &[name, value] : {std::pair{"idVendor", vid}, std::pair{"idProduct", pid}}) {
        // An empty id leaves the file out altogether, which represents a device whose id can't be
        // read, not one with an empty id.
        if (value.isEmpty())
            continue;
        QFile file(usb + QLatin1Char('/') + QLatin1String(name));
        // QVERIFY leaves the enclosing function with a plain return on failure, so this helper has
        // to return void.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(value);
    }
}

} // namespace

class WiredRegistrationTest : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("message");
        // The early rows break several rules at once to fix the order of checks. Here key, model
        // and serial are all blank and the key is reported; in the next row the model is reported
        // before the empty serial.
        QTest::newRow("blank key before model") << "  " << "" << "" << "" << "장치 식별자가 없어 등록할 수 없습니다.";
        QTest::newRow("model before serial") << kByPath << "KRT31" << "" << ""
                                             << "카메라 모델(KRT310 / KRT510 / ZQ4+)을 선택하세요.";
        QTest::newRow("serial empty") << kByPath << "KRT310" << " " << "" << "시리얼 번호를 입력하세요.";
        QTest::newRow("serial blank inside") << kByPath << "KRT310" << "12 3" << ""
                                             << "시리얼 번호에는 공백을 넣을 수 없습니다.";
        QTest::newRow("serial letter") << kByPath << "KRT310" << "12a" << ""
                                       << "시리얼 번호는 숫자만 입력할 수 있습니다.";
        QTest::newRow("serial 11") << kByPath << "KRT310" << "12345678901" << ""
                                   << "시리얼 번호는 10자 이내로 입력하세요.";
        // Serial numbers are unique across wired and wireless cameras, so 777 is refused although
        // a wireless record holds it.
        QTest::newRow("serial of the wireless camera") << kByPath << "KRT310" << "777" << ""
                                                       << "이미 등록된 시리얼 번호입니다.";
        QTest::newRow("key registered") << "v4l2-by-path:taken" << "KRT310" << "5" << ""
                                        << "이미 등록된 카메라입니다.";
        QTest::newRow("caps-based key") << "USB Camera|video/x-raw" << "KRT310" << "5" << ""
                                        << "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.";
        // The limit is 20 characters, so 21 is the first length that is refused.
        QTest::newRow("name 21") << kByPath << "KRT310" << "5" << QString(21, QLatin1Char('n'))
                                 << "카메라 이름은 20자 이내로 입력하세요.";
        // The messages show that the name also serves as a folder name. A slash, a control
        // character such as a tab, and ".." are therefore refused.
        QTest::newRow("name slash") << kByPath << "KRT310" << "5" << "a/b"
                                    << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        QTest::newRow("name tab") << kByPath << "KRT310" << "5" << "a\tb"
                                  << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        QTest::newRow("name dot dot") << kByPath << "KRT310" << "5" << ".."
                                      << "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
        // "LOBBY" collides with the wireless camera "lobby": names are compared without regard to
        // case and across both kinds of camera.
        QTest::newRow("name in use") << kByPath << "KRT310" << "5" << "LOBBY" << "이미 사용 중인 카메라 이름입니다.";
    }
    void refusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, typedName);
        QFETCH(QString, message);
        RegistryFixture fixture({wirelessRecord("reg_w0000001", "wireless:ssid:TARK_Lobby123#sn:777", "777", "lobby", true),
                                 wiredRecord("reg_a0000001", "v4l2-by-path:taken", "1", "Front")});
        const QVariantList before = fixture.stored();
        RegistrySignalLog log(fixture.registry.get());
        QCOMPARE(fixture.registry->registerWired(key, QStringLiteral("KRT310"), QStringLiteral("cam_1"), model, serial,
                                                 QString(), 0, QString(), typedName),
                 QString());
        QCOMPARE(fixture.registry->statusMessage(), message);
        // A refusal emits the status signal alone. A camera signal here would make listeners
        // refresh for a record that doesn't exist.
        QCOMPARE(log.events, QStringList{"statusChanged"});
        QCOMPARE(fixture.stored(), before);
    }

    void successOrderAndRecord()
    {
        RegistryFixture fixture;
        RegistrySignalLog log(fixture.registry.get());
        // The value -1 can't be a list size, so it shows whether the handler ran at all.
        int storedWhenAnnounced = -1;
        // Reading the store inside the handler shows the order of steps: the new record must
        // already be saved when camerasChanged arrives, since listeners may load it at once.
        connect(fixture.registry.get(), &CameraRegistry::camerasChanged, this,
                [&] { storedWhenAnnounced = int(fixture.stored().size()); });
        // Key, serial and cable serial are padded on purpose, and "zq4" is a loose spelling of the
        // model. The record must hold the trimmed key, the canonical "ZQ4+", the lower-cased cable
        // serial and all ten digits with the leading zero, so the serial can't be handled as a
        // number.
        const QString id = fixture.registry->registerWired(
            QStringLiteral(" ") + kByPath, QStringLiteral("ZQ4+ Camera"), QStringLiteral("cam_1"), QStringLiteral("zq4"),
            QStringLiteral(" 0123456789 "), QString(), 0, QStringLiteral("  AB12Cd "));
        QVERIFY(!id.isEmpty());
        QCOMPARE(log.events, (QStringList{"camerasChanged", "cameraRegistered:" + id, "statusChanged"}));
        QCOMPARE(storedWhenAnnounced, 1);
        QCOMPARE(fixture.registry->statusMessage(), QStringLiteral("카메라가 등록되었습니다. (ZQ4+)"));
        const QVariantMap record = fixture.registry->cameraById(id);
        QCOMPARE(record.value("stableKey").toString(), kByPath);
        QCOMPARE(record.value("serialNumber").toString(), QStringLiteral("0123456789"));
        QCOMPARE(record.value("cameraModel").toString(), QStringLiteral("ZQ4+"));
        QCOMPARE(record.value("modelConfidence").toString(), QStringLiteral("user-selected"));
        QCOMPARE(record.value("modelSource").toString(), QStringLiteral("user"));
        QCOMPARE(record.value("pavoCapable"), QVariant(true));
        QCOMPARE(record.value("wiredCableSerial").toString(), QStringLiteral("ab12cd"));
        QCOMPARE(record.value("online"), QVariant(true));
        QCOMPARE(record.value("displayName").toString(), QStringLiteral("유선 카메라 1"));
        QCOMPARE(record.value("wiredDefaultNumber").toInt(), 1);
        // The name came from the numbering, so it isn't marked as edited by the user.
        QCOMPARE(record.value("nameUserEdited"), QVariant(false));
        QCOMPARE(record.value("rtspUrl"), QVariant(QString()));
        QVERIFY(record.value("physicalUnitId").toString().startsWith(QLatin1String("unit:")));
        // The last-known fields belong to parked records and must not appear on a fresh one.
        QVERIFY(!record.contains("lastWiredCableSerial") && !record.contains("lastWiredLiveKey"));
    }

    void withoutDeviceTheCameraIsPending()
    {
        RegistryFixture fixture;
        const QString id = fixture.registry->registerWired(kByPath, QStringLiteral("Capture"), QString(),
                                                           QStringLiteral("KRT510"), QStringLiteral("1"), QStringLiteral(" unit:mine "),
                                                           0, QStringLiteral("  "));
        const QVariantMap record = fixture.registry->cameraById(id);
        QCOMPARE(record.value("online"), QVariant(false));
        // Choosing the model KRT510 doesn't by itself make the record capable when the device is
        // just called "Capture".
        QCOMPARE(record.value("pavoCapable"), QVariant(false));
        // A unit id passed by the caller is trimmed and kept; the previous test passes none and
        // gets a generated one that starts with "unit:".
        QCOMPARE(record.value("physicalUnitId").toString(), QStringLiteral("unit:mine"));
        // A cable serial of blanks leaves the field out, so code can test for its presence.
        QVERIFY(!record.contains("wiredCableSerial"));
        // With no device to show, the preview id is made from the registration id, which keeps it
        // distinct for each pending camera.
        QCOMPARE(fixture.registry->previewCameraId(id), QStringLiteral("cam_pending_") + id);
    }

    // Number 2 is already in use. A free ordinal is taken as it is, while a used or negative one
    // gives way to the lowest free number, so 2 and -4 both become 1.
    void defaultNumbers_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edited");
        QTest::newRow("ordinal free") << 3 << "" << 3 << "유선 카메라 3" << false;
        QTest::newRow("ordinal taken") << 2 << "" << 1 << "유선 카메라 1" << false;
        QTest::newRow("ordinal negative") << -4 << "" << 1 << "유선 카메라 1" << false;
        // A typed name that has the form of a default still counts as one: its 4 becomes the
        // number and the name isn't marked as edited. The bare form gets number 1 but keeps its
        // text, while "Front" ignores the ordinal 3.
        QTest::newRow("typed english default") << 0 << " Wired camera 4 " << 4 << "Wired camera 4" << false;
        QTest::newRow("typed bare default") << 0 << "Wired camera" << 1 << "Wired camera" << false;
        QTest::newRow("typed name") << 3 << "Front" << 0 << "Front" << true;
    }
    void defaultNumbers()
    {
        QFETCH(int, ordinal);
        QFETCH(QString, typedName);
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(bool, edited);
        RegistryFixture fixture({wiredRecord("reg_a0000001", "k1", "1", "유선 카메라 2", false, 2)});
        const QString id = fixture.registry->registerWired(kByPath, QStringLiteral("Cam"), QString(),
                                                           QStringLiteral("KRT310"), QStringLiteral("5"), QString(),
                                                           ordinal, QString(), typedName);
        const QVariantMap record = fixture.registry->cameraById(id);
        QCOMPARE(record.value("wiredDefaultNumber").toInt(), number);
        // A missing field also reads as 0 through toInt, so this check separates "no number" from
        // a stored zero.
        QCOMPARE(record.contains("wiredDefaultNumber"), number > 0);
        QCOMPARE(record.value("displayName").toString(), name);
        QCOMPARE(record.value("nameUserEdited").toBool(), edited);
    }

    void provisionalNameNeedsUsbIds()
    {
        RegistryFixture fixture;
        // This tree has a product id but no vendor id, and one id alone must not be enough to
        // identify the device.
        writeDeviceTree(fixture.tempPath() + QStringLiteral("/unknown"), QByteArray(), "0104");
        writeDeviceTree(fixture.tempPath() + QStringLiteral("/known"), "1d6b", "0104");
        // The padding, mixed case and inner blanks check that a provisional name is still
        // recognised in this loose form.
        const QString name = QStringLiteral(" 1a2B ( V4L2 ) ");
        fixture.registry->setSysfsRoot(fixture.tempPath() + QStringLiteral("/unknown"));
        QCOMPARE(fixture.registry->registerWired(QStringLiteral("/dev/video2"), name, QString(), QStringLiteral("KRT310"),
                                                 QStringLiteral("1")),
                 QString());
        QCOMPARE(fixture.registry->statusMessage(),
                 QStringLiteral("장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요."));
        // The same name on a by-path key is not looked at.
        QVERIFY(!fixture.registry->registerWired(kByPath, name, QString(), QStringLiteral("KRT310"), QStringLiteral("2"))
                     .isEmpty());
        // Only the device tree changes here. The same key and name now pass, and serial 1 is still
        // free because the refused attempt stored nothing.
        fixture.registry->setSysfsRoot(fixture.tempPath() + QStringLiteral("/known"));
        QVERIFY(!fixture.registry->registerWired(QStringLiteral("/dev/video2"), name, QString(), QStringLiteral("KRT310"),
                                                 QStringLiteral("1"))
                     .isEmpty());
    }

    // The candidate column says whether a device may be offered as a camera, the own column
    // whether its name looks like a supported one. An unknown or empty name stays a candidate, so
    // names are excluded by known patterns and not by lack of recognition.
    void candidateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("candidate");
        QTest::addColumn<bool>("own");
        QTest::newRow("empty") << "" << false << true << false;
        QTest::newRow("integrated") << "Integrated Camera" << false << false << false;
        // Forcing overrides the exclusion of webcams but doesn't turn the name into an own one.
        QTest::newRow("hd webcam forced") << "HD WebCam" << true << true << false;
        // "USB Camera" alone is excluded, as a later row shows, but the model name in the same
        // string outweighs that.
        QTest::newRow("own beats webcam") << "USB Camera KRT510" << false << true << true;
        QTest::newRow("capture beats webcam") << "Elgato Webcam" << false << true << false;
        QTest::newRow("uvc camera") << "UVC Camera" << false << true << true;
        QTest::newRow("usb camera") << "USB Camera" << false << false << false;
        // The letters "ov" count as a hint just where they aren't buried in a longer word, so
        // "Movie" must not match.
        QTest::newRow("ov inside a word") << "Movie Capture" << false << false << false;
        QTest::newRow("zq4 plus") << "ZQ4+ Camera" << false << true << true;
        QTest::newRow("av.io") << "AV.io HD" << false << true << true;
        QTest::newRow("brand in capitals") << "PAVO DEVICE" << false << true << true;
        QTest::newRow("unknown device") << "Generic Grabber" << false << true << false;
    }
    void candidateNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, force);
        QFETCH(bool, candidate);
        QFETCH(bool, own);
        QCOMPARE(isCameraCandidateName(name, force), candidate);
        QCOMPARE(looksLikePavoCameraName(name), own);
    }
};

PAVO_REGISTER_TEST(WiredRegistrationTest);
#include "tst_wiredregistration.moc"
