#include "CameraPreviewPlayer.h"

// The least the preview needs of the recording side: no branch can be built
// yet, so no recording ever runs and every stop has nothing to close.
namespace pavo::video {

bool isDiskFullMessage(const QString &text)
{
    const QString t = text.trimmed().toLower();
    for (const char *word : {"no space left", "not enough space", "disk full", "enospc"}) {
        if (t.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool CameraPreviewPlayer::startRecording(const QString &, const QString &, const QString &, int, int)
{
    return false;
}

void CameraPreviewPlayer::requestRecordingStop(const QString &reason)
{
    if (isRecordingBusy())
        return;
    m_recordingStopReason = reason;
    m_shared->recordingBusy = true;
    emit recordingBusyChanged(cameraId(), true);
    emit recordingStopRequested(cameraId(), reason);
    // Nothing to close: finish at once.
    finalizeRecording(false, reason, false, QString());
}

void CameraPreviewPlayer::finalizeRecordingIfActive(const QString &reason, const QString &message)
{
    if (!isRecording() && !isRecordingBusy())
        return;
    cancelStopConfirmTimer();
    cancelBranchClosePollTimer();
    finalizeRecording(true, reason, false, message);
}

void CameraPreviewPlayer::finalizeRecording(bool, const QString &, bool, const QString &message)
{
    if (!isRecording() && !isRecordingBusy())
        return;
    const bool wasRecording = isRecording();
    m_shared->recordingRunning = false;
    m_shared->recordingBusy = false;
    emit recordingBusyChanged(cameraId(), false);
    emit recordingFinished(cameraId(), QString(), false, message);
    if (wasRecording)
        emit recordingChanged(cameraId(), false);
}

void CameraPreviewPlayer::cancelStopConfirmTimer() {}
void CameraPreviewPlayer::cancelBranchClosePollTimer() {}
void CameraPreviewPlayer::onRecordingSinkEos(quint64) {}

void CameraPreviewPlayer::onRecordingBusError(const QString &message)
{
    if (m_shared->stopping.load())
        return;
    finalizeRecording(true, QStringLiteral("recording_error"), false, message);
}

} // namespace pavo::video
