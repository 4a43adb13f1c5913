#pragma once

#include "CameraSettingsLog.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The settings of the bound wireless camera over its HTTP API: the load
// (display settings, then the Wi-Fi JSON, the Wi-Fi page where the JSON
// leaves the name or the channel out, then the system info), the apply of
// image settings (read, post, read back) and the restart. One request at a
// time on its own request slot; a reply sent under an earlier binding is
// dropped. GUI thread; owns the request slot, the apply's request and the
// values read before it, and whether the name in hand came from the Wi-Fi
// JSON. What the drawer shows (busy, ready, image and network settings,
// model name) and the binding's generation are the service's, reached
// through `Links`; the texts go to the `SettingsStatusText` it is handed.
namespace pavo::app {

class CameraRequestSlot;
class SettingsStatusText;
struct CameraReplyResult;

// What a wireless camera reported of its network; unknown until read.
struct CameraNetworkSettings
{
    QString ssid;
    bool ssidKnown = false;
    int channel = 0;
    bool channelKnown = false;
    // Neither read of the Wi-Fi settings got an answer: what is unknown was
    // never asked of a camera that heard, unlike a camera that answered
    // without it.
    bool unanswered = false;
};

class WirelessSettingsChain : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        // The binding's generation: a request carries the one it was sent
        // under, and its reply is dropped when another camera is bound.
        std::function<quint64()> generation;
        std::function<void(bool busy)> setBusy;
        std::function<void(bool ready)> setSettingsReady;
        std::function<QVariantMap()> imageSettings;
        std::function<void(const QVariantMap &settings)> setImageSettings;
        std::function<CameraNetworkSettings()> networkSettings;
        // Announces the network settings, changed or not.
        std::function<void(const CameraNetworkSettings &settings)> setNetworkSettings;
        std::function<void(const QString &model)> setModelName;
        OperationTrace trace;
    };

    WirelessSettingsChain(Links links, SettingsStatusText &text, QObject *parent = nullptr);

    void setBaseUrl(const QString &baseUrl);
    bool isPending() const;
    // Drops the request in flight; the operation it belonged to no longer
    // holds the drawer busy.
    void abort();

    void load();
    // The request's keys are the camera's ("showgrid", not "focus").
    void apply(const QVariantMap &request);
    void reboot();
    // The camera's answer to a restart request, this chain's or the one
    // after a network change.
    void finishReboot(const CameraReplyResult &result);

private:
    enum RequestKind { LoadDisp = 1, LoadWifi, LoadWifiEsp, LoadSystem, ApplyPreGet, ApplyPost, ApplyVerify, Reboot };

    void send(RequestKind kind, const char *path, const QByteArray &method = {}, const QByteArray &body = {});
    void requestWifiPage();
    void requestSystemInfo();
    void onReplied(int kind, quint64 generation, const CameraReplyResult &result);
    void onApplyReply(int kind, const CameraReplyResult &result);
    void failRequest(const CameraReplyResult &result);
    void failApply(const QString &detailSource, const QStringList &args = {});
    void applyWifiSettingsBody(const QByteArray &body, bool replaceSsid);

    Links m_links;
    SettingsStatusText &m_text;
    CameraRequestSlot *m_requests = nullptr;
    QVariantMap m_applyRequested;
    QVariantMap m_applyBefore;
    bool m_ssidFromJson = false;
    // The Wi-Fi JSON read of the load in flight got no answer at all.
    bool m_wifiJsonUnanswered = false;
};

} // namespace pavo::app
