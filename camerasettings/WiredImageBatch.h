#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Reading all image settings of a wired camera, planning a batch of register
// writes and writing it. Plain functions on plain values, any thread; each
// read or write creates, opens, uses and destroys its own port on the
// calling thread.
namespace pavo::app {

struct WiredBatchPlan
{
    bool writeShading = false;
    bool writeSense = false;
    bool write8018 = false;
    bool save = false;
    int shading = 0;
    int sense = 0;
    int mirror = 0;
    int flip = 0;
    int focus = 0;

    bool writesRegisters() const { return writeShading || writeSense || write8018; }
};

struct WiredBatchWriteOutcome
{
    bool ok = false;
    bool accessDenied = false;
    QString error; // Korean source text of the failed step
};

// Three register reads into the five keys; on failure one error text (an
// open failure or the general read failure) and whether access was refused.
bool readWiredImageSettings(const QString &portName, QVariantMap *result, QString *errorText, bool *accessDenied);

// The three toggles as 1 for a value above 0, else 0; the levels clamped,
// and only those the request holds: a level nobody set is not written.
QVariantMap normalizeWiredRequest(const QVariantMap &values);
// Skips what the baseline already holds; writes no level the request lacks.
WiredBatchPlan planWiredImageBatch(const QVariantMap &requested, const QVariantMap &baseline);
// Writes only the changed keys; toggles not changed come from the current map.
WiredBatchPlan planPartialWiredImageBatch(const QVariantMap &changes, const QVariantMap &current);
WiredBatchWriteOutcome writeWiredImageBatch(const QString &portName, const WiredBatchPlan &plan);
// One read of every setting, with what it says of access to the port.
struct WiredReadOutcome
{
    bool ok = false;
    QVariantMap values;
    QString error;
    // Whether the open was refused, when the read got that far or failed to
    // open; nothing when the port opened and the camera stayed silent.
    std::optional<bool> accessDenied;
};
WiredReadOutcome readWiredCamera(const QString &portName);

// A verified apply: the camera is read, the batch planned against what was
// read, written, and after a pause the camera is read again. It runs whole
// on one thread, with its own port for each step.
enum class VerifiedApplyStep { PreRead, Write, ReadBack, Done };

struct VerifiedApplyOutcome
{
    // The step that failed, or Done.
    VerifiedApplyStep stoppedAt = VerifiedApplyStep::PreRead;
    QVariantMap before;
    WiredBatchPlan plan;
    QVariantMap after;
    QString error;
    // What the last open that decided about access found.
    std::optional<bool> accessDenied;
};

using WiredBatchPlanner = std::function<WiredBatchPlan(const QVariantMap &before)>;
VerifiedApplyOutcome runVerifiedWiredApply(const QString &portName, const WiredBatchPlanner &planner);

// " tx8018={flip=1 mirror=0 focus=1}" when the plan writes the toggle register.
QString formatToggleRegisterForTrace(const WiredBatchPlan &plan);

} // namespace pavo::app

Q_DECLARE_METATYPE(pavo::app::WiredBatchWriteOutcome)
Q_DECLARE_METATYPE(pavo::app::VerifiedApplyOutcome)
