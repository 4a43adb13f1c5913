/*
 * Qt Test cases that pin down how camera settings are put into register frames, read out of the
 * camera's answers and planned as register writes. The tests call the functions directly on
 * literal bytes and text, so no port or network is involved. Tables come from slots ending in
 * _data: Qt Test runs such a slot first and then calls the slot of the same name once per row,
 * where QFETCH looks columns up by name and type. The test slots share no state, so their order
 * does not matter.
 */
#include "CameraReplyReaders.h"
#include "ImageSettingsValues.h"
#include "RegisterProtocol.h"
#include "TestRegistry.h"
#include "WiredImageBatch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace pavo::app;

namespace {

// Turns spaced hex text into bytes. fromHex() skips characters that are not hex digits, so a
// typing slip in a fixture gives a shorter or shifted frame, not an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Text that does not parse, or whose top level is not an object, gives an empty object, so a
// malformed fixture looks like a camera that reported no fields.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// The register frames, the value encodings and the texts that tell a port
// failure from a silent camera.
class RegisterProtocolTest : public QObject
{
    Q_OBJECT

private slots:
    void frames()
    {
        // The register address goes out high byte first between the 02 and 03 framing bytes:
        // 0x8018 becomes 80 18. A write adds four value bytes, also high byte first, so shading 5
        // under its tag travels as 34 05 00 00.
        QCOMPARE(buildReadRequest(0x8018), hex("02 20 80 18 03"));
        QCOMPARE(buildWriteRequest(kShadingRegister, encodeLevelRegister(kShadingTag, 5)), hex("02 10 80 11 34 05 00 00 03"));
        QCOMPARE(buildWriteRequest(kSaveRegister, 1), hex("02 10 80 1F 00 00 00 01 03"));
        // The tag fills the top byte and the level the next one: 10 is 0x0A, which gives
        // 0x400A0000.
        QCOMPARE(encodeLevelRegister(kSenseTag, 10), 0x400A0000u);
        // A reply carries its value in the four bytes before the closing 03. The three replies
        // after this one must give no value: a wrong first byte, a wrong last byte and a frame cut
        // short.
        QCOMPARE(parseReadReply(hex("02 00 00 00 34 05 00 00 03")).value_or(0), 0x34050000u);
        QVERIFY(!parseReadReply(hex("06 00 00 00 34 05 00 00 03")));
        QVERIFY(!parseReadReply(hex("02 00 00 00 34 05 00 00 04")));
        QVERIFY(!parseReadReply(hex("02 00 00 00 34")));
        // The level sits in bits 16-23; the tag and the low bits do not count.
        QCOMPARE(clampShading(decodeLevel(0x340C0000u)), 9);
        // Only the 05 in bits 16-23 survives here. In the check above, 0x0C decodes to 12, and it
        // is the separate clamp that brings it down to 9.
        QCOMPARE(decodeLevel(0xFF05FFFFu), 5);
    }

    void toggleRegister_data()
    {
        QTest::addColumn<int>("flip");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<int>("focus");
        QTest::addColumn<quint32>("value");
        // Flip (bit 0) and mirror (bit 8) are stored inverted, a set bit meaning off, while focus
        // (bit 16) is stored as it is. So all off is 0x00000101, not zero, and flip with focus is
        // 0x00010100: bit 8 says mirror is off, bit 16 says focus is on.
        QTest::newRow("flip+mirror on") << 1 << 1 << 0 << 0x00000000u;
        QTest::newRow("all off") << 0 << 0 << 0 << 0x00000101u;
        QTest::newRow("flip, focus") << 1 << 0 << 1 << 0x00010100u;
    }
    void toggleRegister()
    {
        QFETCH(int, flip);
        QFETCH(int, mirror);
        QFETCH(int, focus);
        QFETCH(quint32, value);
        // Mirror comes before flip in the arguments, unlike the column order. Only the "flip,
        // focus" row, where the two differ, would show them swapped.
        QCOMPARE(encodeFlipMirrorFocusRegister(mirror, flip, focus), value);
        // Starting from -1, which no row expects, makes an output the decoder leaves untouched
        // fail the comparison.
        int m = -1, f = -1, g = -1;
        decodeFlipMirrorFocusRegister(value, &m, &f, &g);
        QCOMPARE(f, flip);
        QCOMPARE(m, mirror);
        QCOMPARE(g, focus);
    }

    // With every bit set, the decoder has to mask single bits: focus must come out as exactly 1,
    // and the inverted flip and mirror as 0.
    void toggleRegisterAllBits()
    {
        int mirror = -1, flip = -1, focus = -1;
        decodeFlipMirrorFocusRegister(0xFFFFFFFFu, &mirror, &flip, &focus);
        QCOMPARE(flip, 0);
        QCOMPARE(mirror, 0);
        QCOMPARE(focus, 1);
    }

