/*
 * Drives one LinuxPlatformAdapter through scan, channel survey, status, connect and radio
 * switching while a scripted tool answers its commands. A test makes its own FakeNmcli, loads it
 * with a state and with rules that override the answer to matching commands, calls the adapter,
 * then compares the result, the error text and the recorded command lines. Loading a scenario
 * deletes the records, so counts start again at that point and must be read before the next one is
 * loaded. The adapter is shared by the whole class, while the scenario and records belong to a
 * single test.
 */
#include "FakeNmcli.h"
#include "LinuxPlatformAdapter.h"
#include "LogCapture.h"
#include "NmcliCommands.h"
#include "TestRegistry.h"

#include <QElapsedTimer>

using namespace pavo::platform;
using pavo::test::FakeNmcli;

namespace {

// Only the three waits shrink, to 20 ms. Both timeouts stay at ten seconds, so that a slow start
// of the tool is not taken for a hang. Tests that run through all confirmation rounds need the
// short waits to finish quickly.
NmcliTimings quickTimings()
{
    NmcliTimings timings;
    timings.rescanTimeoutMs = 10000;
    timings.commandTimeoutMs = 10000;
    timings.scanSettleMs = 20;
    timings.connectConfirmWaitMs = 20;
    timings.radioConfirmWaitMs = 20;
    return timings;
}

// One connection has two names here: the active list shows the profile `name`, and the "ssids" map
// leads from it to the network's `ssid`. The name goes into colon-separated output as it stands,
// so a caller whose name holds a colon must pass it escaped. The wired line comes first, so the
// adapter has to pick by type and not by position.
QJsonObject connectedTo(const QString &name, const QString &ssid)
{
    return QJsonObject{{"radio", "enabled"},
                       {"devices", "wifi:connected\nethernet:connected\n"},
                       {"active", QStringLiteral("Wired:802-3-ethernet\n%1:802-11-wireless\n").arg(name)},
                       {"ssids", QJsonObject{{name, ssid}}}};
}

// The radio is on and nothing is active; tests derive other states from this one by replacing
// single keys with insert().
QJsonObject disconnected()
{
    return QJsonObject{{"radio", "enabled"}, {"devices", "wifi:disconnected\n"}, {"active", ""}};
}

// Counts commands, not occurrences, and compares whole arguments: "on" matches `radio wifi on` but
// not the word "connection".
int countOf(const QList<QStringList> &argvs, const QString &word)
{
    int n = 0;
    for (const QStringList &argv : argvs)
        n += argv.contains(word) ? 1 : 0;
    return n;
}

// The space, quotes, dollar and exclamation mark would be altered by a shell or a quoting step.
// The colon also parts name from value in the password file, so a reader there must split at the
// first one only.
const QString kSecret = QStringLiteral("Pw:with spaces\"'$!");

} // namespace

// The Linux adapter's Wi-Fi operations against the fake network-manager
// tool: scan, survey, status, connect with its profile repair, radio on.
class LinuxAdapterTest : public QObject
{
    Q_OBJECT

    LinuxPlatformAdapter m_adapter{quickTimings()};

private slots:
    // A skip in initTestCase skips the whole class, so without the fake these tests never reach a
    // real nmcli and change the machine's Wi-Fi.
    void initTestCase()
    {
        if (!FakeNmcli::present())
            QSKIP("needs the fake nmcli of run-with-fake-nmcli.sh");
    }

    void scansAfterARescanThatMayFail()
    {
        FakeNmcli fake;
        // Four lines must become two networks: the TARK_A rows of 40 and 70 merge into one with
        // the stronger signal, Home stays, and the nameless "--" row is dropped.
        fake.setScenario(QJsonObject{{"networks", "TARK_A:40:WPA2\nHome:80:WPA1 WPA2\nTARK_A:70:WPA2\n--:50:--\n"}},
                         {FakeNmcli::rule({"rescan"}, 1, "", "Error: Scanning not allowed")});
        QString error = QStringLiteral("untouched");
        const QList<WifiNetworkInfo> networks = m_adapter.scanWifiNetworks(&error);
        // A refused rescan is no error as long as the list can be read, so the caller's text stays
        // as it was.
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(networks.size(), 2);
        QCOMPARE(networks.first().ssid, QStringLiteral("TARK_A"));
        QCOMPARE(networks.first().signalQuality, 70);
        const QList<QStringList> argvs = fake.argvs();
        QCOMPARE(argvs.size(), 2);
        QCOMPARE(argvs.at(0), (QStringList{"device", "wifi", "rescan"}));
        QCOMPARE(argvs.at(1), (QStringList{"-t", "-f", "SSID,SIGNAL,SECURITY", "device", "wifi", "list"}));
    }

