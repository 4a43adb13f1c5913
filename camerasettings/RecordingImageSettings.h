#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

// The last complete image settings known per camera (under its preview id
// and its registered id), for the names of its recordings, and the blocking
// fetch of a wireless camera's display settings. GUI thread; owns the cache,
// which lives as long as the service and is never emptied.
namespace pavo::app {

class RecordingImageSettings
{
public:
    // Only complete maps are kept.
    void cache(const QString &previewCameraId, const QString &registeredCameraId, const QVariantMap &settings);
    QVariantMap cached(const QString &previewCameraId, const QString &registeredCameraId) const;

    // GET of the display settings on an access manager of its own, waiting
    // in a nested event loop up to timeoutMs; empty on any failure.
    static QVariantMap fetchDisplaySettingsBlocking(const QString &baseUrl, int timeoutMs);

private:
    QHash<QString, QVariantMap> m_cache;
};

} // namespace pavo::app