    void texts()
    {
        QCOMPARE(formatSerialBytes({}), QStringLiteral("(none)"));
        QCOMPARE(formatSerialBytes(hex("02 10 FF")), QStringLiteral("02 10 FF"));
        // Only failures to open the port count as open errors. A failed read or write happens on a
        // port that is already open, so it must not match.
        QVERIFY(isSettingsPortOpenError(QString::fromUtf8(serialtext::kPortPermission)));
        QVERIFY(isSettingsPortOpenError(QString::fromUtf8(serialtext::kPortNotFound)));
        QVERIFY(!isSettingsPortOpenError(QString::fromUtf8(serialtext::kReadFailed)));
        QVERIFY(!isSettingsPortOpenError(QString::fromUtf8(serialtext::kWriteFailed)));
        // Case and surrounding spaces are ignored, but an unknown word falls back to Default
        // instead of being taken as On, as "2" and "enable" show.
        QCOMPARE(parseEnvSwitch(QStringLiteral(" Off ")), EnvSwitch::Off);
        QCOMPARE(parseEnvSwitch(QStringLiteral("YES")), EnvSwitch::On);
        QCOMPARE(parseEnvSwitch(QStringLiteral("2")), EnvSwitch::Default);
        QCOMPARE(parseEnvSwitch(QStringLiteral("enable")), EnvSwitch::Default);
        QCOMPARE(parseEnvSwitch(QString()), EnvSwitch::Default);
    }
};

// Camera replies as text fixtures: display JSON, Wi-Fi JSON, form and HTML
// bodies, the answers to form posts.
class ReplyReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void displayJson()
    {
        const QVariantMap settings = imageSettingsFromCameraJson(
            json(R"({"flip":1,"mirror":true,"showgrid":1,"focus":0,"shading":15,"sense":-3})"));
        QCOMPARE(settings.value("flip").toInt(), 1);
        QCOMPARE(settings.value("mirror").toInt(), 0); // a boolean is not a number
        // The fixture holds both showgrid 1 and focus 0, so this result shows that showgrid
        // decides when the two disagree.
        QCOMPARE(settings.value("focus").toInt(), 1);
        QCOMPARE(settings.value("shading").toInt(), 9);
        QCOMPARE(settings.value("sense").toInt(), 0);
        // Checked with contains() because value() on a missing key also converts to 0, which would
        // hide the difference between focus off and focus not reported.
        QVERIFY(!imageSettingsFromCameraJson(json(R"({"flip":1})")).contains("focus"));
        // Beyond int's range, clamped while still a number.
        const QVariantMap huge = imageSettingsFromCameraJson(json(R"({"shading":1e20,"sense":-1e20})"));
        // Converting 1e20 to int before clamping would be undefined for a plain cast, and
        // QJsonValue::toInt() would return its default, so the upper limit of 9 would be lost.
        QCOMPARE(huge.value("shading").toInt(), 9);
        QCOMPARE(huge.value("sense").toInt(), 0);
    }

    // Fields the camera reported are sent back with the requested ones laid over them, including
    // fields unknown here such as brightness_ex. The exceptions are showgrid and focus: the
    // camera's own values are dropped, and showgrid appears only when requested. Comparing raw
    // bytes works because QJsonObject writes its keys in sorted order.
    void mergedPost()
    {
        const QJsonObject camera = json(R"({"flip":0,"mirror":1,"showgrid":0,"focus":0,"brightness_ex":7})");
        QCOMPARE(mergeRequestedIntoDisplayJson(camera, {{"flip", 1}}),
                 QByteArray(R"({"brightness_ex":7,"flip":1,"mirror":1})"));
        QCOMPARE(mergeRequestedIntoDisplayJson(camera, {{"showgrid", 1}}),
                 QByteArray(R"({"brightness_ex":7,"flip":0,"mirror":1,"showgrid":1})"));
    }

