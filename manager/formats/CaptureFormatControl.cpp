// Capture formats of wired cameras: the modes a device lists and the one it
// runs in, changing it and checking what the camera then delivers, the
// preview output presets, and the output status report.
#include "CaptureFormatControl.h"

#include "CameraManagerLog.h"
#include "CameraPreviewPlayer.h"
#include "CaptureFormats.h"
#include "LocalSettingsStore.h"
#include "PreviewOutputPresets.h"
#include "RecordKeys.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace pavo::app {

using namespace keys;

namespace {

// These two texts are also the keys under which a choice is handed to the settings store and read
// back, so changing them would leave stored choices unread.
const QString kResolutionPreset = QStringLiteral("resolutionPreset");
const QString kFpsPreset = QStringLiteral("fpsPreset");
const QString kSourcePreset = QStringLiteral("source");
const QString kSourceFpsPreset = QStringLiteral("source_fps");
// The fixed preview id of the default wireless camera.
const QString kDefaultWirelessId = QStringLiteral("cam_wireless");

// A missing or non-numeric entry gives 0, which the callers treat as "not known".
int intOf(const QVariantMap &map, const QString &key)
{
    return map.value(key).toInt();
}

} // namespace

CaptureFormatControl::CaptureFormatControl(Links links, QObject *parent) : QObject(parent), m_links(std::move(links))
{
}

// The store may be null: modes and output choices are then not saved, and the defaults apply.
void CaptureFormatControl::setLocalSettingsStore(LocalSettingsStore *store)
{
    m_store = store;
}

// The text is passed on untranslated, with its arguments apart. Callers mark it with
// QT_TRANSLATE_NOOP in the CameraManager context so that it can be translated later.
void CaptureFormatControl::setStatus(const char *source, const QStringList &args)
{
    m_links.setStatus(source, args);
}

// An empty id counts as fixed too, so a call without a camera gets no formats and no mode change.
bool CaptureFormatControl::isFixedModeCamera(const QString &cameraId) const
{
    return cameraId.isEmpty() || cameraId == kDefaultWirelessId
           || m_links.cameraType(cameraId) == QLatin1String("wireless");
}

// Applies to timers armed from now on; one that is already running keeps its interval.
void CaptureFormatControl::setVerificationTimings(int verificationMs, int firstFrameDeadlineMs)
{
    m_verificationMs = verificationMs;
    m_firstFrameDeadlineMs = firstFrameDeadlineMs;
}

QVariantList CaptureFormatControl::supportedFormats(const QString &cameraId) const
{
    if (isFixedModeCamera(cameraId))
        return {};
    return enumerateCaptureFormats(m_links.deviceHandle(cameraId));
}

QVariantMap CaptureFormatControl::findSupportedFormat(const QString &cameraId, int width, int height, int fps,
                                               const QString &pixelFormat) const
{
    return findVerifiedFormat(supportedFormats(cameraId), width, height, fps, pixelFormat);
}

// Returns the device's own entry for the stored mode rather than the stored map, so a result means
// the mode is both saved and offered now. Empty without a store, a registration, a saved mode or a
// match.
QVariantMap CaptureFormatControl::storedSupportedFormat(const QString &cameraId, const QString &registeredCameraId) const
{
    if (!m_store || registeredCameraId.isEmpty())
        return {};
    const QVariantMap stored = m_store->formatForCamera(registeredCameraId);
    if (stored.isEmpty())
        return {};
    return findSupportedFormat(cameraId, intOf(stored, kWidth), intOf(stored, kHeight), intOf(stored, kFps),
                               stored.value(kPixelFormat).toString());
}

QString CaptureFormatControl::storedFormatSourceCaps(const QString &cameraId, const QString &registeredCameraId) const
{
    // A mode the device no longer offers stays stored but does not apply:
    // the preview then starts in the device's own default mode.
    const QVariantMap match = storedSupportedFormat(cameraId, registeredCameraId);
    return match.isEmpty() ? QString() : captureFormatCaps(match);
}

