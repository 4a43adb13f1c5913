/*
 * Counts delivered frames per camera and keeps each camera's last valid frame size, signalling
 * size changes apart from ticks so that a steady stream does not report its size again.
 */
#include "FrameCounters.h"

#include "VideoImageProvider.h"

namespace pavo::app {

FrameCounters::FrameCounters(video::VideoImageProvider *provider, QObject *parent)
    : QObject(parent), m_provider(provider)
{
}

void FrameCounters::onFrameReady(const QString &cameraId)
{
    // A missing entry reads as 0, so the first frame gives 1.
    m_ticks.insert(cameraId, m_ticks.value(cameraId).toInt() + 1);
    emit ticksChanged();
    if (!m_provider)
        return;
    const QSize size = m_provider->frameSize(cameraId);
    // Also keeps the aspect division below from a zero height.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const QVariantMap stored = m_sizes.value(cameraId).toMap();
    if (stored.value(QStringLiteral("w")).toInt() == size.width()
        && stored.value(QStringLiteral("h")).toInt() == size.height())
        return;
    m_sizes.insert(cameraId, QVariantMap{{QStringLiteral("w"), size.width()},
                                         {QStringLiteral("h"), size.height()},
                                         {QStringLiteral("aspect"), double(size.width()) / size.height()}});
    emit sizesChanged();
}

// Signals only for a map that held the camera, so a repeated call is silent.
void FrameCounters::forget(const QString &cameraId)
{
    if (m_ticks.remove(cameraId) > 0)
        emit ticksChanged();
    if (m_sizes.remove(cameraId) > 0)
        emit sizesChanged();
}

} // namespace pavo::app