    void channel_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("channel"); // -1: none
        QTest::newRow("json number") << QByteArray(R"({"channel":6})") << 6;
        QTest::newRow("json auto") << QByteArray(R"({"channel":"aUtO"})") << 0;
        // An unusable value does not end the search: 12 is refused, and the next key supplies 3,
        // here as a string.
        QTest::newRow("json twelve then next") << QByteArray(R"({"channel":12,"wifiChannel":"3"})") << 3;
        QTest::newRow("json fraction") << QByteArray(R"({"channel":2.5})") << -1;
        QTest::newRow("form") << QByteArray("ssid=TARK_x&channel=11") << 11;
        QTest::newRow("html bold option")
            << QByteArray("<select id=\"input-channel\"><option>1</option><option selected><b>6</b></option></select>") << 6;
        QTest::newRow("html value")
            << QByteArray("<select class=a id='input-channel'><option value=\"0\" selected=\"selected\">AUTO</option></select>")
            << 0;
        // The first selected option settles the list. Its text "x" is no channel, so the later
        // selected 4 is passed over and the input field gives 9.
        QTest::newRow("html first selected not a channel, input follows")
            << QByteArray("<select id=\"input-channel\"><option selected>x</option><option selected>4</option></select>"
                          "<input name=\"channel\" value=\"9\">")
            << 9;
        QTest::newRow("array") << QByteArray("[6]") << -1;
    }
    void channel()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, channel);
        const std::optional<int> read = channelFromBody(body);
        QCOMPARE(read.value_or(-1), channel);
    }

    void ssid_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("ssid"); // empty: none
        QTest::newRow("json") << QByteArray(R"({"SSID":" TARK_Cam12345 "})") << "TARK_Cam12345";
        // Percent escapes in a JSON value are decoded as UTF-8, but a plus sign stays a plus and
        // does not become a space.
        QTest::newRow("json percent") << QByteArray(R"({"ssid":"TARK_%EC%B9%B4+1"})") << QString::fromUtf8("TARK_카+1");
        QTest::newRow("form percent") << QByteArray("id=wifi-settings&wifiSsid=TARK_a%2Bb") << "TARK_a+b";
        QTest::newRow("html value first") << QByteArray("<input value='TARK_Page1234' name='ssid'>") << "TARK_Page1234";
        QTest::newRow("html name first") << QByteArray("<input name=\"ssid\" type=text value=\"TARK_N\">") << "TARK_N";
        QTest::newRow("broken json") << QByteArray("{\"ssid\":") << QString();
        // Handed on as it came, for the canonical form to refuse.
        QTest::newRow("json line feed after") << QByteArray(R"({"ssid":"TARK_Cam12345\n"})") << "TARK_Cam12345\n";
        QTest::newRow("json tab before") << QByteArray(R"({"ssid":"\tTARK_Cam12345"})") << "\tTARK_Cam12345";
        // Unlike the escapes above, %0A stays as literal text, so decoding does not bring a line
        // feed into the name.
        QTest::newRow("json percent-encoded line feed") << QByteArray(R"({"ssid":"TARK_Cam12345%0A"})")
                                                        << "TARK_Cam12345%0A";
    }
    void ssid()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, ssid);
        QCOMPARE(ssidFromBody(body).value_or(QString()), ssid);
    }

    void postAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("OK") << QByteArray(R"({"result":"OK"})") << true;
        // In JSON the result is compared as a whole word: "fail" is refused, "failed" is not.
        // Plain text is searched instead, ignoring case, so FAILURE inside markup counts as a
        // refusal.
        QTest::newRow("failed word") << QByteArray(R"({"result":"failed"})") << true;
        QTest::newRow("fail") << QByteArray(R"({"result":"fail"})") << false;
        QTest::newRow("error word") << QByteArray(R"({"result":"error"})") << false;
        QTest::newRow("success false") << QByteArray(R"({"success":false})") << false;
        QTest::newRow("error text") << QByteArray(R"({"error":"bad"})") << false;
        QTest::newRow("plain ok") << QByteArray("saved") << true;
        QTest::newRow("plain inside word") << QByteArray("<p>FAILURE</p>") << false;
    }
    void postAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QString why;
        QCOMPARE(postReplySucceeded(body, &why), accepted);
        // A reason must be given exactly when the answer is refused.
        QCOMPARE(why.isEmpty(), accepted);
    }

    void ssidRule_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("valid");
        // Row names count the characters after the TARK_ prefix: 8 to 20 are allowed, drawn from
        // letters, digits, hyphen and underscore. Spaces around the name are trimmed before the
        // check.
        QTest::newRow("8") << "TARK_abcdefgh" << true;
        QTest::newRow("7") << "TARK_abcdefg" << false;
        QTest::newRow("21") << "TARK_abcdefghij-_012345678" << false;
        QTest::newRow("20") << "TARK_abcdefghij-_01234567" << true;
        QTest::newRow("dot") << "TARK_abcd.efgh" << false;
        QTest::newRow("lower prefix") << "tark_abcdefgh" << false;
        QTest::newRow("trimmed") << "  TARK_abcdefgh " << true;
    }
    void ssidRule()
    {
        QFETCH(QString, ssid);
        QFETCH(bool, valid);
        QCOMPARE(isValidWirelessSsid(ssid), valid);
    }
};