// Sources are tried from the surest to the weakest: the mode the preview was started in, what the
// running player negotiated, the stored mode if still offered, and last the first mode the device
// lists. Empty when none of them gives a mode.
QVariantMap CaptureFormatControl::currentFormat(const QString &cameraId) const
{
    if (m_startedFormats.contains(cameraId))
        return m_startedFormats.value(cameraId);
    if (video::CameraPreviewPlayer *player = m_links.player(cameraId)) {
        QVariantMap source = player->sourceFormat();
        // A zero in any of the three means the player has no complete format yet, so the search
        // goes on.
        if (intOf(source, kWidth) > 0 && intOf(source, kHeight) > 0 && intOf(source, kFps) > 0) {
            // The player's map gets the flag and label added here, so that callers can use it like
            // a listed mode.
            source.insert(kVerified, true);
            source.insert(kLabel, captureFormatLabel(source));
            return source;
        }
    }
    const QVariantMap stored = storedSupportedFormat(cameraId, m_links.registeredCameraId(cameraId));
    if (!stored.isEmpty())
        return stored;
    const QVariantList formats = supportedFormats(cameraId);
    return formats.isEmpty() ? QVariantMap() : formats.first().toMap();
}

// Saved under the registered id, so the mode of an unregistered camera is not kept. Just the four
// fields that storedSupportedFormat looks a mode up by are written; label and flags come from the
// device list again.
void CaptureFormatControl::storeConfirmedFormat(const QString &cameraId, const QVariantMap &format)
{
    const QString regId = m_links.registeredCameraId(cameraId);
    if (!m_store || regId.isEmpty() || format.isEmpty())
        return;
    m_store->setFormatForCamera(regId, {{kWidth, intOf(format, kWidth)},
                                        {kHeight, intOf(format, kHeight)},
                                        {kFps, intOf(format, kFps)},
                                        {kPixelFormat, format.value(kPixelFormat).toString()}});
}

QVariantList CaptureFormatControl::supportedResolutionOptions(const QString &cameraId) const
{
    return captureResolutionOptions(supportedFormats(cameraId), currentFormat(cameraId));
}

QVariantList CaptureFormatControl::supportedFpsOptions(const QString &cameraId, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return {};
    return captureFpsOptions(supportedFormats(cameraId), width, height, currentFormat(cameraId));
}

// Starts a mode change that is settled later. The refusals come first and leave all state as it
// was. After the restart the mode is pending until onStreaming checks the negotiated values and
// verifyAppliedFormat judges the measured rate; a failure on the way leads to rollback.
void CaptureFormatControl::applyFormat(const QString &cameraId, int width, int height, int fps, const QString &pixelFormat)
{
    if (isFixedModeCamera(cameraId)) {
        setStatus(
            QT_TRANSLATE_NOOP("pavo::app::CameraManager", "무선 카메라는 해상도/FPS를 변경할 수 없습니다"));
        return;
    }
    if (m_links.isRecording(cameraId)) {
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager",
                                              "녹화 중에는 카메라 입력 모드를 변경할 수 없습니다. 녹화를 중지하세요."));
        return;
    }
    GstDevice *device = m_links.deviceHandle(cameraId);
    if (!device) {
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "장치를 찾을 수 없습니다"));
        return;
    }
    const QVariantMap current = currentFormat(cameraId);
    // Asking for the mode already in use returns quietly, without a restart or a status text. An
    // empty pixel format accepts whichever is running: with 1920x1080 at 30 fps active, a request
    // for the same numbers and no pixel format ends here.
    if (!current.isEmpty() && intOf(current, kWidth) == width && intOf(current, kHeight) == height
        && intOf(current, kFps) == fps
        && (pixelFormat.isEmpty()
            || displayPixelFormat(current.value(kPixelFormat).toString()) == displayPixelFormat(pixelFormat)))
        return;
    const QVariantMap resolved = findSupportedFormat(cameraId, width, height, fps, pixelFormat);
    const QString caps = captureFormatCaps(resolved);
    // Empty caps mean the device lists no such mode. Nothing has been changed at this point, so
    // the running preview goes on.
    if (caps.isEmpty()) {
        setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "지원하지 않는 해상도/FPS 조합입니다"));
        return;
    }

    qCInfo(lcCameraManager).noquote() << "capture-format-apply cameraId=" << cameraId << "caps=" << caps;
    // Remembered before the restart: once noteRestarted has recorded the new mode, currentFormat
    // returns that one and the way back is lost.
    if (!current.isEmpty())
        m_rollbackFormats.insert(cameraId, current);
    // Has to be in place before the preview streams, because onStreaming compares the negotiated
    // format with it.
    m_requestedFormats.insert(cameraId, resolved);
    m_links.restartPreview(cameraId, device, caps, resolved, false);
    // No player after the restart means the source did not start, so there is nothing to wait for
    // and the former mode is brought back at once.
    if (!m_links.player(cameraId)) {
        rollback(
            cameraId, QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 입력 모드 시작 실패 — 이전 모드로 복구"),
            {}, QStringLiteral("SOURCE_START_FAILED"));
        return;
    }
    // Set after the restart, as beginRestart clears the pending entry of the camera.
    m_pendingVerificationFormats.insert(cameraId, resolved);
    // The measurement is armed by the first frame; a mode that never
    // delivers one would otherwise stay "applying" for good.
    armVerification(cameraId, m_firstFrameDeadlineMs);
    emit outputStatusChanged(cameraId);
    setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 입력 모드 적용 중: %1"),
                        {captureFormatLabel(resolved)});
}

