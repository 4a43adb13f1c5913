/*
 * Drives the PC's Wi-Fi from the GUI thread: it scans for camera networks, joins one, tracks radio
 * and association, and then polls the camera over HTTP. Blocking adapter calls go through runTask,
 * and a future watcher brings each result back to a handler that updates flags, status line and
 * signals. A successful join starts the reachability poll, whose answer or failure completes the
 * session. The status code doubles as state: several methods read it to decide whether they may
 * replace the current text. Tasks hold a plain adapter pointer, so an adapter must outlive the
 * tasks started with it.
 */
#include "WifiConnectService.h"

#include "CameraReachabilityPoll.h"
#include "CameraRegistry.h"
#include "LocalSettingsStore.h"
#include "LogValue.h"
#include "WifiLogging.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QtConcurrent>

#include <algorithm>

namespace pavo::app {
namespace {

// QT_TRANSLATE_NOOP marks a text for extraction and leaves it unchanged, so these are source
// strings. They go to setStatus together with a code, and the logic compares the code, not the
// text.
const char *const kUnavailable = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService", "Wi-Fi 제어를 사용할 수 없습니다.");
const char *const kScanning = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService", "Wi-Fi 네트워크를 검색하는 중…");
const char *const kSelectNetwork = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService",
                                                     "TARK_로 시작하는 카메라 Wi-Fi를 선택한 뒤 연결하세요.");
const char *const kNoTarkNetworks = QT_TRANSLATE_NOOP(
    "pavo::app::WifiConnectService",
    "카메라 Wi-Fi는 TARK_로 시작합니다. 목록에 없으면 카메라 전원과 PC 위치 서비스를 확인한 뒤 다시 검색하세요.");
const char *const kInvalidSsid = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService",
                                                   "이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.");
const char *const kConnecting = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService", "Wi-Fi에 연결하는 중…");
const char *const kConnectFailed = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService", "Wi-Fi 연결에 실패했습니다.");
const char *const kCheckingCamera = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService",
                                                      "카메라 연결을 확인하는 중…");
const char *const kCameraReady = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService",
                                                   "카메라에 연결되었습니다. 등록을 진행할 수 있습니다.");
const char *const kCameraUnreachable = QT_TRANSLATE_NOOP(
    "pavo::app::WifiConnectService", "카메라에 연결하지 못했습니다. Wi-Fi 연결을 확인한 뒤 다시 시도하세요.");
const char *const kCameraUrlInvalid = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService",
                                                        "카메라 주소를 확인할 수 없습니다.");
const char *const kEnablingRadio = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService", "Wi-Fi를 켜는 중…");
const char *const kRadioEnableFailed = QT_TRANSLATE_NOOP("pavo::app::WifiConnectService", "PC에서 Wi-Fi를 켜세요.");

QString word(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// For text that comes from outside, such as network names and adapter errors; fixed words go into
// the log without it.
QString value(const QString &text)
{
    return sanitizeLogValue(text);
}

} // namespace

// The poll gets the network manager as a plain pointer, so the manager has to be created before
// it. Both are children of the service.
WifiConnectService::WifiConnectService(QObject *parent)
    : QObject(parent), m_workerPool(new QThreadPool(this)), m_networkAccess(new QNetworkAccessManager(this)),
      m_poll(new CameraReachabilityPoll(m_networkAccess, this))
{
    // One thread makes scan, status and radio tasks run in turn, so these adapter calls do not
    // overlap each other; an idle thread ends after five seconds.
    m_workerPool->setMaxThreadCount(1);
    m_workerPool->setExpiryTimeout(5000);
    connect(m_poll, &CameraReachabilityPoll::answered, this, &WifiConnectService::onCameraAnswered);
    connect(m_poll, &CameraReachabilityPoll::gaveUp, this, &WifiConnectService::onPollGaveUp);
    connect(m_poll, &CameraReachabilityPoll::urlInvalid, this, [this] {
        setVerifyingCamera(false);
        setStatus(kCameraUrlInvalid, QStringLiteral("wifi_camera_url_invalid"));
    });
}

