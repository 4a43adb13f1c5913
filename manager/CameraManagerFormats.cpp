// Capture formats and preview outputs of wired cameras. Least members: the
// modes are not listed yet, so every camera runs in its default mode and no
// verification follows its first frame.
#include "CameraManager.h"

#include "CameraPreviewPlayer.h"
#include "LocalSettingsStore.h"

namespace pavo::app {

// Answers the format and preview output queries with empty values, and leaves the apply and
// verification calls without effect. Callers must therefore take an empty map as "no format
// known": the recording code then falls back to a default profile for wireless cameras and to none
// for wired ones. Two methods do change state: one hands a confirmed format to the settings store,
// the other records a frame rate target.
QVariantList CameraManager::supportedFormats(const QString &) const
{
    return {};
}

QVariantMap CameraManager::currentFormat(const QString &) const
{
    return {};
}

void CameraManager::applyFormat(const QString &, int, int, int, const QString &) {}

QVariantList CameraManager::supportedResolutionOptions(const QString &) const
{
    return {};
}

QVariantList CameraManager::supportedFpsOptions(const QString &, int, int) const
{
    return {};
}

QVariantList CameraManager::previewResolutionPresets(const QString &) const
{
    return {};
}

QVariantList CameraManager::previewFpsPresets(const QString &) const
{
    return {};
}

QVariantMap CameraManager::previewOutput(const QString &) const
{
    return {};
}

void CameraManager::applyPreviewOutput(const QString &, const QString &, const QString &) {}

QVariantMap CameraManager::outputStatus(const QString &) const
{
    return {};
}

QString CameraManager::storedFormatSourceCaps(const QString &, const QString &) const
{
    return QString();
}

QVariantMap CameraManager::findSupportedFormat(const QString &, int, int, int, const QString &) const
{
    return {};
}

QString CameraManager::captureFormatCaps(const QVariantMap &) const
{
    return QString();
}

QString CameraManager::captureFormatLabel(const QVariantMap &) const
{
    return QString();
}

void CameraManager::applyPreviewOutputToPlayer(const QString &) {}

void CameraManager::startFormatVerification(const QString &) {}

// Stored under the registered id, not the active camera id. Without a store or a registration
// nothing is kept. Just these four keys are passed on, and one missing from the given map is
// stored as an invalid QVariant.
void CameraManager::storeConfirmedFormat(const QString &cameraId, const QVariantMap &format)
{
    const QString regId = registeredCameraIdOf(cameraId);
    if (!m_store || regId.isEmpty())
        return;
    m_store->setFormatForCamera(regId, {{QStringLiteral("width"), format.value(QStringLiteral("width"))},
                                        {QStringLiteral("height"), format.value(QStringLiteral("height"))},
                                        {QStringLiteral("fps"), format.value(QStringLiteral("fps"))},
                                        {QStringLiteral("pixelFormat"), format.value(QStringLiteral("pixelFormat"))}});
}

// A second call for the same camera replaces its earlier target.
void CameraManager::resetFpsWindow(const QString &cameraId, int targetFps)
{
    m_fpsWindowTargets.insert(cameraId, targetFps);
}

} // namespace pavo::app