// Called from onStreaming; the measuring interval replaces the first-frame deadline that
// applyFormat armed.
void CaptureFormatControl::startVerification(const QString &cameraId)
{
    armVerification(cameraId, m_verificationMs);
}

void CaptureFormatControl::armVerification(const QString &cameraId, int intervalMs)
{
    // A camera has at most one timer. Without this the older one would still fire and judge the
    // mode too early.
    cancelVerification(cameraId);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
    // Only the id is kept: a verdict for a camera restarted or deactivated
    // meanwhile finds no pending mode.
    connect(timer, &QTimer::timeout, this, [this, cameraId]() { verifyAppliedFormat(cameraId); });
    m_verificationTimers.insert(cameraId, timer);
    timer->start();
}

// Runs when either timer ends, the first-frame deadline or the measurement, and settles the
// pending mode: an error code leads to rollback, none to confirm.
void CaptureFormatControl::verifyAppliedFormat(const QString &cameraId)
{
    // The timer is taken out of the map so that cancelVerification will not touch it again. It is
    // deleted later, not here, because its timeout signal is still being handled.
    if (QTimer *timer = m_verificationTimers.take(cameraId))
        timer->deleteLater();
    if (m_links.cameraType(cameraId) != QLatin1String("wired") || !m_pendingVerificationFormats.contains(cameraId))
        return;
    const QVariantMap pending = m_pendingVerificationFormats.value(cameraId);
    const int requestedFps = intOf(pending, kFps);
    const FpsWindow window = m_fpsWindows.value(cameraId);
    const CaptureFormatVerdict verdict = judgeCaptureFormat(window, requestedFps);
    qCInfo(lcCameraManager).noquote() << "capture-format-verdict cameraId=" << cameraId << "code=" << verdict.errorCode
                                      << "measuredFps=" << verdict.measuredFps << "requestedFps=" << requestedFps
                                      << "frames=" << window.receivedFrames;

    if (verdict.errorCode == QLatin1String("TIMESTAMP_DISCONTINUITY")) {
        rollback(cameraId,
                              QT_TRANSLATE_NOOP("pavo::app::CameraManager", "타임스탬프 불연속 — 이전 모드로 복구"), {},
                              verdict.errorCode);
    } else if (verdict.errorCode == QLatin1String("FIRST_FRAME_TIMEOUT")) {
        rollback(
            cameraId, QT_TRANSLATE_NOOP("pavo::app::CameraManager", "첫 프레임 수신 시간 초과 — 이전 모드로 복구"), {},
            verdict.errorCode);
    } else if (!verdict.errorCode.isEmpty()) {
        rollback(
            cameraId,
            QT_TRANSLATE_NOOP("pavo::app::CameraManager", "실측 FPS 부족 (%1 fps, 요청 %2) — 이전 모드로 복구"),
            {QString::number(verdict.measuredFps, 'f', 1), QString::number(requestedFps)}, verdict.errorCode);
    } else {
        // Clears the pending entry; the status texts below use the copy taken earlier. A degraded
        // mode is confirmed and stored like a good one and differs in the message alone.
        confirm(cameraId);
        if (verdict.degraded)
            setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "적용됨 (성능 저하): %1"),
                                {captureFormatLabel(pending)});
        else
            setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "카메라 입력 모드 적용 완료: %1"),
                                {captureFormatLabel(pending)});
    }
}