WifiConnectService::~WifiConnectService()
{
    // The order matters: raising the flag first lets running operations stop early and makes
    // queued ones return at once, which keeps the waits below short. Joins run on the global pool,
    // so waiting for the worker pool does not cover them and each is waited for by its future.
    m_cancel->store(true);
    m_poll->stop();
    dropWatchers();
    m_workerPool->clear();
    m_workerPool->waitForDone();
    for (QFuture<JoinResult> &join : m_joins)
        join.waitForFinished();
}

template <typename Result>
QFuture<Result> WifiConnectService::runTask(QThreadPool *pool, std::function<Result()> job)
{
    // The flag handle is captured by copy, so the task does not touch the service. A job that
    // starts after cancellation returns a default-constructed result without calling the adapter.
    return QtConcurrent::run(pool, [cancel = m_cancel, job = std::move(job)]() -> Result {
        if (cancel->load())
            return Result();
        platform::CancellationScope scope(cancel);
        return job();
    });
}

void WifiConnectService::setPlatformAdapter(platform::PlatformAdapter *adapter)
{
    // Tasks already started keep the pointer they captured, so a new adapter serves later calls
    // only.
    m_adapter = adapter;
    const bool available = adapter != nullptr;
    if (available != m_available) {
        m_available = available;
        emit availableChanged();
    }
}

void WifiConnectService::setSettingsStore(LocalSettingsStore *store)
{
    if (store == m_settingsStore)
        return;
    // Without this, a language change in the earlier store would go on retranslating the status.
    if (m_settingsStore)
        disconnect(m_settingsStore, nullptr, this, nullptr);
    m_settingsStore = store;
    if (store)
        connect(store, &LocalSettingsStore::languageChanged, this, &WifiConnectService::retranslateStatus);
}

void WifiConnectService::setCameraUrl(const QString &url)
{
    m_poll->setCameraUrl(url);
}

void WifiConnectService::setOverallTimeoutMs(int ms)
{
    m_poll->setOverallTimeoutMs(ms);
}

void WifiConnectService::setMonotonicClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

bool WifiConnectService::isTarkSsid(const QString &ssid)
{
    return CameraRegistry::isWirelessSsidDisplayName(ssid);
}

// --- flags and status ---

#define PAVO_FLAG_SETTER(setter, member, signal)                                                                  \
    void WifiConnectService::setter(bool value)                                                                 \
    {                                                                                                           \
        if (member == value)                                                                                    \
            return;                                                                                             \
        member = value;                                                                                         \
        emit signal();                                                                                          \
    }
// Each generated setter emits only on a real change, so the resets can lower every flag without
// checking which ones were up.
PAVO_FLAG_SETTER(setScanning, m_scanning, scanningChanged)
PAVO_FLAG_SETTER(setConnecting, m_connecting, connectingChanged)
PAVO_FLAG_SETTER(setVerifyingCamera, m_verifyingCamera, verifyingCameraChanged)
PAVO_FLAG_SETTER(setCameraReachable, m_cameraReachable, cameraReachableChanged)
PAVO_FLAG_SETTER(setConnectCompletedThisSession, m_connectCompletedThisSession, connectCompletedThisSessionChanged)
#undef PAVO_FLAG_SETTER

void WifiConnectService::setConnectedSsid(const QString &ssid)
{
    // A repeated report of the same network returns here and keeps the first time stamp.
    // connectToNetwork clears the name beforehand, so joining the same network again starts a new
    // one.
    if (ssid == m_connectedSsid)
        return;
    m_connectedSsid = ssid;
    // Zero stands for not being on a camera network; otherwise this is the moment the name was
    // set, not the moment the system associated.
    m_connectedSsidSinceMs =
        isTarkSsid(ssid) ? (m_clock ? m_clock() : QDeadlineTimer::current().deadline()) : 0;
    emit connectedSsidChanged();
}

// One signal covers both the message and its code, so it must be emitted when either of them
// changes.
void WifiConnectService::applyStatusLine(bool changed)
{
    if (changed)
        emit statusMessageChanged();
}

