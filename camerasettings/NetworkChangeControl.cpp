/*
 * Checks a requested SSID or channel change, hands it to WirelessNetworkChange and turns the
 * outcome into drawer state, texts and signals. applySsid and applyChannel run their checks,
 * beginChange then takes the busy flag, and the change starts with the binding's generation
 * number. onChangeFinished compares that number with the current one, so a result that arrives
 * after a rebind writes no state or text to the new binding. A failure releases busy at once,
 * while an accepted change keeps it until the restart is answered.
 */
#include "NetworkChangeControl.h"

#include "CameraReplyReaders.h"
#include "CameraSettingsLog.h"
#include "LogValue.h"
#include "SettingsStatusText.h"
#include "RegisteredCameraRecord.h"
#include "WifiApplyState.h"

namespace pavo::app {

namespace {

const QString kFailed = QStringLiteral("failed");

} // namespace

// The change and the two states are children of this object, so Qt deletes them with it. The text
// object is held by reference and has to outlive this one.
NetworkChangeControl::NetworkChangeControl(Links links, SettingsStatusText &text, QObject *parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_text(text)
    , m_change(new WirelessNetworkChange(this))
    , m_ssidApply(new WifiApplyState(this))
    , m_channelApply(new WifiApplyState(this))
{
    connect(m_ssidApply, &WifiApplyState::changed, this, &NetworkChangeControl::ssidStateChanged);
    connect(m_channelApply, &WifiApplyState::changed, this, &NetworkChangeControl::channelStateChanged);
    connect(m_change, &WirelessNetworkChange::changeFinished, this, &NetworkChangeControl::onChangeFinished);
    connect(m_change, &WirelessNetworkChange::rebootFinished, this, &NetworkChangeControl::onRebooted);
}

void NetworkChangeControl::setBaseUrl(const QString &baseUrl)
{
    m_change->setBaseUrl(baseUrl);
}

void NetworkChangeControl::setRecordingPredicate(WirelessNetworkChange::RecordingPredicate predicate)
{
    m_change->setRecordingPredicate(std::move(predicate));
}

bool NetworkChangeControl::isRunning() const
{
    return m_change->isRunning();
}

bool NetworkChangeControl::isRunningFor(const QString &cameraId, const QString &registeredCameraId) const
{
    return m_change->isRunningFor(cameraId, registeredCameraId);
}

void NetworkChangeControl::clearSsidState()
{
    m_ssidApply->clear();
}

void NetworkChangeControl::clearChannelState()
{
    m_channelApply->clear();
}

void NetworkChangeControl::retranslate()
{
    m_ssidApply->retranslate();
    m_channelApply->retranslate();
}

// --- requests -----------------------------------------------------------

// A change whose checks passed holds the drawer busy until it is answered;
// none starts while the drawer is busy with something else.
bool NetworkChangeControl::beginChange(WifiApplyState &state, const char *applyingSource)
{
    // Returns before anything is touched, so the caller can leave without undoing a state or a
    // text.
    if (m_links.busy())
        return false;
    m_links.abortSettingsRequest();
    m_text.clearLastError();
    // Clears what an earlier attempt left before the applying flag and text of this one are set.
    state.clear();
    state.setApplying(true);
    state.setStateTr(QStringLiteral("applying"), applyingSource);
    m_links.setBusy(true);
    m_text.setStatusTr(applyingSource);
    return true;
}

void NetworkChangeControl::applySsid(const QString &ssid)
{
    // Returns without a message: a refusal here would put a failed state over that of the change
    // still running.
    if (m_channelApply->applying() || m_change->isRunning())
        return;
    // Takes the untranslated source text, which the Tr setters receive as it is. It returns
    // nothing, so "return refuse(...)" both reports and leaves.
    auto refuse = [this](const char *source) {
        m_ssidApply->setStateTr(kFailed, source);
        m_text.setLastErrorTr(source);
    };
    if (m_links.cameraType() != record::kWireless)
        return refuse("무선 카메라만 Wi-Fi SSID를 변경할 수 있습니다");
    // Only the ends are trimmed. " TARK_ab cd " becomes "TARK_ab cd", and the inner space is
    // refused below.
    const QString name = ssid.trimmed();
    if (name.isEmpty())
        return refuse("SSID를 입력하세요");
    // Tested ahead of the name's form so that an inner space gets its own message.
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSpace(); }))
        return refuse("SSID에는 공백을 넣을 수 없습니다");
    if (!isValidWirelessSsid(name))
        return refuse("SSID는 고정 접두사 TARK_ 뒤에 영문·숫자·하이픈·밑줄만 붙이며, 이름(TARK_ 제외) 길이는 "
                      "8~20자여야 합니다");
    // Read once, so that the recording check and the change itself concern the same camera.
    const QString cameraId = m_links.cameraId();
    const QString registeredCameraId = m_links.registeredCameraId();
    // The restart after the change would cut the recording.
    if (m_change->cameraRecording(cameraId, registeredCameraId))
        return refuse("녹화 중에는 SSID를 변경할 수 없습니다.");
    // Comes after all the checks because it aborts the binding's settings request and sets busy; a
    // refusal above leaves both alone.
    if (!beginChange(*m_ssidApply, "Wi-Fi SSID 변경 요청 중…"))
        return;
    // The generation travels with the change and comes back in its outcome, where it shows whether
    // the binding is still the same.
    m_change->startSsidChange(name, cameraId, registeredCameraId, m_links.generation());
}

