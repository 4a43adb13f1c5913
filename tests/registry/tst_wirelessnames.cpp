/*
 * Pins the rules that turn a raw wireless network name into the canonical TARK_ form, and those
 * that build keys, addresses, model names and display names. Most checks are table-driven: a _data
 * slot fills rows, and the slot of the same name runs once per row and compares the results. The
 * helpers are called directly, without any registry instance, so no state passes between rows.
 * Several slots check two or more helpers against the same row, because these must agree on what
 * counts as a usable value.
 */
#include "TestRegistry.h"

#include "CameraModels.h"
#include "CameraNameRules.h"
#include "CameraRegistry.h"
#include "DefaultCameraNames.h"
#include "WirelessNetworkNames.h"

#include <QTest>

using namespace pavo::app;

// QTest finds the private slots through the meta-object and pairs foo() with foo_data() by name,
// so renaming one of a pair without the other detaches the rows from their check.
class WirelessNamesTest : public QObject
{
    Q_OBJECT
private slots:
    // An empty expected value means the name is refused. A name that already has the prefix may
    // have a short suffix, as "TARK_a~" does, but not one over 20 characters. A name without it
    // needs more: "Camera01" with 8 characters gets the prefix, "Cam01" with 5 is refused.
    void canonicalNetworkName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefixed") << "TARK_Camera01" << "TARK_Camera01";
        QTest::newRow("unprefixed") << "Camera01" << "TARK_Camera01";
        QTest::newRow("suffix too short") << "Cam01" << "";
        QTest::newRow("placeholder any case") << "MYNETWORK" << "";
        QTest::newRow("blanks") << "   " << "";
        // The prefix alone passes unchanged, since the minimum length is not applied to prefixed
        // names.
        QTest::newRow("bare prefix") << "TARK_" << "TARK_";
        QTest::newRow("prefixed 21") << "TARK_abcdefghijklmnopqrstu" << "";
        QTest::newRow("prefixed 20") << "TARK_abcdefghijklmnopqrst" << "TARK_abcdefghijklmnopqrst";
        QTest::newRow("prefixed blank kept") << "TARK_ab cd" << "TARK_ab cd";
        // Ten characters would be long enough; the blank inside is what refuses an unprefixed
        // name, while the prefixed row above keeps its blank.
        QTest::newRow("unprefixed blank") << "ab cd12345" << "";
        // The prefix is matched case-sensitively, so this counts as an unprefixed name of 11
        // characters and gets the real prefix in front.
        QTest::newRow("lower-case prefix") << "tark_cam123" << "TARK_tark_cam123";
        QTest::newRow("percent in suffix") << "TARK_%41bc12345" << "TARK_Abc12345";
        // Decoding has to come before the prefix test: %54 is "T", and without decoding first the
        // name would be taken as unprefixed.
        QTest::newRow("percent in prefix") << "%54ARK_Abc12345" << "TARK_Abc12345";
        QTest::newRow("percent to nothing") << "%20" << "";
        // A control character anywhere in the name refuses it, around it
        // too: trimmed away it would leave another camera's name. Every other
        // character stays, and other white space around it is trimmed as ever.
        QTest::newRow("C0 inside") << "TARK_ab\ncd" << "";
        QTest::newRow("escape sequence") << "TARK_ab\x1b[2Jcd" << "";
        // Joined from pieces because a plain C string would end at the NUL, and the row would then
        // test just "TARK_ab".
        QTest::newRow("NUL") << QStringLiteral("TARK_ab") + QChar(0) + QStringLiteral("cd") << "";
        QTest::newRow("DEL") << "TARK_ab\x7f" << "";
        QTest::newRow("C1 first") << "TARK_\u0080ab" << "";
        QTest::newRow("C1 next line inside") << "TARK_ab\u0085cd" << "";
        QTest::newRow("C1 last") << "TARK_ab\u009f" << "";
        QTest::newRow("percent-encoded C0") << "TARK_ab%0Dcd" << "";
        // The two bytes C2 9B are UTF-8 for the single character U+009B, so the check must look at
        // decoded characters and not at bytes.
        QTest::newRow("percent-encoded C1") << "TARK_ab%C2%9Bcd" << "";
        // A tab is also white space that trimming would remove, so the control character check has
        // to run before the trim.
        QTest::newRow("tab around is refused") << "\tTARK_abcd\t" << "";
        QTest::newRow("line feed after") << "TARK_abcd\n" << "";
        QTest::newRow("percent-encoded line feed after") << "TARK_abcd%0A" << "";
        QTest::newRow("percent-encoded line feed before") << "%0ATARK_abcd" << "";
        QTest::newRow("next line before") << "\u0085TARK_abcd" << "";
        QTest::newRow("unprefixed, carriage return after") << "abcd1234\r" << "";
        QTest::newRow("unprefixed, percent-encoded tab after") << "abcd1234%09" << "";
        QTest::newRow("blanks around are trimmed") << "  TARK_abcd\u00a0\u3000" << "TARK_abcd";
        QTest::newRow("unprefixed, blanks around are trimmed") << " abcd1234 " << "TARK_abcd1234";
        QTest::newRow("no-break space kept") << "TARK_ab\u00a0cd" << "TARK_ab\u00a0cd";
        // The C1 range ends at U+009F. U+00A0 would be trimmed as white space at the end of a
        // name, so U+00A1 is the lowest character above the range that can survive there.
        QTest::newRow("first after C1 kept") << "TARK_\u00a1" << "TARK_\u00a1";
        QTest::newRow("format character kept") << "TARK_a\u202eb" << "TARK_a\u202eb";
        QTest::newRow("hangul kept") << "TARK_카메라01" << "TARK_카메라01";
        QTest::newRow("tilde kept") << "TARK_a~" << "TARK_a~";
    }
    void canonicalNetworkName()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The serial "42" is valid throughout, so whether the key below is empty depends on the
        // network name alone.
        QCOMPARE(CameraRegistry::canonicalWirelessSsid(input), expected);
        // The stable key and the display name follow the same rule.
        QCOMPARE(wireless::stableKey(input, QStringLiteral("42")).isEmpty(), expected.isEmpty());
    }

    // This rule is stricter than the canonical one: the prefix is required, a suffix of 7
    // characters is too short and 8 is enough, and a dot is refused. Blanks around the name are
    // still ignored.
    void configurableNetworkName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eight") << "TARK_abcdefgh" << true;
        QTest::newRow("seven") << "TARK_abcdefg" << false;
        QTest::newRow("twenty-one") << "TARK_abcdefghijklmnopqrstu" << false;
        QTest::newRow("dot") << "TARK_abc.defgh" << false;
        QTest::newRow("blanks around") << "  TARK_abc-def_1  " << true;
        QTest::newRow("no prefix") << "abcdefghij" << false;
    }
    void configurableNetworkName()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QCOMPARE(CameraRegistry::isValidConfigurableWifiSsid(input), valid);
        // The suffix helper answers with an empty string exactly when the name is invalid, so
        // callers can use either function as the test.
        QCOMPARE(CameraRegistry::configurableWifiSsidSuffix(input).isEmpty(), !valid);
    }

    // Here expected is what the JSON reader returns, and canonical is what remains after the
    // naming rule. They differ when the reported name carries a control character.
    void networkNameFromCameraJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("blank first key") << QByteArray(R"({"ssid":"  ","SSID":"TARK_Cam12345"})") << "TARK_Cam12345"
                                         << "TARK_Cam12345";
        QTest::newRow("decoded") << QByteArray(R"({"wifiSsid":"TARK_%41bc"})") << "TARK_Abc" << "TARK_Abc";
        QTest::newRow("array") << QByteArray(R"(["TARK_Cam12345"])") << "" << "";
        QTest::newRow("not json") << QByteArray("ssid=TARK_x") << "" << "";
        // The camera's report is the name most likely to carry one.
        QTest::newRow("line feed after") << QByteArray(R"({"ssid":"TARK_abcd\n"})") << "TARK_abcd\n" << "";
        // The reader hands such a name back undecoded, unlike the "decoded" row, so the canonical
        // rule still sees the line feed and refuses it instead of receiving a trimmed name.
        QTest::newRow("percent-encoded line feed after") << QByteArray(R"({"ssid":"TARK_abcd%0A"})") << "TARK_abcd%0A"
                                                         << "";
        // A value that decodes to nothing usable counts as blank, and the search goes on to the
        // next key.
        QTest::newRow("decodes to nothing") << QByteArray(R"({"ssid":"%0A","SSID":"TARK_Cam12345"})")
                                            << "TARK_Cam12345" << "TARK_Cam12345";
    }
    void networkNameFromCameraJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QFETCH(QString, canonical);
        const QString reported = wireless::ssidFromCameraJson(body);
        QCOMPARE(reported, expected);
        QCOMPARE(wireless::canonicalSsid(reported), canonical);
    }

    // An empty normalized value marks a refused RTSP address. The HTTP address then falls back to
    // the default one instead of being empty.
    void rtspAndHttpAddresses_data()
    {
        QTest::addColumn<QString>("rtsp");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<QString>("http");
        // Normalizing lowers the case of scheme and host, resolves "/a/../live" to "/live" and
        // drops the fragment, so different spellings of one address give one device id.
        QTest::newRow("upper case, fragment") << "RTSP://CAM.Local/a/../live#frag" << "rtsp://cam.local/live"
                                              << "http://cam.local/httpapi/system";
        QTest::newRow("port carried over") << "rtsp://h:8554/live" << "rtsp://h:8554/live"
                                           << "http://h:8554/httpapi/system";
        QTest::newRow("other scheme") << "http://cam/live" << ""
                                      << wireless::defaultSystemUrl().toString();
        QTest::newRow("no host") << "rtsp:///live" << "" << wireless::defaultSystemUrl().toString();
        QTest::newRow("empty") << "" << "" << wireless::defaultSystemUrl().toString();
    }
    void rtspAndHttpAddresses()
    {
        QFETCH(QString, rtsp);
        QFETCH(QString, normalized);
        QFETCH(QString, http);
        QCOMPARE(wireless::normalizeRtspUrl(rtsp), normalized);
        QCOMPARE(wireless::registerUrl(rtsp).toString(), http);
        QCOMPARE(wireless::deviceId(rtsp), normalized.isEmpty() ? QString() : "wireless:" + normalized);
    }

    void defaultAddressesShareTheAccessPoint()
    {
        const QUrl rtsp(wireless::defaultRtspUrl());
        QCOMPARE(rtsp.scheme(), QStringLiteral("rtsp"));
        QCOMPARE(rtsp.path(), QStringLiteral("/live"));
        QCOMPARE(wireless::defaultSystemUrl().host(), rtsp.host());
        // QUrl::port() gives -1 when the address names no port.
        QCOMPARE(wireless::registerUrl(QString()).port(), -1);
        QCOMPARE(wireless::defaultDeviceId(), QStringLiteral("wireless:") + rtsp.toString());
    }

    void models_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("wirelessCapable");
        QTest::newRow("zq4 alias") << " zq4 " << "ZQ4+" << true;
        QTest::newRow("krt510") << "krt510" << "KRT510" << true;
        QTest::newRow("krt310") << "KRT310" << "KRT310" << false;
        // Part of a model name is not enough: "KRT31" must not be taken for KRT310, nor "KRT51"
        // for KRT510.
        QTest::newRow("krt31") << "KRT31" << "" << false;
        QTest::newRow("krt51") << "KRT51" << "" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void models()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(bool, wirelessCapable);
        QCOMPARE(models::normalize(input), expected);
        QCOMPARE(models::isKnown(input), !expected.isEmpty());
        QCOMPARE(models::isWirelessCapable(input), wirelessCapable);
    }

    void stableKeysAndNames()
    {
        QCOMPARE(wireless::stableKey(QStringLiteral("Camera01"), QStringLiteral(" 12 ")),
                 QStringLiteral("wireless:ssid:TARK_Camera01#sn:12"));
        // A key needs both parts: a blank serial or an unusable network name leaves it empty,
        // never half built.
        QCOMPARE(wireless::stableKey(QStringLiteral("Camera01"), QStringLiteral(" ")), QString());
        QCOMPARE(wireless::stableKey(QStringLiteral("Cam"), QStringLiteral("12")), QString());
        // Reading a key back takes the text between "wireless:ssid:" and "#sn:" and trims it. The
        // serial part may be absent, but the leading marker is case-sensitive.
        QCOMPARE(wireless::ssidFromStableKey(QStringLiteral("wireless:ssid: TARK_A1234567 #sn:12")),
                 QStringLiteral("TARK_A1234567"));
        QCOMPARE(wireless::ssidFromStableKey(QStringLiteral("wireless:ssid:TARK_A1234567")),
                 QStringLiteral("TARK_A1234567"));
        QCOMPARE(wireless::ssidFromStableKey(QStringLiteral("Wireless:ssid:TARK_A")), QString());
        QCOMPARE(defaultnames::wirelessNameForSsid(QStringLiteral("Camera01")), QStringLiteral("TARK_Camera01"));
        QCOMPARE(defaultnames::wirelessNameForSsid(QStringLiteral("x")), QStringLiteral("무선 카메라"));
        QCOMPARE(CameraRegistry::formatWiredDiscoveryName(0), CameraRegistry::formatWiredDiscoveryName(1));
        QCOMPARE(CameraRegistry::formatWiredDiscoveryName(12), QStringLiteral("유선 카메라 12"));
        // With the first argument true even a network-style name is prefilled. With false the name
        // decides: one starting with the prefix, even after a blank, is not prefilled, while
        // "Front" is.
        QVERIFY(CameraRegistry::shouldPrefillWirelessRename(true, QStringLiteral("TARK_Camera01")));
        QVERIFY(!CameraRegistry::shouldPrefillWirelessRename(false, QStringLiteral(" TARK_Camera01")));
        QVERIFY(CameraRegistry::shouldPrefillWirelessRename(false, QStringLiteral("Front")));
        // White space here goes beyond ASCII: the no-break space and the paragraph separator count
        // too.
        QVERIFY(containsWhitespace(QStringLiteral("a\u00a0b")));
        QVERIFY(containsWhitespace(QStringLiteral("a\u2029b")));
        QVERIFY(!containsWhitespace(QStringLiteral("ab")));
    }
};

PAVO_REGISTER_TEST(WirelessNamesTest);
#include "tst_wirelessnames.moc"
