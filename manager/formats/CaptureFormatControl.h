#pragma once

#include "FpsWindow.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include <gst/gst.h>

class QTimer;

namespace pavo::video {
class CameraPreviewPlayer;
}

namespace pavo::app {

class LocalSettingsStore;

// The capture modes of the wired cameras: the mode each camera was started in,
// the mode asked for, the last confirmed one and the one to fall back on; the
// measurement of a mode just applied and its verdict (confirm, or roll back);
// the preview output presets and the output status report. It owns those
// tables, the verification timers and the frame-rate windows, and nothing of
// the players or the records, which it reaches through the calls of
// `Links`. GUI thread only.
class CaptureFormatControl : public QObject
{
    Q_OBJECT

public:
    // What it asks of the rest of the manager, wired by the manager.
    struct Links
    {
        std::function<GstDevice *(const QString &cameraId)> deviceHandle;
        std::function<video::CameraPreviewPlayer *(const QString &cameraId)> player;
        std::function<QString(const QString &cameraId)> cameraType;
        std::function<QString(const QString &cameraId)> registeredCameraId;
        std::function<bool(const QString &cameraId)> isRecording;
        // Restarts the camera's preview in a mode; the camera has no player
        // afterwards when the start failed.
        std::function<void(const QString &cameraId, GstDevice *device, const QString &caps, const QVariantMap &format,
                           bool confirmWithoutVerification)>
            restartPreview;
        std::function<void(const QString &cameraId, const QString &status)> setCameraStatus;
        std::function<void(const char *source, const QStringList &args)> setStatus;
    };

    explicit CaptureFormatControl(Links links, QObject *parent = nullptr);

    void setLocalSettingsStore(LocalSettingsStore *store);
    void setVerificationTimings(int verificationMs, int firstFrameDeadlineMs);

    QVariantList supportedFormats(const QString &cameraId) const;
    QVariantMap currentFormat(const QString &cameraId) const;
    QVariantList supportedResolutionOptions(const QString &cameraId) const;
    QVariantList supportedFpsOptions(const QString &cameraId, int width, int height) const;
    void applyFormat(const QString &cameraId, int width, int height, int fps, const QString &pixelFormat);

    QVariantList previewResolutionPresets() const;
    QVariantList previewFpsPresets(const QString &cameraId) const;
    QVariantMap previewOutput(const QString &cameraId) const;
    void applyPreviewOutput(const QString &cameraId, const QString &resolutionPresetId, const QString &fpsPresetId);
    // Hands the stored preview output to the camera's running player.
    void applyPreviewOutputToPlayer(const QString &cameraId);
    QVariantMap outputStatus(const QString &cameraId) const;

    // The caps of the registered camera's stored mode when the device still
    // offers it, else empty (the device's own default mode).
    QString storedFormatSourceCaps(const QString &cameraId, const QString &registeredCameraId) const;
    // A camera's preview started with its stored caps: that mode is the one
    // started and asked for, the device's first mode the fallback.
    void noteStartedInStoredMode(const QString &cameraId, const QString &registeredCameraId);
    // A preview restart in a mode begins; a failed start leaves no started mode.
    void beginRestart(const QString &cameraId, bool confirmWithoutVerification);
    void noteRestarted(const QString &cameraId, const QVariantMap &format);
    void forgetStarted(const QString &cameraId) { m_startedFormats.remove(cameraId); }
    // A camera's player goes: first what a change in flight holds, then,
    // once the player has stopped, every mode it knew.
    void dropPendingChange(const QString &cameraId);
    void dropModes(const QString &cameraId);

    // The camera's player streams: checks the negotiated mode against the one
    // asked for and starts its measurement (or confirms it).
    void onStreaming(const QString &cameraId);
    void addFrameSample(const QString &cameraId, qint64 monotonicMs);

signals:
    void outputStatusChanged(const QString &cameraId);

private:
    void setStatus(const char *source, const QStringList &args = {});
    bool isFixedModeCamera(const QString &cameraId) const;
    QVariantMap storedSupportedFormat(const QString &cameraId, const QString &registeredCameraId) const;
    QVariantMap findSupportedFormat(const QString &cameraId, int width, int height, int fps,
                                    const QString &pixelFormat) const;
    void startVerification(const QString &cameraId);
    void armVerification(const QString &cameraId, int intervalMs);
    void cancelVerification(const QString &cameraId);
    void verifyAppliedFormat(const QString &cameraId);
    void rollback(const QString &cameraId, const char *statusSource, const QStringList &statusArgs,
                  const QString &errorCode);
    void confirm(const QString &cameraId);
    void storeConfirmedFormat(const QString &cameraId, const QVariantMap &format);
    void resetFpsWindow(const QString &cameraId, int targetFps);

    Links m_links;
    QPointer<LocalSettingsStore> m_store;

    // Per camera id; a camera without a running player has no entry.
    QHash<QString, QVariantMap> m_startedFormats;
    QHash<QString, QVariantMap> m_requestedFormats;
    QHash<QString, QVariantMap> m_confirmedFormats;
    QHash<QString, QVariantMap> m_pendingVerificationFormats;
    QHash<QString, QVariantMap> m_rollbackFormats;
    QHash<QString, QString> m_formatErrorCodes;
    // Restarts into a mode known to work (a rollback): confirmed by the
    // first frame, without a measurement.
    QSet<QString> m_confirmWithoutVerification;
    QHash<QString, QTimer *> m_verificationTimers;
    QHash<QString, FpsWindow> m_fpsWindows;
    int m_verificationMs = 3000;
    int m_firstFrameDeadlineMs = 10000;
};

} // namespace pavo::app