// The one place that creates a window. Starting it empty keeps frames of the former mode out of
// the new measurement.
void CaptureFormatControl::resetFpsWindow(const QString &cameraId, int targetFps)
{
    FpsWindow &window = m_fpsWindows[cameraId];
    window.reset();
    window.setTargetFps(targetFps);
}

// Labels are made from the preset ids: the first three characters are cut and the rest is
// upper-cased, so an id "xx_720p" would show as "720P". A new table entry needs a three-character
// prefix to read well.
QVariantList CaptureFormatControl::previewResolutionPresets() const
{
    QVariantList presets;
    for (const PreviewOutputPreset &preset : previewResolutionPresetTable()) {
        QVariantMap map = previewOutputPresetToMap(preset);
        map.insert(kLabel, preset.id == kSourcePreset ? QCoreApplication::translate("pavo::app::CameraManager", "원본") : preset.id.mid(3).toUpper());
        presets.append(map);
    }
    return presets;
}

// The rates on offer depend on the source rate. What the player negotiated outranks the mode from
// currentFormat, because that one may be the started mode and not what the camera delivers.
QVariantList CaptureFormatControl::previewFpsPresets(const QString &cameraId) const
{
    int sourceFps = intOf(currentFormat(cameraId), kFps);
    if (video::CameraPreviewPlayer *player = m_links.player(cameraId)) {
        const int negotiated = intOf(player->sourceFormat(), kFps);
        if (negotiated > 0)
            sourceFps = negotiated;
    }
    QVariantList presets;
    for (const PreviewOutputPreset &preset : previewFpsPresetTable(sourceFps)) {
        QVariantMap map = previewOutputPresetToMap(preset);
        map.insert(kLabel,
                   preset.id == kSourceFpsPreset ? QCoreApplication::translate("pavo::app::CameraManager", "원본 FPS") : QStringLiteral("%1 fps").arg(preset.targetFps));
        presets.append(map);
    }
    return presets;
}

// Starts from the two source presets, which also stand in for a field that the stored choice
// lacks.
QVariantMap CaptureFormatControl::previewOutput(const QString &cameraId) const
{
    QVariantMap output{{kResolutionPreset, kSourcePreset}, {kFpsPreset, kSourceFpsPreset}};
    const QString regId = m_links.registeredCameraId(cameraId);
    if (!m_store || regId.isEmpty())
        return output;
    const QVariantMap stored = m_store->previewOutputForCamera(regId);
    if (!stored.isEmpty()) {
        // Passed on as stored; the lookups fall back on unknown ids.
        output.insert(kResolutionPreset, stored.value(kResolutionPreset, kSourcePreset));
        output.insert(kFpsPreset, stored.value(kFpsPreset, kSourceFpsPreset));
    }
    return output;
}

void CaptureFormatControl::applyPreviewOutput(const QString &cameraId, const QString &resolutionPresetId,
                                       const QString &fpsPresetId)
{
    // Without a running player the choice is neither applied nor stored.
    if (!m_links.player(cameraId))
        return;
    const QString regId = m_links.registeredCameraId(cameraId);
    if (m_store && !regId.isEmpty())
        m_store->setPreviewOutputForCamera(regId, {{kResolutionPreset, resolutionPresetId}, {kFpsPreset, fpsPresetId}});
    // The player gets what is stored, so a camera that cannot store a choice
    // keeps the defaults.
    applyPreviewOutputToPlayer(cameraId);
}

void CaptureFormatControl::applyPreviewOutputToPlayer(const QString &cameraId)
{
    video::CameraPreviewPlayer *player = m_links.player(cameraId);
    if (!player)
        return;
    const QVariantMap output = previewOutput(cameraId);
    // An unknown resolution id falls back on the default preset.
    const PreviewOutputPreset resolution = presetWithId(
        previewResolutionPresetTable(), output.value(kResolutionPreset).toString(), defaultPreviewOutputPreset());
    // A stored rate that the running source does not offer is not applied.
    const PreviewOutputPreset frameRate =
        presetWithId(previewFpsPresetTable(intOf(player->sourceFormat(), kFps)), output.value(kFpsPreset).toString(),
                     {kSourceFpsPreset, 0, 0, 0, true, true});
    // Each preset gives only its own half: size limits from the resolution preset, rate from the
    // frame rate preset.
    player->setPreviewOutputLimits(resolution.maxWidth, resolution.maxHeight, frameRate.targetFps,
                                   resolution.preserveSourceSize, frameRate.preserveSourceFps);
    emit outputStatusChanged(cameraId);
}

