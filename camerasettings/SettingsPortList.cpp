/*
 * Lists the serial ports that could belong to a camera and keeps one of them selected as devices
 * come and go. A refresh enumerates, filters, publishes the candidates and then works out the
 * selection from them. The selection is a port name, while the pick is the USB identity behind it,
 * which lets the selection follow a device to a new name. A separate probe tells whether the user
 * may open the selected port, and a short timer keeps the refresh indicator visible.
 */
#include "SettingsPortList.h"

#include "CameraSettingsLog.h"
#include "LogValue.h"

#include <QDateTime>
#include <QFile>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace pavo::app {

namespace {

// The least time the indicator stays on, since an enumeration can end too fast to be seen.
constexpr int kRefreshIndicatorMs = 500;

QString shortPortName(const QString &portName)
{
    // Takes off the Unix and Windows device prefixes, so /dev/ttyUSB0 becomes ttyUSB0 and
    // \\.\COM10 becomes COM10, and the name tests see one form.
    QString name = portName.trimmed();
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    if (name.startsWith(QLatin1String("\\\\.\\")))
        name = name.mid(4);
    return name;
}

QString usbId(const std::optional<quint16> &id)
{
    // Padded to four digits for the log: 0x403 is written 0403, and a missing id is a dash.
    return id ? QStringLiteral("%1").arg(*id, 4, 16, QLatin1Char('0')).toUpper() : QStringLiteral("-");
}

// A port without both USB ids has no identity to remember, nor one without
// a serial number (CH340-type adapters): its ids name a model, and after a
// re-plug another adapter of that model would pass for the camera's.
std::optional<SerialPortIdentity> serialPortIdentity(const SerialPortFacts &port)
{
    const QString serial = port.serialNumber.trimmed();
    if (!port.vendorId || !port.productId || serial.isEmpty())
        return std::nullopt;
    return SerialPortIdentity{*port.vendorId, *port.productId, serial};
}

} // namespace

QList<SerialPortFacts> systemSerialPorts()
{
    QList<SerialPortFacts> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialPortFacts facts;
        facts.portName = info.portName();
        facts.systemLocation = info.systemLocation();
        facts.description = info.description();
        facts.manufacturer = info.manufacturer();
        facts.serialNumber = info.serialNumber();
        // The ids are set only when the system reports them, so a missing id stays distinct from
        // an id of 0.
        if (info.hasVendorIdentifier())
            facts.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            facts.productId = info.productIdentifier();
        ports.append(facts);
    }
    return ports;
}