void NetworkChangeControl::applyChannel(int channel)
{
    if (m_ssidApply->applying() || m_change->isRunning())
        return;
    // With asError false the refusal appears in the channel state only, and the last error keeps
    // its text.
    auto refuse = [this](const char *source, bool asError) {
        m_channelApply->setStateTr(kFailed, source);
        if (asError)
            m_text.setLastErrorTr(source);
    };
    if (m_links.cameraType() != record::kWireless)
        return refuse("무선 카메라만 Wi-Fi 채널을 변경할 수 있습니다", true);
    // Has to be known before the comparison further down, which dereferences it.
    const std::optional<int> current = m_links.knownChannel();
    if (!current)
        return refuse("현재 채널을 확인할 수 없어 변경할 수 없습니다", true);
    if (!isValidWifiChannel(channel))
        return refuse("채널은 AUTO(0) 또는 1–11만 사용할 수 있습니다", true);
    // With channel 6 reported, a request for 6 ends here: nothing is sent to the camera, so it is
    // not restarted for no gain.
    if (channel == *current)
        return refuse("이미 선택된 채널입니다", false);
    const QString cameraId = m_links.cameraId();
    const QString registeredCameraId = m_links.registeredCameraId();
    if (m_change->cameraRecording(cameraId, registeredCameraId))
        return refuse("녹화 중에는 채널을 변경할 수 없습니다.", true);
    if (!beginChange(*m_channelApply, "Wi-Fi 채널 변경 요청 중…"))
        return;
    m_change->startChannelChange(channel, cameraId, registeredCameraId, m_links.generation());
}

// Takes effect on the drawer's text only when called while ssidApplied is being emitted, because
// finishChange reads m_unregistration right after that. A later call still logs and emits, but the
// success text has been chosen by then.
void NetworkChangeControl::reportUnregistration(const QString &registeredCameraId, const QString &ssid,
                                                bool registered, bool unregistered, const QString &refusal)
{
    // Tested first, so a report with unregistered true counts as Done whatever registered says.
    if (unregistered) {
        m_unregistration = Unregistration::Done;
        qCInfo(lcCameraSettings()).noquote() << "wifi ssid change unregistered regId="
                                             << sanitizeLogValue(registeredCameraId);
    } else if (!registered) {
        m_unregistration = Unregistration::NotRegistered;
        qCInfo(lcCameraSettings()).noquote() << "wifi ssid change of a camera not registered regId="
                                             << sanitizeLogValue(registeredCameraId);
    } else {
        m_unregistration = Unregistration::Refused;
        qCWarning(lcCameraSettings()).noquote() << "wifi ssid change not unregistered regId="
                                                << sanitizeLogValue(registeredCameraId)
                                                << "refusal=" << quoteLogValue(refusal);
    }
    emit ssidChangeOutcome(registeredCameraId, ssid, unregistered, refusal, registered);
}

// --- outcomes -----------------------------------------------------------

void NetworkChangeControl::fail(WifiApplyState &state, const QString &message)
{
    m_links.setBusy(false);
    state.setApplying(false);
    state.setState(kFailed, message);
    m_text.setLastError(message);
}