// Builds the status in layers. The defaults describe a healthy camera with zero counters, so these
// keys exist for wireless cameras and cameras without a player too; preview data follows, and the
// mode, measurement and error details are added for wired cameras.
QVariantMap CaptureFormatControl::outputStatus(const QString &cameraId) const
{
    QVariantMap status{{QStringLiteral("cameraId"), cameraId},
                       {QStringLiteral("health"), QStringLiteral("normal")},
                       {QStringLiteral("measuredFps"), 0.0},
                       {QStringLiteral("receivedFrames"), quint64(0)},
                       {QStringLiteral("previewSkippedFrames"), quint64(0)},
                       {QStringLiteral("estimatedSourceDroppedFrames"), quint64(0)},
                       {QStringLiteral("errorCode"), QString()},
                       {QStringLiteral("applyState"), QStringLiteral("ready")}};
    const QVariantMap output = previewOutput(cameraId);
    status.insert(QStringLiteral("previewResolutionPreset"), output.value(kResolutionPreset));
    status.insert(QStringLiteral("previewFpsPreset"), output.value(kFpsPreset));

    video::CameraPreviewPlayer *player = m_links.player(cameraId);
    QVariantMap source;
    if (player) {
        source = player->sourceFormat();
        // A negative count cast to quint64 would turn into a huge number (-1 becomes
        // 18446744073709551615), hence the lower bound of 0.
        status.insert(QStringLiteral("previewSkippedFrames"), quint64(std::max(0, player->previewSkippedFrames())));
        status.insert(QStringLiteral("recordingQueueDrops"), player->recordingQueueDrops());
    }
    // All three are 0 without a player, because the source map is then empty.
    const int width = intOf(source, kWidth);
    const int height = intOf(source, kHeight);
    const int fps = intOf(source, kFps);
    // Each half shows one preset on its own against the source.
    status.insert(
        QStringLiteral("previewAppliedLabel"),
        presetAppliedLabel(findPreviewOutputPreset(output.value(kResolutionPreset).toString()), width, height, fps)
            + QStringLiteral(" / ")
            + presetAppliedLabel(findPreviewOutputPreset(output.value(kFpsPreset).toString()), width, height, fps));

    if (m_links.cameraType(cameraId) != QLatin1String("wired"))
        return status;
    // A camera with no recorded request shows the mode it was started in.
    const QVariantMap requested =
        m_requestedFormats.contains(cameraId) ? m_requestedFormats.value(cameraId) : m_startedFormats.value(cameraId);
    if (!requested.isEmpty()) {
        status.insert(QStringLiteral("requested"), requested);
        status.insert(QStringLiteral("requestedLabel"), captureFormatLabel(requested));
    }
    // This is the mode the preview was started with, so it appears before the measurement has
    // confirmed it.
    const QVariantMap applied = m_startedFormats.value(cameraId);
    if (!applied.isEmpty())
        status.insert(QStringLiteral("applied"), applied);
    if (player && !source.isEmpty()) {
        const QString label = captureFormatLabel(source);
        source.insert(kLabel, label);
        status.insert(QStringLiteral("negotiated"), source);
        status.insert(QStringLiteral("negotiatedLabel"), label);
    }
    const auto window = m_fpsWindows.constFind(cameraId);
    if (window != m_fpsWindows.constEnd()) {
        status.insert(QStringLiteral("measuredFps"), window->measuredFps());
        status.insert(QStringLiteral("receivedFrames"), quint64(window->receivedFrames));
        status.insert(QStringLiteral("estimatedSourceDroppedFrames"), quint64(window->estimatedSourceDroppedFrames));
        status.insert(QStringLiteral("health"), window->health());
    }
    // An error outranks a pending mode. rollback leaves its code in place, so the status reads
    // "failed" while the former mode is already running again, until beginRestart, confirm or
    // dropPendingChange clears it.
    if (m_formatErrorCodes.contains(cameraId)) {
        status.insert(QStringLiteral("errorCode"), m_formatErrorCodes.value(cameraId));
        status.insert(QStringLiteral("applyState"), QStringLiteral("failed"));
    } else if (m_pendingVerificationFormats.contains(cameraId)) {
        status.insert(QStringLiteral("applyState"), QStringLiteral("applying"));
    }
    return status;
}


