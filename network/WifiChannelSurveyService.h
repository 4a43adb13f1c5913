#pragma once

#include "OperationCancel.h"
#include "PlatformAdapter.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPair>
#include <QThreadPool>
#include <QVariantList>

namespace pavo::app {

// How crowded each 2.4 GHz channel (1 to 11) is around the PC: the access
// points the platform adapter (not owned) sees, counted per channel and
// rated 0 to 5 in eleven rows. GUI thread only; the survey runs on the
// service's own one-thread pool and touches nothing but the adapter.
class WifiChannelSurveyService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY rowsChanged)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY rowsChanged)

public:
    explicit WifiChannelSurveyService(QObject *parent = nullptr);
    // Stops a running survey between its commands and waits for it.
    ~WifiChannelSurveyService() override;

    void setPlatformAdapter(platform::PlatformAdapter *adapter) { m_adapter = adapter; }

    bool refreshing() const { return m_refreshing; }
    QVariantList rows() const { return m_rows; }
    QString errorMessage() const { return m_errorMessage; }
    QString errorCode() const { return m_errorCode; }

    Q_INVOKABLE void refresh();

    static QVariantList buildChannelRows(const QList<platform::WifiBssInfo> &accessPoints);
    static QString channelSurveyErrorMessage(const QString &code);

signals:
    void refreshingChanged();
    void rowsChanged();
    void refreshFinished(bool ok);

private:
    using SurveyResult = QPair<QList<platform::WifiBssInfo>, QString>;

    void onSurveyFinished();
    void applyResult(const SurveyResult &result);
    void setRefreshing(bool value);

    platform::PlatformAdapter *m_adapter = nullptr;
    QThreadPool m_workerPool;
    QFutureWatcher<SurveyResult> m_surveyWatcher;
    bool m_refreshing = false;
    QVariantList m_rows;
    QString m_errorCode;
    QString m_errorMessage;
    const platform::CancelFlag m_cancel = platform::makeCancelFlag();
};

} // namespace pavo::app
