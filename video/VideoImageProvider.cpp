/*
 * Keeps the latest frame and size per camera behind one mutex and serves them to QML. Frames are
 * stored under the plain camera id, so lookups first strip the query that image URLs carry.
 */
#include "VideoImageProvider.h"

#include <QMutexLocker>

#include <utility>

namespace pavo::video {

namespace {
constexpr int kFallbackSide = 16;
}

VideoImageProvider::VideoImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

VideoImageProvider::~VideoImageProvider() = default;

QString VideoImageProvider::imageIdWithoutQuery(const QString &id)
{
    // Cuts at the first question mark: cam1?42 becomes cam1.
    const qsizetype query = id.indexOf(QLatin1Char('?'));
    return query >= 0 ? id.left(query) : id;
}

QImage VideoImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    QImage image;
    {
        QMutexLocker lock(&m_mutex);
        // Copying a QImage shares its pixels, so the lock is held briefly and the frame stays
        // valid if it is replaced meanwhile.
        image = m_frames.value(imageIdWithoutQuery(id));
    }
    // An unknown camera or a stored null frame yields a black 16 by 16 image instead of a failed
    // load.
    if (image.isNull()) {
        image = QImage(kFallbackSide, kFallbackSide, QImage::Format_ARGB32);
        image.fill(Qt::black);
    }
    if (size)
        *size = image.size();
    return image;
}

void VideoImageProvider::setFrame(const QString &cameraId, const QImage &image)
{
    // A frame may be a view of a pipeline buffer that its last copy gives
    // back: that happens here, after the lock, not under it.
    QImage previous;
    QMutexLocker lock(&m_mutex);
    // The index operator inserts a null image for a new camera, so the exchange needs no separate
    // case.
    previous = std::exchange(m_frames[cameraId], image);
    if (!image.isNull())
        m_sizes.insert(cameraId, image.size());
    lock.unlock();
}

QSize VideoImageProvider::frameSize(const QString &id) const
{
    QMutexLocker lock(&m_mutex);
    // An unknown camera gives -1 by -1, which QSize treats as invalid.
    return m_sizes.value(imageIdWithoutQuery(id), QSize(-1, -1));
}

void VideoImageProvider::removeCamera(const QString &cameraId)
{
    // Declared before the lock so that the removed frame is destroyed after the mutex is free.
    QImage previous;
    QMutexLocker lock(&m_mutex);
    previous = m_frames.take(cameraId);
    m_sizes.remove(cameraId);
    lock.unlock();
}

} // namespace pavo::video