void WifiConnectService::setStatus(const char *source, const QString &code)
{
    applyStatusLine(m_status.set(source, code));
}

void WifiConnectService::setVerbatimStatus(const QString &text, const QString &code)
{
    applyStatusLine(m_status.setVerbatim(text, code));
}

void WifiConnectService::clearStatus()
{
    applyStatusLine(m_status.clear());
}

void WifiConnectService::retranslateStatus()
{
    applyStatusLine(m_status.retranslate());
}

// --- resets ---

void WifiConnectService::dropWatchers()
{
    // Dropping a watcher discards the result but does not stop the task, which runs on to its end
    // in the pool. A new scan can be requested at once because the pointer is null, but it waits
    // behind the old one on the single thread.
    auto drop = [this](auto *&watcher) {
        if (!watcher)
            return;
        disconnect(watcher, nullptr, this, nullptr);
        watcher->deleteLater();
        watcher = nullptr;
    };
    drop(m_scanWatcher);
    drop(m_statusWatcher);
    drop(m_radioWatcher);
}

// The scanning flag has to be lowered here by hand, since the dropped watcher no longer calls
// onScanFinished. A running join is not stopped: its result still arrives and can set the network
// and start the poll again.
void WifiConnectService::resetSession()
{
    stopReachabilityPoll();
    dropWatchers();
    setScanning(false);
    setConnecting(false);
    setVerifyingCamera(false);
    setCameraReachable(false);
    setConnectCompletedThisSession(false);
}

void WifiConnectService::reset()
{
    resetSession();
    setConnectedSsid(QString());
    m_tarkNetworks.clear();
    emit tarkNetworksChanged();
    clearStatus();
}

// Unlike reset, this keeps the joined network's name and asks the system for the current state.
void WifiConnectService::resetWizardSession()
{
    resetSession();
    m_tarkNetworks.clear();
    emit tarkNetworksChanged();
    // Cleared before the refresh, which may set the unavailable status immediately and would
    // otherwise lose it.
    clearStatus();
    refreshConnectionStatus();
}

// Forgets the outcome of the last connection but keeps the network list and the joined name. The
// ready text is replaced because it would contradict the lowered flags.
void WifiConnectService::clearSessionConnect()
{
    stopReachabilityPoll();
    setConnecting(false);
    setVerifyingCamera(false);
    setCameraReachable(false);
    setConnectCompletedThisSession(false);
    if (m_status.code() == QLatin1String("wifi_camera_ready"))
        setStatus(kSelectNetwork, QStringLiteral("wifi_select_network"));
}

// --- scan ---

void WifiConnectService::scanNetworks()
{
    if (!m_adapter || m_scanning || m_connecting || m_scanWatcher)
        return;
    setScanning(true);
    // A scan during or after a camera check must not overwrite the text that describes it;
    // onScanFinished applies the same rule to its result.
    const QString code = m_status.code();
    if (!m_connectCompletedThisSession && !m_verifyingCamera && code != QLatin1String("wifi_camera_ready")
        && code != QLatin1String("wifi_checking_camera"))
        setStatus(kScanning, QStringLiteral("wifi_scanning"));
    platform::PlatformAdapter *adapter = m_adapter;
    m_scanWatcher = new QFutureWatcher<ScanResult>(this);
    QFutureWatcher<ScanResult> *watcher = m_scanWatcher;
    // The pointer is cleared before the handler runs, so a slot reacting to the end of the scan
    // can start another. deleteLater waits for the event loop, which keeps the watcher valid for
    // reading its result.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_scanWatcher = nullptr;
        watcher->deleteLater();
        onScanFinished(watcher->result());
    });
    watcher->setFuture(runTask<ScanResult>(m_workerPool, [adapter] {
        ScanResult result;
        result.networks = adapter->scanWifiNetworks(&result.error);
        return result;
    }));
}

