/*
 * Reads a wired camera's image settings, works out which registers a request has to change and
 * writes those. Settings travel as maps under five shared keys; a planning function turns them
 * into a WiredBatchPlan, which writeWiredImageBatch sends in a fixed order. runVerifiedWiredApply
 * joins the steps into read, plan, write and read again, and records how far it came.
 */
#include "WiredImageBatch.h"

#include "ImageSettingsValues.h"
#include "RegisterProtocol.h"
#include "SettingsPortTransport.h"

#include <QSerialPort>
#include <QThread>

namespace pavo::app {

namespace {

constexpr int kBetweenReadsMs = 80;
// The camera takes a moment to hold what it was written.
constexpr int kReadBackPauseMs = 100;

// The verdict has three values. A completed read proves access, and a failed open passes on what
// the open found. If the port opened but a register read failed, the result is empty, so the
// caller can keep an earlier verdict.
std::optional<bool> accessVerdictOfRead(bool ok, const QString &errorText, bool accessDenied)
{
    if (ok)
        return false;
    if (isSettingsPortOpenError(errorText))
        return accessDenied;
    return std::nullopt;
}

const QString flipKey() { return QLatin1String(kFlipKey); }
const QString mirrorKey() { return QLatin1String(kMirrorKey); }
const QString focusKey() { return QLatin1String(kFocusKey); }
const QString shadingKey() { return QLatin1String(kShadingKey); }
const QString senseKey() { return QLatin1String(kSenseKey); }

// A baseline value that is not known never counts as unchanged, so the toggle gets written. Any
// known non-zero value counts as 1: a baseline of 2 matches a request of 1.
bool toggleUnchanged(const QVariantMap &baseline, const QString &key, int requested)
{
    return hasKnownValue(baseline, key) && requested == (intValue(baseline, key) != 0 ? 1 : 0);
}

} // namespace

bool readWiredImageSettings(const QString &portName, QVariantMap *result, QString *errorText, bool *accessDenied)
{
    QSerialPort port;
    if (!openSettingsPort(&port, portName, errorText, accessDenied))
        return false;
    quint32 shading = 0;
    quint32 sense = 0;
    quint32 toggles = 0;
    QString ignored;
    // The chain stops at the first register that fails, and the comma expressions place the pause
    // before the second and third reads only. A failure of any register fails the whole read, and
    // *result is then left untouched.
    const bool ok = readSettingsRegisterWithRetry(&port, kShadingRegister, &shading, &ignored)
        && (QThread::msleep(kBetweenReadsMs), readSettingsRegisterWithRetry(&port, kSenseRegister, &sense, &ignored))
        && (QThread::msleep(kBetweenReadsMs),
            readSettingsRegisterWithRetry(&port, kFlipMirrorFocusRegister, &toggles, &ignored));
    port.close();
    if (!ok) {
        if (errorText)
            *errorText = QString::fromUtf8(serialtext::kReadFailed);
        return false;
    }
    int mirror = 0;
    int flip = 0;
    int focus = 0;
    // One register carries all three toggles, which is why three reads give five settings.
    decodeFlipMirrorFocusRegister(toggles, &mirror, &flip, &focus);
    if (result) {
        *result = QVariantMap{{flipKey(), flip},
                              {mirrorKey(), mirror},
                              {focusKey(), focus},
                              {shadingKey(), clampShading(decodeLevel(shading))},
                              {senseKey(), clampSense(decodeLevel(sense))}};
    }
    return true;
}

QVariantMap normalizeWiredRequest(const QVariantMap &values)
{
    QVariantMap request{{flipKey(), intValue(values, flipKey()) > 0 ? 1 : 0},
                        {mirrorKey(), intValue(values, mirrorKey()) > 0 ? 1 : 0},
                        {focusKey(), intValue(values, focusKey()) > 0 ? 1 : 0}};
    copyClampedLevels(values, request);
    return request;
}

WiredBatchPlan planWiredImageBatch(const QVariantMap &requested, const QVariantMap &baseline)
{
    const QVariantMap request = normalizeWiredRequest(requested);
    WiredBatchPlan plan;
    plan.flip = intValue(request, flipKey());
    plan.mirror = intValue(request, mirrorKey());
    plan.focus = intValue(request, focusKey());
    plan.shading = intValue(request, shadingKey());
    plan.sense = intValue(request, senseKey());
    // A baseline without a level has not seen the camera's: a requested
    // level is then written whatever its value.
    const bool flipSame = toggleUnchanged(baseline, flipKey(), plan.flip);
    const bool mirrorSame = toggleUnchanged(baseline, mirrorKey(), plan.mirror);
    const bool focusSame = toggleUnchanged(baseline, focusKey(), plan.focus);
    // The toggles share a register, so one difference writes all three. With a baseline of flip 0,
    // mirror 1, focus 0 and a request of 0, 1, 1, write8018 is set but save is not, as only focus
    // differs.
    plan.write8018 = !(flipSame && mirrorSame && focusSame);
    // The baseline is clamped like the request, so a stored level beyond the range compares as the
    // limit and causes no needless write.
    plan.writeShading = request.contains(shadingKey())
        && (!baseline.contains(shadingKey()) || clampShading(intValue(baseline, shadingKey())) != plan.shading);
    plan.writeSense = request.contains(senseKey())
        && (!baseline.contains(senseKey()) || clampSense(intValue(baseline, senseKey())) != plan.sense);
    // Focus assist alone is not saved by the camera's save command.
    plan.save = plan.writeShading || plan.writeSense || !(flipSame && mirrorSame);
    return plan;
}

// A key named in changes is written even if the current map already holds the same value; current
// only fills in toggles that were not named.
WiredBatchPlan planPartialWiredImageBatch(const QVariantMap &changes, const QVariantMap &current)
{
    WiredBatchPlan plan;
    if (changes.contains(shadingKey())) {
        plan.writeShading = true;
        plan.shading = clampShading(intValue(changes, shadingKey()));
    }
    if (changes.contains(senseKey())) {
        plan.writeSense = true;
        plan.sense = clampSense(intValue(changes, senseKey()));
    }
    if (changes.contains(flipKey()) || changes.contains(mirrorKey()) || changes.contains(focusKey())) {
        plan.write8018 = true;
        // The register is written whole, so each toggle needs a value: the change first, then the
        // known current one, then 0. With changes of flip 1 and a current map holding only mirror
        // 1, the register gets flip 1, mirror 1, focus 0.
        auto pick = [&](const QString &key) {
            if (changes.contains(key))
                return intValue(changes, key) != 0 ? 1 : 0;
            if (hasKnownValue(current, key))
                return intValue(current, key) != 0 ? 1 : 0;
            return 0;
        };
        plan.flip = pick(flipKey());
        plan.mirror = pick(mirrorKey());
        plan.focus = pick(focusKey());
    }
    plan.save = plan.writeShading || plan.writeSense || changes.contains(flipKey()) || changes.contains(mirrorKey());
    return plan;
}

WiredBatchWriteOutcome writeWiredImageBatch(const QString &portName, const WiredBatchPlan &plan)
{
    WiredBatchWriteOutcome outcome;
    // Nothing to write counts as success without opening the port; a save flag alone does not lead
    // to a write.
    if (!plan.writesRegisters()) {
        outcome.ok = true;
        return outcome;
    }
    QSerialPort port;
    if (!openSettingsPort(&port, portName, &outcome.error, &outcome.accessDenied))
        return outcome;
    struct Write { bool wanted; quint16 address; quint32 value; };
    // The rows are sent in this order, and save has to stay last so that it comes after the values
    // it is to store. A failed row ends the batch: registers written before it keep their new
    // values and no save is sent.
    const Write writes[] = {
        {plan.writeShading, kShadingRegister, encodeLevelRegister(kShadingTag, plan.shading)},
        {plan.writeSense, kSenseRegister, encodeLevelRegister(kSenseTag, plan.sense)},
        {plan.write8018, kFlipMirrorFocusRegister, encodeFlipMirrorFocusRegister(plan.mirror, plan.flip, plan.focus)},
        {plan.save, kSaveRegister, 1},
    };
    for (const Write &write : writes) {
        if (write.wanted && !writeSettingsRegister(&port, write.address, write.value, &outcome.error)) {
            port.close();
            return outcome;
        }
    }
    port.close();
    outcome.ok = true;
    outcome.error.clear();
    return outcome;
}

WiredReadOutcome readWiredCamera(const QString &portName)
{
    WiredReadOutcome outcome;
    bool denied = false;
    outcome.ok = readWiredImageSettings(portName, &outcome.values, &outcome.error, &denied);
    outcome.accessDenied = accessVerdictOfRead(outcome.ok, outcome.error, denied);
    return outcome;
}

// stoppedAt is set ahead of each step, so an early return already names the step that failed. The
// planner must hold a callable, as calling an empty std::function throws.
VerifiedApplyOutcome runVerifiedWiredApply(const QString &portName, const WiredBatchPlanner &planner)
{
    VerifiedApplyOutcome outcome;
    auto read = [&](QVariantMap *values) {
        WiredReadOutcome got = readWiredCamera(portName);
        *values = std::move(got.values);
        outcome.error = got.error;
        // Tests whether there is a verdict, not whether access was denied: a verdict of false is
        // copied too, while an empty one leaves the earlier verdict in place.
        if (got.accessDenied)
            outcome.accessDenied = got.accessDenied;
        return got.ok;
    };
    outcome.stoppedAt = VerifiedApplyStep::PreRead;
    if (!read(&outcome.before))
        return outcome;
    outcome.plan = planner(outcome.before);
    outcome.stoppedAt = VerifiedApplyStep::Write;
    // With nothing to write, the pause and the second read still take place, so after is filled in
    // that case as well.
    if (outcome.plan.writesRegisters()) {
        const WiredBatchWriteOutcome written = writeWiredImageBatch(portName, outcome.plan);
        outcome.accessDenied = written.ok ? false : written.accessDenied;
        if (!written.ok) {
            outcome.error = written.error;
            return outcome;
        }
    }
    outcome.error.clear();
    outcome.stoppedAt = VerifiedApplyStep::ReadBack;
    QThread::msleep(kReadBackPauseMs);
    if (!read(&outcome.after))
        return outcome;
    outcome.error.clear();
    // Done says that the second read succeeded; whether after matches the plan is not compared
    // here.
    outcome.stoppedAt = VerifiedApplyStep::Done;
    return outcome;
}

// The leading space and the empty result let a caller append this to a trace line without a check.
QString formatToggleRegisterForTrace(const WiredBatchPlan &plan)
{
    if (!plan.write8018)
        return {};
    return QStringLiteral(" tx8018={flip=%1 mirror=%2 focus=%3}").arg(plan.flip).arg(plan.mirror).arg(plan.focus);
}

} // namespace pavo::app
