#include "VideoImageProvider.h"

#include <QMutexLocker>

namespace pavo::video {

namespace {
constexpr int kFallbackSide = 16;
}

VideoImageProvider::VideoImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

VideoImageProvider::~VideoImageProvider() = default;

QString VideoImageProvider::imageIdWithoutQuery(const QString &id)
{
    const qsizetype query = id.indexOf(QLatin1Char('?'));
    return query >= 0 ? id.left(query) : id;
}

QImage VideoImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    QImage image;
    {
        QMutexLocker lock(&m_mutex);
        image = m_frames.value(imageIdWithoutQuery(id));
    }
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
    QMutexLocker lock(&m_mutex);
    m_frames.insert(cameraId, image);
    if (!image.isNull())
        m_sizes.insert(cameraId, image.size());
}

QSize VideoImageProvider::frameSize(const QString &id) const
{
    QMutexLocker lock(&m_mutex);
    return m_sizes.value(imageIdWithoutQuery(id), QSize(-1, -1));
}

void VideoImageProvider::removeCamera(const QString &cameraId)
{
    QMutexLocker lock(&m_mutex);
    m_frames.remove(cameraId);
    m_sizes.remove(cameraId);
}

} // namespace pavo::video
