#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace pavo::video {

// The latest frame of every preview camera, for "image://preview/<id>?<tick>".
// setFrame runs on GStreamer streaming threads, requestImage on the QML image
// thread (the GUI thread), the rest on the GUI thread; one mutex guards both
// tables and is held only for the lookups, never for a pixel copy. A frame
// may be a view of a pipeline buffer (the player's frames are): the last copy
// of it to go gives the buffer back, which a replaced or removed frame does
// after the lock is released.
class VideoImageProvider : public QQuickImageProvider
{
public:
    VideoImageProvider();
    ~VideoImageProvider() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    void setFrame(const QString &cameraId, const QImage &image);
    QSize frameSize(const QString &id) const;
    void removeCamera(const QString &cameraId);

    static QString imageIdWithoutQuery(const QString &id);

private:
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_frames;
    // Size of the latest non-null frame; a null frame leaves it in place.
    QHash<QString, QSize> m_sizes;
};

} // namespace pavo::video