    // The tool's own message follows a colon; when it printed nothing, the text points the user to
    // NetworkManager instead.
    void reportsAScanFailure_data()
    {
        QTest::addColumn<QString>("stderrText");
        QTest::addColumn<QString>("error");
        QTest::newRow("message") << "Error: NetworkManager is not running."
                                 << "Wi-Fi 검색에 실패했습니다: Error: NetworkManager is not running.";
        QTest::newRow("silent") << "" << "Wi-Fi 검색에 실패했습니다. NetworkManager(nmcli)를 확인하세요.";
    }
    void reportsAScanFailure()
    {
        QFETCH(QString, stderrText);
        QFETCH(QString, error);
        FakeNmcli fake;
        // The rule matches the listing alone, so the rescan before it still succeeds and the
        // failure comes from the second command.
        fake.setScenario({}, {FakeNmcli::rule({"list"}, 8, "", stderrText)});
        QString text;
        QVERIFY(m_adapter.scanWifiNetworks(&text).isEmpty());
        QCOMPARE(text, error);
        // The error pointer is optional, and a caller that passes null still gets the empty list.
        QVERIFY(m_adapter.scanWifiNetworks(nullptr).isEmpty());
    }

    void surveysChannels()
    {
        FakeNmcli fake;
        // The escaped colon in the first row belongs to the BSSID and must not split it into a
        // fourth field. The second row has neither name nor BSSID but is kept, unlike in the scan,
        // because it still has a channel.
        fake.setScenario(QJsonObject{{"channels", "6:A:11\\:22\n6:--:--\n"}}, {});
        QString code = QStringLiteral("kept");
        const QList<WifiBssInfo> rows = m_adapter.surveyWifiChannels(&code);
        QCOMPARE(code, QStringLiteral("kept"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(fake.argvs().at(1), (QStringList{"-t", "-f", "CHAN,SSID,BSSID", "device", "wifi", "list"}));

        // "--" is no channel number, so the only row is dropped. A listing that succeeds without a
        // usable row gives "empty", while a failing command gives "failed".
        fake.setScenario(QJsonObject{{"channels", "--:A:1\n"}}, {});
        QVERIFY(m_adapter.surveyWifiChannels(&code).isEmpty());
        QCOMPARE(code, QStringLiteral("empty"));
        // The field list is one argument that the rescan lacks, so this rule fails the listing
        // only.
        fake.setScenario({}, {FakeNmcli::rule({"CHAN,SSID,BSSID"}, 10)});
        QVERIFY(m_adapter.surveyWifiChannels(&code).isEmpty());
        QCOMPARE(code, QStringLiteral("failed"));
    }

    void queriesTheStatus_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("radioOn");
        QTest::addColumn<QString>("ssid");

        // The disabled radio outweighs the device and active lists, which both still claim a
        // connection.
        QJsonObject radioOff = connectedTo("TARK_A", "TARK_A");
        radioOff.insert("radio", "disabled");
        QTest::newRow("radio disabled despite a connection") << radioOff << QJsonArray() << false << true << false << "";
        QJsonObject noWifi = disconnected();
        noWifi.insert("devices", "ethernet:connected\n");
        QTest::newRow("no wifi device") << noWifi << QJsonArray() << false << true << false << "";
        QJsonObject unavailable = disconnected();
        unavailable.insert("devices", "wifi:unavailable\n");
        // An unavailable device does not by itself mean that the radio is off: the radio's own
        // answer decides, and the next row shows that an unknown word there counts as off.
        QTest::newRow("unavailable, radio on") << unavailable << QJsonArray() << false << true << true << "";
        QJsonObject unavailableUnknownRadio = unavailable;
        unavailableUnknownRadio.insert("radio", "weird");
        QTest::newRow("unavailable, radio not on") << unavailableUnknownRadio << QJsonArray() << false << true << false
                                                   << "";
        // When the active list cannot be read, the device list decides. A disconnected device
        // settles the matter, so the status is known; a connected one leaves open which network it
        // is, so the status is unknown. With both lists unreadable it is unknown as well.
        const QJsonArray activeFails{FakeNmcli::rule({"--active"}, 10)};
        QTest::newRow("active unreadable, disconnected") << disconnected() << activeFails << false << true << true << "";
        QTest::newRow("active unreadable, connected")
            << connectedTo("TARK_A", "TARK_A") << activeFails << false << false << true << "";
        QTest::newRow("device list unreadable")
            << connectedTo("TARK_A", "TARK_A") << QJsonArray{FakeNmcli::rule({"device", "status"}, 10), activeFails[0]}
            << false << false << true << "";
        QTest::newRow("no active wifi") << disconnected() << QJsonArray() << false << true << true << "";
        // The reported name must come from the profile's SSID and not from the profile's name,
        // which may be quite different.
        QTest::newRow("profile name differs from ssid")
            << connectedTo("PAVO-WiFi-0123", "TARK_B") << QJsonArray() << true << true << true << "TARK_B";
        // If the SSID query fails, the profile name takes its place with the escape removed:
        // `TARK\:C` becomes "TARK:C". Dashes instead of an SSID, as in the last row, lead to the
        // same fallback.
        QTest::newRow("ssid query fails")
            << connectedTo("TARK\\:C", "ignored") << QJsonArray{FakeNmcli::rule({"-g"}, 10)} << true << true << true
            << "TARK:C";
        QTest::newRow("ssid query prints dashes")
            << connectedTo("TARK_D", "--") << QJsonArray() << true << true << true << "TARK_D";
    }
    void queriesTheStatus()
    {
        QFETCH(QJsonObject, state);
        QFETCH(QJsonArray, rules);
        FakeNmcli fake;
        fake.setScenario(state, rules);
        QFETCH(bool, connected);
        QFETCH(bool, known);
        QFETCH(bool, radioOn);
        QFETCH(QString, ssid);
        const WifiStatus status = m_adapter.queryWifiStatus();
        QCOMPARE(status.connected, connected);
        QCOMPARE(status.statusKnown, known);
        QCOMPARE(status.radioOn, radioOn);
        QCOMPARE(status.ssid, ssid);
        // These two rules hold for each row whatever it expects: no camera address without a
        // connection, and no connection without a name.
        if (!status.connected)
            QVERIFY(status.cameraSubnetAddress.isEmpty());
        if (status.connected)
            QVERIFY(!status.ssid.isEmpty());
    }

    // Blanks around the name are cut off, and a password of blanks alone counts as none. The
    // command therefore has no --ask and the tool gets nothing on standard input.
    void joinsAnOpenNetworkWithTrimmedName()
    {
        FakeNmcli fake;
        fake.setScenario(disconnected(), {});
        QString error = QStringLiteral("kept");
        QVERIFY(m_adapter.connectToWifi(QStringLiteral("  TARK_OPEN "), QStringLiteral("   "), &error));
        QCOMPARE(error, QStringLiteral("kept"));
        const QList<QJsonObject> calls = fake.calls();
        // The join is the first command of all: no status query or rescan comes before it.
        QCOMPARE(FakeNmcli::argv(calls.first()), (QStringList{"--wait", "45", "device", "wifi", "connect", "TARK_OPEN"}));
        QCOMPARE(calls.first().value("stdin").toString(), QString());
    }

    // The name is checked after trimming and before any command starts, so the records stay empty.
    // The last call shows that a null error pointer is accepted on this path too.
    void aBlankNameRunsNothing()
    {
        FakeNmcli fake;
        QString error;
        QVERIFY(!m_adapter.connectToWifi(QStringLiteral("   "), QStringLiteral("pw"), &error));
        QCOMPARE(error, QStringLiteral("Wi-Fi 네트워크 이름이 비어 있습니다."));
        QVERIFY(fake.calls().isEmpty());
        QVERIFY(!m_adapter.connectToWifi(QString(), QString(), nullptr));
    }

    void joinsASecuredNetworkWithTheKeyOnStandardInput()
    {
        FakeNmcli fake;
        fake.setScenario(disconnected(), {});
        pavo::test::LogCapture log;
        // The leading blank is trimmed from the password, but the space inside it must survive, as
        // the comparison with standard input below shows.
        QVERIFY(m_adapter.connectToWifi(QStringLiteral("TARK_SEC"), QStringLiteral(" ") + kSecret, nullptr));
        const QList<QJsonObject> calls = fake.calls();
        QCOMPARE(FakeNmcli::argv(calls.first()),
                 (QStringList{"--ask", "--wait", "45", "device", "wifi", "connect", "TARK_SEC"}));
        // The newline ends the answer to the prompt that --ask brings up; without it the line
        // would be incomplete.
        QCOMPARE(calls.first().value("stdin").toString(), kSecret + QLatin1Char('\n'));
        QVERIFY(!fake.recordsOutsideSecrets().contains(kSecret.toUtf8()));
        QVERIFY(!log.messages().join(QLatin1Char('\n')).contains(kSecret));
    }

    // A join that fails over the missing key-mgmt property is followed by three commands: delete
    // the profile, add it again, bring it up with a password file. NetworkManager allows several
    // profiles of one name, so the delete has to come before the add, or `up id` could meet a
    // stale one.
    void repairsTheProfileWithTheKeyInAPrivateFile()
    {
        FakeNmcli fake;
        const QString repairText = QStringLiteral(
            "Error: Failed to add/activate new connection: 802-11-wireless-security.key-mgmt: property is missing");
        // The tool echoes the key in its complaint: the log must not.
        fake.setScenario(disconnected(), {FakeNmcli::rule({"device", "wifi", "connect"}, 4, "", repairText + " " + kSecret)});
        pavo::test::LogCapture log;
        QString error;
        QVERIFY(m_adapter.connectToWifi(QStringLiteral("TARK_REP"), kSecret, &error));
        const QList<QJsonObject> calls = fake.calls();
        const QString profile = nmcliProfileName(QStringLiteral("TARK_REP"));
        QCOMPARE(FakeNmcli::argv(calls.at(1)), (QStringList{"connection", "delete", "id", profile}));
        QCOMPARE(FakeNmcli::argv(calls.at(2)), nmcliConnectionAddArgs(QStringLiteral("TARK_REP"), kSecret));
        const QStringList up = FakeNmcli::argv(calls.at(3));
        QCOMPARE(up.mid(0, 7), (QStringList{"--wait", "45", "connection", "up", "id", profile, "passwd-file"}));
        const QJsonObject secret = calls.at(3).value("passwdFile").toObject();
        QCOMPARE(secret.value("content").toString(), QStringLiteral("802-11-wireless-security.psk:") + kSecret + "\n");
        // The fake noted these modes while it ran: the file is for its owner alone, and so is its
        // folder.
        QCOMPARE(secret.value("mode").toInt(), 0600);
        QCOMPARE(secret.value("dirMode").toInt(), 0700);
        // Argument 7 is the path that follows "passwd-file". Both the file and its folder must be
        // gone once connectToWifi has returned.
        QVERIFY(!QFile::exists(up.at(7)));
        QVERIFY(!QFileInfo::exists(QFileInfo(up.at(7)).absolutePath()));
        QVERIFY(!fake.recordsOutsideSecrets().contains(kSecret.toUtf8()));
        const QString logged = log.messages().join(QLatin1Char('\n'));
        QVERIFY(!logged.contains(kSecret));
        QVERIFY(logged.contains(QStringLiteral("nmcli wifi profile repair: \"%1\" reason=missing-key-mgmt").arg(profile)));
    }

    // A repair needs three things at once: the key-mgmt text, the "property is missing" text and a
    // password. Each row lacks exactly one of them.
    void repairsOnlyOnBothTexts_data()
    {
        QTest::addColumn<QString>("stderrText");
        QTest::addColumn<QString>("password");
        QTest::newRow("one text") << "802-11-wireless-security.key-mgmt: invalid" << "pw123456";
        QTest::newRow("other text") << "property is missing" << "pw123456";
        QTest::newRow("no password") << "802-11-wireless-security.key-mgmt: property is missing" << "";
    }
    void repairsOnlyOnBothTexts()
    {
        QFETCH(QString, stderrText);
        QFETCH(QString, password);
        FakeNmcli fake;
        fake.setScenario(disconnected(), {FakeNmcli::rule({"connect"}, 4, "", stderrText)});
        pavo::test::LogCapture log;
        QString error;
        QVERIFY(!m_adapter.connectToWifi(QStringLiteral("TARK_X"), password, &error));
        QCOMPARE(error, QStringLiteral("Wi-Fi 연결에 실패했습니다."));
        // One command means no repair and also no status query after the failed join. The user
        // sees a general sentence, and the failure is logged once.
        QCOMPARE(fake.calls().size(), 1);
        QCOMPARE(log.events(QStringLiteral("nmcli wifi connect failed:")).size(), 1);
    }

    // The add fails, so the profile must not be brought up. The logged connect failure has to
    // carry the add's "bad things" and not the text of the first join, which only started the
    // repair.
    void aFailedRepairReportsTheFailedCommand()
    {
        FakeNmcli fake;
        fake.setScenario(disconnected(),
                         {FakeNmcli::rule({"connect"}, 4, "", "802-11-wireless-security.key-mgmt: property is missing"),
                          FakeNmcli::rule({"connection", "add"}, 2, "", "Error: bad things")});
        pavo::test::LogCapture log;
        QVERIFY(!m_adapter.connectToWifi(QStringLiteral("TARK_X"), QStringLiteral("pw123456"), nullptr));
        QCOMPARE(countOf(fake.argvs(), QStringLiteral("up")), 0);
        QCOMPARE(log.events(QStringLiteral("nmcli wifi profile repair failed:")).size(), 1);
        QVERIFY(log.events(QStringLiteral("nmcli wifi connect failed:")).first().contains(QStringLiteral("bad things")));
    }

    void timesOutWhenTheStatusShowsAnotherNetwork()
    {
        FakeNmcli fake;
        // The rule answers the join with success but leaves the state alone, so the status goes on
        // showing Home. Exit code 0 is not enough: the adapter looks for the requested name and
        // gives up after ten looks at the active list.
        fake.setScenario(connectedTo("Home", "Home"), {FakeNmcli::rule({"connect"}, 0)});
        QString error;
        QVERIFY(!m_adapter.connectToWifi(QStringLiteral("TARK_Z"), QString(), &error));
        QCOMPARE(error, QStringLiteral("Wi-Fi 연결 시간이 초과되었습니다."));
        QCOMPARE(countOf(fake.argvs(), QStringLiteral("--active")), 10);
    }

    void switchesTheRadioOn()
    {
        FakeNmcli fake;
        fake.setScenario(disconnected(), {});
        // A radio that is on already is left alone, so no `radio wifi on` is sent.
        QVERIFY(m_adapter.turnWifiRadioOn(nullptr));
        QCOMPARE(countOf(fake.argvs(), QStringLiteral("on")), 0);

        QJsonObject off = disconnected();
        off.insert("radio", "disabled");
        fake.setScenario(off, {});
        QString error = QStringLiteral("kept");
        QVERIFY(m_adapter.turnWifiRadioOn(&error));
        QCOMPARE(error, QStringLiteral("kept"));
        QCOMPARE(countOf(fake.argvs(), QStringLiteral("on")), 1);

        // The rule reports success without switching anything, so the radio still reads as
        // disabled. One check beforehand, the command itself and ten checks after it make the
        // twelve calls counted below.
        fake.setScenario(off, {FakeNmcli::rule({"radio", "wifi", "on"}, 0)});
        QVERIFY(!m_adapter.turnWifiRadioOn(&error));
        QCOMPARE(error, QStringLiteral("PC에서 Wi-Fi를 켜세요."));
        QCOMPARE(countOf(fake.argvs(), QStringLiteral("radio")), 12);

        // Capturing starts only here, so the single event expected belongs to the refused command
        // and not to the stages above.
        pavo::test::LogCapture log;
        fake.setScenario(off, {FakeNmcli::rule({"radio", "wifi", "on"}, 3, "", "Error: not authorized")});
        QVERIFY(!m_adapter.turnWifiRadioOn(nullptr));
        QCOMPARE(log.events(QStringLiteral("nmcli radio wifi on failed:")).size(), 1);
    }
};

// Q_OBJECT in a source file needs moc's output included after the class, hence the include at the
// end.
PAVO_REGISTER_TEST(LinuxAdapterTest);
#include "tst_linuxadapter.moc"
