#pragma once

#include "ActiveCameraRecord.h"
#include "RecordingFolderTools.h"
#include "RecordingPaths.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QTimer;

namespace pavo::video {
class CameraPreviewPlayer;
}

namespace pavo::app {

class CameraRegistry;
class CameraSettingsService;
class LocalSettingsStore;

// Recording orchestration: the operator's recording commands and the counts
// the interface shows, the profile and quality of each camera, the recording
// folders and the desktop tools that open and pick them, the recording
// information of a camera, the players' recording reports and the disk-full
// stop with its notice. It owns the folder settings, the pending profile
// resets, the desktop tools and the disk-full rows and timer; the players and
// the active records (with their recording keys) belong to the active cameras
// and are reached through `Links`. GUI thread only.
class RecordingControl : public QObject
{
    Q_OBJECT

public:
    using Player = video::CameraPreviewPlayer;

    // What it asks of the rest of the manager, wired by the manager.
    struct Links
    {
        std::function<Player *(const QString &cameraId)> player;
        std::function<QList<Player *>()> players;
        // The active records as the interface sees them, and one by id
        // (empty when the camera is not active).
        std::function<QList<ActiveCameraRecord>()> activeRecords;
        std::function<std::optional<ActiveCameraRecord>(const QString &cameraId)> activeRecord;
        std::function<void(const QString &cameraId, bool recording, const QString &status)> setRecordingState;
        std::function<void(const QString &cameraId, bool pending)> setRecordingPending;
        std::function<QString(const QString &cameraId)> registeredCameraId;
        std::function<QString(const QString &cameraId)> cameraType;
        std::function<int(const QString &cameraId)> slotIndex;
        std::function<QString(const QString &cameraId)> fallbackName;
        std::function<QString(const QString &cameraId)> displayName;
        std::function<QString(const QString &registeredCameraId)> activeCameraForRegisteredId;
        std::function<QVariantMap(const QString &cameraId)> currentFormat;
        std::function<QVariantList(const QString &cameraId)> supportedFormats;
        std::function<void(const char *source, const QStringList &args)> setStatus;
    };

    explicit RecordingControl(Links links, QObject *parent = nullptr);

    void setLocalSettingsStore(LocalSettingsStore *store);
    void setRegistry(CameraRegistry *registry);
    // Image settings for recording names; not owned, may be null.
    void setCameraSettingsService(CameraSettingsService *service);
    void setDiskFullDialogMs(int ms);
    void setDesktopTools(const DesktopToolPaths &tools, const QProcessEnvironment &environment);

    QString preferredEncoder() const { return m_preferredEncoder; }
    QString recordingBasePath() const;
    QUrl recordingBasePathUrl() const;
    QString recordingQualityPreset() const;
    QString recordingOutputProfile() const;
    static bool wiredHardwareH264EncoderAvailable();
    static bool h264EncoderAvailable();
    static bool recordingReencodeAvailable();
    static QString h264EncoderUnavailableReason();
    static QString recordingOutputProfileIdForSource(int width, int height, int fps);
    QString preferredRecordingOutputProfileForCamera(const QString &cameraId) const;

    bool isRecording(const QString &cameraId) const;
    // Starting (the settings fetch before the start included), recording or
    // stopping: what must not be cut by a restart of the camera.
    bool isRecordingInProgress(const QString &cameraId) const;
    bool isRegisteredCameraRecording(const QString &registeredCameraId) const;
    void toggleRecording(const QString &cameraId);
    void startRecording(const QString &cameraId);
    void stopRecording(const QString &cameraId);
    int startRecordingAllEligible();
    int stopRecordingAll();
    int eligibleRecordingStartCount() const;
    int activeRecordingCount() const;
    bool canStopRecordingAll() const;
    QVariantMap recordingInfo(const QString &cameraId) const;

    bool setRecordingBasePath(const QString &path);
    QString recordingBasePathForSlot(int slotIndex) const;
    QUrl recordingBasePathUrlForSlot(int slotIndex) const;
    bool setRecordingBasePathForSlot(int slotIndex, const QString &path);
    void clearRecordingBasePathForSlot(int slotIndex);
    bool tryPickRecordingBasePath();
    bool tryPickRecordingBasePathForSlot(int slotIndex);
    void openRecordingFolder();
    void openRecordingFolderForSlot(int slotIndex);
    void acknowledgeDiskFullDialog();
    void openDiskFullSalvageFolder();

    // A registered camera went into a layout slot (1 or 2).
    void onCameraAssignedToSlot(int slotIndex, const QString &registeredCameraId);
    // Gives the slots whose camera had no usable mode yet their profile.
    void resetUnsupportedRecordingOutputProfiles();

    // The player's recording reports; `connectReports` wires them.
    void connectReports(Player *player);
    void connectEndReports(Player *player);

signals:
    void recordingBasePathChanged();
    void diskFullDialogRequested(const QVariantMap &payload);

private:
    // One camera's line of the disk-full notice.
    struct DiskFullRow
    {
        QString cameraId;
        int slotIndex = 0;
        QString cameraName;
        bool salvaged = false;
        QString fileName;
        QString folderPath;

        QVariantMap toMap() const;
    };

    void setStatus(const char *source, const QStringList &args = {});
    bool isRecordingBusy(const QString &cameraId) const;
    QStringList eligibleRecordingStarts() const;
    // The player a report comes from: its sender, which may already have
    // left the table (a player stopped after an error finalises its
    // recording on the way out), else the camera's player.
    Player *reportingPlayer(const QString &cameraId) const;
    // A report of a player that the camera has been given a new one since.
    bool isStaleReport(const QString &cameraId) const;
    void onRecordingChanged(const QString &cameraId, bool recording);
    void onRecordingStatusChanged(const QString &cameraId, const QString &status);
    void onRecordingReady(const QString &cameraId, qulonglong session);
    void onRecordingFinished(const QString &cameraId, const QString &filePath, bool ok, const QString &message);
    void onRecordingSegmentFinished(const QString &cameraId, const QString &filePath, bool ok);
    void onRecordingBusyChanged(const QString &cameraId, bool busy);
    void onRecordingStopRequested(const QString &cameraId, const QString &reason);
    void showDiskFullDialog();
    QString buildRecordingOutputPath(const QString &cameraId) const;
    QString cameraOutputProfileId(const QString &cameraId) const;
    QString cameraQualityPreset(const QString &cameraId) const;
    void resetRecordingOutputProfileForSlot(int slotIndex, const QString &registeredCameraId);
    void stopRecordingsOnFullVolume(const QString &cameraId);
    void handleRecordingDiskFull(const QString &cameraId, const QString &filePath, bool ok);
    void applyFolderResult(const RecordingBaseFolder::Result &result, bool announceChange);

    Links m_links;
    QPointer<LocalSettingsStore> m_store;
    QPointer<CameraRegistry> m_registry;
    QPointer<CameraSettingsService> m_cameraSettings;

    QString m_preferredEncoder;
    RecordingBaseFolder m_recordingBase;
    // Slot -> registered camera whose profile waits for a usable mode.
    QHash<int, QString> m_pendingRecordingProfileResets;
    // The notice waits for the cameras still stopping on a full volume.
    QSet<QString> m_diskFullPendingCameras;
    QList<DiskFullRow> m_diskFullRows;
    QString m_diskFullSalvageFolder;
    QTimer *m_diskFullDialogTimer = nullptr;
    DesktopToolPaths m_desktopTools;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

} // namespace pavo::app
