/*
 * Surveys nearby access points on a worker thread and turns them into a table with one row for
 * each of the channels 1 to 11. refresh hands the blocking adapter call to the pool, and the
 * future watcher brings the result back to onSurveyFinished, which applies it before it lowers the
 * refreshing flag and reports the outcome. The row and message builders are static and use no
 * instance state. The adapter must stay alive until a running survey ends, because the task holds
 * a plain pointer to it.
 */
#include "WifiChannelSurveyService.h"

#include <QCoreApplication>
#include <QMap>
#include <QtConcurrent>

#include <algorithm>

namespace pavo::app {
namespace {

constexpr int kChannels = 11;

struct Level
{
    const char *name;
    const char *color;
};

// Scores 0 and 1 both take the default, so an empty channel and one with one or two access points
// share the lowest level.
Level levelOf(int score)
{
    switch (score) {
    case 2:
        return {"low", "#65b950"};
    case 3:
        return {"medium", "#d6a100"};
    case 4:
        return {"high", "#f27a1a"};
    case 5:
        return {"veryHigh", "#e5484d"};
    default:
        return {"veryLow", "#00B280"};
    }
}

} // namespace

// An empty list still gives eleven rows with zero counts, so the table is complete before the
// first survey.
WifiChannelSurveyService::WifiChannelSurveyService(QObject *parent)
    : QObject(parent), m_rows(buildChannelRows({}))
{
    m_workerPool.setMaxThreadCount(1);
    connect(&m_surveyWatcher, &QFutureWatcherBase::finished, this, &WifiChannelSurveyService::onSurveyFinished);
}

WifiChannelSurveyService::~WifiChannelSurveyService()
{
    // The flag goes up first because cancelling the future cannot interrupt a call that already
    // runs. The disconnect keeps a late result from being applied during destruction.
    m_cancel->store(true);
    disconnect(&m_surveyWatcher, nullptr, this, nullptr);
    if (m_surveyWatcher.isRunning()) {
        m_surveyWatcher.cancel();
        m_surveyWatcher.waitForFinished();
    }
    m_workerPool.waitForDone(3000);
}

void WifiChannelSurveyService::setRefreshing(bool value)
{
    if (value == m_refreshing)
        return;
    m_refreshing = value;
    emit refreshingChanged();
}

void WifiChannelSurveyService::refresh()
{
    if (m_refreshing)
        return;
    if (!m_adapter) {
        m_errorCode = QStringLiteral("unsupported");
        m_errorMessage = channelSurveyErrorMessage(m_errorCode);
        // The rows are unchanged here; the same signal also announces the error code and message.
        emit rowsChanged();
        emit refreshFinished(false);
        return;
    }
    setRefreshing(true);
    platform::PlatformAdapter *adapter = m_adapter;
    // The task captures copies instead of this, so the worker reads no field of the service.
    m_surveyWatcher.setFuture(QtConcurrent::run(&m_workerPool, [adapter, cancel = m_cancel]() -> SurveyResult {
        platform::CancellationScope scope(cancel);
        QString code;
        QList<platform::WifiBssInfo> accessPoints = adapter->surveyWifiChannels(&code);
        return {accessPoints, code};
    }));
}

void WifiChannelSurveyService::onSurveyFinished()
{
    if (!m_surveyWatcher.isCanceled())
        applyResult(m_surveyWatcher.result());
    setRefreshing(false);
    // The code left by applyResult decides the outcome. An empty code means success even if no
    // access point was seen.
    emit refreshFinished(m_errorCode.isEmpty());
}

void WifiChannelSurveyService::applyResult(const SurveyResult &result)
{
    const QVariantList rows = buildChannelRows(result.first);
    m_errorCode = result.second.trimmed();
    auto hasAccessPoints = [](const QVariantList &list) {
        return std::any_of(list.cbegin(), list.cend(), [](const QVariant &row) {
            return row.toMap().value(QStringLiteral("apCount")).toInt() > 0;
        });
    };
    const bool found = hasAccessPoints(rows);
    // A survey that briefly sees nothing does not wipe a good table.
    if (found || !hasAccessPoints(m_rows))
        m_rows = rows;
    m_errorMessage = channelSurveyErrorMessage(m_errorCode);
    // Access points outweigh an error reported along with them, so such a survey counts as a
    // success.
    if (found) {
        m_errorCode.clear();
        m_errorMessage.clear();
    }
    emit rowsChanged();
}

QVariantList WifiChannelSurveyService::buildChannelRows(const QList<platform::WifiBssInfo> &accessPoints)
{
    int counts[kChannels] = {};
    QMap<QString, int> names[kChannels];
    for (const platform::WifiBssInfo &accessPoint : accessPoints) {
        // This check also keeps the array index below in range; an access point on channel 36, for
        // example, is not counted.
        if (accessPoint.channel < 1 || accessPoint.channel > kChannels)
            continue;
        const int index = accessPoint.channel - 1;
        ++counts[index];
        const QString name = accessPoint.ssid.trimmed();
        // An access point with a blank name still counts towards its channel but adds nothing to
        // the name list.
        if (!name.isEmpty())
            ++names[index][name];
    }
    QVariantList rows;
    for (int index = 0; index < kChannels; ++index) {
        const int count = counts[index];
        // One or two access points score 1, three score (3 + 3) / 3 = 2, six score 3, nine score
        // 4, and twelve or more score 5.
        const int score = count == 0 ? 0 : qMin(5, (count + 1 + 2) / 3);
        QStringList ssids;
        for (auto it = names[index].cbegin(); it != names[index].cend(); ++it)
            ssids << (it.value() == 1 ? it.key() : QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value()));
        std::sort(ssids.begin(), ssids.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        const Level level = levelOf(score);
        rows << QVariantMap{{QStringLiteral("channel"), index + 1},
                            {QStringLiteral("score"), score},
                            {QStringLiteral("apCount"), count},
                            {QStringLiteral("ssids"), QVariant(ssids)},
                            {QStringLiteral("ssidText"), ssids.join(QLatin1Char('\n'))},
                            {QStringLiteral("level"), QString::fromLatin1(level.name)},
                            {QStringLiteral("levelColor"), QString::fromLatin1(level.color)}};
    }
    return rows;
}

QString WifiChannelSurveyService::channelSurveyErrorMessage(const QString &code)
{
    const char *source = nullptr;
    if (code.isEmpty())
        return QString();
    if (code == QLatin1String("permission"))
        source = QT_TRANSLATE_NOOP("QObject", "위치/장치 권한이 없어 로컬 Wi-Fi 채널을 조회할 수 없습니다. 시스템 "
                                              "설정에서 권한을 허용한 뒤 다시 조회하세요.");
    else if (code == QLatin1String("timeout"))
        source = QT_TRANSLATE_NOOP("QObject", "로컬 Wi-Fi 채널 조회가 시간 초과되었습니다.");
    else if (code == QLatin1String("empty"))
        source = QT_TRANSLATE_NOOP("QObject", "로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다.");
    else if (code == QLatin1String("unsupported"))
        source = QT_TRANSLATE_NOOP("QObject", "이 환경에서는 Wi-Fi 채널 혼잡도 조회를 지원하지 않습니다.");
    else
        source = QT_TRANSLATE_NOOP("QObject", "로컬 Wi-Fi 채널 조회에 실패했습니다.");
    // The context must equal the one in the marks above, or the lookup finds no translation.
    return QCoreApplication::translate("QObject", source);
}

} // namespace pavo::app
