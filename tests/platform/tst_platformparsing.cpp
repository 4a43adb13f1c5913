/*
 * Feeds fixed nmcli output, network names and port lists to the platform code and compares the
 * results exactly, so a changed field, order or default shows up as a failure. Slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name without that suffix once per row,
 * which fetches the columns by name. The remaining slots carry their cases inline. GStreamer is
 * started before the first test, because the codec test registers fake encoders and then has both
 * adapters probe for them.
 */
#include "DeviceProbing.h"
#include "FakeH264Encoders.h"
#include "LinuxPlatformAdapter.h"
#include "NmcliCommands.h"
#include "NmcliParsing.h"
#include "TestRegistry.h"
#include "WindowsPlatformAdapter.h"

#include <QTest>

#include <gst/gst.h>
#include <sys/stat.h>

using namespace pavo::platform;

// The macro specialises a Qt template, so it has to stand at global scope with the type's full
// name.
Q_DECLARE_METATYPE(QList<pavo::platform::WifiNetworkInfo>)

// The pure parts of the adapters: terse lines, command lines, list readers,
// device classes, codec and serial-port probing, the Windows stubs.
class PlatformParsingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, ahead of the test functions; GStreamer must be initialised
    // before elements are registered or looked up.
    void initTestCase() { gst_init(nullptr, nullptr); }

    void splitsTerseLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // Without the C++ escaping the line reads AA\:BB:70:WPA2: the escaped colon stays in the
        // name, and the two bare ones split it into three fields.
        QTest::newRow("escaped colon") << QStringLiteral("AA\\:BB:70:WPA2") << QStringList{"AA:BB", "70", "WPA2"};
        QTest::newRow("escaped backslash") << QStringLiteral("a\\\\b:c") << QStringList{"a\\b", "c"};
        QTest::newRow("dashes then empty") << QStringLiteral("--:") << QStringList{"--", ""};
        // An empty line still gives one empty field, not an empty list.
        QTest::newRow("empty line") << QString() << QStringList{""};
        // A backslash with nothing after it to escape is kept as text.
        QTest::newRow("trailing backslash") << QStringLiteral("x:y\\") << QStringList{"x", "y\\"};
        QTest::newRow("untrimmed") << QStringLiteral(" a : b ") << QStringList{" a ", " b "};
    }
    void splitsTerseLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(splitNmcliTerseLine(line), fields);
    }

    void buildsCommandLinesWithoutTheKey()
    {
        // The 10 characters of the prefix checked next leave 12 for the part that depends on the
        // network name.
        QCOMPARE(nmcliProfileName(QStringLiteral("TARK_A")).size(), 22);
        QVERIFY(nmcliProfileName(QStringLiteral("TARK_A")).startsWith(QLatin1String("PAVO-WiFi-")));
        // SSIDs are case-sensitive, so two names differing in case alone must not share a profile.
        QVERIFY(nmcliProfileName(QStringLiteral("TARK_A")) != nmcliProfileName(QStringLiteral("tark_a")));

        const QStringList open = nmcliDeviceConnectArgs(QStringLiteral("TARK A"), QString());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(open, (QStringList{"--wait", "45", "device", "wifi", "connect", "TARK A"}));
        QVERIFY(nmcliDeviceConnectInput(QString()).isEmpty());

        // The space, both kinds of quote and the dollar sign would expose any splitting or quoting
        // of the key.
        const QString secret = QStringLiteral("s3cr et\"'$");
        const QStringList secured = nmcliDeviceConnectArgs(QStringLiteral("TARK_A"), secret);
        QCOMPARE(secured.first(), QStringLiteral("--ask"));
        QVERIFY(!secured.contains(QStringLiteral("password")));
        // Searching the joined text also finds a key embedded in a longer argument; other users
        // can read a process's arguments.
        QVERIFY(!secured.join(QLatin1Char(' ')).contains(secret));
        // The key travels as input instead, unquoted and closed by a newline.
        QCOMPARE(nmcliDeviceConnectInput(secret), secret.toUtf8() + '\n');

        QVERIFY(nmcliConnectionAddArgs(QStringLiteral("TARK_A"), QString()).isEmpty());
        const QStringList add = nmcliConnectionAddArgs(QStringLiteral("TARK_A"), secret);
        QCOMPARE(add.size(), 18);
        QVERIFY(!add.join(QLatin1Char(' ')).contains(secret));
        QCOMPARE(add.mid(10, 4), (QStringList{"wifi-sec.key-mgmt", "wpa-psk", "wifi-sec.psk-flags", "0"}));
        QCOMPARE(nmcliConnectionUpArgs(QStringLiteral("TARK_A")),
                 (QStringList{"--wait", "45", "connection", "up", "id", nmcliProfileName(QStringLiteral("TARK_A"))}));
        // Skips the six arguments compared just above, so the password file must come after them.
        QCOMPARE(nmcliConnectionUpArgs(QStringLiteral("TARK_A"), QStringLiteral("/run/x")).mid(6),
                 (QStringList{"passwd-file", "/run/x"}));
    }

    void passwordFileIsPrivateAndRemoved()
    {
        // Declared outside the block so that the path can still be checked once the file object is
        // destroyed at the closing brace.
        QString path;
        {
            const NmcliPasswordFile file(QStringLiteral("k:ey"));
            QVERIFY(file.isValid());
            path = file.path();
            QFile content(path);
            QVERIFY(content.open(QIODevice::ReadOnly));
            // The colon inside the key is written unescaped.
            QCOMPARE(content.readAll(), QByteArray("802-11-wireless-security.psk:k:ey\n"));
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
            // The mask drops the file type but keeps the setuid, setgid and sticky bits, so none
            // of those may be set either.
            QCOMPARE(int(info.st_mode & 07777), 0600);
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), 0700);
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    }

    void readsNetworkLists_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("ssid");
        // The count covers the whole list, while the name, signal and security columns describe
        // its first entry.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("secured");
        // Rows of one name merge, and security comes from the row that wins on signal: 70 with
        // WPA2 replaces 40 without. In the next row the later WPA2 is dropped with its weaker 40.
        QTest::newRow("stronger later") << QByteArray("N:40:--\nN:70:WPA2\n") << "N" << 1 << 70 << true;
        QTest::newRow("weaker later") << QByteArray("N:70:--\nN:40:WPA2\n") << "N" << 1 << 70 << false;
        QTest::newRow("tie keeps first") << QByteArray("N:55:WPA2\nN:55:--\n") << "N" << 1 << 55 << true;
        // The second name is stronger, 6 against 5, yet the first one stays in front.
        QTest::newRow("case differs") << QByteArray("N:5:--\nn:6:--\n") << "N" << 2 << 5 << false;
        QTest::newRow("not a number") << QByteArray("N:x:WPA1\n") << "N" << 1 << 0 << true;
        // Signals are clamped to 0 through 100: 130 becomes 100 here and -4 becomes 0 below.
        QTest::newRow("above 100") << QByteArray("N:130:NONE\n") << "N" << 1 << 100 << false;
        QTest::newRow("negative") << QByteArray("N:-4:Open\n") << "N" << 1 << 0 << false;
        // The two-field line and the lines named "--" or nothing are dropped; the fourth field of
        // the last line is ignored, leaving N at 20.
        QTest::newRow("short and extra fields")
            << QByteArray("X:10\n--:50:WPA\n:50:WPA\nN:20:WPA2:extra\n") << "N" << 1 << 20 << true;
        QTest::newRow("escaped name") << QByteArray("A\\:B:33:WPA2\n") << "A:B" << 1 << 33 << true;
    }
    void readsNetworkLists()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, ssid);
        QFETCH(int, count);
        QFETCH(int, signal);
        QFETCH(bool, secured);
        const QList<WifiNetworkInfo> networks = parseWifiNetworkList(output);
        // A mismatch returns from the function here, before first() could be called on an empty
        // list.
        QCOMPARE(networks.size(), count);
        QCOMPARE(networks.first().ssid, ssid);
        QCOMPARE(networks.first().signalQuality, signal);
        QCOMPARE(networks.first().securityEnabled, secured);
    }

    void readsChannelLists()
    {
        const QList<WifiBssInfo> rows = parseWifiChannelList(
            "6:Home:aa\\:bb\\:cc\\:dd\\:ee\\:ff\n6:Home:AA\\:BB\\:CC\\:DD\\:EE\\:FF\n1:--:--\n1::\n"
            "--:X:11\\:22\n0:Y:33\n36:Five:44\nshort:2\n");
        // Eight lines leave four rows: the two Home lines are one address in different case, and
        // the lines with channel "--", 0 or "short" are dropped.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).bssid, QStringLiteral("AA:BB:CC:DD:EE:FF"));
        QCOMPARE(rows.at(0).channel, 6);
        QCOMPARE(rows.at(1).ssid, QString::fromLatin1(kHiddenSsid));
        // Rows without an address get a made-up one, whose last number keeps two hidden networks
        // on channel 1 apart.
        QCOMPARE(rows.at(1).bssid, QStringLiteral("unknown-1-1"));
        QCOMPARE(rows.at(2).bssid, QStringLiteral("unknown-1-2"));
        QCOMPARE(rows.at(3).channel, 36);
        QVERIFY(parseWifiChannelList("--:X:1\n0:Y:2\n").isEmpty());
    }

    void classifiesDevices_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("cls");
        QTest::newRow("none") << "ethernet:connected\nloopback:unmanaged\n" << 0;
        // The result does not depend on the first line: connected gives 4 although an unavailable
        // device is listed before it.
        QTest::newRow("connected beats unavailable") << "wifi:unavailable\nwifi:connected\n" << 4;
        QTest::newRow("unmanaged") << " WIFI : Unmanaged \n" << 1;
        QTest::newRow("disconnecting") << "802-11-wireless:disconnecting\n" << 2;
        QTest::newRow("connecting text") << "wifi:connecting (getting IP configuration)\n" << 3;
        // A device in the middle of connecting outranks a disconnected one.
        QTest::newRow("prepare") << "wifi:prepare\nwifi:disconnected\n" << 3;
        QTest::newRow("configuring") << "wifi:configuring\nwifi:disconnected\n" << 3;
        QTest::newRow("deactivating") << "wifi:deactivating\nwifi:unavailable\n" << 3;
        QTest::newRow("other") << "wifi:weird\n" << 5;
        QTest::newRow("no colon or leading colon") << "wifi\n:connected\n" << 0;
        // The state is not cut at the second colon, so this is the catch-all 5 and not the
        // connected 4.
        QTest::newRow("colon in state") << "wifi:connected:extra\n" << 5;
    }
    void classifiesDevices()
    {
        QFETCH(QString, list);
        QFETCH(int, cls);
        QCOMPARE(classifyWifiDeviceState(list), cls);
    }

    void findsTheFirstActiveWifiConnection()
    {
        // The wired line fails on type and "--" on name, so the third line wins, unescaped, and B
        // is not reached.
        QCOMPARE(firstActiveWifiConnection("Wired:802-3-ethernet\n--:wifi\nTARK\\:1:802-11-wireless\nB:wifi\n"),
                 QStringLiteral("TARK:1"));
        // QString equality does not tell null from empty, so either passes.
        QCOMPARE(firstActiveWifiConnection("Wired:802-3-ethernet\nshort\n"), QString());
    }

    void labelsSerialPorts()
    {
        // The nameless port is dropped, and a blank or missing description leaves the bare port
        // name as label.
        const QList<SerialPortChoice> choices = serialPortChoices(
            {{QStringLiteral("ttyUSB0"), QStringLiteral("  CP2102 Bridge ")},
             {QString(), QStringLiteral("nameless")},
             {QStringLiteral("ttyACM0"), QStringLiteral("   ")},
             {QStringLiteral("ttyS0"), QString()}});
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices.at(0).label, QStringLiteral("ttyUSB0 \u2014 CP2102 Bridge"));
        QCOMPARE(choices.at(1).label, QStringLiteral("ttyACM0"));
        QCOMPARE(choices.at(2).portName, QStringLiteral("ttyS0"));
        QVERIFY(serialPortChoices({}).isEmpty());
    }

    void listsCodecsInOrderOfPreference()
    {
        QVERIFY(availableGstElements({QStringLiteral("pavo-no-such-element")}).isEmpty());
        // Registered in the opposite order to the one expected from the Linux adapter, so the
        // preference cannot come from registration order.
        QVERIFY(pavo::test::FakeH264Encoders::registerAs(QStringLiteral("nvh264enc"),
                                                         pavo::test::FakeH264Encoders::Kind::Working));
        QVERIFY(pavo::test::FakeH264Encoders::registerAs(QStringLiteral("vaapih264enc"),
                                                         pavo::test::FakeH264Encoders::Kind::Working));
        const H264CodecSupport onLinux = LinuxPlatformAdapter().h264CodecSupport();
        // Further encoders may sit between these two and the last one, depending on the machine.
        QCOMPARE(onLinux.encoders.mid(0, 2), (QStringList{"vaapih264enc", "nvh264enc"}));
        QCOMPARE(onLinux.encoders.last(), QStringLiteral("x264enc"));
        QCOMPARE(onLinux.decoders.last(), QStringLiteral("avdec_h264"));
        const H264CodecSupport windows = WindowsPlatformAdapter().h264CodecSupport();
        // An exact list: the fake vaapih264enc is registered too, but must not appear here.
        QCOMPARE(windows.encoders, (QStringList{"nvh264enc", "x264enc"}));
        QCOMPARE(windows.decoders, (QStringList{"avdec_h264"}));
    }

    void windowsWifiIsAStub()
    {
        std::unique_ptr<PlatformAdapter> adapter = std::make_unique<WindowsPlatformAdapter>();
        QCOMPARE(adapter->platformName(), QStringLiteral("WindowsPlatformAdapter"));
        QVERIFY(!adapter->reservedValueA().isValid() && !adapter->reservedValueB().isValid());
        // The marker text shows that none of the calls below writes to the error string, even when
        // it reports failure.
        QString error = QStringLiteral("before");
        QVERIFY(!adapter->connectToWifi(QString(), QString(), &error));
        QVERIFY(!adapter->connectToWifi(QStringLiteral("TARK_A"), QStringLiteral("pw"), &error));
        QVERIFY(!adapter->turnWifiRadioOn(&error));
        QVERIFY(adapter->scanWifiNetworks(&error).isEmpty());
        QVERIFY(adapter->surveyWifiChannels(&error).isEmpty());
        QCOMPARE(error, QStringLiteral("before"));
        // Asked twice, so that a status that changes after the first query would fail.
        for (int i = 0; i < 2; ++i) {
            const WifiStatus status = adapter->queryWifiStatus();
            QVERIFY(!status.connected && status.statusKnown && status.radioOn);
            QVERIFY(status.ssid.isEmpty() && status.cameraSubnetAddress.isEmpty());
        }
        // Ties this test to a build whose factory makes the Linux adapter.
        QCOMPARE(createPlatformAdapter()->platformName(), QStringLiteral("LinuxPlatformAdapter"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
PAVO_REGISTER_TEST(PlatformParsingTest);
#include "tst_platformparsing.moc"
