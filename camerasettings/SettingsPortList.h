#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QTimer;

// The serial ports offered as settings ports, the one the operator picked
// for the bound camera, whether the current user may open it, and the
// indicator of a user-requested refresh. Nothing here ever picks a port by
// itself: a port is selected only by the operator's pick or by the pick the
// bound camera remembers, found again by the port's USB identity. GUI
// thread; owns the list, the selection, the pick's identity and the
// indicator's timer. The port enumeration is injected (the system's by
// default).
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

// What names a USB serial device itself, whatever port name the system
// gives it (ttyUSB0 names another device after a re-plug).
struct SerialPortIdentity
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString serialNumber;

    bool operator==(const SerialPortIdentity &other) const
    {
        return vendorId == other.vendorId && productId == other.productId && serialNumber == other.serialNumber;
    }
};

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
    // Kept: the selection stays; Cleared: it went (its port is gone or is
    // another device now); Selected: the pick's identity was found, under
    // a port name that was not selected before; NoSelection: none before
    // or after.
    enum class RefreshOutcome { Ignored, Kept, Cleared, Selected, NoSelection };

    explicit SettingsPortList(SerialPortEnumerator enumerator = {}, QObject *parent = nullptr);

    // The listed ports' entries (serialPortEntry), in the enumeration's order.
    QVariantList ports() const;
    QString selected() const { return m_selected; }
    bool accessDenied() const { return m_accessDenied; }
    bool refreshing() const { return m_refreshing; }

    RefreshOutcome refresh(bool userInitiated);
    // The operator's pick; its identity, when the port has one, becomes the
    // pick's. False when the value is the current one.
    bool select(const QString &portId);
    // For a new binding: the pick that camera remembers, or none. The
    // selection is emptied; the next refresh finds the pick's port.
    void setPick(const std::optional<SerialPortIdentity> &pick);
    std::optional<SerialPortIdentity> pick() const { return m_pick; }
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
    // The listed port the pick names, or empty.
    QString portOfPick() const;
    // The listed port of that name, or null.
    const SerialPortFacts *listedPort(const QString &portId) const;
    bool isListed(const QString &portId) const;

    SerialPortEnumerator m_enumerator;
    // The ports listed, in the enumeration's order.
    QList<SerialPortFacts> m_candidates;
    QString m_selected;
    std::optional<SerialPortIdentity> m_pick;
    bool m_accessDenied = false;
    bool m_refreshing = false;
    qint64 m_refreshStartedMs = 0;
    QTimer *m_refreshEnd = nullptr;
};

} // namespace pavo::app
