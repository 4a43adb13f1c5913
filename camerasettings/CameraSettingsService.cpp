#include "CameraSettingsService.h"

#include "CameraHttpRequests.h"
#include "CameraReplyReaders.h"
#include "CameraSettingsLog.h"
#include "ImageSettingsValues.h"
#include "LocalSettingsStore.h"
#include "LogValue.h"
#include "RegisterProtocol.h"
#include "WiredImageBatch.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QSettings>
#include <QThread>
#include <QtConcurrent>

#include <memory>

namespace pavo::app {

namespace {

constexpr int kRecordingFetchTimeoutMs = 2500;
constexpr int kReadBackPauseMs = 100;

const QString kWired = QStringLiteral("wired");
const QString kWireless = QStringLiteral("wireless");

QString key(const char *name)
{
    return QLatin1String(name);
}

// The settings shown before a write-only batch with what it wrote laid over.
QVariantMap withValues(QVariantMap shown, const QVariantMap &written)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        shown.insert(it.key(), it.value());
    return shown;
}

QVariantMap imageKeysOnly(const QVariantMap &record)
{
    QVariantMap settings;
    for (const char *name : {kFlipKey, kMirrorKey, kFocusKey, kShadingKey, kSenseKey}) {
        if (record.contains(key(name)))
            settings.insert(key(name), record.value(key(name)).toInt());
    }
    return settings;
}

// A toggle of an apply request: 0/1, or a refusal for a negative value.
bool cleanToggle(const QVariantMap &requested, const char *name, QVariantMap &cleaned, const char *cleanedKey)
{
    const int value = requested.value(key(name)).toInt();
    if (value < 0)
        return false;
    cleaned.insert(key(cleanedKey), value != 0 ? 1 : 0);
    return true;
}

} // namespace

CameraSettingsService::CameraSettingsService(QObject *parent)
    : CameraSettingsService(Options{}, parent)
{
}

