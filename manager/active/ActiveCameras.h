#pragma once

#include "ActiveCameraRecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace pavo::app {

// The active cameras (at most two) as the manager keeps them: their typed
// records in the order they became active, the selected camera, when each
// one's play began, and each wired camera's start retries (the attempts
// made, whether one waits for its back-off, and the back-off itself, after
// which the camera is activated again through `Links`). It owns that state
// and nothing else; the players, the frame counters and what an activation
// does with them are the manager's. The caller reports each change to the
// interface. It fills a new record from what `Links` tells of the
// registration and the device. GUI thread only.
class ActiveCameras : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxActive = 2;

    struct Links
    {
        // The back-off before each start retry; the last one repeats.
        std::function<QList<int>()> startRetryDelaysMs;
        // The video device of the camera is still there.
        std::function<bool(const QString &cameraId)> deviceAvailable;
        // The registration (id, display name) of the slot showing that
        // device; empty when none does.
        std::function<QPair<QString, QString>(const QString &cameraId)> slotRegistrationOf;
        // The registration is no longer assigned to a slot.
        std::function<bool(const QString &registeredCameraId)> slotUnassigned;
        std::function<bool(const QString &cameraId)> hasPlayer;
        std::function<void(const QString &cameraId, const QString &registeredCameraId, const QString &displayName)>
            activate;
        // What a new record of that registration shows: its camera model
        // (normalised, empty when none is known), the Wi-Fi name a wireless
        // camera is expected on, and whether the system's link is up.
        std::function<QString(const QString &registeredCameraId)> registeredModelOf;
        std::function<QString(const QString &registeredCameraId)> expectedSsidOf;
        std::function<bool(const QString &registeredCameraId)> wifiLinkOkOf;
    };

    explicit ActiveCameras(Links links, QObject *parent = nullptr);

    // The records.
    const QList<ActiveCameraRecord> &records() const { return m_records; }
    int count() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    bool isFull() const { return m_records.size() >= kMaxActive; }
    int indexOf(const QString &cameraId) const;
    // Index of the record of that registration, or -1.
    int indexOfRegistered(const QString &registeredCameraId) const;
    // Valid until the list changes; null when the camera is not active.
    const ActiveCameraRecord *find(const QString &cameraId) const;
    QStringList ids() const;
    QVariantList toMaps() const;
    bool anyWireless() const;
    bool anyWirelessFailed() const;
    // Appends and returns the new record's index.
    int append(const ActiveCameraRecord &record);
    // Appends a new record of the camera; a wireless one also takes the
    // Wi-Fi name it is expected on, the link state and the registration's
    // model. Returns its index.
    int appendNew(const QString &cameraId, const QString &name, const QString &type, const QString &status,
                  const QString &registeredCameraId);
    // The camera may be active: it already is, or fewer than two are.
    bool admits(const QString &cameraId) const { return indexOf(cameraId) >= 0 || !isFull(); }
    // Index of the camera's record; when it has none, a new one as
    // `appendNew` makes it, or -1 when the limit is reached.
    int findOrAppend(const QString &cameraId, const QString &name, const QString &type, const QString &status,
                     const QString &registeredCameraId);
    // The wired camera whose player has just been made: its record (a new
    // one when it has none) is "connecting" under that name and
    // registration, with the device's identity and the model the operator
    // chose for the registration.
    void fillWiredActivation(const QString &cameraId, const QString &name, const QString &registeredCameraId,
                             const std::optional<DiscoveredDevice> &device);
    // The wireless record at `index` is "connecting" with the Wi-Fi name it
    // is expected on and the link state; true when one of them changed.
    bool markWirelessConnecting(int index, const QString &registeredCameraId);
    // True when a record was removed.
    bool remove(const QString &cameraId);
    void removeAt(int index) { m_records.removeAt(index); }
    // Record changes; each returns true when the interface is to hear of
    // it.
    bool setName(const QString &cameraId, const QString &name);
    // True whenever the camera is active, changed or not.
    bool setStatus(const QString &cameraId, const QString &status);
    bool setRecordingState(const QString &cameraId, bool recording, const QString &status, qint64 startedAtMs);
    bool setRecordingPending(const QString &cameraId, bool pending);
    // The record of that preview, or else of that registration, takes the
    // preview id, "connecting" and the name (when not empty). -1 when no
    // record is either; else whether one of its fields changed.
    int markConnecting(const QString &previewId, const QString &registeredCameraId, const QString &name);
    // The wireless record takes that status, the name (when not empty),
    // the Wi-Fi name it is expected on and the link state; true when one
    // of them changed.
    bool setWirelessState(const QString &cameraId, const QString &status, const QString &name,
                          const QString &expectedSsid, bool wifiLinkOk);
    // The Wi-Fi name and link state alone; true when either changed.
    bool setWirelessLink(const QString &cameraId, const QString &expectedSsid, bool wifiLinkOk);
    // Each registered record takes the name `displayNameOf` gives its
    // registration, unless that is empty; true when one changed.
    bool refreshNames(const std::function<QString(const QString &registeredCameraId)> &displayNameOf);
    // Each wired record without a registration takes the one
    // `registrationOf` gives its camera, unless that is empty; true when
    // one did.
    bool bindUnregisteredWired(const std::function<QString(const QString &cameraId)> &registrationOf);

    // The selected camera; true when it changed.
    QString selectedId() const { return m_selectedId; }
    bool select(const QString &cameraId);
    // Selects the camera when none is selected; true when none was.
    bool selectIfNone(const QString &cameraId);
    // After the selected camera left: the first active one, or none.
    bool selectFirstIfGone(const QString &goneCameraId);

    // When the camera's play began, 0 when not known.
    void notePlayStarted(const QString &cameraId, qint64 monotonicMs) { m_playStartedAtMs.insert(cameraId, monotonicMs); }
    qint64 playStartedAtMs(const QString &cameraId) const { return m_playStartedAtMs.value(cameraId); }
    void forgetPlayStart(const QString &cameraId) { m_playStartedAtMs.remove(cameraId); }

    // Start retries: an attempt is counted and its back-off waited for.
    struct RetryStep
    {
        int attempt = 1;
        // Index into the back-off delays.
        int delayIndex = 0;
    };
    RetryStep beginStartRetry(const QString &cameraId, int delayCount);
    // Counts a start retry of a wired camera whose start failed for
    // `reason` and activates it again after its back-off, unless one is
    // already waited for.
    void scheduleStartRetry(const QString &cameraId, const QString &reason, const QString &errorText);
    bool startRetryPending(const QString &cameraId) const { return m_startRetryPending.contains(cameraId); }
    // The back-off is over (or abandoned); true when one was waited for.
    bool endStartRetryWait(const QString &cameraId) { return m_startRetryPending.remove(cameraId); }
    bool forgetStartAttempts(const QString &cameraId) { return m_startAttempts.remove(cameraId) > 0; }
    // Forgets the attempts and the back-off; true when there was either.
    bool forgetStartRetries(const QString &cameraId);
    // The cameras with attempts counted or a back-off waited for.
    QSet<QString> retryingIds() const;
    // The camera left: its play start and retries are forgotten.
    void forgetStart(const QString &cameraId);

private:
    ActiveCameraRecord *findMutable(const QString &cameraId);
    void runStartRetry(const QString &cameraId, const QString &registeredCameraId, const QString &displayName);

    Links m_links;
    QList<ActiveCameraRecord> m_records;
    QString m_selectedId;
    QHash<QString, qint64> m_playStartedAtMs;
    QHash<QString, int> m_startAttempts;
    QSet<QString> m_startRetryPending;
};

} // namespace pavo::app