// Reduces the result to one entry per camera network, strongest first, and replaces the whole
// list, also after an error. The status follows by priority: finished connection, running or
// finished camera check, scan error, then whether the list has entries.
void WifiConnectService::onScanFinished(const ScanResult &result)
{
    QList<platform::WifiNetworkInfo> merged;
    for (const platform::WifiNetworkInfo &network : result.networks) {
        if (!isTarkSsid(network.ssid))
            continue;
        // Several access points may share a name. Entries at 40 and 70 become one at 70, with the
        // security flag of the stronger; on a tie the first stays.
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const platform::WifiNetworkInfo &kept) { return kept.ssid == network.ssid; });
        if (same == merged.end())
            merged << network;
        else if (network.signalQuality > same->signalQuality)
            *same = network;
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const auto &a, const auto &b) { return a.signalQuality > b.signalQuality; });
    m_tarkNetworks.clear();
    for (const platform::WifiNetworkInfo &network : merged)
        m_tarkNetworks << QVariantMap{{QStringLiteral("ssid"), network.ssid},
                                      {QStringLiteral("signalQuality"), network.signalQuality},
                                      {QStringLiteral("securityEnabled"), network.securityEnabled}};
    emit tarkNetworksChanged();
    setScanning(false);

    const QString code = m_status.code();
    if (m_connectCompletedThisSession)
        setStatus(kCameraReady, QStringLiteral("wifi_camera_ready"));
    else if (m_verifyingCamera || code == QLatin1String("wifi_camera_ready")
             || code == QLatin1String("wifi_checking_camera"))
        return;
    else if (!result.error.isEmpty())
        setVerbatimStatus(result.error, QStringLiteral("wifi_scan_error"));
    else if (!m_tarkNetworks.isEmpty())
        setStatus(kSelectNetwork, QStringLiteral("wifi_select_network"));
    else
        setStatus(kNoTarkNetworks, QStringLiteral("wifi_no_tark_networks"));
}

// --- join ---

bool WifiConnectService::connectToNetwork(const QString &ssid, const QString &password)
{
    // A true return means only that the join was started; its outcome comes through
    // osConnectFinished. These early refusals leave the status as it is.
    if (!m_adapter || ssid.trimmed().isEmpty() || m_connecting)
        return false;
    // A running check concerns the earlier network, so it ends even if the new name is refused
    // below.
    if (m_verifyingCamera)
        stopReachabilityPoll();
    // The canonical form goes to the adapter and later becomes the connected name; an empty one
    // means the name is not accepted as a camera network.
    const QString canonical = CameraRegistry::canonicalWirelessSsid(ssid);
    if (canonical.isEmpty()) {
        qCWarning(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-invalid-ssid ssid="), value(ssid)});
        setStatus(kInvalidSsid, QStringLiteral("wifi_invalid_ssid"));
        return false;
    }
    stopReachabilityPoll();
    setConnecting(true);
    setCameraReachable(false);
    setConnectCompletedThisSession(false);
    // Clearing the name also resets its time stamp, so the coming join counts as a new
    // association.
    setConnectedSsid(QString());
    setStatus(kConnecting, QStringLiteral("wifi_connecting"));

    platform::PlatformAdapter *adapter = m_adapter;
    auto *watcher = new QFutureWatcher<JoinResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, canonical] {
        watcher->deleteLater();
        onJoinFinished(canonical, watcher->result());
    });
    // On the global pool a join does not have to wait behind a scan or status query on the
    // service's single thread.
    const QFuture<JoinResult> join =
        runTask<JoinResult>(QThreadPool::globalInstance(), [adapter, canonical, password] {
            JoinResult result;
            result.ok = adapter->connectToWifi(canonical, password, &result.error);
            return result;
        });
    // Finished joins are removed at each new one, so the list does not grow with every attempt.
    m_joins.removeIf([](const QFuture<JoinResult> &earlier) { return earlier.isFinished(); });
    m_joins << join;
    watcher->setFuture(join);
    return true;
}