CameraSettingsService::CameraSettingsService(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_text(new SettingsStatusText(this))
    , m_networkChange(new WirelessNetworkChange(this))
    , m_ports(new SettingsPortList(m_options.serialPorts, this))
    , m_ssidApply(new WifiApplyState(this))
    , m_channelApply(new WifiApplyState(this))
{
    connect(m_text, &SettingsStatusText::statusMessageChanged, this, &CameraSettingsService::statusMessageChanged);
    connect(m_text, &SettingsStatusText::lastErrorChanged, this, &CameraSettingsService::lastErrorChanged);
    connect(m_ssidApply, &WifiApplyState::changed, this, &CameraSettingsService::wifiSsidApplyStateChanged);
    connect(m_channelApply, &WifiApplyState::changed, this, &CameraSettingsService::wifiChannelApplyStateChanged);
    qRegisterMetaType<CameraReplyResult>();
    if (m_options.cameraBaseUrl.isEmpty())
        m_options.cameraBaseUrl = defaultCameraBaseUrl();
    setUpWirelessChain();
    m_networkChange->setBaseUrl(m_options.cameraBaseUrl);
    connect(m_networkChange, &WirelessNetworkChange::changeFinished, this,
            &CameraSettingsService::onNetworkChangeFinished);
    connect(m_networkChange, &WirelessNetworkChange::rebootFinished, this,
            &CameraSettingsService::onNetworkChangeRebooted);
    connect(m_ports, &SettingsPortList::portsChanged, this, &CameraSettingsService::serialPortsChanged);
    connect(m_ports, &SettingsPortList::selectedChanged, this, &CameraSettingsService::selectedSerialPortChanged);
    connect(m_ports, &SettingsPortList::accessDeniedChanged, this, &CameraSettingsService::serialAccessDeniedChanged);
    connect(m_ports, &SettingsPortList::refreshingChanged, this, &CameraSettingsService::refreshingSerialPortsChanged);
    resetImageSettings();
    refreshSerialPorts(false);
}

CameraSettingsService::~CameraSettingsService() = default;

void CameraSettingsService::setUpWirelessChain()
{
    WirelessSettingsChain::Links links;
    links.generation = [this] { return m_bindGeneration; };
    links.setBusy = [this](bool busy) { setBusy(busy); };
    links.setSettingsReady = [this](bool ready) { setSettingsReady(ready); };
    links.imageSettings = [this] { return m_imageSettings; };
    links.setImageSettings = [this](const QVariantMap &settings) { setImageSettings(settings); };
    links.networkSettings = [this] { return m_network; };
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

OperationTrace CameraSettingsService::operationTrace() const
{
    return [this](const QString &transport, const QString &port, const QVariantMap &before,
                  const QVariantMap &requested, const QVariantMap &after, const QString &result) {
        traceOperation(transport, port, before, requested, after, result);
    };
}

// --- texts --------------------------------------------------------------

void CameraSettingsService::traceOperation(const QString &transport, const QString &port, const QVariantMap &before,
                                           const QVariantMap &requested, const QVariantMap &after,
                                           const QString &result) const
{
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
    updateWiredCapability();
    m_text->retranslate();
    m_ssidApply->retranslate();
    m_channelApply->retranslate();
    emit imageSettingsSourceChanged();
}

// --- state --------------------------------------------------------------

void CameraSettingsService::setCameraId(const QString &id)
{
    if (id == m_cameraId)
        return;
    m_cameraId = id;
    emit cameraIdChanged();
}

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
    return m_cameraType == kWired && m_supportsWiredSettings && !m_ports->selected().isEmpty();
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
    m_imageSettings = dropNegativeToggles(settings);
    emit imageSettingsChanged();
    if (m_cameraType == kWireless)
        m_recordingSettings.cache(m_cameraId, m_registeredCameraId, m_imageSettings);
}

// Nothing is known of a camera just bound: a level or toggle shows as
// unknown until it is read, restored or sent.
void CameraSettingsService::resetImageSettings()
{
    m_imageSettings.clear();
}

void CameraSettingsService::setImageSettingsSource(const QString &source, const QString &port, const QString &time)
{
    if (source == m_imageSettingsSource && port == m_lastSentPortId && time == m_lastSentAt)
        return;
    m_imageSettingsSource = source;
    m_lastSentPortId = port;
    m_lastSentAt = time;
    emit imageSettingsSourceChanged();
}

void CameraSettingsService::resetNetworkSettings()
{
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
    bindCamera(cameraId, cameraType, {});
}

void CameraSettingsService::bindCamera(const QString &cameraId, const QString &cameraType, const QVariantMap &identity)
{
    ++m_bindGeneration;
    m_wireless->abort();
    // A network change that was sent finishes for its own camera; it no
    // longer holds this binding busy.
    if (m_networkChange->isRunning())
        setBusy(false);
    const bool idChanged = cameraId != m_cameraId;
    const bool typeChanged = cameraType != m_cameraType;
    m_cameraId = cameraId;
    m_cameraType = cameraType;
    const QString registeredId = identity.value(QStringLiteral("registeredCameraId")).toString().trimmed();
    const bool registeredChanged = registeredId != m_registeredCameraId;
    m_registeredCameraId = registeredId;
    if (idChanged) {
        m_memory.clearTransmittedToggles();
        emit cameraIdChanged();
    } else if (registeredChanged) {
        emit cameraIdChanged();
    }
    if (typeChanged)
        emit cameraTypeChanged();
    setSettingsReady(false);
    setWiredRxCapable(false);
    m_text->clearLastError();
    clearWifiSsidApplyState();
    clearWifiChannelApplyState();
    resetNetworkSettings();
    resetWiredCapability();
    resetImageSettings();
    setImageSettingsSource(QStringLiteral("manualDefault"), {}, {});
    emit imageSettingsChanged();
    emit networkSettingsChanged();
    emit modelNameChanged();
    emit wiredWriteArmedChanged();

    // A pick belongs to the camera it was made for.
    m_ports->setPick(std::nullopt);
    if (m_cameraId.isEmpty() || m_cameraType.isEmpty()) {
        m_text->setStatusTr("카메라를 선택하세요");
    } else if (m_cameraType == kWireless) {
        m_text->setStatusTr("설정 조회 중");
        loadSettings();
    } else if (m_cameraType == kWired) {
        applyCameraIdentity(identity);
        if (m_supportsWiredSettings) {
            restoreWiredImageSettings();
            // The port this camera's operator picked, if it is listed now;
            // no other port is ever chosen for it.
            m_ports->setPick(m_memory.portPick(boundWiredCamera()));
            m_ports->refresh(false);
            if (m_ports->selected().isEmpty()) {
                m_ports->setAccessDenied(false);
                setSettingsReady(false);
                m_text->setStatusTr("설정 포트를 선택하면 영상 설정을 변경할 수 있습니다");
            } else {
                portReadinessStep();
            }
            emit wiredWriteArmedChanged();
        } else {
            m_text->setStatusTr(m_hintSource.constData());
        }
    } else {
        m_text->setStatusTr("알 수 없는 카메라 유형");
    }
}

void CameraSettingsService::applyCameraIdentity(const QVariantMap &identity)
{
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
    const bool oldSupports = m_supportsWiredSettings;
    const QString oldHint = m_wiredSettingsHint;
    if (m_cameraType == kWired) {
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
    m_wiredSettingsHint = m_hintSource.isEmpty() ? QString() : translateSettingsText(m_hintSource.constData());
    if (oldSupports != m_supportsWiredSettings || oldHint != m_wiredSettingsHint)
        emit wiredCapabilityChanged();
    emit wiredWriteArmedChanged();
    if (m_cameraType == kWired)
        qCInfo(lcCameraSettings()) << "wired-capability cameraId=" << m_cameraId << "model=" << m_modelName
                                   << "confidence=" << m_modelConfidence << "source=" << m_modelSource
                                   << "supports=" << m_supportsWiredSettings;
}

bool CameraSettingsService::ensureWiredOperationAllowed(const char *operation)
{
    if (m_cameraType != kWired || m_supportsWiredSettings)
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
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_memory.setStore(store);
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
    if (m_busy)
        return;
    m_text->clearLastError();
    if (m_cameraType == kWireless) {
        m_wireless->load();
        return;
    }
    if (m_cameraType != kWired) {
        m_text->setLastErrorTr("알 수 없는 카메라 유형");
        return;
    }
    const QString port = m_ports->selected();
    if (port.isEmpty()) {
        m_text->setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    QString error;
    if (readAllWiredSettings(QStringLiteral("read-ok"), QStringLiteral("read-fail: %1"), &error))
        return;
    m_text->forgetStatusSource();
    if (serialAccessDenied() || isSettingsPortOpenError(error)) {
        m_text->setLastErrorTr("%1", {error});
    } else {
        m_text->clearLastError();
        m_text->setStatusTr("장치가 설정 응답을 보내지 않습니다 — 전송 전용으로 계속합니다");
    }
}

// --- wired --------------------------------------------------------------

bool CameraSettingsService::readWiredTrackingAccess(QVariantMap *values, QString *error)
{
    bool denied = false;
    const bool ok = readWiredImageSettings(m_ports->selected(), values, error, &denied);
    // Only an open decides about access; a camera that stays silent does not.
    if (ok || isSettingsPortOpenError(*error))
        m_ports->setAccessDenied(!ok && denied);
    return ok;
}

bool CameraSettingsService::writeBatchTrackingAccess(const WiredBatchPlan &plan, QString *error)
{
    if (!plan.writesRegisters())
        return true;
    const WiredBatchWriteOutcome outcome = writeWiredImageBatch(m_ports->selected(), plan);
    if (outcome.ok) {
        m_ports->setAccessDenied(false);
        error->clear();
        return true;
    }
    m_ports->setAccessDenied(outcome.accessDenied);
    *error = outcome.error;
    return false;
}

void CameraSettingsService::readTestWired()
{
    if (m_cameraType != kWired) {
        m_text->setLastErrorTr("유선 카메라에서만 장치값 불러오기를 사용할 수 있습니다");
        return;
    }
    if (!ensureWiredOperationAllowed("readTestWired"))
        return;
    const QString port = m_ports->selected();
    if (port.isEmpty()) {
        m_text->setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    if (m_busy)
        return;
    m_text->clearLastError();
    QString error;
    if (readAllWiredSettings(QStringLiteral("read-test-ok"), QStringLiteral("read-test-fail: %1"), &error))
        return;
    if (serialAccessDenied() || isSettingsPortOpenError(error)) {
        if (serialAccessDenied())
            setSettingsReady(false);
        m_text->setLastErrorTr("%1", {error});
    } else {
        m_text->clearLastError();
        m_text->setStatusMessage(QString());
    }
}

bool CameraSettingsService::readAllWiredSettings(const QString &okResult, const QString &failResult, QString *error)
{
    const QString port = m_ports->selected();
    setBusy(true);
    m_text->setStatusTr("장치값 불러오는 중…");
    QVariantMap values;
    const bool ok = readWiredTrackingAccess(&values, error);
    setBusy(false);
    if (ok) {
        setImageSettings(values);
        setImageSettingsSource(QStringLiteral("device"), {}, {});
        setWiredRxCapable(true);
        setSettingsReady(true);
        traceOperation(QStringLiteral("uart"), port, values, {}, values, okResult);
        m_text->setStatusTr("장치값을 불러왔습니다");
        return true;
    }
    setWiredRxCapable(false);
    if (wiredWriteArmed() && !serialAccessDenied())
        setSettingsReady(true);
    traceOperation(QStringLiteral("uart"), port, {}, {}, {}, failResult.arg(*error));
    return false;
}

bool CameraSettingsService::readBeforeWiredApply(const QString &port, const QVariantMap &requested, QVariantMap *before)
{
    QString error;
    if (readWiredTrackingAccess(before, &error))
        return true;
    setBusy(false);
    setWiredRxCapable(false);
    traceOperation(QStringLiteral("uart"), port, {}, requested, {}, QStringLiteral("pre-read-fail: %1").arg(error));
    m_text->setLastErrorTr("적용 전 확인에 실패했습니다. %1", {error});
    return false;
}

void CameraSettingsService::finishVerifiedWiredApply(const WiredCameraRef &camera, const QVariantMap &before,
                                                     const QVariantMap &requested, const QString &okResult,
                                                     const QString &failResult)
{
    QThread::msleep(kReadBackPauseMs);
    QVariantMap after;
    QString error;
    if (!readWiredTrackingAccess(&after, &error)) {
        setBusy(false);
        traceOperation(QStringLiteral("uart"), camera.portId, before, requested, {}, failResult.arg(error));
        m_text->setLastErrorTr("적용 후 확인에 실패했습니다. %1", {error});
        return;
    }
    // What the camera reads back is what it holds, whatever was asked; what
    // is remembered as sent is that, for what the request carried.
    setImageSettings(after);
    setImageSettingsSource(QStringLiteral("device"), {}, {});
    QVariantMap written;
    for (auto it = requested.cbegin(); it != requested.cend(); ++it) {
        if (after.contains(it.key()))
            written.insert(it.key(), after.value(it.key()));
    }
    rememberLastSentSettings(camera, written);
    setBusy(false);
    setWiredRxCapable(true);
    setSettingsReady(true);
    traceOperation(QStringLiteral("uart"), camera.portId, before, requested, after, okResult);
    m_text->setStatusTr("유선 설정 적용 완료");
}

void CameraSettingsService::applyWiredImageSettings(const QVariantMap &values)
{
    if (m_busy)
        return;
    if (m_cameraType != kWired) {
        m_text->setLastErrorTr("유선 설정을 사용할 수 없습니다");
        return;
    }
    if (!ensureWiredOperationAllowed("applyWiredImageSettings"))
        return;
    if (!wiredWriteArmed()) {
        m_text->setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    if (m_cameraId.isEmpty()) {
        m_text->setLastErrorTr("카메라를 선택하세요");
        return;
    }
    const std::pair<const char *, const char *> toggles[] = {{kFlipKey, "상하 반전을 선택하세요"},
                                                             {kMirrorKey, "좌우 반전을 선택하세요"},
                                                             {kFocusKey, "포커스 어시스트를 선택하세요"}};
    for (const auto &[name, refusal] : toggles) {
        if (!values.contains(key(name)) || values.value(key(name)).toInt() < 0) {
            m_text->setLastErrorTr(refusal);
            return;
        }
    }
    m_text->clearLastError();
    const QVariantMap requested = normalizeWiredRequest(values);
    setBusy(true);
    m_text->setStatusTr("유선 설정 적용 중…");
    const WiredCameraRef camera = boundWiredCamera();
    const QString port = camera.portId;
    const QString uart = QStringLiteral("uart");

    QVariantMap before;
    const bool verified = m_wiredRxCapable;
    if (verified) {
        const quint64 generation = m_bindGeneration;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The drawer may have bound another camera meanwhile.
        if (generation != m_bindGeneration)
            return endStaleOperation();
        if (!readBeforeWiredApply(port, requested, &before))
            return;
    } else {
        before = dropNegativeToggles(m_imageSettings);
    }
    WiredBatchPlan plan = planWiredImageBatch(requested, before);
    if (!plan.writesRegisters())
        plan = planWiredImageBatch(requested, {});

    if (verified) {
        QString error;
        if (!writeBatchTrackingAccess(plan, &error)) {
            setBusy(false);
            traceOperation(uart, port, before, requested, {}, QStringLiteral("batch-write-fail: %1").arg(error));
            m_text->setLastErrorTr("설정을 저장하지 못했습니다. %1", {error});
            return;
        }
        m_memory.rememberTransmittedToggles(requested, plan);
        finishVerifiedWiredApply(camera, before, requested, QStringLiteral("batch-ok"),
                                 QStringLiteral("batch-verify-fail: %1"));
        return;
    }

    // Write-only: the camera does not answer reads, so the batch goes to a
    // pool thread with copies of the port name and the plan.
    const quint64 generation = m_bindGeneration;
    auto *watcher = new QFutureWatcher<WiredBatchWriteOutcome>(this);
    connect(watcher, &QFutureWatcher<WiredBatchWriteOutcome>::finished, this,
            [this, watcher, generation, camera, before, requested, plan] {
                const WiredBatchWriteOutcome outcome = watcher->result();
                watcher->deleteLater();
                handleWiredBatchOutcome(generation, camera, before, requested, plan, outcome);
            });
    watcher->setFuture(QtConcurrent::run([port, plan] { return writeWiredImageBatch(port, plan); }));
}

void CameraSettingsService::endStaleOperation()
{
    // A request of the new binding holds busy for itself.
    if (m_wireless->isPending())
        return;
    setBusy(false);
    // The new binding's load was turned away while the old operation held
    // busy; it runs now.
    if (m_cameraType == kWireless && !m_settingsReady)
        loadSettings();
}

void CameraSettingsService::handleWiredBatchOutcome(quint64 generation, const WiredCameraRef &camera,
                                                    const QVariantMap &before, const QVariantMap &requested,
                                                    const WiredBatchPlan &plan, const WiredBatchWriteOutcome &outcome)
{
    const bool current = generation == m_bindGeneration;
    if (!current) {
        // The camera holds what was sent, whoever is bound now: its record
        // and cache follow it, under the key and port of the batch's start.
        if (outcome.ok) {
            if (camera.cameraId == m_cameraId)
                m_memory.rememberTransmittedToggles(requested, plan);
            rememberLastSentSettings(camera, requested);
        }
        return endStaleOperation();
    }
    if (!outcome.ok) {
        setBusy(false);
        m_ports->setAccessDenied(outcome.accessDenied);
        traceOperation(QStringLiteral("uart"), m_ports->selected(), {}, {}, {},
                       QStringLiteral("batch-write-fail: %1").arg(outcome.error));
        m_text->setLastErrorTr("설정을 저장하지 못했습니다. %1", {outcome.error});
        return;
    }
    m_ports->setAccessDenied(false);
    m_memory.rememberTransmittedToggles(requested, plan);
    setImageSettings(withValues(before, requested));
    rememberLastSentSettings(camera, requested);
    setBusy(false);
    setSettingsReady(true);
    const QString result = QStringLiteral("batch-ok-write-only") + formatToggleRegisterForTrace(plan)
        + QStringLiteral(" save=%1").arg(plan.save ? 1 : 0);
    traceOperation(QStringLiteral("uart"), m_ports->selected(), before, requested, requested, result);
    m_text->setStatusTr("설정 저장 완료");
}

void CameraSettingsService::rememberLastSentSettings(const WiredCameraRef &camera, const QVariantMap &sent)
{
    const QVariantMap record = m_memory.rememberLastSent(camera, sent);
    if (record.isEmpty())
        return;
    m_recordingSettings.cache(camera.cameraId, camera.registeredCameraId, imageKeysOnly(record));
    const bool bound = camera.cameraId == m_cameraId && camera.registeredCameraId == m_registeredCameraId;
    if (bound)
        setImageSettingsSource(QStringLiteral("lastSent"), camera.portId, record.value(QStringLiteral("sentAt")).toString());
}

void CameraSettingsService::restoreWiredImageSettings()
{
    resetImageSettings();
    const RestoredWiredSettings restored = m_memory.restore(boundWiredCamera());
    if (restored.source == QLatin1String("lastSent")) {
        setImageSettings(restored.settings);
    } else {
        emit imageSettingsChanged();
    }
    setImageSettingsSource(restored.source, restored.portId, restored.sentAt);
}

// --- apply --------------------------------------------------------------

void CameraSettingsService::setFlip(bool enabled)
{
    applyImageSettings({{key(kFlipKey), enabled ? 1 : 0}});
}

void CameraSettingsService::setMirror(bool enabled)
{
    applyImageSettings({{key(kMirrorKey), enabled ? 1 : 0}});
}

void CameraSettingsService::setFocus(bool enabled)
{
    applyImageSettings({{key(kFocusKey), enabled ? 1 : 0}});
}

void CameraSettingsService::setShading(int value)
{
    applyImageSettings({{key(kShadingKey), clampShading(value)}});
}

void CameraSettingsService::setSense(int value)
{
    applyImageSettings({{key(kSenseKey), clampSense(value)}});
}

void CameraSettingsService::applyImageSettings(const QVariantMap &requested)
{
    if (m_busy)
        return;
    if (!m_settingsReady && m_cameraType == kWireless) {
        m_text->setLastErrorTr("설정을 먼저 불러오세요");
        return;
    }
    if (m_cameraType == kWired) {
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
    if (m_cameraType != kWired && m_cameraType != kWireless) {
        m_text->setLastErrorTr("알 수 없는 카메라 유형");
        return;
    }
    QVariantMap cleaned;
    const std::tuple<const char *, const char *, const char *> toggles[] = {
        {kFlipKey, kFlipKey, "상하 반전을 선택하세요"},
        {kMirrorKey, kMirrorKey, "좌우 반전을 선택하세요"},
        {kFocusKey, kFocusKey, "포커스 어시스트를 선택하세요"},
        {kShowGridKey, kFocusKey, "그리드 표시를 선택하세요"}};
    for (const auto &[name, target, refusal] : toggles) {
        if (requested.contains(key(name)) && !cleanToggle(requested, name, cleaned, target)) {
            m_text->setLastErrorTr(refusal);
            return;
        }
    }
    if (requested.contains(key(kShadingKey)))
        cleaned.insert(key(kShadingKey), clampShading(intValue(requested, key(kShadingKey))));
    if (requested.contains(key(kSenseKey)))
        cleaned.insert(key(kSenseKey), clampSense(intValue(requested, key(kSenseKey))));
    if (cleaned.isEmpty()) {
        m_text->setStatusTr("변경할 설정이 없습니다");
        return;
    }
    m_text->clearLastError();
    if (m_cameraType == kWireless) {
        QVariantMap request = cleaned;
        if (request.contains(key(kFocusKey)))
            request.insert(key(kShowGridKey), request.take(key(kFocusKey)));
        m_wireless->apply(request);
        return;
    }
    applyImageSettingsWired(cleaned);
}

void CameraSettingsService::applyImageSettingsWired(const QVariantMap &cleaned)
{
    setBusy(true);
    m_text->setStatusTr("유선 설정 적용 중…");
    const WiredCameraRef camera = boundWiredCamera();
    const QString uart = QStringLiteral("uart");
    QVariantMap base;
    QString error;
    if (m_wiredRxCapable) {
        if (!readBeforeWiredApply(camera.portId, cleaned, &base))
            return;
    } else {
        base = dropNegativeToggles(m_imageSettings);
    }
    const QVariantMap before = base;
    if (!m_wiredRxCapable) {
        m_memory.fillFromTransmittedToggles(base);
        if (m_store && !camera.recordKey().isEmpty()) {
            const QVariantMap stored = m_memory.storedRecord(camera);
            for (const char *toggle : {kFlipKey, kMirrorKey, kFocusKey})
                copyKnownToggleIfMissing(base, stored, key(toggle));
        }
    }
    const WiredBatchPlan plan = planPartialWiredImageBatch(cleaned, base);
    if (!writeBatchTrackingAccess(plan, &error)) {
        setBusy(false);
        traceOperation(uart, camera.portId, before, cleaned, {}, QStringLiteral("write-fail: %1").arg(error));
        m_text->setLastErrorTr("설정을 저장하지 못했습니다. %1", {error});
        return;
    }
    if (!m_wiredRxCapable) {
        m_memory.rememberTransmittedToggles(cleaned, plan);
        const QVariantMap merged = withValues(before, cleaned);
        setImageSettings(merged);
        rememberLastSentSettings(camera, cleaned);
        setBusy(false);
        setSettingsReady(true);
        traceOperation(uart, camera.portId, before, cleaned, merged,
                       QStringLiteral("ok-write-only") + formatToggleRegisterForTrace(plan));
        m_text->setStatusTr("설정 저장 완료");
        return;
    }
    m_memory.rememberTransmittedToggles(cleaned, plan);
    finishVerifiedWiredApply(camera, before, cleaned, QStringLiteral("ok"), QStringLiteral("verify-fail: %1"));
}

// --- network name, channel, reboot -----------------------------------------

void CameraSettingsService::rebootWireless()
{
    if (m_cameraType != kWireless) {
        m_text->setLastErrorTr("무선 카메라만 재시작할 수 있습니다");
        return;
    }
    if (m_busy)
        return;
    m_wireless->reboot();
}

void CameraSettingsService::clearWifiSsidApplyState()
{
    m_pendingSsidChange.clear();
    m_ssidApply->clear();
}

void CameraSettingsService::clearWifiChannelApplyState()
{
    m_pendingChannelChange = -1;
    m_channelApply->clear();
}

void CameraSettingsService::applyWifiSsid(const QString &ssid)
{
    applyWifiSsid(ssid, QString());
}

void CameraSettingsService::applyWifiSsid(const QString &ssid, const QString &password)
{
    Q_UNUSED(password);
    if (m_channelApply->applying() || m_networkChange->isRunning())
        return;
    auto refuse = [this](const char *source) {
        m_ssidApply->setStateTr(QStringLiteral("failed"), source);
        m_text->setLastErrorTr(source);
    };
    if (m_cameraType != kWireless)
        return refuse("무선 카메라만 Wi-Fi SSID를 변경할 수 있습니다");
    const QString name = ssid.trimmed();
    if (name.isEmpty())
        return refuse("SSID를 입력하세요");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSpace(); }))
        return refuse("SSID에는 공백을 넣을 수 없습니다");
    if (!isValidWirelessSsid(name))
        return refuse("SSID는 고정 접두사 TARK_ 뒤에 영문·숫자·하이픈·밑줄만 붙이며, 이름(TARK_ 제외) 길이는 "
                      "8~20자여야 합니다");
    // The restart after the change would cut the recording.
    if (m_networkChange->cameraRecording(m_cameraId, m_registeredCameraId))
        return refuse("녹화 중에는 SSID를 변경할 수 없습니다.");
    if (m_busy)
        return;
    m_wireless->abort();
    m_text->clearLastError();
    clearWifiSsidApplyState();
    m_pendingSsidChange = name;
    m_ssidApply->setApplying(true);
    m_ssidApply->setStateTr(QStringLiteral("applying"), "Wi-Fi SSID 변경 요청 중…");
    setBusy(true);
    m_text->setStatusTr("Wi-Fi SSID 변경 요청 중…");
    m_networkChange->startSsidChange(name, m_cameraId, m_registeredCameraId, m_bindGeneration);
}

void CameraSettingsService::applyWifiChannel(int channel)
{
    if (m_ssidApply->applying() || m_networkChange->isRunning())
        return;
    auto refuse = [this](const char *source, bool asError) {
        m_channelApply->setStateTr(QStringLiteral("failed"), source);
        if (asError)
            m_text->setLastErrorTr(source);
    };
    if (m_cameraType != kWireless)
        return refuse("무선 카메라만 Wi-Fi 채널을 변경할 수 있습니다", true);
    if (!m_network.channelKnown)
        return refuse("현재 채널을 확인할 수 없어 변경할 수 없습니다", true);
    if (!isValidWifiChannel(channel))
        return refuse("채널은 AUTO(0) 또는 1–11만 사용할 수 있습니다", true);
    if (channel == m_network.channel)
        return refuse("이미 선택된 채널입니다", false);
    if (m_networkChange->cameraRecording(m_cameraId, m_registeredCameraId))
        return refuse("녹화 중에는 채널을 변경할 수 없습니다.", true);
    if (m_busy)
        return;
    m_wireless->abort();
    m_text->clearLastError();
    clearWifiChannelApplyState();
    m_pendingChannelChange = channel;
    m_channelApply->setApplying(true);
    m_channelApply->setStateTr(QStringLiteral("applying"), "Wi-Fi 채널 변경 요청 중…");
    setBusy(true);
    m_text->setStatusTr("Wi-Fi 채널 변경 요청 중…");
    m_networkChange->startChannelChange(channel, m_cameraId, m_registeredCameraId, m_bindGeneration);
}

void CameraSettingsService::setRecordingPredicate(WirelessNetworkChange::RecordingPredicate predicate)
{
    m_networkChange->setRecordingPredicate(std::move(predicate));
}

bool CameraSettingsService::networkChangeInFlight(const QString &cameraId, const QString &registeredCameraId) const
{
    return m_networkChange->isRunningFor(cameraId, registeredCameraId);
}

void CameraSettingsService::reportWifiSsidChangeOutcome(const QString &registeredCameraId, const QString &ssid,
                                                        bool unregistered, const QString &refusal)
{
    if (unregistered)
        qCInfo(lcCameraSettings()).noquote() << "wifi ssid change unregistered regId="
                                             << sanitizeLogValue(registeredCameraId);
    else
        qCWarning(lcCameraSettings()).noquote() << "wifi ssid change not unregistered regId="
                                                << sanitizeLogValue(registeredCameraId)
                                                << "refusal=" << quoteLogValue(refusal);
    emit wifiSsidChangeOutcome(registeredCameraId, ssid, unregistered, refusal);
}

void CameraSettingsService::failSsidApply(const QString &message)
{
    setBusy(false);
    m_ssidApply->setApplying(false);
    m_pendingSsidChange.clear();
    m_ssidApply->setState(QStringLiteral("failed"), message);
    m_text->setLastError(message);
}

void CameraSettingsService::failChannelApply(const QString &message)
{
    setBusy(false);
    m_channelApply->setApplying(false);
    m_pendingChannelChange = -1;
    m_channelApply->setState(QStringLiteral("failed"), message);
    m_text->setLastError(message);
}

void CameraSettingsService::onNetworkChangeFinished(const WirelessNetworkChange::Outcome &outcome)
{
    using Result = WirelessNetworkChange::Result;
    const bool ssid = outcome.kind == WirelessNetworkChange::Kind::Ssid;
    if (outcome.result == Result::Accepted) {
        if (ssid) {
            qCInfo(lcCameraSettings()).noquote() << "wifi ssid post ok via /wifi.esp; auto-reboot+unregister";
            // Announced for the camera the change was sent to, whatever is
            // bound now; without a registered id nobody is unregistered.
            if (!outcome.registeredCameraId.isEmpty())
                emit wifiSsidApplied(outcome.registeredCameraId, outcome.ssid);
            else
                qCWarning(lcCameraSettings()).noquote() << "wifi ssid applied without a registered camera id";
            if (m_store)
                m_store->clearPendingWifiRejoin();
        } else {
            qCInfo(lcCameraSettings()).noquote().nospace() << "wifi channel post ok via /wifi.esp channel=" << outcome.channel
                                                           << "; auto-reboot keep-registration";
        }
    }
    // Read after the announcement: its handlers unregister the camera and
    // may bind the drawer to another one. The change then ends for its own
    // camera, which a rebind has already released, and writes nothing to
    // the new binding.
    if (outcome.generation != m_bindGeneration)
        return;
    const QString unreachable = translateSettingsText("카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요.");
    if (ssid) {
        switch (outcome.result) {
        case Result::ReplyFailed:
            return failSsidApply(unreachable);
        case Result::BadStatus:
            return failSsidApply(
                translateSettingsText("SSID 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.")
                    .arg(outcome.httpStatus));
        case Result::Refused: {
            setBusy(false);
            m_ssidApply->setApplying(false);
            const QString text = translateSettingsText(outcome.refusalSource);
            m_ssidApply->setState(QStringLiteral("failed"), text);
            m_text->setLastError(text);
            qCWarning(lcCameraSettings()).noquote() << "wifi ssid post rejected bodySize=" << outcome.bodySize;
            m_pendingSsidChange.clear();
            return;
        }
        case Result::Accepted:
            m_ssidApply->setApplying(false);
            m_pendingSsidChange.clear();
            m_ssidApply->setStateTr(QStringLiteral("success"),
                            "SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.");
            m_text->setStatusTr("SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.");
            // busy stays until the restart is answered.
            m_text->setStatusTr("카메라 재시작 요청 중…");
            return;
        }
        return;
    }
    switch (outcome.result) {
    case Result::ReplyFailed:
        return failChannelApply(unreachable);
    case Result::BadStatus:
        return failChannelApply(
            translateSettingsText("채널 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.")
                .arg(outcome.httpStatus));
    case Result::Refused:
        setBusy(false);
        m_channelApply->setApplying(false);
        m_channelApply->setStateTr(QStringLiteral("failed"), "채널 변경에 실패했습니다. 채널 값을 확인하세요.");
        m_text->setLastErrorTr("채널 변경에 실패했습니다. 채널 값을 확인하세요.");
        qCWarning(lcCameraSettings()).noquote() << "wifi channel post rejected bodySize=" << outcome.bodySize
                                                << "parseError=" << translateSettingsText(outcome.refusalSource);
        m_pendingChannelChange = -1;
        return;
    case Result::Accepted:
        m_channelApply->setApplying(false);
        m_pendingChannelChange = -1;
        if (isValidWifiChannel(outcome.channel)) {
            m_network.channel = outcome.channel;
            m_network.channelKnown = true;
            emit networkSettingsChanged();
        }
        m_channelApply->setStateTr(QStringLiteral("success"), "채널이 적용되었습니다. 카메라를 재시작합니다.");
        m_text->setStatusTr("채널이 적용되었습니다. 카메라를 재시작합니다.");
        m_text->setStatusTr("카메라 재시작 요청 중…");
        return;
    }
}

void CameraSettingsService::onNetworkChangeRebooted(quint64 generation, const CameraReplyResult &result)
{
    if (generation != m_bindGeneration)
        return;
    m_wireless->finishReboot(result);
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
    const bool wiredSupported = m_cameraType == kWired && m_supportsWiredSettings;
    switch (outcome) {
    case SettingsPortList::RefreshOutcome::Kept:
        if (wiredSupported && m_ports->probeAccess())
            setSettingsReady(false);
        break;
    case SettingsPortList::RefreshOutcome::Cleared:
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
    if (!m_ports->select(portId))
        return;
    setWiredRxCapable(false);
    emit wiredWriteArmedChanged();
    if (m_cameraType != kWired || !m_supportsWiredSettings)
        return;
    // The operator's pick, kept with the camera's settings by the port's
    // USB identity; a port without one is picked for this binding only.
    const std::optional<SerialPortIdentity> pick = m_ports->pick();
    m_memory.rememberPortPick(boundWiredCamera(), pick);
    qCInfo(lcCameraSettings()).noquote() << "settings-port-picked cameraId=" << sanitizeLogValue(m_cameraId)
                                         << "port=" << sanitizeLogValue(portId)
                                         << "remembered=" << (pick ? "true" : "false");
    if (!portId.isEmpty()) {
        portReadinessStep();
        return;
    }
    m_ports->setAccessDenied(false);
    setSettingsReady(false);
    m_text->setStatusTr("설정 포트를 선택하면 영상 설정을 변경할 수 있습니다");
}

void CameraSettingsService::portReadinessStep()
{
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
    const SerialUdevInstaller installer(m_options.udevSetup);
    if (findSerialUdevFiles().isEmpty()) {
        m_text->setLastErrorTr("시리얼 권한 설치 파일을 찾을 수 없습니다");
        return;
    }
    setBusy(true);
    m_text->clearLastError();
    m_text->setStatusTr("시리얼 포트 권한 설정 중…");
    const SerialUdevInstallResult result = installer.install();
    setBusy(false);
    if (!result.ok) {
        m_text->setLastErrorTr(result.errorSource);
        return;
    }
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
    if (m_cameraType == kWired && m_supportsWiredSettings && !m_ports->selected().isEmpty())
        setSettingsReady(true);
    m_text->setStatusTr("포트 사용 권한이 설정되었습니다. 이제 설정을 변경할 수 있습니다");
}

void CameraSettingsService::maybeOfferSerialUdevAtStartup()
{
    if (m_busy)
        return;
    const SerialUdevInstaller installer(m_options.udevSetup);
    QString reason;
    if (!installer.startupOfferWanted(&reason)) {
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
    settings->sync();
    qCInfo(lcCameraSettings()).noquote()
        << "maybeOfferSerialUdevAtStartup: offering pkexec install udevDir=" << findSerialUdevFiles()
        << "rulesInstalled=" << (QFileInfo::exists(installer.setup().installedRulePath) ? "true" : "false");
    installSerialUdevRules();
}

// --- recordings ---------------------------------------------------------

QVariantMap CameraSettingsService::cachedImageSettings(const QString &previewCameraId,
                                                       const QString &registeredCameraId) const
{
    const bool bound = m_settingsReady && !m_cameraId.isEmpty()
        && ((!previewCameraId.isEmpty() && previewCameraId == m_cameraId)
            || (!registeredCameraId.isEmpty()
                && (registeredCameraId == m_registeredCameraId || registeredCameraId == m_cameraId)));
    if (bound && isCompleteImageSettings(m_imageSettings))
        return m_imageSettings;
    return m_recordingSettings.cached(previewCameraId, registeredCameraId);
}

void CameraSettingsService::fetchRecordingSettings(const QString &previewCameraId, const QString &registeredCameraId,
                                                   const QString &cameraType)
{
    if (isCompleteImageSettings(cachedImageSettings(previewCameraId, registeredCameraId)))
        return;
    if (cameraType != kWireless)
        return;
    const QVariantMap fetched =
        RecordingImageSettings::fetchDisplaySettingsBlocking(m_options.cameraBaseUrl, kRecordingFetchTimeoutMs);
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
