/*
 * Checks how lists of access points become channel rows, first by calling buildChannelRows
 * directly and then through a service that fetches its lists from an adapter. The direct cases pin
 * down counting, naming and rating. The last case takes one service through a chain of refreshes,
 * where later steps rely on rows and signals left by earlier ones, so their order matters.
 */
#include "ScriptedPlatformAdapter.h"
#include "TestRegistry.h"
#include "WifiChannelSurveyService.h"

#include <QSignalSpy>
#include <QTest>

using pavo::app::WifiChannelSurveyService;
using pavo::platform::WifiBssInfo;
using pavo::test::ScriptedPlatformAdapter;

namespace {

// The entries share one name but differ in the third field: onChannel(6, 3) gives "6-0", "6-1" and
// "6-2". A count by name would therefore give 1 instead of 3.
QList<WifiBssInfo> onChannel(int channel, int count, const QString &ssid = QStringLiteral("n"))
{
    QList<WifiBssInfo> out;
    for (int i = 0; i < count; ++i)
        out << WifiBssInfo{channel, ssid, QStringLiteral("%1-%2").arg(channel).arg(i)};
    return out;
}

// Relies on rows being in channel order from 1, so channel 6 is read at index 5. A channel outside
// the list would break the precondition of at().
QVariantMap row(const QVariantList &rows, int channel)
{
    return rows.at(channel - 1).toMap();
}

} // namespace

// Channel rows from surveys and the survey service over a scripted adapter.
class ChannelSurveyTest : public QObject
{
    Q_OBJECT

private slots:
    void countsNamesPerChannel()
    {
        // Channel 6 gets four entries: "A" and " A " merge into "A (2)", "b" stands alone, and the
        // empty name counts in apCount but is not listed. Channel 13 adds no row.
        const QVariantList rows = WifiChannelSurveyService::buildChannelRows(
            {{6, "A", "1"}, {6, " A ", "2"}, {6, "b", "3"}, {13, "X", "4"}, {6, "", "5"}, {1, "a", "6"}, {1, "B", "7"}});
        QCOMPARE(rows.size(), 11);
        const QVariantMap six = row(rows, 6);
        QCOMPARE(six.value("channel").toInt(), 6);
        QCOMPARE(six.value("apCount").toInt(), 4);
        QCOMPARE(six.value("score").toInt(), 2);
        QCOMPARE(six.value("level").toString(), QStringLiteral("low"));
        QCOMPARE(six.value("levelColor").toString(), QStringLiteral("#65b950"));
        QCOMPARE(six.value("ssids").toStringList(), (QStringList{"A (2)", "b"}));
        QCOMPARE(six.value("ssidText").toString(), QStringLiteral("A (2)\nb"));
        // A case-sensitive sort would put "B" before "a".
        QCOMPARE(row(rows, 1).value("ssids").toStringList(), (QStringList{"a", "B"}));
        QCOMPARE(row(rows, 11).value("apCount").toInt(), 0);
        QCOMPARE(row(rows, 11).value("level").toString(), QStringLiteral("veryLow"));
        QCOMPARE(row(rows, 11).value("ssidText").toString(), QString());
    }

    void ratesTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("level");
        // Scores 0 and 1 share a level, 11 and 12 straddle a step, and 40 shows that the score
        // stops at 5.
        QTest::newRow("0") << 0 << 0 << "veryLow";
        QTest::newRow("2") << 2 << 1 << "veryLow";
        QTest::newRow("3") << 3 << 2 << "low";
        QTest::newRow("8") << 8 << 3 << "medium";
        QTest::newRow("11") << 11 << 4 << "high";
        QTest::newRow("12") << 12 << 5 << "veryHigh";
        QTest::newRow("40") << 40 << 5 << "veryHigh";
    }
    void ratesTheCount()
    {
        QFETCH(int, count);
        QFETCH(int, score);
        QFETCH(QString, level);
        const QVariantMap three = row(WifiChannelSurveyService::buildChannelRows(onChannel(3, count)), 3);
        QCOMPARE(three.value("score").toInt(), score);
        QCOMPARE(three.value("level").toString(), level);
    }

    void refreshesThroughTheAdapter()
    {
        // Declared before the service so that it is destroyed after it, since the service is given
        // its address.
        ScriptedPlatformAdapter adapter;
        WifiChannelSurveyService service;
        QCOMPARE(service.rows().size(), 11);
        QSignalSpy finished(&service, &WifiChannelSurveyService::refreshFinished);
        service.refresh();
        QCOMPARE(service.errorCode(), QStringLiteral("unsupported"));
        // With no adapter set, the failure is signalled before refresh() returns, so there is
        // nothing to wait for.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.last().first().toBool(), false);

        service.setPlatformAdapter(&adapter);
        ScriptedPlatformAdapter::Script script = adapter.script();
        script.accessPoints = onChannel(6, 3);
        // An error code that comes with access points must not turn the survey into a failure.
        script.surveyCode = QStringLiteral("empty");
        adapter.setScript(script);
        service.refresh();
        // A call during a running refresh starts no second survey, hence the count of 1 below.
        service.refresh();
        QVERIFY(service.refreshing());
        QVERIFY(finished.wait(20000));
        QCOMPARE(adapter.surveys(), 1);
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(service.errorCode().isEmpty() && service.errorMessage().isEmpty());
        QCOMPARE(row(service.rows(), 6).value("apCount").toInt(), 3);

        // The code is still "empty", but without access points it now decides the result.
        script.accessPoints.clear();
        adapter.setScript(script);
        service.refresh();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.last().first().toBool(), false);
        QCOMPARE(service.errorCode(), QStringLiteral("empty"));
        QCOMPARE(service.errorMessage(), QStringLiteral("로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다."));
        // A failed survey keeps the earlier rows, so channel 6 still shows 3.
        QCOMPARE(row(service.rows(), 6).value("apCount").toInt(), 3);

        // A code the service has no own text for gets the general message.
        script.surveyCode = QStringLiteral("odd");
        adapter.setScript(script);
        service.refresh();
        QVERIFY(finished.wait(20000));
        QCOMPARE(service.errorMessage(), QStringLiteral("로컬 Wi-Fi 채널 조회에 실패했습니다."));
    }
};

PAVO_REGISTER_TEST(ChannelSurveyTest);
#include "tst_channelsurvey.moc"
