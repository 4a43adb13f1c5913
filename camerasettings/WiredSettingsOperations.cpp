#include "WiredSettingsOperations.h"

#include "ImageSettingsValues.h"
#include "RegisterProtocol.h"
#include "SettingsStatusText.h"
#include "WiredImageBatch.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent>

namespace pavo::app {

namespace {

constexpr int kReadBackPauseMs = 100;

const QString kUart = QStringLiteral("uart");

} // namespace

WiredSettingsOperations::WiredSettingsOperations(Links links, SettingsStatusText &text, QObject *parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_text(text)
{
}

std::optional<SerialPortIdentity> WiredSettingsOperations::rememberedPortPick() const
{
    return m_memory.portPick(m_links.camera());
}

void WiredSettingsOperations::rememberPortPick(const std::optional<SerialPortIdentity> &pick)
{
    m_memory.rememberPortPick(m_links.camera(), pick);
}

// --- reads --------------------------------------------------------------

bool WiredSettingsOperations::readTrackingAccess(QVariantMap *values, QString *error)
{
    bool denied = false;
    const bool ok = readWiredImageSettings(m_links.camera().portId, values, error, &denied);
    // Only an open decides about access; a camera that stays silent does not.
    if (ok || isSettingsPortOpenError(*error))
        m_links.setAccessDenied(!ok && denied);
    return ok;
}

void WiredSettingsOperations::load()
{
    if (m_links.camera().portId.isEmpty()) {
        m_text.setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    QString error;
    if (readAll(QStringLiteral("read-ok"), QStringLiteral("read-fail: %1"), &error))
        return;
    m_text.forgetStatusSource();
    if (m_links.accessDenied() || isSettingsPortOpenError(error)) {
        m_text.setLastErrorTr("%1", {error});
    } else {
        m_text.clearLastError();
        m_text.setStatusTr("장치가 설정 응답을 보내지 않습니다 — 전송 전용으로 계속합니다");
    }
}

void WiredSettingsOperations::readTest()
{
    if (m_links.camera().portId.isEmpty()) {
        m_text.setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    if (m_links.busy())
        return;
    m_text.clearLastError();
    QString error;
    if (readAll(QStringLiteral("read-test-ok"), QStringLiteral("read-test-fail: %1"), &error))
        return;
    if (m_links.accessDenied() || isSettingsPortOpenError(error)) {
        if (m_links.accessDenied())
            m_links.setSettingsReady(false);
        m_text.setLastErrorTr("%1", {error});
    } else {
        m_text.clearLastError();
        m_text.setStatusMessage(QString());
    }
}

bool WiredSettingsOperations::readAll(const QString &okResult, const QString &failResult, QString *error)
{
    const QString port = m_links.camera().portId;
    m_links.setBusy(true);
    m_text.setStatusTr("장치값 불러오는 중…");
    QVariantMap values;
    const bool ok = readTrackingAccess(&values, error);
    m_links.setBusy(false);
    if (ok) {
        m_links.setImageSettings(values);
        m_links.setImageSettingsSource(QStringLiteral("device"), {}, {});
        m_links.setRxCapable(true);
        m_links.setSettingsReady(true);
        m_links.trace(kUart, port, values, {}, values, okResult);
        m_text.setStatusTr("장치값을 불러왔습니다");
        return true;
    }
    m_links.setRxCapable(false);
    if (m_links.writeArmed() && !m_links.accessDenied())
        m_links.setSettingsReady(true);
    m_links.trace(kUart, port, {}, {}, {}, failResult.arg(*error));
    return false;
}

bool WiredSettingsOperations::readBeforeApply(const QString &port, const QVariantMap &requested, QVariantMap *before)
{
    QString error;
    if (readTrackingAccess(before, &error))
        return true;
    m_links.setBusy(false);
    m_links.setRxCapable(false);
    m_links.trace(kUart, port, {}, requested, {}, QStringLiteral("pre-read-fail: %1").arg(error));
    m_text.setLastErrorTr("적용 전 확인에 실패했습니다. %1", {error});
    return false;
}

// --- writes -------------------------------------------------------------

bool WiredSettingsOperations::writeTrackingAccess(const WiredBatchPlan &plan, QString *error)
{
    if (!plan.writesRegisters())
        return true;
    const WiredBatchWriteOutcome outcome = writeWiredImageBatch(m_links.camera().portId, plan);
    if (outcome.ok) {
        m_links.setAccessDenied(false);
        error->clear();
        return true;
    }
    m_links.setAccessDenied(outcome.accessDenied);
    *error = outcome.error;
    return false;
}

void WiredSettingsOperations::failWrite(const QString &port, const QVariantMap &before, const QVariantMap &requested,
                                        const QString &failResult, const QString &error)
{
    m_links.setBusy(false);
    m_links.trace(kUart, port, before, requested, {}, failResult.arg(error));
    m_text.setLastErrorTr("설정을 저장하지 못했습니다. %1", {error});
}

void WiredSettingsOperations::finishVerifiedApply(const WiredCameraRef &camera, const QVariantMap &before,
                                                  const QVariantMap &requested, const QString &okResult,
                                                  const QString &failResult)
{
    QThread::msleep(kReadBackPauseMs);
    QVariantMap after;
    QString error;
    if (!readTrackingAccess(&after, &error)) {
        m_links.setBusy(false);
        m_links.trace(kUart, camera.portId, before, requested, {}, failResult.arg(error));
        m_text.setLastErrorTr("적용 후 확인에 실패했습니다. %1", {error});
        return;
    }
    // What the camera reads back is what it holds, whatever was asked; what
    // is remembered as sent is that, for what the request carried.
    m_links.setImageSettings(after);
    m_links.setImageSettingsSource(QStringLiteral("device"), {}, {});
    QVariantMap written;
    for (auto it = requested.cbegin(); it != requested.cend(); ++it) {
        if (after.contains(it.key()))
            written.insert(it.key(), after.value(it.key()));
    }
    rememberLastSent(camera, written);
    m_links.setBusy(false);
    m_links.setRxCapable(true);
    m_links.setSettingsReady(true);
    m_links.trace(kUart, camera.portId, before, requested, after, okResult);
    m_text.setStatusTr("유선 설정 적용 완료");
}

void WiredSettingsOperations::applyBatch(const QVariantMap &values)
{
    const std::pair<const char *, const char *> toggles[] = {{kFlipKey, "상하 반전을 선택하세요"},
                                                             {kMirrorKey, "좌우 반전을 선택하세요"},
                                                             {kFocusKey, "포커스 어시스트를 선택하세요"}};
    for (const auto &[name, refusal] : toggles) {
        if (!values.contains(settingKey(name)) || values.value(settingKey(name)).toInt() < 0) {
            m_text.setLastErrorTr(refusal);
            return;
        }
    }
    m_text.clearLastError();
    const QVariantMap requested = normalizeWiredRequest(values);
    m_links.setBusy(true);
    m_text.setStatusTr("유선 설정 적용 중…");
    const WiredCameraRef camera = m_links.camera();
    const QString port = camera.portId;

    QVariantMap before;
    const bool verified = m_links.rxCapable();
    if (verified) {
        const quint64 generation = m_links.generation();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The drawer may have bound another camera meanwhile.
        if (generation != m_links.generation())
            return m_links.endStaleOperation();
        if (!readBeforeApply(port, requested, &before))
            return;
    } else {
        before = m_links.imageSettings();
    }
    WiredBatchPlan plan = planWiredImageBatch(requested, before);
    if (!plan.writesRegisters())
        plan = planWiredImageBatch(requested, {});

    if (!verified)
        return startWriteOnlyBatch(camera, before, requested, plan);
    QString error;
    if (!writeTrackingAccess(plan, &error))
        return failWrite(port, before, requested, QStringLiteral("batch-write-fail: %1"), error);
    m_memory.rememberTransmittedToggles(requested, plan);
    finishVerifiedApply(camera, before, requested, QStringLiteral("batch-ok"), QStringLiteral("batch-verify-fail: %1"));
}

// Write-only: the camera does not answer reads, so the batch goes to a pool
// thread with copies of the port name and the plan.
void WiredSettingsOperations::startWriteOnlyBatch(const WiredCameraRef &camera, const QVariantMap &before,
                                                  const QVariantMap &requested, const WiredBatchPlan &plan)
{
    const quint64 generation = m_links.generation();
    const QString port = camera.portId;
    auto *watcher = new QFutureWatcher<WiredBatchWriteOutcome>(this);
    connect(watcher, &QFutureWatcher<WiredBatchWriteOutcome>::finished, this,
            [this, watcher, generation, camera, before, requested, plan] {
                const WiredBatchWriteOutcome outcome = watcher->result();
                watcher->deleteLater();
                finishWriteOnlyBatch(generation, camera, before, requested, plan, outcome);
            });
    watcher->setFuture(QtConcurrent::run([port, plan] { return writeWiredImageBatch(port, plan); }));
}

void WiredSettingsOperations::finishWriteOnlyBatch(quint64 generation, const WiredCameraRef &camera,
                                                   const QVariantMap &before, const QVariantMap &requested,
                                                   const WiredBatchPlan &plan, const WiredBatchWriteOutcome &outcome)
{
    if (generation != m_links.generation()) {
        // The camera holds what was sent, whoever is bound now: its record
        // and cache follow it, under the key and port of the batch's start.
        if (outcome.ok) {
            if (camera.cameraId == m_links.camera().cameraId)
                m_memory.rememberTransmittedToggles(requested, plan);
            rememberLastSent(camera, requested);
        }
        return m_links.endStaleOperation();
    }
    if (!outcome.ok) {
        m_links.setAccessDenied(outcome.accessDenied);
        return failWrite(m_links.camera().portId, {}, {}, QStringLiteral("batch-write-fail: %1"), outcome.error);
    }
    m_links.setAccessDenied(false);
    m_memory.rememberTransmittedToggles(requested, plan);
    // What was shown before the batch, with what it wrote laid over.
    QVariantMap shown = before;
    shown.insert(requested);
    m_links.setImageSettings(shown);
    rememberLastSent(camera, requested);
    m_links.setBusy(false);
    m_links.setSettingsReady(true);
    const QString result = QStringLiteral("batch-ok-write-only") + formatToggleRegisterForTrace(plan)
        + QStringLiteral(" save=%1").arg(plan.save ? 1 : 0);
    m_links.trace(kUart, m_links.camera().portId, before, requested, requested, result);
    m_text.setStatusTr("설정 저장 완료");
}

void WiredSettingsOperations::applyChanges(const QVariantMap &cleaned)
{
    m_links.setBusy(true);
    m_text.setStatusTr("유선 설정 적용 중…");
    const WiredCameraRef camera = m_links.camera();
    const bool verified = m_links.rxCapable();
    QVariantMap base;
    if (verified) {
        if (!readBeforeApply(camera.portId, cleaned, &base))
            return;
    } else {
        base = m_links.imageSettings();
    }
    const QVariantMap before = base;
    if (!verified) {
        m_memory.fillFromTransmittedToggles(base);
        m_memory.fillFromStoredToggles(camera, base);
    }
    const WiredBatchPlan plan = planPartialWiredImageBatch(cleaned, base);
    QString error;
    if (!writeTrackingAccess(plan, &error))
        return failWrite(camera.portId, before, cleaned, QStringLiteral("write-fail: %1"), error);
    m_memory.rememberTransmittedToggles(cleaned, plan);
    if (verified) {
        finishVerifiedApply(camera, before, cleaned, QStringLiteral("ok"), QStringLiteral("verify-fail: %1"));
        return;
    }
    QVariantMap merged = before;
    merged.insert(cleaned);
    m_links.setImageSettings(merged);
    rememberLastSent(camera, cleaned);
    m_links.setBusy(false);
    m_links.setSettingsReady(true);
    m_links.trace(kUart, camera.portId, before, cleaned, merged,
                  QStringLiteral("ok-write-only") + formatToggleRegisterForTrace(plan));
    m_text.setStatusTr("설정 저장 완료");
}

// --- memory -------------------------------------------------------------

void WiredSettingsOperations::rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent)
{
    const QVariantMap record = m_memory.rememberLastSent(camera, sent);
    if (record.isEmpty())
        return;
    m_links.cacheForRecording(camera.cameraId, camera.registeredCameraId, imageSettingsOf(record));
    const WiredCameraRef bound = m_links.camera();
    if (camera.cameraId == bound.cameraId && camera.registeredCameraId == bound.registeredCameraId)
        m_links.setImageSettingsSource(QStringLiteral("lastSent"), camera.portId,
                                       record.value(QStringLiteral("sentAt")).toString());
}

void WiredSettingsOperations::restore()
{
    const RestoredWiredSettings restored = m_memory.restore(m_links.camera());
    // Nothing is known of a camera just bound but what was last sent to it.
    m_links.setImageSettings(restored.settings);
    m_links.setImageSettingsSource(restored.source, restored.portId, restored.sentAt);
}

} // namespace pavo::app
