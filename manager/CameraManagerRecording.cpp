// Recording orchestration. Least members until the recording commands land:
// the state readers answer from the players and records, the commands do
// nothing yet.
#include "CameraManager.h"

#include "CameraPreviewPlayer.h"
#include "LocalSettingsStore.h"
#include "RecordingOutputProfile.h"

#include <QDir>
#include <QStandardPaths>

namespace pavo::app {

namespace {

QString defaultRecordingBasePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("PAVO/Recordings"));
}

} // namespace

QString CameraManager::recordingBasePath() const
{
    const QString stored = m_store ? m_store->recordingBasePath().trimmed() : QString();
    return stored.isEmpty() ? defaultRecordingBasePath() : stored;
}

QUrl CameraManager::recordingBasePathUrl() const
{
    const QString path = recordingBasePath().trimmed();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(path).absolutePath());
}

QString CameraManager::recordingQualityPreset() const
{
    return m_store ? m_store->recordingQualityPreset() : normalizeQualityPreset(QString());
}

QString CameraManager::recordingOutputProfile() const
{
    return m_store ? m_store->recordingOutputProfile() : defaultRecordingOutputProfile().id;
}

bool CameraManager::isRecording(const QString &cameraId) const
{
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    return player && player->isRecording();
}

bool CameraManager::isRecordingBusy(const QString &cameraId) const
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return false;
    if (m_activeCameras.at(index).toMap().value(QStringLiteral("recordingPending")).toBool())
        return true;
    const PlayerPtr player = m_previewPlayers.value(cameraId);
    return player && player->isRecordingBusy();
}

bool CameraManager::isRegisteredCameraRecording(const QString &registeredCameraId) const
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return false;
    for (const QVariant &entry : m_activeCameras) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("registeredCameraId")).toString().trimmed() != id)
            continue;
        const QString cameraId = record.value(QStringLiteral("id")).toString();
        return record.value(QStringLiteral("recording")).toBool() || isRecording(cameraId)
               || isRecordingBusy(cameraId);
    }
    return false;
}

void CameraManager::setActiveCameraRecordingState(const QString &cameraId, bool recording, const QString &status)
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return;
    QVariantMap record = m_activeCameras.at(index).toMap();
    if (record.value(QStringLiteral("recordingStatus")).toString() == status
        && record.value(QStringLiteral("recording")).toBool() == recording)
        return;
    record.insert(QStringLiteral("recording"), recording);
    record.insert(QStringLiteral("recordingStatus"), status);
    record.insert(QStringLiteral("recordingStartedAtMs"), qint64(0));
    m_activeCameras[index] = record;
    emit activeCamerasChanged();
}

void CameraManager::setActiveCameraRecordingPending(const QString &cameraId, bool pending)
{
    const int index = indexOfActiveCamera(cameraId);
    if (index < 0)
        return;
    QVariantMap record = m_activeCameras.at(index).toMap();
    if (record.value(QStringLiteral("recordingPending")).toBool() == pending)
        return;
    record.insert(QStringLiteral("recordingPending"), pending);
    m_activeCameras[index] = record;
    emit activeCamerasChanged();
}

void CameraManager::toggleRecording(const QString &) {}
void CameraManager::startRecording(const QString &) {}
void CameraManager::stopRecording(const QString &) {}

int CameraManager::startRecordingAllEligible()
{
    return 0;
}

int CameraManager::stopRecordingAll()
{
    return 0;
}

int CameraManager::eligibleRecordingStartCount() const
{
    return 0;
}

int CameraManager::activeRecordingCount() const
{
    return 0;
}

bool CameraManager::canStopRecordingAll() const
{
    return false;
}

QVariantMap CameraManager::recordingInfo(const QString &cameraId) const
{
    return {{QStringLiteral("recording"), isRecording(cameraId)}};
}

bool CameraManager::setRecordingBasePath(const QString &)
{
    return false;
}

bool CameraManager::tryPickRecordingBasePath()
{
    return false;
}

void CameraManager::openRecordingFolder() {}

void CameraManager::resetUnsupportedRecordingOutputProfiles() {}

void CameraManager::onRecordingChanged(const QString &cameraId, bool recording)
{
    setActiveCameraRecordingState(cameraId, recording, recording ? QStringLiteral("recording") : QStringLiteral("idle"));
}

void CameraManager::onRecordingStatusChanged(const QString &, const QString &) {}
void CameraManager::onRecordingReady(const QString &, qulonglong) {}
void CameraManager::onRecordingFinished(const QString &, const QString &, bool, const QString &) {}
void CameraManager::onRecordingBusyChanged(const QString &, bool) {}
void CameraManager::onRecordingStopRequested(const QString &, const QString &) {}
void CameraManager::onCameraAssignedToSlot(const QString &, const QString &) {}
void CameraManager::showDiskFullDialog() {}

} // namespace pavo::app
