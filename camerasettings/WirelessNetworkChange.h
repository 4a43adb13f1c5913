#pragma once

#include "CameraHttpRequests.h"

#include <QObject>
#include <QString>

// A wireless camera's network-name or channel change: the form post to
// "/wifi.esp" and, once the camera accepted it, the restart. A change that
// was sent runs to its end for the camera it was sent to, whatever the
// drawer binds meanwhile; its requests never share the binding's request
// slot. GUI thread; owns its request slot and the change in flight.
namespace pavo::app {

class CameraRequestSlot;

class WirelessNetworkChange : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Ssid, Channel };
    enum class Result { Accepted, Refused, ReplyFailed, BadStatus };

    struct Outcome
    {
        Kind kind = Kind::Ssid;
        Result result = Result::ReplyFailed;
        quint64 generation = 0;
        QString registeredCameraId;
        QString ssid;      // the full name of a name change
        int channel = -1;  // the channel of a channel change
        int httpStatus = 0;
        qsizetype bodySize = 0;
        QString refusalSource; // Korean source of a refusal
    };

    explicit WirelessNetworkChange(QObject *parent = nullptr);
    ~WirelessNetworkChange() override;

    void setBaseUrl(const QString &baseUrl);
    bool isRunning() const;

    void startSsidChange(const QString &ssid, const QString &registeredCameraId, quint64 generation);
    void startChannelChange(int channel, quint64 generation);

signals:
    void changeFinished(const pavo::app::WirelessNetworkChange::Outcome &outcome);
    // The restart after an accepted change was answered.
    void rebootFinished(quint64 generation, const pavo::app::CameraReplyResult &result);

private:
    enum RequestKind { FormPost = 1, RebootPost = 2 };
    void onReplied(int kind, quint64 generation, const CameraReplyResult &result);

    CameraRequestSlot *m_slot = nullptr;
    Outcome m_pending;
};

} // namespace pavo::app