void NetworkChangeControl::onChangeFinished(const WirelessNetworkChange::Outcome &outcome)
{
    const bool ssid = outcome.kind == WirelessNetworkChange::Kind::Ssid;
    const bool accepted = outcome.result == WirelessNetworkChange::Result::Accepted;
    // Reset before ssidApplied is emitted, so that a report kept from an earlier change cannot
    // pick this one's text. A handler's report during the emit then replaces it.
    m_unregistration = Unregistration::NotReported;
    if (accepted) {
        if (ssid) {
            qCInfo(lcCameraSettings()).noquote() << "wifi ssid post ok via /wifi.esp; auto-reboot+unregister";
            // Announced for the camera the change was sent to, whatever is
            // bound now; without a registered id nobody is unregistered.
            if (!outcome.registeredCameraId.isEmpty())
                emit ssidApplied(outcome.registeredCameraId, outcome.ssid);
            else
                qCWarning(lcCameraSettings()).noquote() << "wifi ssid applied without a registered camera id";
            // Done for an accepted name change with or without a registered id, and before the
            // binding is compared.
            m_links.clearPendingWifiRejoin();
        } else {
            qCInfo(lcCameraSettings()).noquote().nospace() << "wifi channel post ok via /wifi.esp channel=" << outcome.channel
                                                           << "; auto-reboot keep-registration";
        }
    }
    // Read after the announcement: its handlers unregister the camera and
    // may bind the drawer to another one. The change then ends for its own
    // camera, which a rebind has already released, and writes nothing to
    // the new binding.
    const bool stillBound = outcome.generation == m_links.generation();
    const QString reason = finishChange(outcome, stillBound);
    // Emitted last, so handlers find the drawer's state already settled. It goes out for a lost
    // binding too, with the failure's reason.
    emit changeFinished(outcome.cameraId, outcome.registeredCameraId,
                        ssid ? QStringLiteral("ssid") : QStringLiteral("channel"), accepted, reason, stillBound);
}

QString NetworkChangeControl::finishChange(const WirelessNetworkChange::Outcome &outcome, bool stillBound)
{
    using Result = WirelessNetworkChange::Result;
    const bool ssid = outcome.kind == WirelessNetworkChange::Kind::Ssid;
    WifiApplyState &state = ssid ? *m_ssidApply : *m_channelApply;
    // The message is returned even when the binding is gone; only the writing to the drawer
    // depends on stillBound.
    auto failWith = [&](const QString &message) {
        if (stillBound)
            fail(state, message);
        return message;
    };
    switch (outcome.result) {
    case Result::ReplyFailed:
        return failWith(translateSettingsText("카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요."));
    case Result::BadStatus: {
        const char *source = ssid ? "SSID 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다."
                                  : "채널 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.";
        // Translated before the number is filled in, since the lookup needs the text with its %1.
        // Status 500 then reads "(HTTP 500)".
        return failWith(translateSettingsText(source).arg(outcome.httpStatus));
    }
    case Result::Refused: {
        // A refused name shows the outcome's own reason; a refused channel shows a fixed text and
        // leaves that reason to the log.
        if (ssid) {
            qCWarning(lcCameraSettings()).noquote() << "wifi ssid post rejected bodySize=" << outcome.bodySize;
            return failWith(translateSettingsText(outcome.refusalSource));
        }
        const char *source = "채널 변경에 실패했습니다. 채널 값을 확인하세요.";
        qCWarning(lcCameraSettings()).noquote() << "wifi channel post rejected bodySize=" << outcome.bodySize
                                                << "parseError=" << translateSettingsText(outcome.refusalSource);
        // The same steps as fail(), but with the source text handed to the Tr setters.
        if (stillBound) {
            m_links.setBusy(false);
            state.setApplying(false);
            state.setStateTr(kFailed, source);
            m_text.setLastErrorTr(source);
        }
        return translateSettingsText(source);
    }
    case Result::Accepted: {
        // An empty reason stands for success, also when the change's binding is gone.
        if (!stillBound)
            return {};
        state.setApplying(false);
        // A name change skips this, so the drawer's channel is left as it was.
        if (!ssid && isValidWifiChannel(outcome.channel))
            m_links.setChannel(outcome.channel);
        // The line says what became of the registration as start-up
        // reported it; unheard, the unregistration that start-up makes.
        const char *source = !ssid ? "채널이 적용되었습니다. 카메라를 재시작합니다."
            : m_unregistration == Unregistration::Refused
                ? "SSID가 적용되었습니다. 카메라를 재시작하지만 등록은 해제하지 못했습니다."
            : m_unregistration == Unregistration::NotRegistered ? "SSID가 적용되었습니다. 카메라를 재시작합니다."
                                                                  : "SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.";
        // Done and NotReported share the last text; only Refused and NotRegistered have their own.
        state.setStateTr(QStringLiteral("success"), source);
        // busy stays until the restart is answered.
        m_text.setStatusTr("카메라 재시작 요청 중…");
        return {};
    }
    }
    return {};
}

void NetworkChangeControl::onRebooted(quint64 generation, const CameraReplyResult &result)
{
    // An answer for an earlier binding is dropped, as passing it on would credit it to the camera
    // bound now.
    if (generation != m_links.generation())
        return;
    m_links.rebootAnswered(result);
}

} // namespace pavo::app
