/*
 * Binds one camera at a time and routes requests from the user interface to the part that handles
 * that camera's type. The constructor builds the parts and hands each a set of callbacks, through
 * which they read the binding and write the shown values back. Binding starts a new generation,
 * clears what was shown, then loads a wireless camera or restores a wired one and judges its port.
 * Later requests pass checks on busy, type, model and port before they are forwarded. The busy
 * flag is shared between the parts, so work turned away while an older operation held it is
 * started again when that operation ends.
 */
#include "CameraSettingsService.h"

#include "CameraHttpRequests.h"
#include "CameraSettingsLog.h"
#include "ImageSettingsValues.h"
#include "LocalSettingsStore.h"
#include "LogValue.h"
#include "RegisteredCameraRecord.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace pavo::app {

namespace {

// Upper limit for the blocking fetch in fetchRecordingSettings, which holds up its caller for that
// time at worst.
constexpr int kRecordingFetchTimeoutMs = 2500;

// A toggle of an apply request: 0/1, or a refusal for a negative value.
bool cleanToggle(const QVariantMap &requested, const char *name, QVariantMap &cleaned, const char *cleanedKey)
{
    // A value that does not convert to a number reads as 0, and so does a missing key. That is why
    // applyImageSettings tests for the key first: without that test, an absent toggle would be
    // sent as off.
    const int value = requested.value(settingKey(name)).toInt();
    if (value < 0)
        return false;
    // Any positive number is stored as 1, so 5 becomes 1, while -1 was refused above and leaves
    // the map untouched. The target key may differ from the one read, and a value already stored
    // under it is replaced.
    cleaned.insert(settingKey(cleanedKey), value != 0 ? 1 : 0);
    return true;
}

} // namespace

CameraSettingsService::CameraSettingsService(QObject *parent)
    : CameraSettingsService(Options{}, parent)
{
}

