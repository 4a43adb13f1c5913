#pragma once

#include "OperationCancel.h"
#include "PlatformAdapter.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include <atomic>

// A platform adapter whose Wi-Fi answers a test scripts beforehand. A join
// can be held until the test releases it (or the caller's cancellation flag
// is raised), so a test can act while it runs; several joins may be held at
// once. Called on worker threads; everything it holds is under its mutex.
namespace pavo::test {

class ScriptedPlatformAdapter : public platform::PlatformAdapter
{
public:
    struct Script
    {
        QList<platform::WifiNetworkInfo> networks;
        QString scanError;
        QList<platform::WifiBssInfo> accessPoints;
        QString surveyCode;
        bool joinOk = true;
        QString joinError;
        bool holdJoin = false;
        // How long a held join takes to end once cancelled, as the real
        // adapter takes to stop and reap a running tool.
        int cancelWindDownMs = 0;
        platform::WifiStatus status;
        // The status after a successful turnWifiRadioOn.
        platform::WifiStatus statusAfterRadioOn;
        bool radioOnOk = true;
    };

    ScriptedPlatformAdapter()
    {
        m_script.status.statusKnown = true;
        m_script.status.radioOn = true;
        m_script.statusAfterRadioOn = m_script.status;
    }

    void setScript(const Script &script)
    {
        QMutexLocker lock(&m_mutex);
        m_script = script;
    }
    Script script() const
    {
        QMutexLocker lock(&m_mutex);
        return m_script;
    }
    void releaseJoin() { m_joinGate.release(); }
    int joins() const { return m_joins; }
    int scans() const { return m_scans; }
    int statusQueries() const { return m_statusQueries; }
    int radioOnCalls() const { return m_radioOnCalls; }
    int surveys() const { return m_surveys; }
    bool joinRunning() const { return m_joinsRunning > 0; }
    int joinsRunning() const { return m_joinsRunning; }
    QPair<QString, QString> lastJoin() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lastJoin;
    }

    QString platformName() const override { return QStringLiteral("ScriptedPlatformAdapter"); }
    QVariant reservedValueA() const override { return {}; }
    QList<platform::SerialPortChoice> availableSerialPorts() const override { return {}; }
    QVariant reservedValueB() const override { return {}; }
    platform::H264CodecSupport h264CodecSupport() const override { return {}; }

    QList<platform::WifiNetworkInfo> scanWifiNetworks(QString *error) override
    {
        ++m_scans;
        const Script s = script();
        if (!s.scanError.isEmpty() && error)
            *error = s.scanError;
        return s.networks;
    }
    QList<platform::WifiBssInfo> surveyWifiChannels(QString *errorCode) override
    {
        ++m_surveys;
        const Script s = script();
        if (!s.surveyCode.isEmpty() && errorCode)
            *errorCode = s.surveyCode;
        return s.accessPoints;
    }
    bool connectToWifi(const QString &ssid, const QString &password, QString *error) override
    {
        ++m_joins;
        {
            QMutexLocker lock(&m_mutex);
            m_lastJoin = {ssid, password};
        }
        const Script s = script();
        ++m_joinsRunning;
        if (s.holdJoin) {
            // Like the real adapter between its commands: a raised flag ends
            // the wait.
            while (!m_joinGate.tryAcquire(1, 20)) {
                if (platform::CancellationScope::cancelled()) {
                    QThread::msleep(s.cancelWindDownMs);
                    --m_joinsRunning;
                    return false;
                }
            }
        }
        --m_joinsRunning;
        if (!s.joinOk && error)
            *error = s.joinError;
        return s.joinOk;
    }
    platform::WifiStatus queryWifiStatus() override
    {
        ++m_statusQueries;
        return script().status;
    }
    bool turnWifiRadioOn(QString *) override
    {
        ++m_radioOnCalls;
        QMutexLocker lock(&m_mutex);
        if (m_script.radioOnOk)
            m_script.status = m_script.statusAfterRadioOn;
        return m_script.radioOnOk;
    }

private:
    mutable QMutex m_mutex;
    Script m_script;
    QPair<QString, QString> m_lastJoin;
    QSemaphore m_joinGate;
    std::atomic_int m_joins{0};
    std::atomic_int m_scans{0};
    std::atomic_int m_statusQueries{0};
    std::atomic_int m_radioOnCalls{0};
    std::atomic_int m_surveys{0};
    std::atomic_int m_joinsRunning{0};
};

} // namespace pavo::test