// Which registers a batch writes.
class WiredPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void againstBaseline_data()
    {
        QTest::addColumn<QVariantMap>("requested");
        QTest::addColumn<QVariantMap>("baseline");
        QTest::addColumn<QString>("writes"); // shading, sense, 8018, save as 0/1
        const QVariantMap base{{"flip", 1}, {"mirror", 0}, {"focus", 0}, {"shading", 3}, {"sense", 4}};
        QTest::newRow("same") << base << base << "0000";
        // Focus shares register 8018 with flip and mirror, so it causes a write, but a change of
        // focus alone does not ask for a save. A mirror change in the next row does.
        QTest::newRow("focus only") << QVariantMap{{"flip", 1}, {"mirror", 0}, {"focus", 1}, {"shading", 3}, {"sense", 4}}
                                    << base << "0010";
        QTest::newRow("mirror only") << QVariantMap{{"flip", 1}, {"mirror", 1}, {"focus", 0}, {"shading", 3}, {"sense", 4}}
                                     << base << "0011";
        QTest::newRow("shading only") << QVariantMap{{"flip", 1}, {"mirror", 0}, {"focus", 0}, {"shading", 5}, {"sense", 4}}
                                      << base << "1001";
        // Just bound, nothing read or sent: no toggle and no level is known.
        QTest::newRow("fresh binding, toggles off")
            << QVariantMap{{"flip", 0}, {"mirror", 0}, {"focus", 0}} << QVariantMap{} << "0011";
        // An unknown level is not the same as level 0: with no baseline, a requested 0 still has
        // to be written, while sense, which was not requested, is left alone.
        QTest::newRow("fresh binding, brightness 0 set")
            << QVariantMap{{"flip", 0}, {"mirror", 0}, {"focus", 0}, {"shading", 0}} << QVariantMap{} << "1011";
        QTest::newRow("levels not set are not written")
            << QVariantMap{{"flip", 1}, {"mirror", 0}, {"focus", 0}} << base << "0000";
    }
    void againstBaseline()
    {
        QFETCH(QVariantMap, requested);
        QFETCH(QVariantMap, baseline);
        QFETCH(QString, writes);
        const WiredBatchPlan plan = planWiredImageBatch(requested, baseline);
        // Joining the four flags into one string makes a failed row show the whole plan, for
        // example 0011 against 0010.
        const QString got = QStringLiteral("%1%2%3%4").arg(int(plan.writeShading)).arg(int(plan.writeSense))
                                .arg(int(plan.write8018)).arg(int(plan.save));
        QCOMPARE(got, writes);
    }

    void normalising()
    {
        const QVariantMap normal = normalizeWiredRequest({{"flip", 2}, {"shading", 15}, {"sense", -3}});
        // Any nonzero toggle becomes 1, missing toggles are filled in as 0 and levels are clamped
        // to their range. The extra parentheses keep the commas inside the braces from splitting
        // the macro's arguments.
        QCOMPARE(normal, (QVariantMap{{"flip", 1}, {"mirror", 0}, {"focus", 0}, {"shading", 9}, {"sense", 0}}));
        // A level nobody set stays out of the request.
        QCOMPARE(normalizeWiredRequest({{"mirror", 1}}), (QVariantMap{{"flip", 0}, {"mirror", 1}, {"focus", 0}}));
    }

    void partial()
    {
        // Register 8018 holds all three toggles, so writing mirror alone still needs values for
        // the others: flip 1 comes from the baseline, and focus, known to neither map, becomes 0.
        WiredBatchPlan plan = planPartialWiredImageBatch({{"mirror", 1}}, {{"flip", 1}});
        QVERIFY(plan.write8018 && plan.save && !plan.writeShading && !plan.writeSense);
        QCOMPARE(plan.flip, 1);
        QCOMPARE(plan.focus, 0);
        // Even with an empty baseline, a request for focus alone writes without saving, because
        // flip and mirror were not asked for.
        plan = planPartialWiredImageBatch({{"focus", 1}}, {});
        QVERIFY(plan.write8018 && !plan.save);
        QVERIFY(!planPartialWiredImageBatch({}, {}).writesRegisters());
    }
};

// The test classes carry Q_OBJECT inside a .cpp file, so the generated .moc has to be included
// here, after their definitions. Without it their meta-objects are missing and linking fails.
PAVO_REGISTER_TEST(RegisterProtocolTest);
PAVO_REGISTER_TEST(ReplyReadersTest);
PAVO_REGISTER_TEST(WiredPlanTest);

#include "tst_settingsprotocol.moc"