// The port list and the rule installer take their setup from m_options, not from the parameter,
// which has been moved from by then. This relies on m_options being declared before them in the
// class, since members are initialised in declaration order.
CameraSettingsService::CameraSettingsService(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_text(new SettingsStatusText(this))
    , m_ports(new SettingsPortList(m_options.serialPorts, this))
    , m_udevInstaller(new SerialUdevInstaller(m_options.udevSetup, this))
{
    connect(m_text, &SettingsStatusText::statusMessageChanged, this, &CameraSettingsService::statusMessageChanged);
    connect(m_text, &SettingsStatusText::lastErrorChanged, this, &CameraSettingsService::lastErrorChanged);
    // Registering the type lets Qt carry a reply result through queued signals and look it up by
    // name at run time.
    qRegisterMetaType<CameraReplyResult>();
    // The default must be settled before the set-up calls below, because both the wireless chain
    // and the network change are given this address there.
    if (m_options.cameraBaseUrl.isEmpty())
        m_options.cameraBaseUrl = defaultCameraBaseUrl();
    setUpWirelessChain();
    setUpWiredOperations();
    setUpNetworkChange();
    connect(m_ports, &SettingsPortList::portsChanged, this, &CameraSettingsService::serialPortsChanged);
    connect(m_ports, &SettingsPortList::selectedChanged, this, &CameraSettingsService::selectedSerialPortChanged);
    connect(m_ports, &SettingsPortList::accessDeniedChanged, this, &CameraSettingsService::serialAccessDeniedChanged);
    connect(m_ports, &SettingsPortList::refreshingChanged, this, &CameraSettingsService::refreshingSerialPortsChanged);
    // Runs last, once the parts exist and the port signals are forwarded. No camera is bound yet,
    // so whatever the outcome, no wired status text is shown.
    refreshSerialPorts(false);
}

CameraSettingsService::~CameraSettingsService() = default;

// The links are callbacks rather than copies, so the chain sees the binding as it is at the moment
// of each call. A request started under generation 4 can find 5 when its reply arrives and so
// recognise that the camera was rebound.
void CameraSettingsService::setUpWirelessChain()
{
    WirelessSettingsChain::Links links;
    links.generation = [this] { return m_bindGeneration; };
    links.setBusy = [this](bool busy) { setBusy(busy); };
    links.setSettingsReady = [this](bool ready) { setSettingsReady(ready); };
    links.imageSettings = [this] { return m_imageSettings; };
    links.setImageSettings = [this](const QVariantMap &settings) { setImageSettings(settings); };
    links.networkSettings = [this] { return m_network; };
    // The whole record is replaced and the signal is sent without comparing, unlike the flag
    // setters. A caller that wants to change one field has to start from the current record.
    links.setNetworkSettings = [this](const CameraNetworkSettings &settings) {
        m_network = settings;
        emit networkSettingsChanged();
    };
    links.setModelName = [this](const QString &model) {
        m_modelName = model;
        emit modelNameChanged();
    };
    links.trace = operationTrace();
    m_wireless = new WirelessSettingsChain(std::move(links), *m_text, this);
    m_wireless->setBaseUrl(m_options.cameraBaseUrl);
}

void CameraSettingsService::setUpWiredOperations()
{
    WiredSettingsOperations::Links links;
    links.generation = [this] { return m_bindGeneration; };
    // Gives camera id, registered id and selected port together as one value, so an operation can
    // hold on to the camera it started with while the binding moves on.
    links.camera = [this] { return boundWiredCamera(); };
    links.busy = [this] { return m_busy; };
    links.setBusy = [this](bool busy) { setBusy(busy); };
    links.setSettingsReady = [this](bool ready) { setSettingsReady(ready); };
    links.rxCapable = [this] { return m_wiredRxCapable; };
    links.setRxCapable = [this](bool capable) { setWiredRxCapable(capable); };
    links.writeArmed = [this] { return wiredWriteArmed(); };
    links.accessDenied = [this] { return m_ports->accessDenied(); };
    links.setAccessDenied = [this](bool denied) { m_ports->setAccessDenied(denied); };
    links.imageSettings = [this] { return m_imageSettings; };
    links.setImageSettings = [this](const QVariantMap &settings) { setImageSettings(settings); };
    links.setImageSettingsSource = [this](const QString &source, const QString &portId, const QString &sentAt) {
        setImageSettingsSource(source, portId, sentAt);
    };
    // Wired settings reach the recording cache by this call, because setImageSettings caches just
    // for a wireless camera. The ids are passed in, so the entry need not belong to the camera
    // bound at that moment.
    links.cacheForRecording = [this](const QString &cameraId, const QString &registeredCameraId,
                                     const QVariantMap &settings) {
        m_recordingSettings.cache(cameraId, registeredCameraId, settings);
    };
    links.endStaleOperation = [this] { endStaleOperation(); };
    links.trace = operationTrace();
    m_wired = new WiredSettingsOperations(std::move(links), *m_text, this);
}

void CameraSettingsService::setUpNetworkChange()
{
    NetworkChangeControl::Links links;
    links.generation = [this] { return m_bindGeneration; };
    links.cameraType = [this] { return m_cameraType; };
    links.cameraId = [this] { return m_cameraId; };
    links.registeredCameraId = [this] { return m_registeredCameraId; };
    links.busy = [this] { return m_busy; };
    links.setBusy = [this](bool busy) { setBusy(busy); };
    links.abortSettingsRequest = [this] { m_wireless->abort(); };
    // An unknown channel is passed as an empty optional, so the stored number is not mistaken for
    // one the camera reported.
    links.knownChannel = [this] { return m_network.channelKnown ? std::optional<int>(m_network.channel) : std::nullopt; };
    // Updates the channel alone and marks it known; the network name and the other fields of the
    // record stay as they were.
    links.setChannel = [this](int channel) {
        m_network.channel = channel;
        m_network.channelKnown = true;
        emit networkSettingsChanged();
    };
    // The restart that follows a network change ends in the same wireless chain method that takes
    // a restart's result, so its outcome is handled in one place.
    links.rebootAnswered = [this](const CameraReplyResult &result) { m_wireless->finishReboot(result); };
    links.clearPendingWifiRejoin = [this] {
        // The store is held by a QPointer, which becomes null when the store is destroyed, so this
        // test covers both a store that was not set and one that is gone.
        if (m_store)
            m_store->clearPendingWifiRejoin();
    };
    m_networkChange = new NetworkChangeControl(std::move(links), *m_text, this);
    m_networkChange->setBaseUrl(m_options.cameraBaseUrl);
    connect(m_networkChange, &NetworkChangeControl::ssidStateChanged, this,
            &CameraSettingsService::wifiSsidApplyStateChanged);
    connect(m_networkChange, &NetworkChangeControl::channelStateChanged, this,
            &CameraSettingsService::wifiChannelApplyStateChanged);
    connect(m_networkChange, &NetworkChangeControl::ssidApplied, this, &CameraSettingsService::wifiSsidApplied);
    connect(m_networkChange, &NetworkChangeControl::ssidChangeOutcome, this,
            &CameraSettingsService::wifiSsidChangeOutcome);
    connect(m_networkChange, &NetworkChangeControl::changeFinished, this,
            &CameraSettingsService::wifiChangeFinished);
}

OperationTrace CameraSettingsService::operationTrace() const
{
    return [this](const QString &transport, const QString &port, const QVariantMap &before,
                  const QVariantMap &requested, const QVariantMap &after, const QString &result) {
        traceOperation(transport, port, before, requested, after, result);
    };
}

// --- trace and language -------------------------------------------------

void CameraSettingsService::traceOperation(const QString &transport, const QString &port, const QVariantMap &before,
                                           const QVariantMap &requested, const QVariantMap &after,
                                           const QString &result) const
{
    // Skips formatting the three setting maps when the category is switched off.
    if (!lcCameraSettings().isInfoEnabled())
        return;
    qCInfo(lcCameraSettings()) << "cameraId=" << m_cameraId << "type=" << m_cameraType << "model=" << m_modelName
                               << "confidence=" << m_modelConfidence << "supportsWired=" << m_supportsWiredSettings
                               << "transport=" << transport << "port=" << sanitizeLogValue(port)
                               << "before={" << formatSettingsForTrace(before) << "}"
                               << "requested={" << formatSettingsForTrace(requested) << "}"
                               << "after={" << formatSettingsForTrace(after) << "}"
                               << "result=" << sanitizeLogValue(result);
}

void CameraSettingsService::retranslateUi()
{
    // Runs first so that the wired hint is translated again from its kept source text. The parts
    // then do the same for their own texts, and the last signal makes bindings on the settings
    // source evaluate again although its value is the same.
    updateWiredCapability();
    m_text->retranslate();
    m_networkChange->retranslate();
    emit imageSettingsSourceChanged();
}

// --- state --------------------------------------------------------------

void CameraSettingsService::setCameraId(const QString &id)
{
    // Replaces the id alone: the generation, the type and the shown values stay. Moving to another
    // camera with a fresh state is the work of bindCamera.
    if (id == m_cameraId)
        return;
    m_cameraId = id;
    emit cameraIdChanged();
}

// Takes the signal as a member pointer so that the boolean setters share one comparison. The flag
// is written before the signal is sent, so a handler that reads the property sees the new value.
void CameraSettingsService::setFlag(bool &flag, bool value, void (CameraSettingsService::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    emit(this->*changed)();
}

void CameraSettingsService::setBusy(bool busy)
{
    setFlag(m_busy, busy, &CameraSettingsService::busyChanged);
}

void CameraSettingsService::setSettingsReady(bool ready)
{
    setFlag(m_settingsReady, ready, &CameraSettingsService::settingsReadyChanged);
}

void CameraSettingsService::setWiredRxCapable(bool capable)
{
    setFlag(m_wiredRxCapable, capable, &CameraSettingsService::wiredRxCapableChanged);
}

bool CameraSettingsService::refreshingSerialPorts() const
{
    return m_ports->refreshing();
}

bool CameraSettingsService::wiredWriteArmed() const
{
    // Computed from three inputs instead of being stored, so code that changes the type, the model
    // support or the selected port has to send wiredWriteArmedChanged itself.
    return m_cameraType == record::kWired && m_supportsWiredSettings && !m_ports->selected().isEmpty();
}

QVariantList CameraSettingsService::serialPorts() const
{
    return m_ports->ports();
}

QString CameraSettingsService::selectedSerialPort() const
{
    return m_ports->selected();
}

bool CameraSettingsService::serialAccessDenied() const
{
    return m_ports->accessDenied();
}

void CameraSettingsService::setImageSettings(const QVariantMap &settings)
{
    // Passing an empty map here for a wireless camera would put it into the recording cache, which
    // is why bindCamera clears the member directly.
    m_imageSettings = dropNegativeToggles(settings);
    emit imageSettingsChanged();
    if (m_cameraType == record::kWireless)
        m_recordingSettings.cache(m_cameraId, m_registeredCameraId, m_imageSettings);
}

void CameraSettingsService::setImageSettingsSource(const QString &source, const QString &port, const QString &time)
{
    // Source, port and time form one unit behind a single signal; a change in one of them is
    // enough to announce all three.
    if (source == m_imageSettingsSource && port == m_lastSentPortId && time == m_lastSentAt)
        return;
    m_imageSettingsSource = source;
    m_lastSentPortId = port;
    m_lastSentAt = time;
    emit imageSettingsSourceChanged();
}

void CameraSettingsService::resetNetworkSettings()
{
    // Sends no signal. bindCamera announces the network settings and the model name after the
    // remaining fields are reset too, so listeners do not see a half-cleared state.
    m_network = {};
    m_modelName.clear();
}

WiredCameraRef CameraSettingsService::boundWiredCamera() const
{
    return WiredCameraRef{m_cameraId, m_registeredCameraId, m_ports->selected()};
}

// --- binding ------------------------------------------------------------

void CameraSettingsService::bindCamera(const QString &cameraId, const QString &cameraType)
{
    // With no identity the model falls back to "unknown", so a wired camera bound this way gets
    // the hint to choose a model and no wired settings.
    bindCamera(cameraId, cameraType, {});
}

// Binding the same camera again also runs in full: its shown values are cleared and then loaded or
// restored once more. The steps go from stopping old work, through replacing ids and clearing
// values, to the start for the given type.
void CameraSettingsService::bindCamera(const QString &cameraId, const QString &cameraType, const QVariantMap &identity)
{
    // Raised before anything else, so that a callback arriving during or after this call no longer
    // matches the number it was started with.
    ++m_bindGeneration;
    m_wireless->abort();
    // A network change that was sent finishes for its own camera; it no
    // longer holds this binding busy.
    if (m_networkChange->isRunning())
        setBusy(false);
    // Both comparisons must be made before the assignments below, which would otherwise make them
    // false.
    const bool idChanged = cameraId != m_cameraId;
    const bool typeChanged = cameraType != m_cameraType;
    m_cameraId = cameraId;
    m_cameraType = cameraType;
    const QString registeredId = identity.value(QStringLiteral("registeredCameraId")).toString().trimmed();
    const bool registeredChanged = registeredId != m_registeredCameraId;
    m_registeredCameraId = registeredId;
    // The camera id and the registered id share one notify signal; the two branches send it once
    // even when both changed. Remembered transmitted toggles are dropped for a different camera id
    // only, so a new registered id for the same camera keeps them.
    if (idChanged) {
        m_wired->forgetTransmittedToggles();
        emit cameraIdChanged();
    } else if (registeredChanged) {
        emit cameraIdChanged();
    }
    if (typeChanged)
        emit cameraTypeChanged();
    // Readiness must be dropped before the load below. endStaleOperation takes a wireless camera
    // that is not ready as the sign that its load is still owed.
    setSettingsReady(false);
    setWiredRxCapable(false);
    m_text->clearLastError();
    clearWifiSsidApplyState();
    clearWifiChannelApplyState();
    resetNetworkSettings();
    resetWiredCapability();
    // Nothing is known of a camera just bound: a level or toggle shows as
    // unknown until it is read, restored or sent.
    m_imageSettings.clear();
    setImageSettingsSource(QStringLiteral("manualDefault"), {}, {});
    emit imageSettingsChanged();
    emit networkSettingsChanged();
    emit modelNameChanged();
    emit wiredWriteArmedChanged();

    // A pick belongs to the camera it was made for.
    m_ports->setPick(std::nullopt);
    if (m_cameraId.isEmpty() || m_cameraType.isEmpty()) {
        m_text->setStatusTr("카메라를 선택하세요");
    } else if (m_cameraType == record::kWireless) {
        m_text->setStatusTr("설정 조회 중");
        // Returns at once if an older operation still holds busy. The load is not lost:
        // endStaleOperation starts it when that operation ends.
        loadSettings();
    } else if (m_cameraType == record::kWired) {
        // Has to come before the support test, because resetWiredCapability has just set the flag
        // to false and the model in the identity decides it anew.
        applyCameraIdentity(identity);
        if (m_supportsWiredSettings) {
            m_wired->restore();
            // The port this camera's operator picked, if it is listed now;
            // no other port is ever chosen for it.
            m_ports->setPick(m_wired->rememberedPortPick());
            // Calls the port list directly rather than refreshSerialPorts, so the outcome is not
            // passed to onPortListRefreshed and readiness is decided once, right below.
            m_ports->refresh(false);
            if (m_ports->selected().isEmpty())
                awaitPortPick();
            else
                portReadinessStep();
            emit wiredWriteArmedChanged();
        } else {
            // The hint source is set here, since updateWiredCapability fills it for each wired
            // model it does not support.
            m_text->setStatusTr(m_hintSource.constData());
        }
    } else {
        m_text->setStatusTr("알 수 없는 카메라 유형");
    }
}

void CameraSettingsService::applyCameraIdentity(const QVariantMap &identity)
{
    // A missing, empty or blank entry gives the fallback: a model of two spaces is trimmed to
    // nothing and becomes "unknown". The later model comparison therefore has a defined value to
    // work on.
    auto text = [&identity](const char *name, const char *fallback) {
        const QString value = identity.value(QLatin1String(name)).toString().trimmed();
        return value.isEmpty() ? QLatin1String(fallback) : value;
    };
    m_modelName = text("cameraModel", "unknown");
    m_modelConfidence = text("modelConfidence", "unknown");
    m_modelSource = text("modelSource", "unresolved");
    emit modelNameChanged();
    updateWiredCapability();
}

void CameraSettingsService::resetWiredCapability()
{
    m_supportsWiredSettings = false;
    m_modelConfidence.clear();
    m_modelSource.clear();
    m_hintSource.clear();
    m_wiredSettingsHint.clear();
    emit wiredCapabilityChanged();
}

void CameraSettingsService::updateWiredCapability()
{
    // The old values are kept so that the capability signal is sent just when support or the
    // translated hint differs. A language change alone can alter the hint while support stays the
    // same.
    const bool oldSupports = m_supportsWiredSettings;
    const QString oldHint = m_wiredSettingsHint;
    if (m_cameraType == record::kWired) {
        // Upper case makes the comparison independent of how the model was typed, so "krt310" is
        // supported as well. A name outside the list, including "unknown", ends in the branch that
        // asks for a model.
        const QString model = m_modelName.toUpper();
        if (model == QLatin1String("KRT310")) {
            m_supportsWiredSettings = true;
            m_hintSource.clear();
        } else if (model == QLatin1String("ZQ4+") || model == QLatin1String("KRT510")) {
            m_supportsWiredSettings = false;
            m_hintSource = "이 모델은 유선 설정 변경을 지원하지 않습니다. 무선으로 연결하세요.";
        } else {
            m_supportsWiredSettings = false;
            m_hintSource = "등록 시 카메라 모델을 선택해야 유선 설정을 사용할 수 있습니다. 카메라를 삭제한 뒤 모델을 "
                           "지정해 다시 등록하세요.";
        }
    } else {
        m_supportsWiredSettings = false;
        m_hintSource.clear();
    }
    // The untranslated source is kept beside the translated hint, because retranslateUi needs it
    // to produce the text in another language.
    m_wiredSettingsHint = m_hintSource.isEmpty() ? QString() : translateSettingsText(m_hintSource.constData());
    if (oldSupports != m_supportsWiredSettings || oldHint != m_wiredSettingsHint)
        emit wiredCapabilityChanged();
    emit wiredWriteArmedChanged();
    if (m_cameraType == record::kWired)
        qCInfo(lcCameraSettings()) << "wired-capability cameraId=" << m_cameraId << "model=" << m_modelName
                                   << "confidence=" << m_modelConfidence << "source=" << m_modelSource
                                   << "supports=" << m_supportsWiredSettings;
}

bool CameraSettingsService::ensureWiredOperationAllowed(const char *operation)
{
    // Refuses just a wired camera whose model lacks support. Other types pass, so a caller that
    // needs a wired camera has to test the type itself, as readTestWired does before calling this.
    if (m_cameraType != record::kWired || m_supportsWiredSettings)
        return true;
    qCInfo(lcCameraSettings()).nospace() << "uart-blocked op= " << operation << " cameraId= " << m_cameraId
                                         << " model= " << m_modelName << " reason= " << m_wiredSettingsHint;
    if (m_hintSource.isEmpty())
        m_text->setLastErrorTr("유선 설정을 사용할 수 없습니다");
    else
        m_text->setLastErrorTr(QString::fromUtf8(m_hintSource));
    return false;
}

void CameraSettingsService::setLocalSettingsStore(LocalSettingsStore *store)
{
    if (store == m_store)
        return;
    // Drops the old store's connections to this object; otherwise its language changes would still
    // retranslate the interface. A null store is accepted and leaves the service without one.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_wired->setStore(store);
    if (store)
        connect(store, &LocalSettingsStore::languageChanged, this, &CameraSettingsService::retranslateUi);
}

void CameraSettingsService::setWifiConnectService(WifiConnectService *service)
{
    // Nothing of the service uses it; start-up hands it over all the same.
    Q_UNUSED(service);
}

// --- loading ------------------------------------------------------------

void CameraSettingsService::loadSettings()
{
    if (m_cameraId.isEmpty() || m_cameraType.isEmpty()) {
        m_text->setLastErrorTr("카메라를 선택하세요");
        return;
    }
    // Leaves without an error text, so the running operation's messages stay in place.
    if (m_busy)
        return;
    m_text->clearLastError();
    if (m_cameraType == record::kWireless) {
        m_wireless->load();
        return;
    }
    if (m_cameraType != record::kWired) {
        m_text->setLastErrorTr("알 수 없는 카메라 유형");
        return;
    }
    m_wired->load();
}

// --- wired --------------------------------------------------------------

void CameraSettingsService::readTestWired()
{
    if (m_cameraType != record::kWired) {
        m_text->setLastErrorTr("유선 카메라에서만 장치값 불러오기를 사용할 수 있습니다");
        return;
    }
    if (!ensureWiredOperationAllowed("readTestWired"))
        return;
    m_wired->readTest();
}

void CameraSettingsService::applyWiredImageSettings(const QVariantMap &values)
{
    if (m_busy)
        return;
    if (m_cameraType != record::kWired) {
        m_text->setLastErrorTr("유선 설정을 사용할 수 없습니다");
        return;
    }
    if (!ensureWiredOperationAllowed("applyWiredImageSettings"))
        return;
    // Type and model have passed by now, so a failure here can only mean that no port is selected,
    // which is what the message says.
    if (!wiredWriteArmed()) {
        m_text->setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    if (m_cameraId.isEmpty()) {
        m_text->setLastErrorTr("카메라를 선택하세요");
        return;
    }
    m_wired->applyBatch(values);
}

void CameraSettingsService::endStaleOperation()
{
    // A request of the new binding holds busy for itself.
    if (m_wireless->isPending())
        return;
    setBusy(false);
    // The new binding's load was turned away while the old operation held
    // busy; it runs now.
    if (m_cameraType == record::kWireless && !m_settingsReady)
        loadSettings();
}

// --- apply --------------------------------------------------------------

void CameraSettingsService::setFlip(bool enabled)
{
    // Builds a request with a single key, so the one-value setters go through the same checks and
    // conversion as a larger request.
    applyImageSettings({{settingKey(kFlipKey), enabled ? 1 : 0}});
}

void CameraSettingsService::setMirror(bool enabled)
{
    applyImageSettings({{settingKey(kMirrorKey), enabled ? 1 : 0}});
}

void CameraSettingsService::setFocus(bool enabled)
{
    applyImageSettings({{settingKey(kFocusKey), enabled ? 1 : 0}});
}

void CameraSettingsService::setShading(int value)
{
    applyImageSettings({{settingKey(kShadingKey), clampShading(value)}});
}

void CameraSettingsService::setSense(int value)
{
    applyImageSettings({{settingKey(kSenseKey), clampSense(value)}});
}

void CameraSettingsService::applyImageSettings(const QVariantMap &requested)
{
    if (m_busy)
        return;
    // Only a wireless camera must have been loaded first. A wired one needs a supported model and
    // a selected port instead, tested below.
    if (!m_settingsReady && m_cameraType == record::kWireless) {
        m_text->setLastErrorTr("설정을 먼저 불러오세요");
        return;
    }
    if (m_cameraType == record::kWired) {
        if (!ensureWiredOperationAllowed("applyImageSettings"))
            return;
        if (!wiredWriteArmed()) {
            m_text->setLastErrorTr("설정 포트를 선택하세요");
            return;
        }
    }
    if (m_cameraId.isEmpty()) {
        m_text->setLastErrorTr("카메라를 선택하세요");
        return;
    }
    if (m_cameraType != record::kWired && m_cameraType != record::kWireless) {
        m_text->setLastErrorTr("알 수 없는 카메라 유형");
        return;
    }
    QVariantMap cleaned;
    // Each row holds the key to read, the key to store under and the text for a refusal. The focus
    // and grid names share one target and the grid row comes later, so a request with focus 1 and
    // grid 0 ends up with focus 0.
    const std::tuple<const char *, const char *, const char *> toggles[] = {
        {kFlipKey, kFlipKey, "상하 반전을 선택하세요"},
        {kMirrorKey, kMirrorKey, "좌우 반전을 선택하세요"},
        {kFocusKey, kFocusKey, "포커스 어시스트를 선택하세요"},
        {kShowGridKey, kFocusKey, "그리드 표시를 선택하세요"}};
    for (const auto &[name, target, refusal] : toggles) {
        // The first negative toggle ends the whole request. Nothing has been sent at this point,
        // so a refused request leaves the camera unchanged.
        if (requested.contains(settingKey(name)) && !cleanToggle(requested, name, cleaned, target)) {
            m_text->setLastErrorTr(refusal);
            return;
        }
    }
    // Levels are brought into range instead of being refused, in contrast to the toggles above.
    if (requested.contains(settingKey(kShadingKey)))
        cleaned.insert(settingKey(kShadingKey), clampShading(intValue(requested, settingKey(kShadingKey))));
    if (requested.contains(settingKey(kSenseKey)))
        cleaned.insert(settingKey(kSenseKey), clampSense(intValue(requested, settingKey(kSenseKey))));
    // Keys that are not handled above are ignored, so a request made up of them alone ends here
    // and no operation is started.
    if (cleaned.isEmpty()) {
        m_text->setStatusTr("변경할 설정이 없습니다");
        return;
    }
    m_text->clearLastError();
    if (m_cameraType == record::kWireless) {
        // The toggle travels to a wireless camera under the grid key: a cleaned focus of 1 leaves
        // as grid 1, and take removes the focus entry. The wired path below keeps the focus key.
        QVariantMap request = cleaned;
        if (request.contains(settingKey(kFocusKey)))
            request.insert(settingKey(kShowGridKey), request.take(settingKey(kFocusKey)));
        m_wireless->apply(request);
        return;
    }
    m_wired->applyChanges(cleaned);
}

// --- network name, channel, reboot -----------------------------------------

void CameraSettingsService::rebootWireless()
{
    // Tested before busy, so a wrong camera type is reported even while another operation runs.
    if (m_cameraType != record::kWireless) {
        m_text->setLastErrorTr("무선 카메라만 재시작할 수 있습니다");
        return;
    }
    if (m_busy)
        return;
    m_wireless->reboot();
}

void CameraSettingsService::clearWifiSsidApplyState()
{
    m_networkChange->clearSsidState();
}

void CameraSettingsService::clearWifiChannelApplyState()
{
    m_networkChange->clearChannelState();
}

void CameraSettingsService::applyWifiSsid(const QString &ssid)
{
    applyWifiSsid(ssid, QString());
}

void CameraSettingsService::applyWifiSsid(const QString &ssid, const QString &password)
{
    Q_UNUSED(password);
    m_networkChange->applySsid(ssid);
}

void CameraSettingsService::applyWifiChannel(int channel)
{
    m_networkChange->applyChannel(channel);
}

void CameraSettingsService::setRecordingPredicate(WirelessNetworkChange::RecordingPredicate predicate)
{
    m_networkChange->setRecordingPredicate(std::move(predicate));
}

bool CameraSettingsService::networkChangeInFlight(const QString &cameraId, const QString &registeredCameraId) const
{
    // Asks by camera ids rather than by binding, since a change already sent goes on for its own
    // camera after another one is bound.
    return m_networkChange->isRunningFor(cameraId, registeredCameraId);
}

void CameraSettingsService::reportWifiSsidChangeOutcome(const QString &registeredCameraId, const QString &ssid,
                                                        bool registered, bool unregistered, const QString &refusal)
{
    m_networkChange->reportUnregistration(registeredCameraId, ssid, registered, unregistered, refusal);
}

// --- ports --------------------------------------------------------------

void CameraSettingsService::refreshSerialPorts()
{
    refreshSerialPorts(false);
}

void CameraSettingsService::refreshSerialPorts(bool userInitiated)
{
    onPortListRefreshed(m_ports->refresh(userInitiated));
}

void CameraSettingsService::onPortListRefreshed(SettingsPortList::RefreshOutcome outcome)
{
    const bool wiredSupported = m_cameraType == record::kWired && m_supportsWiredSettings;
    switch (outcome) {
    case SettingsPortList::RefreshOutcome::Kept:
        // probeAccess returns true when access is refused. An unchanged port can thus lose
        // readiness here, but this branch does not grant it.
        if (wiredSupported && m_ports->probeAccess())
            setSettingsReady(false);
        break;
    case SettingsPortList::RefreshOutcome::Cleared:
        // Whether reads are answered was learned on the port that is now gone, so it is dropped
        // together with readiness.
        setWiredRxCapable(false);
        setSettingsReady(false);
        emit wiredWriteArmedChanged();
        if (wiredSupported)
            m_text->setStatusTr("설정 포트를 선택하면 영상 설정을 변경할 수 있습니다");
        break;
    case SettingsPortList::RefreshOutcome::Selected:
        // The picked device is back, perhaps under another port name.
        setWiredRxCapable(false);
        emit wiredWriteArmedChanged();
        if (wiredSupported)
            portReadinessStep();
        break;
    default:
        break;
    }
}

void CameraSettingsService::setSelectedSerialPort(const QString &portId)
{
    // A selection the port list turns down or finds unchanged must not reset the read capability
    // or rewrite the remembered pick.
    if (!m_ports->select(portId))
        return;
    setWiredRxCapable(false);
    emit wiredWriteArmedChanged();
    // Without a wired camera that supports settings, the selection stays in the port list but is
    // neither remembered for a camera nor checked for readiness.
    if (m_cameraType != record::kWired || !m_supportsWiredSettings)
        return;
    // The operator's pick, kept with the camera's settings by the port's
    // USB identity; a port without one is picked for this binding only.
    const std::optional<SerialPortIdentity> pick = m_ports->pick();
    m_wired->rememberPortPick(pick);
    qCInfo(lcCameraSettings()).noquote() << "settings-port-picked cameraId=" << sanitizeLogValue(m_cameraId)
                                         << "port=" << sanitizeLogValue(portId)
                                         << "remembered=" << (pick ? "true" : "false");
    if (portId.isEmpty())
        awaitPortPick();
    else
        portReadinessStep();
}

void CameraSettingsService::awaitPortPick()
{
    // With no port selected there is nothing left to be refused, so an earlier port's denial must
    // not remain on display.
    m_ports->setAccessDenied(false);
    setSettingsReady(false);
    m_text->setStatusTr("설정 포트를 선택하면 영상 설정을 변경할 수 있습니다");
}

void CameraSettingsService::portReadinessStep()
{
    // Readiness of a wired camera rests on access to the port alone; no value has to be read from
    // the camera for it. Clearing the last error leaves the status line as the one place that
    // explains the refusal.
    if (m_ports->probeAccess()) {
        setSettingsReady(false);
        m_text->clearLastError();
        m_text->setStatusTr("이 포트를 사용할 권한이 없습니다. [포트 사용 권한 설정]을 실행하세요.");
        return;
    }
    setSettingsReady(true);
    m_text->setStatusTr("설정 포트가 선택되었습니다 — 설정을 변경할 수 있습니다");
}

// --- access rule --------------------------------------------------------

void CameraSettingsService::installSerialUdevRules()
{
    if (m_busy)
        return;
    // Checked before busy is set, so a missing file ends the call without a flag that nothing
    // would release.
    if (findSerialUdevFiles().isEmpty()) {
        m_text->setLastErrorTr("시리얼 권한 설치 파일을 찾을 수 없습니다");
        return;
    }
    setBusy(true);
    m_text->clearLastError();
    m_text->setStatusTr("시리얼 포트 권한 설정 중…");
    // Copied into the callback so that the end of the installation can tell whether the binding
    // changed meanwhile. Started under 7 and finished under 8, it also runs the stale-operation
    // step.
    const quint64 generation = m_bindGeneration;
    m_udevInstaller->start([this, generation](const SerialUdevInstallResult &result) {
        finishSerialUdevInstall(generation, result);
    });
}

void CameraSettingsService::finishSerialUdevInstall(quint64 generation, const SerialUdevInstallResult &result)
{
    setBusy(false);
    // The rule is the machine's, whoever is bound now; a camera bound while
    // the prompt was open had its load turned away, and gets it now.
    reportSerialUdevInstall(result);
    if (generation != m_bindGeneration)
        endStaleOperation();
}

void CameraSettingsService::reportSerialUdevInstall(const SerialUdevInstallResult &result)
{
    if (!result.ok) {
        m_text->setLastErrorTr(result.errorSource);
        return;
    }
    // The old verdict predates the new rule, so it is cleared and the port probed afresh.
    m_ports->setAccessDenied(false);
    const bool denied = m_ports->probeAccess();
    if (denied) {
        // The rule is in place but this port still refuses the user: say so
        // rather than announce success.
        setSettingsReady(false);
        m_text->setLastErrorTr("포트 사용 권한을 설정했지만 이 포트는 아직 사용할 수 없습니다. 케이블을 다시 연결한 뒤 "
                       "[포트 새로고침]을 누르세요.");
        return;
    }
    // The message below is shown for any camera, but readiness is raised just where a wired camera
    // has a supported model and a port to write to.
    if (m_cameraType == record::kWired && m_supportsWiredSettings && !m_ports->selected().isEmpty())
        setSettingsReady(true);
    m_text->setStatusTr("포트 사용 권한이 설정되었습니다. 이제 설정을 변경할 수 있습니다");
}

void CameraSettingsService::maybeOfferSerialUdevAtStartup()
{
    // Must come before the offer is marked as done. installSerialUdevRules returns silently while
    // busy, so a later test would use up the single offer without showing it.
    if (m_busy)
        return;
    QString reason;
    if (!m_udevInstaller->startupOfferWanted(&reason)) {
        qCInfo(lcCameraSettings()).noquote() << "maybeOfferSerialUdevAtStartup: no offer reason=" << reason;
        return;
    }
    std::unique_ptr<QSettings> settings = m_options.offerSettingsFile.isEmpty()
        ? std::make_unique<QSettings>(QStringLiteral("PAVO"), QStringLiteral("CameraManager"))
        : std::make_unique<QSettings>(m_options.offerSettingsFile, QSettings::IniFormat);
    if (settings->value(QLatin1String(kSerialUdevOfferDoneKey), false).toBool())
        return;
    // Marked before the attempt: a cancelled or failed offer is not repeated.
    settings->setValue(QLatin1String(kSerialUdevOfferDoneKey), true);
    // Writes the mark to storage before the installation begins, so it survives if the application
    // ends while the prompt is open.
    settings->sync();
    qCInfo(lcCameraSettings()).noquote()
        << "maybeOfferSerialUdevAtStartup: offering pkexec install udevDir=" << findSerialUdevFiles()
        << "rulesInstalled=" << (QFileInfo::exists(m_udevInstaller->setup().installedRulePath) ? "true" : "false");
    installSerialUdevRules();
}

// --- recordings ---------------------------------------------------------

QVariantMap CameraSettingsService::cachedImageSettings(const QString &previewCameraId,
                                                       const QString &registeredCameraId) const
{
    // The shown settings count for a recording if the preview id is the bound camera, or if the
    // registered id equals either the bound registered id or the bound camera id. Empty ids are
    // excluded first, as two empty strings would otherwise match and hand over another camera's
    // settings.
    const bool bound = m_settingsReady && !m_cameraId.isEmpty()
        && ((!previewCameraId.isEmpty() && previewCameraId == m_cameraId)
            || (!registeredCameraId.isEmpty()
                && (registeredCameraId == m_registeredCameraId || registeredCameraId == m_cameraId)));
    // Incomplete shown values, such as those of a camera with some levels still unknown, give way
    // to the cached ones.
    if (bound && isCompleteImageSettings(m_imageSettings))
        return m_imageSettings;
    return m_recordingSettings.cached(previewCameraId, registeredCameraId);
}

void CameraSettingsService::fetchRecordingSettings(const QString &previewCameraId, const QString &registeredCameraId,
                                                   const QString &cameraType)
{
    // Tested first so that the blocking fetch is reached just when neither the binding nor the
    // cache has complete settings.
    if (isCompleteImageSettings(cachedImageSettings(previewCameraId, registeredCameraId)))
        return;
    if (cameraType != record::kWireless)
        return;
    // The binding can change while this waits, because events are still handled. The result is
    // therefore stored under the ids passed in and the shown values are left alone.
    const QVariantMap fetched =
        RecordingImageSettings::fetchDisplaySettingsBlocking(m_options.cameraBaseUrl, kRecordingFetchTimeoutMs);
    // An incomplete answer is not cached, so the next call for the same camera tries the fetch
    // again.
    if (isCompleteImageSettings(fetched)) {
        m_recordingSettings.cache(previewCameraId, registeredCameraId, fetched);
        qCInfo(lcCameraSettings()) << "recording-settings-fetch ok preview=" << previewCameraId
                                   << "reg=" << registeredCameraId;
    } else {
        qCInfo(lcCameraSettings()) << "recording-settings-fetch incomplete preview=" << previewCameraId
                                   << "reg=" << registeredCameraId;
    }
}

} // namespace pavo::app