void WifiConnectService::onJoinFinished(const QString &ssid, const JoinResult &result)
{
    if (!result.ok) {
        // Lowered before the signal, so a slot that hears of the failure can start the next
        // attempt directly.
        setConnecting(false);
        qCWarning(lcWifiConnect).noquote() << logParts(
            {QStringLiteral("wifi-os-connect-fail ssid="), value(ssid), QStringLiteral("detail="), value(result.error)});
        setStatus(kConnectFailed, QStringLiteral("wifi_connect_failed"));
        emit osConnectFinished(false);
        return;
    }
    setConnectedSsid(ssid);
    setStatus(kCheckingCamera, QStringLiteral("wifi_checking_camera"));
    qCInfo(lcWifiConnect).noquote() << logParts(
        {QStringLiteral("wifi-os-connect-ok ssid="), value(ssid), QStringLiteral("starting reachability poll")});
    emit osConnectFinished(true);
    // The verifying flag rises before the connecting flag falls, which leaves no gap in which the
    // service looks idle. Until then a new join from a slot of osConnectFinished is refused.
    startReachabilityPoll();
    setConnecting(false);
}

// --- radio and status ---

bool WifiConnectService::enableWifiRadio()
{
    if (!m_adapter || m_radioWatcher)
        return false;
    setStatus(kEnablingRadio, QStringLiteral("wifi_enabling_radio"));
    platform::PlatformAdapter *adapter = m_adapter;
    m_radioWatcher = new QFutureWatcher<RadioResult>(this);
    QFutureWatcher<RadioResult> *watcher = m_radioWatcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_radioWatcher = nullptr;
        watcher->deleteLater();
        onRadioFinished(watcher->result());
    });
    watcher->setFuture(runTask<RadioResult>(m_workerPool, [adapter] {
        RadioResult result;
        // A radio that is already on counts as success without being switched.
        result.status = adapter->queryWifiStatus();
        if (result.status.radioOn) {
            result.ok = true;
            return result;
        }
        QString ignored;
        const bool switched = adapter->turnWifiRadioOn(&ignored);
        // The state is read again because a reported switch is not enough: success needs both the
        // switch and a radio that is now on. The adapter's error text is dropped, as the user gets
        // a fixed message.
        result.status = adapter->queryWifiStatus();
        result.ok = switched && result.status.radioOn;
        return result;
    }));
    return true;
}

void WifiConnectService::onRadioFinished(const RadioResult &result)
{
    // Applied first, since a radio that is off may set the select-network text, which the failure
    // text below must then replace.
    applyWifiStatus(result.status);
    if (result.ok) {
        qCInfo(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-radio-enable-ok radioOn="),
                                                     word(result.status.radioOn), QStringLiteral("ssid="),
                                                     value(result.status.ssid)});
        // Another operation may have set its own text in the meantime, and that one stays.
        if (m_status.code() == QLatin1String("wifi_enabling_radio"))
            clearStatus();
    } else {
        qCWarning(lcWifiConnect).noquote()
            << logParts({QStringLiteral("wifi-radio-enable-fail radioOn="), word(result.status.radioOn)});
        setStatus(kRadioEnableFailed, QStringLiteral("wifi_radio_enable_failed"));
    }
    emit wifiRadioEnableFinished(result.ok);
    emit connectionStatusRefreshed();
}

void WifiConnectService::refreshConnectionStatus()
{
    if (!m_adapter) {
        setStatus(kUnavailable, QStringLiteral("wifi_unavailable"));
        return;
    }
    // A call during a running query starts no second one; the caller gets the
    // connectionStatusRefreshed of the first.
    if (m_statusWatcher)
        return;
    platform::PlatformAdapter *adapter = m_adapter;
    m_statusWatcher = new QFutureWatcher<platform::WifiStatus>(this);
    QFutureWatcher<platform::WifiStatus> *watcher = m_statusWatcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_statusWatcher = nullptr;
        watcher->deleteLater();
        applyWifiStatus(watcher->result());
        emit connectionStatusRefreshed();
    });
    watcher->setFuture(
        runTask<platform::WifiStatus>(m_workerPool, [adapter] { return adapter->queryWifiStatus(); }));
}

