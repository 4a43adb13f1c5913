/*
 * Posts a new wireless name or channel to a camera and, once the camera accepts it, the command to
 * restart. Both posts go through one request slot, and the kind given with the reply tells them
 * apart. The details of the change wait in m_pending until its reply arrives and are then copied
 * into the outcome. A change therefore ends in changeFinished, and the restart that may follow it
 * in rebootFinished.
 */
#include "WirelessNetworkChange.h"

#include "CameraReplyReaders.h"
#include "CameraRequestSlot.h"
#include "CameraSettingsLog.h"

#include <QUrlQuery>

namespace pavo::app {

namespace {

QByteArray formBody(const QString &field, const QString &value)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QStringLiteral("wifi-settings"));
    query.addQueryItem(field, value);
    // Fully encoded, so "+", "&" or "=" in a value reach the camera as data.
    return query.toString(QUrl::FullyEncoded).toUtf8();
}

} // namespace

QByteArray rebootCommandBody()
{
    return QByteArrayLiteral("{\"cmd\":\"reboot\"}");
}

WirelessNetworkChange::WirelessNetworkChange(QObject *parent)
    : QObject(parent)
    , m_slot(new CameraRequestSlot(this))
{
    connect(m_slot, &CameraRequestSlot::replied, this, &WirelessNetworkChange::onReplied);
}

WirelessNetworkChange::~WirelessNetworkChange() = default;

void WirelessNetworkChange::setBaseUrl(const QString &baseUrl)
{
    m_slot->setBaseUrl(baseUrl);
}

bool WirelessNetworkChange::isRunning() const
{
    // The restart goes through the same slot, so a pending restart counts as running too.
    return m_slot->isPending();
}

bool WirelessNetworkChange::isRunningFor(const QString &cameraId, const QString &registeredCameraId) const
{
    if (!isRunning())
        return false;
    // One matching id is enough. Empty ids are ruled out first, or two cameras without a
    // registered id would match each other.
    return (!cameraId.isEmpty() && cameraId == m_pending.cameraId)
        || (!registeredCameraId.isEmpty() && registeredCameraId == m_pending.registeredCameraId);
}

bool WirelessNetworkChange::cameraRecording(const QString &cameraId, const QString &registeredCameraId) const
{
    // As long as no recording check is set, no camera counts as recording.
    return m_recording && m_recording(cameraId, registeredCameraId);
}

void WirelessNetworkChange::startSsidChange(const QString &ssid, const QString &cameraId,
                                            const QString &registeredCameraId, quint64 generation)
{
    // A fresh Outcome drops the fields of the previous change. It would also replace the details
    // of one still running, so isRunning has to be checked before a start.
    m_pending = Outcome{};
    m_pending.kind = Kind::Ssid;
    m_pending.generation = generation;
    m_pending.cameraId = cameraId;
    m_pending.registeredCameraId = registeredCameraId;
    m_pending.ssid = ssid;
    // The camera gets only the part after the fixed prefix, while the outcome keeps the full name.
    // The cut goes by length and compares nothing, so the name must begin with the prefix: with a
    // prefix of four characters, "ABCD12" is posted as "12".
    const QString suffix = ssid.mid(int(qstrlen(kWirelessSsidPrefix)));
    m_slot->send(FormPost, generation, QLatin1String(kWifiPagePath), "POST", formBody(QStringLiteral("inputSsid"), suffix));
}

void WirelessNetworkChange::startChannelChange(int channel, const QString &cameraId,
                                               const QString &registeredCameraId, quint64 generation)
{
    m_pending = Outcome{};
    m_pending.kind = Kind::Channel;
    m_pending.generation = generation;
    m_pending.cameraId = cameraId;
    m_pending.registeredCameraId = registeredCameraId;
    m_pending.channel = channel;
    m_slot->send(FormPost, generation, QLatin1String(kWifiPagePath), "POST",
                 formBody(QStringLiteral("input-channel"), QString::number(channel)));
}

void WirelessNetworkChange::onReplied(int kind, quint64 generation, const CameraReplyResult &result)
{
    // Sorted out first, since m_pending still describes the change and a restart reply would
    // otherwise be reported as a second outcome of it.
    if (kind == RebootPost) {
        emit rebootFinished(generation, result);
        return;
    }
    Outcome outcome = m_pending;
    outcome.httpStatus = result.httpStatus;
    outcome.bodySize = result.body.size();
    // Judged in order: the reply, its status, then its body. A refusal source is therefore only
    // looked for in a body that came with a good status.
    if (result.failed())
        outcome.result = Result::ReplyFailed;
    else if (result.badStatus())
        outcome.result = Result::BadStatus;
    else if (postReplySucceeded(result.body, &outcome.refusalSource))
        outcome.result = Result::Accepted;
    else
        outcome.result = Result::Refused;
    // The restart belongs to the accepted change, not to the binding.
    if (outcome.result == Result::Accepted)
        m_slot->send(RebootPost, generation, QLatin1String(kSystemPath), "POST", rebootCommandBody());
    // By now the restart of an accepted change has been handed to the slot, so receivers do not
    // have to send it.
    emit changeFinished(outcome);
}

} // namespace pavo::app
