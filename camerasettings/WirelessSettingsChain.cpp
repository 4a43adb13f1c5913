/*
 * Runs a wireless camera's settings operations as a chain of requests in which each reply decides
 * the next step. load, apply and reboot abort what is in flight, raise busy and send their first
 * request; onReplied goes on from there by request kind and passes the apply steps to
 * onApplyReply. A chain ends by lowering busy and setting a final text, on success as on failure,
 * so a new exit path has to do both.
 */
#include "WirelessSettingsChain.h"

#include "CameraHttpRequests.h"
#include "CameraReplyReaders.h"
#include "CameraRequestSlot.h"
#include "LogValue.h"
#include "SettingsStatusText.h"

#include <QJsonObject>

namespace pavo::app {

namespace {

// A read of the camera's network settings failed; the load goes on without it.
void warnWifiReadFailed(const char *request, const CameraReplyResult &result)
{
    if (result.failed())
        qCWarning(lcCameraSettings()).noquote() << request << "failed:" << sanitizeLogValue(result.errorText);
    else
        qCWarning(lcCameraSettings()).noquote() << request << "HTTP status=" << result.httpStatus;
}

} // namespace

WirelessSettingsChain::WirelessSettingsChain(Links links, SettingsStatusText &text, QObject *parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_text(text)
    , m_requests(new CameraRequestSlot(this))
{
    connect(m_requests, &CameraRequestSlot::replied, this, &WirelessSettingsChain::onReplied);
}

void WirelessSettingsChain::setBaseUrl(const QString &baseUrl)
{
    m_requests->setBaseUrl(baseUrl);
}

bool WirelessSettingsChain::isPending() const
{
    return m_requests->isPending();
}

void WirelessSettingsChain::abort()
{
    // Busy is lowered only when the slot reports a dropped request, so an abort with nothing in
    // flight leaves the flag alone. The operations call this first and raise busy again right
    // after.
    if (m_requests->abort())
        m_links.setBusy(false);
}

void WirelessSettingsChain::send(RequestKind kind, const char *path, const QByteArray &method, const QByteArray &body)
{
    m_requests->send(kind, m_links.generation(), QLatin1String(path), method, body);
}

void WirelessSettingsChain::load()
{
    abort();
    m_links.setBusy(true);
    // Ready returns as soon as the display JSON is parsed, before the load ends; busy stays up
    // until the system info is answered.
    m_links.setSettingsReady(false);
    m_text.setStatusTr("설정 조회 중");
    send(LoadDisp, kDisplayPath);
}

void WirelessSettingsChain::requestWifiPage()
{
    m_text.setStatusTr("설정 조회 중");
    send(LoadWifiEsp, kWifiPagePath);
}

void WirelessSettingsChain::requestSystemInfo()
{
    m_text.setStatusTr("설정 조회 중");
    send(LoadSystem, kSystemPath);
}

void WirelessSettingsChain::apply(const QVariantMap &request)
{
    abort();
    m_applyRequested = request;
    // Emptied so that a trace written when the first read fails carries no values of an earlier
    // apply.
    m_applyBefore.clear();
    m_links.setBusy(true);
    send(ApplyPreGet, kDisplayPath);
}

void WirelessSettingsChain::reboot()
{
    abort();
    m_text.clearLastError();
    m_links.setBusy(true);
    m_text.setStatusTr("카메라 재시작 요청 중…");
    send(Reboot, kSystemPath, "POST", rebootCommandBody());
}

void WirelessSettingsChain::finishReboot(const CameraReplyResult &result)
{
    if (!result.succeeded())
        return failRequest(result);
    m_links.setBusy(false);
    m_text.setStatusTr("카메라 재시작 중…");
    qCInfo(lcCameraSettings()).noquote() << "reboot requested via /httpapi/system";
}

void WirelessSettingsChain::failRequest(const CameraReplyResult &result)
{
    // Ready is left as it is: a load that fails at the system read keeps its display settings
    // ready, one that fails at the first read stays not ready.
    m_links.setBusy(false);
    if (result.failed())
        m_text.setLastError(translateSettingsText("카메라에 연결할 수 없습니다 (시간 초과/미연결)"));
    else
        m_text.setLastError(translateSettingsText("카메라 HTTP 상태 %1").arg(result.httpStatus));
}

void WirelessSettingsChain::failApply(const QString &detailSource, const QStringList &args)
{
    // Only the first argument is used, so a detail may hold just %1. With {"503"} the detail is
    // translated and filled in here; with no argument the source text itself is passed on.
    m_links.setBusy(false);
    // The detail is kept as its source so that it is translated with the error.
    const QString detail = args.isEmpty() ? detailSource : translateSettingsText(detailSource).arg(args.value(0));
    m_text.setLastErrorTr("설정을 저장하지 못했습니다. %1", {detail});
}

void WirelessSettingsChain::onReplied(int kind, quint64 generation, const CameraReplyResult &result)
{
    if (generation != m_links.generation())
        return;
    const bool success = result.succeeded();
    QJsonObject json;
    QString parseError;
    switch (kind) {
    case LoadDisp:
        if (!success)
            return failRequest(result);
        if (!parseJsonObject(result.body, &json, &parseError)) {
            m_links.setBusy(false);
            m_text.setLastError(
                translateSettingsText("디스플레이 설정 파싱 실패: %1").arg(translateSettingsText(parseError)));
            return;
        }
        m_links.setImageSettings(imageSettingsFromCameraJson(json));
        m_links.setSettingsReady(true);
        m_text.setStatusTr("설정 조회 중");
        send(LoadWifi, kWifiPath);
        return;
    case LoadWifi: {
        // Noted before the success check, because the page read that follows a failure needs it to
        // tell whether neither read was answered.
        m_wifiJsonUnanswered = result.unanswered();
        if (!success) {
            warnWifiReadFailed("LoadWifi /httpapi/wifi", result);
            return requestWifiPage();
        }
        applyWifiSettingsBody(result.body, true);
        const CameraNetworkSettings network = m_links.networkSettings();
        if (network.ssidKnown && network.channelKnown)
            return requestSystemInfo();
        // The body was applied with replaceSsid set, so a name known now came from this JSON; the
        // flag keeps a page without a name from clearing it.
        m_ssidFromJson = network.ssidKnown;
        return requestWifiPage();
    }
    case LoadWifiEsp: {
        // Both flags serve a single page reply: they are copied and reset before use, so that no
        // return path carries them into a later load.
        const bool ssidFromJson = m_ssidFromJson;
        const bool jsonUnanswered = m_wifiJsonUnanswered;
        m_ssidFromJson = false;
        m_wifiJsonUnanswered = false;
        if (!success) {
            warnWifiReadFailed("LoadWifiEsp /wifi.esp", result);
            CameraNetworkSettings network = m_links.networkSettings();
            if (!ssidFromJson) {
                network.ssid.clear();
                network.ssidKnown = false;
            }
            network.unanswered = jsonUnanswered && result.unanswered();
            m_links.setNetworkSettings(network);
            return requestSystemInfo();
        }
        applyWifiSettingsBody(result.body, !ssidFromJson);
        return requestSystemInfo();
    }
    case LoadSystem:
        if (!success)
            return failRequest(result);
        // An unreadable body or an empty model is no failure: the model name stays and the load
        // still completes.
        if (parseJsonObject(result.body, &json, &parseError)) {
            const QString model = json.value(QStringLiteral("model")).toString().trimmed();
            if (!model.isEmpty())
                m_links.setModelName(model);
        }
        m_links.setBusy(false);
        m_text.setStatusTr("조회 완료");
        return;
    case ApplyPreGet:
    case ApplyPost:
    case ApplyVerify:
        return onApplyReply(kind, result);
    case Reboot:
        return finishReboot(result);
    default:
        return;
    }
}

void WirelessSettingsChain::onApplyReply(int kind, const CameraReplyResult &result)
{
    const QString http = QStringLiteral("http");
    const QString address = m_requests->baseUrl();
    if (result.failed()) {
        failApply(QStringLiteral("카메라에 연결할 수 없습니다 (시간 초과/미연결)"));
        m_links.trace(http, address, m_applyBefore, m_applyRequested, {}, QStringLiteral("http-fail"));
        return;
    }
    if (result.badStatus())
        return failApply(QStringLiteral("카메라 HTTP 상태 %1"), {QString::number(result.httpStatus)});
    QJsonObject json;
    QString parseError;
    if (kind == ApplyPreGet) {
        if (!parseJsonObject(result.body, &json, &parseError)) {
            failApply(QStringLiteral("적용 전 조회 실패: %1"), {translateSettingsText(parseError)});
            m_links.trace(http, address, {}, m_applyRequested, {}, QStringLiteral("pre-get-fail"));
            return;
        }
        m_applyBefore = imageSettingsFromCameraJson(json);
        // The JSON just read is the base of the post, which is why the apply starts with a read
        // and does not send the request map alone.
        send(ApplyPost, kDisplayPath, "POST", mergeRequestedIntoDisplayJson(json, m_applyRequested));
        return;
    }
    // The body of the post's reply is not looked at; what the camera took is judged by reading the
    // settings back.
    if (kind == ApplyPost)
        return send(ApplyVerify, kDisplayPath);
    if (!parseJsonObject(result.body, &json, &parseError)) {
        failApply(QStringLiteral("적용 후 검증 실패: %1"), {translateSettingsText(parseError)});
        m_links.trace(http, address, m_applyBefore, m_applyRequested, {}, QStringLiteral("verify-fail"));
        return;
    }
    // The camera's own answer is what it holds now, as a wired read-back;
    // keys it leaves out keep the values shown.
    QVariantMap shown = m_links.imageSettings();
    shown.insert(imageSettingsFromCameraJson(json));
    m_links.setImageSettings(shown);
    m_links.setSettingsReady(true);
    m_links.setBusy(false);
    m_links.trace(http, address, m_applyBefore, m_applyRequested, shown, QStringLiteral("ok"));
    m_text.setStatusTr("설정 저장 완료");
    m_applyRequested.clear();
    m_applyBefore.clear();
}

// replaceSsid decides only what a body without a name does: true clears the known name, false
// keeps it. A name found in the body is taken either way, and a missing channel leaves the earlier
// one in place.
void WirelessSettingsChain::applyWifiSettingsBody(const QByteArray &body, bool replaceSsid)
{
    CameraNetworkSettings network = m_links.networkSettings();
    // Getting here means that a read was answered, so the flag of an earlier load is lifted.
    network.unanswered = false;
    if (const std::optional<QString> ssid = ssidFromBody(body)) {
        network.ssid = *ssid;
        network.ssidKnown = true;
    } else if (replaceSsid) {
        network.ssid.clear();
        network.ssidKnown = false;
    }
    if (const std::optional<int> channel = channelFromBody(body)) {
        network.channel = *channel;
        network.channelKnown = true;
    }
    m_links.setNetworkSettings(network);
}

} // namespace pavo::app
