#pragma once

#include "CameraHttpRequests.h"

#include <QObject>
#include <QString>

#include <functional>

// A wireless camera's network-name or channel change: the form post to
// "/wifi.esp" and, once the camera accepted it, the restart. A change that
// was sent runs to its end for the camera it was sent to, whatever the
// drawer binds meanwhile; its requests never share the binding's request
// slot. The change and a recording of its camera exclude each other (the
// restart would cut the recording): a change is not started for a camera
// that records, and the camera manager asks whether one is in flight before
// it starts a recording. GUI thread; owns its request slot, the change in
// flight and the recording predicate it is handed.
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
        QString cameraId;
        QString registeredCameraId;
        QString ssid;      // the full name of a name change
        int channel = -1;  // the channel of a channel change
        int httpStatus = 0;
        qsizetype bodySize = 0;
        QString refusalSource; // Korean source of a refusal
    };

    explicit WirelessNetworkChange(QObject *parent = nullptr);
    ~WirelessNetworkChange() override;

    // Whether a camera, by preview or registered id, records or is starting
    // or stopping a recording.
    using RecordingPredicate = std::function<bool(const QString &cameraId, const QString &registeredCameraId)>;

    void setBaseUrl(const QString &baseUrl);
    void setRecordingPredicate(RecordingPredicate predicate) { m_recording = std::move(predicate); }
    bool isRunning() const;
    // The form post or the restart after it is in flight for that camera.
    bool isRunningFor(const QString &cameraId, const QString &registeredCameraId) const;
    bool cameraRecording(const QString &cameraId, const QString &registeredCameraId) const;

    void startSsidChange(const QString &ssid, const QString &cameraId, const QString &registeredCameraId,
                         quint64 generation);
    void startChannelChange(int channel, const QString &cameraId, const QString &registeredCameraId,
                            quint64 generation);

signals:
    void changeFinished(const pavo::app::WirelessNetworkChange::Outcome &outcome);
    // The restart after an accepted change was answered.
    void rebootFinished(quint64 generation, const pavo::app::CameraReplyResult &result);

private:
    enum RequestKind { FormPost = 1, RebootPost = 2 };
    void onReplied(int kind, quint64 generation, const CameraReplyResult &result);

    CameraRequestSlot *m_slot = nullptr;
    Outcome m_pending;
    RecordingPredicate m_recording;
};

} // namespace pavo::app
