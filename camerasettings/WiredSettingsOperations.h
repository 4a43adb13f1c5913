#pragma once

#include "CameraSettingsLog.h"
#include "WiredImageBatch.h"
#include "WiredSettingsMemory.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The operations on the bound wired camera's settings port: reading all its
// settings (a load or a test read), the batch of the image settings and the
// change of single settings (each verified by reading before and after when
// the camera answers reads, else written only), and the restore of what was
// last sent to it at bind. Loads and test reads run on a pool thread with a
// copy of the port name, and their outcome is dropped when the binding or
// its port changed meanwhile; an apply, verified or write-only, runs its
// reads, writes and pauses on a pool thread with copies of the port name
// and the request, and its outcome is applied to the camera it was meant
// for, whoever is bound when it comes back. GUI thread; owns the
// remembered wired settings (`WiredSettingsMemory`) and the watchers of
// the applies in flight. The binding and its generation, the selected port
// and its access, and what the drawer shows are the service's, reached
// through `Links`; the texts go to the `SettingsStatusText` it is handed.
namespace pavo::app {

class LocalSettingsStore;
class SettingsStatusText;

// Which apply runs: the drawer's batch or single settings; they differ in
// what their traces say.
enum class WiredApplyKind { Batch, Changes };

// Which read runs: a load or a test read; they differ in their texts.
enum class WiredReadKind { Load, Test };

class WiredSettingsOperations : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        // The binding's generation: an operation that finds another camera
        // bound when it resumes ends without touching the new binding.
        std::function<quint64()> generation;
        // The bound camera and the port selected for it now.
        std::function<WiredCameraRef()> camera;
        std::function<bool()> busy;
        std::function<void(bool busy)> setBusy;
        std::function<void(bool ready)> setSettingsReady;
        // Whether the camera answers reads.
        std::function<bool()> rxCapable;
        std::function<void(bool capable)> setRxCapable;
        std::function<bool()> writeArmed;
        std::function<bool()> accessDenied;
        std::function<void(bool denied)> setAccessDenied;
        // What the drawer shows; it holds no negative toggle.
        std::function<QVariantMap()> imageSettings;
        std::function<void(const QVariantMap &settings)> setImageSettings;
        std::function<void(const QString &source, const QString &portId, const QString &sentAt)>
            setImageSettingsSource;
        // Complete settings of a camera, for the names of its recordings.
        std::function<void(const QString &cameraId, const QString &registeredCameraId, const QVariantMap &settings)>
            cacheForRecording;
        // Ends an operation that finds another camera bound.
        std::function<void()> endStaleOperation;
        OperationTrace trace;
    };

    WiredSettingsOperations(Links links, SettingsStatusText &text, QObject *parent = nullptr);

    void setStore(LocalSettingsStore *store) { m_memory.setStore(store); }
    // A new camera is bound: the toggles sent to the last one say nothing
    // of this one.
    void forgetTransmittedToggles() { m_memory.clearTransmittedToggles(); }
    std::optional<SerialPortIdentity> rememberedPortPick() const;
    void rememberPortPick(const std::optional<SerialPortIdentity> &pick);

    // Shows what was last sent to the bound camera, or nothing.
    void restore();
    // Reads every setting of the bound camera (a load and a test read).
    void load();
    void readTest();
    // The batch of the three toggles and any levels the values hold.
    void applyBatch(const QVariantMap &values);
    // Single settings, already cleaned (0/1 toggles, clamped levels).
    void applyChanges(const QVariantMap &cleaned);

private:
    // The read of a load or a test read, on the pool; its outcome is taken
    // on this thread by finishRead.
    void readAll(WiredReadKind kind);
    void finishRead(WiredReadKind kind, quint64 generation, const QString &port, const WiredReadOutcome &outcome);
    // Runs job on the global pool; done gets its result on this thread.
    template<typename Result, typename Job, typename Done>
    void runOnPool(Job job, Done done);
    // A write the camera did not take: the operation ends with the error.
    void failWrite(const QString &port, const QVariantMap &before, const QVariantMap &requested,
                   const QString &failResult, const QString &error);
    void startVerifiedApply(WiredApplyKind kind, const WiredCameraRef &camera, const QVariantMap &requested,
                            WiredBatchPlanner planner);
    void finishVerifiedApply(WiredApplyKind kind, quint64 generation, const WiredCameraRef &camera,
                             const QVariantMap &requested, const VerifiedApplyOutcome &outcome);
    void startWriteOnlyApply(WiredApplyKind kind, const WiredCameraRef &camera, const QVariantMap &before,
                             const QVariantMap &requested, const WiredBatchPlan &plan);
    void finishWriteOnlyApply(WiredApplyKind kind, quint64 generation, const WiredCameraRef &camera,
                              const QVariantMap &before, const QVariantMap &requested, const WiredBatchPlan &plan,
                              const WiredBatchWriteOutcome &outcome);
    void rememberLastSent(const WiredCameraRef &camera, const QVariantMap &sent);

    Links m_links;
    SettingsStatusText &m_text;
    WiredSettingsMemory m_memory;
};

} // namespace pavo::app