bool isSettingsPortCandidate(const SerialPortFacts &port)
{
    const QString name = shortPortName(port.portName);
    if (name.isEmpty())
        return false;
    // The exclusions come first because a Bluetooth or ttyS port would otherwise pass the vendor
    // id test at the end.
    if (port.description.trimmed().contains(QLatin1String("Bluetooth"), Qt::CaseInsensitive))
        return false;
    if (name.startsWith(QLatin1String("ttyS"), Qt::CaseInsensitive))
        return false;
    if (name.startsWith(QLatin1String("ttyUSB"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("ttyACM"), Qt::CaseInsensitive))
        return true;
    if (name.contains(QLatin1String("usbserial"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("usbmodem"), Qt::CaseInsensitive))
        return true;
    // Names that say nothing about USB, such as COM3, are accepted only if the system reports a
    // vendor id.
    return port.vendorId.has_value();
}

QVariantMap serialPortEntry(const SerialPortFacts &port)
{
    QString label = port.description.trimmed();
    if (label.isEmpty())
        label = port.manufacturer.trimmed();
    // Gives for example "USB Serial (ttyUSB0)", so two adapters of one model can be told apart.
    // The id is the bare port name, the same key that select() and listedPort() compare.
    const QString description = label.isEmpty() ? port.portName : QStringLiteral("%1 (%2)").arg(label, port.portName);
    return QVariantMap{{QStringLiteral("id"), port.portName}, {QStringLiteral("description"), description}};
}

bool hasReadWriteAccess(const QString &path)
{
    // Any failure of access() counts as no access, a path that doesn't exist included.
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

SettingsPortList::SettingsPortList(SerialPortEnumerator enumerator, QObject *parent)
    : QObject(parent)
    , m_enumerator(enumerator ? std::move(enumerator) : SerialPortEnumerator(&systemSerialPorts))
{
}

QVariantList SettingsPortList::ports() const
{
    QVariantList entries;
    for (const SerialPortFacts &port : m_candidates)
        entries.append(serialPortEntry(port));
    return entries;
}

SettingsPortList::RefreshOutcome SettingsPortList::refresh(bool userInitiated)
{
    // Only a user's refresh drives the indicator, and a second one is ignored while it shows. An
    // automatic refresh always goes through.
    if (userInitiated) {
        if (m_refreshing)
            return RefreshOutcome::Ignored;
        beginRefreshing();
    }
    const QList<SerialPortFacts> ports = m_enumerator();
    QList<SerialPortFacts> candidates;
    for (const SerialPortFacts &port : ports) {
        const bool candidate = isSettingsPortCandidate(port);
        qCInfo(lcCameraSettings()).noquote()
            << "serial-port-candidate port=" << sanitizeLogValue(port.portName)
            << "description=" << quoteLogValue(port.description) << "manufacturer=" << quoteLogValue(port.manufacturer)
            << "serial=" << quoteLogValue(port.serialNumber) << "vid=" << usbId(port.vendorId)
            << "pid=" << usbId(port.productId) << "candidate=" << (candidate ? "true" : "false");
        if (candidate)
            candidates.append(port);
    }
    // Must be replaced before the selection is worked out, since portOfPick() and isListed() both
    // search this list. Listeners to portsChanged still see the old selection.
    m_candidates = candidates;
    emit portsChanged();

    // A pick with an identity follows its device; one without stays by
    // name while that name is listed. Nothing else is ever selected.
    const QString before = m_selected;
    // If the picked device moves from ttyUSB0 to ttyUSB1, the outcome is Selected with the new
    // name. If it is unplugged, the selection is cleared but m_pick stays, so a later refresh
    // selects it again when it returns.
    const QString now = m_pick ? portOfPick() : (isListed(m_selected) ? m_selected : QString());
    RefreshOutcome outcome = RefreshOutcome::NoSelection;
    if (!now.isEmpty() && now == before)
        outcome = RefreshOutcome::Kept;
    else if (!now.isEmpty())
        outcome = RefreshOutcome::Selected;
    else if (!before.isEmpty())
        outcome = RefreshOutcome::Cleared;
    if (now != before) {
        m_selected = now;
        // The flag described the port selected before and says nothing about the new one until the
        // next probe.
        setAccessDenied(false);
        emit selectedChanged();
    }
    qCInfo(lcCameraSettings()).noquote() << "serial-ports-refreshed total=" << ports.size()
                                         << "candidates=" << m_candidates.size()
                                         << "selected=" << sanitizeLogValue(m_selected);
    if (userInitiated)
        endRefreshing();
    return outcome;
}

bool SettingsPortList::select(const QString &portId)
{
    if (portId == m_selected)
        return false;
    m_selected = portId;
    const SerialPortFacts *port = listedPort(portId);
    // A port that is not listed, or has no identity, replaces the earlier pick with none. From
    // then on the selection lasts only while that name is listed.
    m_pick = port ? serialPortIdentity(*port) : std::nullopt;
    emit selectedChanged();
    return true;
}

void SettingsPortList::setPick(const std::optional<SerialPortIdentity> &pick)
{
    m_pick = pick;
    // A new pick selects nothing by itself: the old selection is dropped, and the next refresh()
    // looks for the device.
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    setAccessDenied(false);
    emit selectedChanged();
}

QString SettingsPortList::portOfPick() const
{
    // Two listed devices of one identity (adapters that share a serial): the
    // pick stays on the one already selected, and names none otherwise.
    QStringList matches;
    for (const SerialPortFacts &port : m_candidates) {
        // Needs a pick to be set, as refresh() ensures: two empty optionals compare equal, so
        // without one every port lacking an identity would match.
        if (serialPortIdentity(port) == m_pick)
            matches.append(port.portName);
    }
    if (matches.size() == 1)
        return matches.first();
    return matches.contains(m_selected) ? m_selected : QString();
}

const SerialPortFacts *SettingsPortList::listedPort(const QString &portId) const
{
    const auto found = std::find_if(m_candidates.cbegin(), m_candidates.cend(),
                                    [&portId](const SerialPortFacts &port) { return port.portName == portId; });
    // Points into m_candidates, so it must not be kept across a refresh, which replaces the list.
    return found == m_candidates.cend() ? nullptr : &*found;
}

bool SettingsPortList::isListed(const QString &portId) const
{
    return !portId.isEmpty() && listedPort(portId);
}

bool SettingsPortList::probeAccess()
{
    if (m_selected.isEmpty()) {
        setAccessDenied(false);
        return false;
    }
    QString location;
    // Enumerated afresh because the port may have gone or changed its path since the last refresh.
    for (const SerialPortFacts &port : m_enumerator()) {
        if (port.portName == m_selected) {
            location = port.systemLocation;
            break;
        }
    }
    // A port that can't be found is not reported as denied. A false result therefore means "no
    // denial seen", not that the port can be opened.
    if (location.isEmpty()) {
        setAccessDenied(false);
        return false;
    }
    const bool allowed = hasReadWriteAccess(location);
    setAccessDenied(!allowed);
    qCInfo(lcCameraSettings()).noquote() << "serial-access-probe port=" << sanitizeLogValue(m_selected)
                                         << "path=" << sanitizeLogValue(location) << "ok=" << int(allowed);
    return !allowed;
}

void SettingsPortList::setAccessDenied(bool denied)
{
    if (m_accessDenied == denied)
        return;
    m_accessDenied = denied;
    emit accessDeniedChanged();
}

void SettingsPortList::beginRefreshing()
{
    m_refreshStartedMs = QDateTime::currentMSecsSinceEpoch();
    if (!m_refreshing) {
        m_refreshing = true;
        emit refreshingChanged();
    }
    if (m_refreshEnd)
        m_refreshEnd->stop();
}

void SettingsPortList::endRefreshing()
{
    // Only the rest of the 500 ms is waited: after a refresh of 120 ms the indicator stays for
    // another 380 ms, and after one of 500 ms or more it goes out at once.
    const int left = kRefreshIndicatorMs - int(QDateTime::currentMSecsSinceEpoch() - m_refreshStartedMs);
    if (left <= 0) {
        clearRefreshing();
        return;
    }
    if (!m_refreshEnd) {
        m_refreshEnd = new QTimer(this);
        m_refreshEnd->setSingleShot(true);
        connect(m_refreshEnd, &QTimer::timeout, this, &SettingsPortList::clearRefreshing);
    }
    m_refreshEnd->start(left);
}

void SettingsPortList::clearRefreshing()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    emit refreshingChanged();
}

} // namespace pavo::app
