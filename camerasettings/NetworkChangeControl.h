#pragma once

#include "WirelessNetworkChange.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The operator's change of the bound wireless camera's network name or
// channel, as the drawer follows it: the checks before a change (the camera
// type, the name's form, the channel's range, a recording of the camera),
// the state the drawer shows of each kind of change, the change itself
// (`WirelessNetworkChange`, which runs to its end for the camera it was sent
// to) and what its outcome means for the binding it was started under: none
// when another camera is bound by then. GUI thread; owns the two apply
// states and the change. The binding, busy, the drawer's channel and the
// binding's settings request are the service's, reached through `Links`;
// the texts go to the `SettingsStatusText` it is handed.
namespace pavo::app {

class SettingsStatusText;
class WifiApplyState;
struct CameraReplyResult;

class NetworkChangeControl : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        std::function<quint64()> generation;
        std::function<QString()> cameraType;
        std::function<QString()> cameraId;
        std::function<QString()> registeredCameraId;
        std::function<bool()> busy;
        std::function<void(bool busy)> setBusy;
        // Drops the binding's own settings request, which a change replaces.
        std::function<void()> abortSettingsRequest;
        // The channel the camera reported, if it did.
        std::function<std::optional<int>()> knownChannel;
        // The camera took this channel.
        std::function<void(int channel)> setChannel;
        // The camera answered the restart after a change, under the binding
        // the change was started under.
        std::function<void(const CameraReplyResult &result)> rebootAnswered;
        // An accepted name change: the Wi-Fi join owed to the old name goes.
        std::function<void()> clearPendingWifiRejoin;
    };

    NetworkChangeControl(Links links, SettingsStatusText &text, QObject *parent = nullptr);

    void setBaseUrl(const QString &baseUrl);
    void setRecordingPredicate(WirelessNetworkChange::RecordingPredicate predicate);
    bool isRunning() const;
    bool isRunningFor(const QString &cameraId, const QString &registeredCameraId) const;

    const WifiApplyState &ssidState() const { return *m_ssidApply; }
    const WifiApplyState &channelState() const { return *m_channelApply; }
    void clearSsidState();
    void clearChannelState();
    void retranslate();

    void applySsid(const QString &ssid);
    void applyChannel(int channel);
    // Start-up's report of the unregistration that followed an accepted
    // name change; announced as ssidChangeOutcome.
    void reportUnregistration(const QString &registeredCameraId, const QString &ssid, bool registered,
                              bool unregistered, const QString &refusal);

signals:
    void ssidStateChanged();
    void channelStateChanged();
    void ssidApplied(const QString &registeredCameraId, const QString &ssid);
    void ssidChangeOutcome(const QString &registeredCameraId, const QString &ssid, bool unregistered,
                           const QString &refusal, bool registered);
    // Every change that was sent, once the camera answered it or could not:
    // change is "ssid" or "channel", reason the failure's message. The
    // binding it was sent under shows it only when stillBound; otherwise
    // the state it would have shown is gone with that binding.
    void changeFinished(const QString &cameraId, const QString &registeredCameraId, const QString &change,
                        bool succeeded, const QString &reason, bool stillBound);

private:
    // What start-up reported of the unregistration, while an accepted name
    // change is announced.
    enum class Unregistration { NotReported, Done, Refused, NotRegistered };

    bool beginChange(WifiApplyState &state, const char *applyingSource);
    void fail(WifiApplyState &state, const QString &message);
    void onChangeFinished(const WirelessNetworkChange::Outcome &outcome);
    // Ends the change's state in the binding it was sent under when
    // stillBound; returns the failure's message, empty on success.
    QString finishChange(const WirelessNetworkChange::Outcome &outcome, bool stillBound);
    void onRebooted(quint64 generation, const CameraReplyResult &result);

    Links m_links;
    Unregistration m_unregistration = Unregistration::NotReported;
    SettingsStatusText &m_text;
    WirelessNetworkChange *m_change = nullptr;
    WifiApplyState *m_ssidApply = nullptr;
    WifiApplyState *m_channelApply = nullptr;
};

} // namespace pavo::app
