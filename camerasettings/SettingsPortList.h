#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QTimer;

// The serial ports offered as settings ports, the selected one, whether the
// current user may open it, and the indicator of a user-requested refresh.
// GUI thread; owns the list, the selection and the indicator's timer. The
// port enumeration is injected (the system's by default).
namespace pavo::app {

struct SerialPortFacts
{
    QString portName;
    QString systemLocation;
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

using SerialPortEnumerator = std::function<QList<SerialPortFacts>()>;

QList<SerialPortFacts> systemSerialPorts();
bool isSettingsPortCandidate(const SerialPortFacts &port);
// {"id", "description"}.
QVariantMap serialPortEntry(const SerialPortFacts &port);
// The POSIX access check for reading and writing; the device is not opened.
bool hasReadWriteAccess(const QString &path);

class SettingsPortList : public QObject
{
    Q_OBJECT

public:
    enum class RefreshOutcome { Ignored, Kept, Disappeared, SelectedFirst, NoSelection };

    explicit SettingsPortList(SerialPortEnumerator enumerator = {}, QObject *parent = nullptr);

    QVariantList ports() const { return m_ports; }
    QString selected() const { return m_selected; }
    bool accessDenied() const { return m_accessDenied; }
    bool refreshing() const { return m_refreshing; }

    RefreshOutcome refresh(bool userInitiated);
    // False when the value is the current one.
    bool select(const QString &portId);
    // Recomputes accessDenied for the selection; returns it.
    bool probeAccess();
    void setAccessDenied(bool denied);
    QList<SerialPortFacts> enumerate() const { return m_enumerator(); }

signals:
    void portsChanged();
    void selectedChanged();
    void accessDeniedChanged();
    void refreshingChanged();

private:
    void beginRefreshing();
    void endRefreshing();
    void clearRefreshing();

    SerialPortEnumerator m_enumerator;
    QVariantList m_ports;
    QString m_selected;
    bool m_accessDenied = false;
    bool m_refreshing = false;
    qint64 m_refreshStartedMs = 0;
    QTimer *m_refreshEnd = nullptr;
};

} // namespace pavo::app