// Books a preview that was started with the caps from storedFormatSourceCaps. The stored mode is
// entered as a request, so onStreaming checks and measures it like a fresh change. When the stored
// mode is not on offer, nothing is recorded.
void CaptureFormatControl::noteStartedInStoredMode(const QString &cameraId, const QString &registeredCameraId)
{
    const QVariantMap match = storedSupportedFormat(cameraId, registeredCameraId);
    if (match.isEmpty())
        return;
    m_startedFormats.insert(cameraId, match);
    m_requestedFormats.insert(cameraId, match);
    const QVariantList supported = supportedFormats(cameraId);
    // The first listed mode serves as the way back. If the stored mode is that same one, no
    // rollback entry is made, since going back would restart into the mode that failed.
    if (!supported.isEmpty() && supported.first().toMap() != match)
        m_rollbackFormats.insert(cameraId, supported.first().toMap());
    resetFpsWindow(cameraId, intOf(match, kFps));
}

// Clears what the last attempt left behind: timer, pending mode and error code. The requested and
// rollback modes stay, as applyFormat sets them before the restart.
void CaptureFormatControl::beginRestart(const QString &cameraId, bool confirmWithoutVerification)
{
    cancelVerification(cameraId);
    m_pendingVerificationFormats.remove(cameraId);
    m_formatErrorCodes.remove(cameraId);
    // Written both ways, so a flag left from an earlier restart cannot let a new mode skip its
    // measurement.
    if (confirmWithoutVerification)
        m_confirmWithoutVerification.insert(cameraId);
    else
        m_confirmWithoutVerification.remove(cameraId);
}

// From here on currentFormat answers with this mode, ahead of what the player reports.
void CaptureFormatControl::noteRestarted(const QString &cameraId, const QVariantMap &format)
{
    m_startedFormats.insert(cameraId, format);
    resetFpsWindow(cameraId, intOf(format, kFps));
}

// Ends a change in progress without touching the started, requested and confirmed modes. Together
// with dropModes it clears the per-camera state used here.
void CaptureFormatControl::dropPendingChange(const QString &cameraId)
{
    cancelVerification(cameraId);
    m_pendingVerificationFormats.remove(cameraId);
    m_rollbackFormats.remove(cameraId);
    m_formatErrorCodes.remove(cameraId);
    m_confirmWithoutVerification.remove(cameraId);
}

void CaptureFormatControl::dropModes(const QString &cameraId)
{
    m_startedFormats.remove(cameraId);
    m_confirmedFormats.remove(cameraId);
    m_requestedFormats.remove(cameraId);
    m_fpsWindows.remove(cameraId);
}

// Goes back to the mode remembered before the change or, without one, to the last confirmed mode,
// and keeps the error code so that the status can show why.
void CaptureFormatControl::rollback(const QString &cameraId, const char *statusSource, const QStringList &statusArgs,
                                    const QString &errorCode)
{
    cancelVerification(cameraId);
    // Removed first, so that no later verdict can be passed on the mode being given up.
    m_pendingVerificationFormats.remove(cameraId);
    if (!errorCode.isEmpty())
        m_formatErrorCodes.insert(cameraId, errorCode);
    const QVariantMap previous = m_rollbackFormats.contains(cameraId) ? m_rollbackFormats.value(cameraId)
                                                                      : m_confirmedFormats.value(cameraId);
    GstDevice *device = m_links.deviceHandle(cameraId);
    if (device && !previous.isEmpty()) {
        setStatus(statusSource, statusArgs);
        m_links.restartPreview(cameraId, device, captureFormatCaps(previous), previous, true);
        // Entered a second time because beginRestart wipes the error code.
        if (!errorCode.isEmpty())
            m_formatErrorCodes.insert(cameraId, errorCode);
        // With the rejected mode still in place, onStreaming would find the restored one to be a
        // mismatch and roll back again.
        m_requestedFormats.insert(cameraId, previous);
    } else {
        // Without a device or a known earlier mode there is nothing to restart, so the camera
        // itself is marked as failed.
        m_links.setCameraStatus(cameraId, QStringLiteral("error"));
        setStatus(statusSource, statusArgs);
    }
    emit outputStatusChanged(cameraId);
}