// Brings the session in line with what the system reports. Radio off, no association or a network
// that is not a camera's ends the session, while a camera network only updates the name.
void WifiConnectService::applyWifiStatus(const platform::WifiStatus &status)
{
    m_radioOn = status.radioOn;
    if (!status.radioOn) {
        qCInfo(lcWifiConnect).noquote()
            << logParts({QStringLiteral("wifi-radio-off clear-ssid prior="), value(m_connectedSsid)});
        clearConnectionState();
        return;
    }
    // An unknown state is no proof of a lost connection, so the name and a running check are kept.
    if (!status.statusKnown) {
        qCInfo(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-status-unknown keep-ssid="),
                                                     value(m_connectedSsid), QStringLiteral("radioOn="),
                                                     word(true)});
        return;
    }
    if (status.connected && isTarkSsid(status.ssid)) {
        setConnectedSsid(status.ssid);
        return;
    }
    if (!status.connected)
        qCInfo(lcWifiConnect).noquote()
            << logParts({QStringLiteral("wifi-not-connected clear-ssid prior="), value(m_connectedSsid)});
    clearConnectionState();
}

void WifiConnectService::clearConnectionState()
{
    // Read before the poll is stopped, because stopping ends it silently and the information would
    // be gone.
    const bool pollWasActive = m_poll->isActive();
    // This also protects a join in progress: connectToNetwork has already cleared all of these, so
    // a status result that arrives meanwhile returns here and leaves the connecting flag and text
    // alone.
    if (m_connectedSsid.isEmpty() && !m_cameraReachable && !m_connectCompletedThisSession && !m_verifyingCamera
        && !pollWasActive)
        return;
    const QString code = m_status.code();
    stopReachabilityPoll();
    setConnecting(false);
    setCameraReachable(false);
    setConnectCompletedThisSession(false);
    setConnectedSsid(QString());
    // Only texts about a join, a check or a ready camera are outdated now; others, such as a scan
    // error, stay.
    if (code == QLatin1String("wifi_connecting") || code == QLatin1String("wifi_checking_camera")
        || code == QLatin1String("wifi_camera_ready"))
        setStatus(kSelectNetwork, QStringLiteral("wifi_select_network"));
    // Whoever waits for the check still gets an answer, which the silent stop does not give.
    if (pollWasActive)
        emit cameraReachabilityFinished(false);
}

// --- reachability ---

void WifiConnectService::startCameraReachabilityCheck()
{
    // A camera already found reachable is reported from within this call, without a new request.
    if (m_cameraReachable) {
        emit cameraReachabilityFinished(true);
        return;
    }
    startReachabilityPoll();
}

void WifiConnectService::startReachabilityPoll()
{
    // Raised before the start, so that an outcome signalled from inside start would lower it again
    // and not be overwritten.
    setVerifyingCamera(true);
    m_poll->start();
}

// Emits no cameraReachabilityFinished; a caller whose listeners need an end must emit it, as
// clearConnectionState does.
void WifiConnectService::stopReachabilityPoll()
{
    m_poll->stop();
    setVerifyingCamera(false);
}

void WifiConnectService::onCameraAnswered(int attempt)
{
    // The success flags rise before the verifying flag falls, so observers do not see an
    // unfinished state in between. This also completes the session when the check was started
    // without a join.
    setCameraReachable(true);
    setConnectCompletedThisSession(true);
    setVerifyingCamera(false);
    setStatus(kCameraReady, QStringLiteral("wifi_camera_ready"));
    qCInfo(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-reachability-ok attempt="),
                                                 QString::number(attempt)});
    emit cameraReachabilityFinished(true);
}

void WifiConnectService::onPollGaveUp(const QString &reason, int failedAttempts)
{
    // The reason goes in unsanitized because it is one of the poll's own fixed words.
    qCWarning(lcWifiConnect).noquote() << logParts({QStringLiteral("wifi-reachability-fail reason="), reason,
                                                    QStringLiteral("attempts="), QString::number(failedAttempts),
                                                    QStringLiteral("ssid="), value(m_connectedSsid)});
    // The connected name stays, since the PC may still be on the network;
    // startCameraReachabilityCheck can then try again without a new join.
    setVerifyingCamera(false);
    setConnectCompletedThisSession(false);
    setCameraReachable(false);
    setStatus(kCameraUnreachable, QStringLiteral("wifi_camera_unreachable"));
    emit cameraReachabilityFinished(false);
}

} // namespace pavo::app
