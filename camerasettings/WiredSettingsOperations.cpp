/*
 * Runs reads and applies on a wired camera's settings port away from the GUI thread and takes
 * their outcomes back on it. An operation notes the binding's generation, the port and the
 * request, sets busy and hands a job to runOnPool; its finish method compares the generation
 * before it touches what the drawer shows. If the camera answers reads, an apply is planned from a
 * fresh read and checked by reading back; otherwise it is planned from shown and remembered values
 * and only written. What an apply achieved goes into the settings memory, from which restore fills
 * the drawer.
 */
#include "WiredSettingsOperations.h"

#include "ImageSettingsValues.h"
#include "RegisterProtocol.h"
#include "SettingsStatusText.h"
#include "WiredImageBatch.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace pavo::app {

namespace {

const QString kUart = QStringLiteral("uart");

} // namespace

// The status text is kept by reference and has to outlive this object. The functions in the links
// are called without a check that they are set.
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

void WiredSettingsOperations::load()
{
    if (m_links.camera().portId.isEmpty()) {
        m_text.setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    readAll(WiredReadKind::Load);
}

void WiredSettingsOperations::readTest()
{
    if (m_links.camera().portId.isEmpty()) {
        m_text.setLastErrorTr("설정 포트를 선택하세요");
        return;
    }
    // Tested before the last error is cleared, so a test turned away during another operation
    // leaves the text on show alone.
    if (m_links.busy())
        return;
    m_text.clearLastError();
    readAll(WiredReadKind::Test);
}

// The port's reads run on a pool thread with a copy of the port name: a
// camera that does not answer holds the read for its time-outs, and the
// previews go on meanwhile. busy covers the read.
void WiredSettingsOperations::readAll(WiredReadKind kind)
{
    const QString port = m_links.camera().portId;
    // Kept together with the port because finishRead compares both: a port changed under the same
    // binding also makes the outcome stale.
    const quint64 generation = m_links.generation();
    m_links.setBusy(true);
    m_text.setStatusTr("장치값 불러오는 중…");
    runOnPool<WiredReadOutcome>(
        [port] { return readWiredCamera(port); },
        [this, kind, generation, port](const WiredReadOutcome &outcome) {
            finishRead(kind, generation, port, outcome);
        });
}

void WiredSettingsOperations::finishRead(WiredReadKind kind, quint64 generation, const QString &port,
                                         const WiredReadOutcome &outcome)
{
    // What was read belongs to the port and binding it was read under.
    if (generation != m_links.generation() || port != m_links.camera().portId)
        return m_links.endStaleOperation();
    const bool test = kind == WiredReadKind::Test;
    // An outcome that says nothing about access leaves the known state as it is. This comes first
    // because the branches below read the state back through accessDenied().
    if (outcome.accessDenied)
        m_links.setAccessDenied(*outcome.accessDenied);
    m_links.setBusy(false);
    if (outcome.ok) {
        m_links.setImageSettings(outcome.values);
        m_links.setImageSettingsSource(QStringLiteral("device"), {}, {});
        m_links.setRxCapable(true);
        m_links.setSettingsReady(true);
        m_links.trace(kUart, port, outcome.values, {}, outcome.values,
                      test ? QStringLiteral("read-test-ok") : QStringLiteral("read-ok"));
        m_text.setStatusTr("장치값을 불러왔습니다");
        return;
    }
    // Both kinds of apply choose their path by this flag, so after a failed read they go
    // write-only until a read succeeds again.
    m_links.setRxCapable(false);
    // A camera that can only be written to is still usable, so armed writes on an accessible port
    // are enough to be ready.
    if (m_links.writeArmed() && !m_links.accessDenied())
        m_links.setSettingsReady(true);
    m_links.trace(kUart, port, {}, {}, {},
                  (test ? QStringLiteral("read-test-fail: %1") : QStringLiteral("read-fail: %1")).arg(outcome.error));
    // Tells a port that is denied or cannot be opened from a camera that stays silent. The first
    // is shown as an error; the second is not, because sending can still work.
    const bool refused = m_links.accessDenied() || isSettingsPortOpenError(outcome.error);
    if (test) {
        if (m_links.accessDenied())
            m_links.setSettingsReady(false);
        if (refused) {
            m_text.setLastErrorTr("%1", {outcome.error});
        } else {
            m_text.clearLastError();
            m_text.setStatusMessage(QString());
        }
        return;
    }
    m_text.forgetStatusSource();
    if (refused) {
        m_text.setLastErrorTr("%1", {outcome.error});
    } else {
        m_text.clearLastError();
        m_text.setStatusTr("장치가 설정 응답을 보내지 않습니다 — 전송 전용으로 계속합니다");
    }
}

// --- writes -------------------------------------------------------------

namespace {

// What an apply reports: the batch of the drawer's values or the change of
// single settings.
struct ApplyTexts
{
    // These are results for the trace, not texts for the operator. The two failure texts need
    // their %1, which arg() replaces with the error; the write-only text gets the register values
    // appended.
    QString ok;
    QString verifyFail;
    QString writeFail;
    QString writeOnlyOk;
};

const ApplyTexts kBatchTexts{QStringLiteral("batch-ok"), QStringLiteral("batch-verify-fail: %1"),
                             QStringLiteral("batch-write-fail: %1"), QStringLiteral("batch-ok-write-only")};
const ApplyTexts kChangeTexts{QStringLiteral("ok"), QStringLiteral("verify-fail: %1"), QStringLiteral("write-fail: %1"),
                              QStringLiteral("ok-write-only")};

const ApplyTexts &textsOf(WiredApplyKind kind)
{
    return kind == WiredApplyKind::Batch ? kBatchTexts : kChangeTexts;
}

// The batch plan for the drawer's values; a request equal to the baseline
// is sent in full.
WiredBatchPlan planBatch(const QVariantMap &requested, const QVariantMap &baseline)
{
    // Against an empty baseline there is nothing for the request to equal, so applying the drawer
    // unchanged still sends its values instead of ending with an empty plan.
    const WiredBatchPlan plan = planWiredImageBatch(requested, baseline);
    return plan.writesRegisters() ? plan : planWiredImageBatch(requested, {});
}

// What the camera read back for the keys the request carried: only those
// count as sent.
QVariantMap readBackOfRequested(const QVariantMap &requested, const QVariantMap &after)
{
    // Keys come from the request and values from the camera. If flip 1 and sense 40 were requested
    // and the camera returns flip 1, mirror 0 and sense 38, the result is flip 1 and sense 38. A
    // requested key the camera did not return is left out.
    QVariantMap written;
    for (auto it = requested.cbegin(); it != requested.cend(); ++it) {
        if (after.contains(it.key()))
            written.insert(it.key(), after.value(it.key()));
    }
    return written;
}

} // namespace

// The watcher is a child of this object, and this object is the context of the connection, so done
// runs on its thread and no longer runs once it is destroyed. The job itself may outlive the
// object, so jobs must capture copies and not this.
template<typename Result, typename Job, typename Done>
void WiredSettingsOperations::runOnPool(Job job, Done done)
{
    auto *watcher = new QFutureWatcher<Result>(this);
    // Connected before the future is set, so a job that ends at once is not missed.
    connect(watcher, &QFutureWatcher<Result>::finished, this, [watcher, done] {
        // The result is copied out first. The watcher is the sender of the signal being handled,
        // so it is deleted later and not on the spot.
        const Result result = watcher->result();
        watcher->deleteLater();
        done(result);
    });
    watcher->setFuture(QtConcurrent::run(std::move(job)));
}

void WiredSettingsOperations::failWrite(const QString &port, const QVariantMap &before, const QVariantMap &requested,
                                        const QString &failResult, const QString &error)
{
    // The shown settings, the readiness and the remembered values stay as they were before the
    // attempt. Callers update the access state before they come here.
    m_links.setBusy(false);
    m_links.trace(kUart, port, before, requested, {}, failResult.arg(error));
    m_text.setLastErrorTr("설정을 저장하지 못했습니다. %1", {error});
}

// Verified: the camera answers reads, so the batch is planned against what
// it holds and read back; the port's reads, writes and pauses run on a pool
// thread, in their order, with copies of the port name and the request.
void WiredSettingsOperations::startVerifiedApply(WiredApplyKind kind, const WiredCameraRef &camera,
                                                 const QVariantMap &requested, WiredBatchPlanner planner)
{
    const quint64 generation = m_links.generation();
    // The planner goes to the pool thread with the port name and is called there, so it has to own
    // what it captures.
    const QString port = camera.portId;
    runOnPool<VerifiedApplyOutcome>(
        [port, planner] { return runVerifiedWiredApply(port, planner); },
        [this, kind, generation, camera, requested](const VerifiedApplyOutcome &outcome) {
            finishVerifiedApply(kind, generation, camera, requested, outcome);
        });
}

void WiredSettingsOperations::finishVerifiedApply(WiredApplyKind kind, quint64 generation, const WiredCameraRef &camera,
                                                  const QVariantMap &requested, const VerifiedApplyOutcome &outcome)
{
    const ApplyTexts &texts = textsOf(kind);
    // At ReadBack the write had already gone through and only the check after it failed, so the
    // camera counts as written there just as at Done.
    const bool written = outcome.stoppedAt == VerifiedApplyStep::ReadBack || outcome.stoppedAt == VerifiedApplyStep::Done;
    if (generation != m_links.generation()) {
        // The camera holds what it read back, whoever is bound now: its
        // record and cache follow it; the new binding is left alone.
        if (written && camera.cameraId == m_links.camera().cameraId)
            m_memory.rememberTransmittedToggles(requested, outcome.plan);
        // Only a completed read-back tells what the camera holds, so a failed one adds nothing to
        // the stored record.
        if (outcome.stoppedAt == VerifiedApplyStep::Done)
            rememberLastSent(camera, readBackOfRequested(requested, outcome.after));
        return m_links.endStaleOperation();
    }
    if (outcome.accessDenied)
        m_links.setAccessDenied(*outcome.accessDenied);
    switch (outcome.stoppedAt) {
    // Nothing has been written at this point, so the memory is left alone. Turning rxCapable off
    // makes the next apply go write-only instead of stopping at the same read.
    case VerifiedApplyStep::PreRead:
        m_links.setBusy(false);
        m_links.setRxCapable(false);
        m_links.trace(kUart, camera.portId, {}, requested, {}, QStringLiteral("pre-read-fail: %1").arg(outcome.error));
        m_text.setLastErrorTr("적용 전 확인에 실패했습니다. %1", {outcome.error});
        return;
    case VerifiedApplyStep::Write:
        return failWrite(camera.portId, outcome.before, requested, texts.writeFail, outcome.error);
    // The toggles went out and are remembered as transmitted, but the drawer and the stored record
    // keep their values, since what the camera now holds was not read.
    case VerifiedApplyStep::ReadBack:
        m_memory.rememberTransmittedToggles(requested, outcome.plan);
        m_links.setBusy(false);
        m_links.trace(kUart, camera.portId, outcome.before, requested, {}, texts.verifyFail.arg(outcome.error));
        m_text.setLastErrorTr("적용 후 확인에 실패했습니다. %1", {outcome.error});
        return;
    case VerifiedApplyStep::Done:
        break;
    }
    m_memory.rememberTransmittedToggles(requested, outcome.plan);
    // What the camera reads back is what it holds, whatever was asked; what
    // is remembered as sent is that, for what the request carried.
    m_links.setImageSettings(outcome.after);
    // This source stands only if nothing can be stored. Otherwise rememberLastSent, called next,
    // replaces it with "lastSent" and the time of sending, provided the same camera is bound.
    m_links.setImageSettingsSource(QStringLiteral("device"), {}, {});
    rememberLastSent(camera, readBackOfRequested(requested, outcome.after));
    m_links.setBusy(false);
    m_links.setRxCapable(true);
    m_links.setSettingsReady(true);
    m_links.trace(kUart, camera.portId, outcome.before, requested, outcome.after, texts.ok);
    m_text.setStatusTr("유선 설정 적용 완료");
}

void WiredSettingsOperations::applyBatch(const QVariantMap &values)
{
    const std::pair<const char *, const char *> toggles[] = {{kFlipKey, "상하 반전을 선택하세요"},
                                                             {kMirrorKey, "좌우 반전을 선택하세요"},
                                                             {kFocusKey, "포커스 어시스트를 선택하세요"}};
    // All three toggles must have been chosen, and the first one missing or negative decides the
    // text. With flip 1, mirror -1 and no focus, the mirror text is shown and nothing is sent.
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
    // Copied once at the start: the outcome is stored under these ids and this port even if
    // another camera is bound by then.
    const WiredCameraRef camera = m_links.camera();
    if (m_links.rxCapable()) {
        // The plan is not made here but on the pool thread, once the values the camera holds have
        // been read.
        return startVerifiedApply(WiredApplyKind::Batch, camera, requested,
                                  [requested](const QVariantMap &before) { return planBatch(requested, before); });
    }
    // Without an answer from the camera, the values on show serve as the baseline.
    const QVariantMap before = m_links.imageSettings();
    startWriteOnlyApply(WiredApplyKind::Batch, camera, before, requested, planBatch(requested, before));
}

// Write-only: the camera does not answer reads, so the batch goes to a pool
// thread with copies of the port name and the plan.
void WiredSettingsOperations::startWriteOnlyApply(WiredApplyKind kind, const WiredCameraRef &camera,
                                                  const QVariantMap &before, const QVariantMap &requested,
                                                  const WiredBatchPlan &plan)
{
    // The values shown at the start travel with the batch, so the finish lays the request over
    // those and not over something set in the meantime.
    const quint64 generation = m_links.generation();
    const QString port = camera.portId;
    runOnPool<WiredBatchWriteOutcome>(
        [port, plan] { return writeWiredImageBatch(port, plan); },
        [this, kind, generation, camera, before, requested, plan](const WiredBatchWriteOutcome &outcome) {
            finishWriteOnlyApply(kind, generation, camera, before, requested, plan, outcome);
        });
}

void WiredSettingsOperations::finishWriteOnlyApply(WiredApplyKind kind, quint64 generation, const WiredCameraRef &camera,
                                                   const QVariantMap &before, const QVariantMap &requested,
                                                   const WiredBatchPlan &plan, const WiredBatchWriteOutcome &outcome)
{
    const ApplyTexts &texts = textsOf(kind);
    if (generation != m_links.generation()) {
        // The camera holds what was sent, whoever is bound now: its record
        // and cache follow it, under the key and port of the batch's start.
        if (outcome.ok) {
            // The toggle cache serves the current binding, so it takes these values only if the
            // same camera is bound again. The stored record is kept per camera and needs no such
            // condition.
            if (camera.cameraId == m_links.camera().cameraId)
                m_memory.rememberTransmittedToggles(requested, plan);
            rememberLastSent(camera, requested);
        }
        return m_links.endStaleOperation();
    }
    const bool batch = kind == WiredApplyKind::Batch;
    if (!outcome.ok) {
        // A failed write reports the access state either way, so it can also lift an earlier
        // denial.
        m_links.setAccessDenied(outcome.accessDenied);
        if (batch)
            return failWrite(m_links.camera().portId, {}, {}, texts.writeFail, outcome.error);
        return failWrite(camera.portId, before, requested, texts.writeFail, outcome.error);
    }
    // A plan without register writes shows nothing about access to the port, so the known state
    // then stands.
    if (plan.writesRegisters())
        m_links.setAccessDenied(false);
    m_memory.rememberTransmittedToggles(requested, plan);
    // What was shown before the batch, with what it wrote laid over.
    QVariantMap shown = before;
    // Inserting a map replaces the values of keys already present: flip 0 and mirror 1 before,
    // with flip 1 requested, become flip 1 and mirror 1.
    shown.insert(requested);
    m_links.setImageSettings(shown);
    // There is no read-back to go by, so the request itself is remembered as sent. It follows
    // setImageSettings because it may also set the source shown for those values.
    rememberLastSent(camera, requested);
    m_links.setBusy(false);
    m_links.setSettingsReady(true);
    QString result = texts.writeOnlyOk + formatToggleRegisterForTrace(plan);
    if (batch)
        result += QStringLiteral(" save=%1").arg(plan.save ? 1 : 0);
    m_links.trace(kUart, batch ? m_links.camera().portId : camera.portId, before, requested,
                  batch ? requested : shown, result);
    m_text.setStatusTr("설정 저장 완료");
}

void WiredSettingsOperations::applyChanges(const QVariantMap &cleaned)
{
    // Unlike applyBatch, nothing is refused or normalised here, so the values must arrive cleaned.
    m_links.setBusy(true);
    m_text.setStatusTr("유선 설정 적용 중…");
    const WiredCameraRef camera = m_links.camera();
    if (m_links.rxCapable()) {
        return startVerifiedApply(WiredApplyKind::Changes, camera, cleaned, [cleaned](const QVariantMap &before) {
            return planPartialWiredImageBatch(cleaned, before);
        });
    }
    const QVariantMap before = m_links.imageSettings();
    // The three toggles share a register, so changing one needs values for the others. Shown
    // values come first, then toggles transmitted in this binding, then stored ones, and each step
    // fills only what is missing. If mirror 1 is shown, flip 0 and mirror 0 were transmitted and
    // focus 1 is stored, the base is mirror 1, flip 0, focus 1. The filled map is for planning
    // only; `before` stays as shown.
    QVariantMap base = before;
    m_memory.fillFromTransmittedToggles(base);
    m_memory.fillFromStoredToggles(camera, base);
    startWriteOnlyApply(WiredApplyKind::Changes, camera, before, cleaned, planPartialWiredImageBatch(cleaned, base));
}

// --- memory -------------------------------------------------------------

void WiredSettingsOperations::rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent)
{
    // Empty means that nothing was stored, and then the recording cache and the source shown are
    // left alone too.
    const QVariantMap record = m_memory.rememberLastSent(camera, sent);
    if (record.isEmpty())
        return;
    // The cache gets the image settings of the whole merged record, so changing a single setting
    // does not reduce them to that one.
    m_links.cacheForRecording(camera.cameraId, camera.registeredCameraId, imageSettingsOf(record));
    // The apply may have been meant for a camera that is no longer bound; the drawer's source
    // changes only if both ids still match.
    const WiredCameraRef bound = m_links.camera();
    if (camera.cameraId == bound.cameraId && camera.registeredCameraId == bound.registeredCameraId)
        m_links.setImageSettingsSource(QStringLiteral("lastSent"), camera.portId,
                                       record.value(QStringLiteral("sentAt")).toString());
}

void WiredSettingsOperations::restore()
{
    // The memory also fills in transmitted toggles. When another camera is bound,
    // forgetTransmittedToggles therefore has to run before this, or the last camera's toggles
    // would be shown as the new one's.
    const RestoredWiredSettings restored = m_memory.restore(m_links.camera());
    // Nothing is known of a camera just bound but what was last sent to it.
    m_links.setImageSettings(restored.settings);
    // With nothing remembered, the settings just set are empty and the source is "manualDefault",
    // so the values of the camera bound before do not stay on show.
    m_links.setImageSettingsSource(restored.source, restored.portId, restored.sentAt);
}

} // namespace pavo::app