// Accepts the pending mode or, if there is none, the requested one, and stores it for the next
// start. Does nothing when neither is known.
void CaptureFormatControl::confirm(const QString &cameraId)
{
    const QVariantMap value = m_pendingVerificationFormats.contains(cameraId)
                                  ? m_pendingVerificationFormats.value(cameraId)
                                  : m_requestedFormats.value(cameraId);
    if (value.isEmpty())
        return;
    m_confirmedFormats.insert(cameraId, value);
    m_pendingVerificationFormats.remove(cameraId);
    // With this entry gone, the confirmed mode is what a later rollback returns to, unless a new
    // change sets another.
    m_rollbackFormats.remove(cameraId);
    m_formatErrorCodes.remove(cameraId);
    storeConfirmedFormat(cameraId, value);
    emit outputStatusChanged(cameraId);
}

void CaptureFormatControl::cancelVerification(const QString &cameraId)
{
    if (QTimer *timer = m_verificationTimers.take(cameraId)) {
        // Deletion waits for the event loop, and the timer could still fire until then, so it is
        // stopped first.
        timer->stop();
        timer->deleteLater();
    }
}

// Called when the preview delivers. Size and rate are compared with the request first; a match is
// then measured, or accepted at once if the restart asked for that.
void CaptureFormatControl::onStreaming(const QString &cameraId)
{
    video::CameraPreviewPlayer *player = m_links.player(cameraId);
    if (!player)
        return;
    const QVariantMap requested = m_requestedFormats.value(cameraId);
    const QVariantMap source = player->sourceFormat();
    // A camera running in its own default mode has no request to check, so the flag is dropped
    // unused.
    if (requested.isEmpty()) {
        m_confirmWithoutVerification.remove(cameraId);
    } else {
        // An empty source format cannot be compared; the mode then goes on to the next step
        // without this check. The pixel format is not compared, and the rate goes through
        // fpsMatches rather than plain equality.
        if (!source.isEmpty()) {
            if (intOf(requested, kWidth) != intOf(source, kWidth) || intOf(requested, kHeight) != intOf(source, kHeight)
                || !fpsMatches(intOf(requested, kFps), intOf(source, kFps))) {
                rollback(cameraId, QT_TRANSLATE_NOOP("pavo::app::CameraManager", "협상값 불일치 — 이전 모드로 복구"), {},
                         QStringLiteral("NEGOTIATION_MISMATCH"));
                return;
            }
        }
        // remove() tells whether the flag was set and clears it, so it serves for one start.
        if (m_confirmWithoutVerification.remove(cameraId)) {
            // Written directly and not through confirm(), which would clear the error code: after
            // a rollback the reason stays visible in outputStatus.
            m_confirmedFormats.insert(cameraId, requested);
            storeConfirmedFormat(cameraId, requested);
        } else {
            // Streaming has begun, so the timer started next measures the rate over the full
            // interval instead of waiting for a first frame.
            m_pendingVerificationFormats.insert(cameraId, requested);
            startVerification(cameraId);
            setStatus(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "실측 FPS 검증 중 (3초): %1"),
                      {captureFormatLabel(requested)});
        }
    }
    emit outputStatusChanged(cameraId);
}

// Feeds the measurement that verifyAppliedFormat judges. Each counted sample also signals a status
// change, so listeners hear from this at the rate of the frames.
void CaptureFormatControl::addFrameSample(const QString &cameraId, qint64 monotonicMs)
{
    // Only a camera started in a known mode has a window; none is made here.
    const auto window = m_fpsWindows.find(cameraId);
    if (window != m_fpsWindows.end()) {
        window->addSample(monotonicMs);
        emit outputStatusChanged(cameraId);
    }
}

} // namespace pavo::app
