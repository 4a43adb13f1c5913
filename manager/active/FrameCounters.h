#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace pavo::video {
class VideoImageProvider;
}

namespace pavo::app {

// The frame counter and the frame size of each active camera that the
// tiles follow ("frameTicks", "frameSizes"): one tick per delivered frame,
// the size as the image provider holds it. GUI thread only.
class FrameCounters : public QObject
{
    Q_OBJECT

public:
    explicit FrameCounters(video::VideoImageProvider *provider, QObject *parent = nullptr);

    QVariantMap ticks() const { return m_ticks; }
    QVariantMap sizes() const { return m_sizes; }
    void onFrameReady(const QString &cameraId);
    // The camera is no longer active.
    void forget(const QString &cameraId);

signals:
    void ticksChanged();
    void sizesChanged();

private:
    video::VideoImageProvider *m_provider = nullptr;
    QVariantMap m_ticks;
    QVariantMap m_sizes;
};

} // namespace pavo::app
