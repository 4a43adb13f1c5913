/*
 * Files one settings map under two camera ids and finds it again by whichever id is known, and
 * separately asks a camera for its display settings over HTTP. The fetch turns an asynchronous
 * request into a blocking call and doesn't touch the cache, so a caller that wants the result kept
 * must pass it to the cache itself.
 */
#include "RecordingImageSettings.h"

#include "CameraHttpRequests.h"
#include "CameraReplyReaders.h"
#include "CameraSettingsLog.h"
#include "ImageSettingsValues.h"
#include "SettingsText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace pavo::app {

void RecordingImageSettings::cache(const QString &previewCameraId, const QString &registeredCameraId,
                                   const QVariantMap &settings)
{
    if (!isCompleteImageSettings(settings))
        return;
    // The preview id comes first here and in the lookup, so it wins when the two ids hold
    // different maps. Empty ids are skipped, or cameras without an id would share one entry.
    for (const QString &id : {previewCameraId, registeredCameraId}) {
        if (!id.isEmpty())
            m_cache.insert(id, settings);
    }
}

QVariantMap RecordingImageSettings::cached(const QString &previewCameraId, const QString &registeredCameraId) const
{
    for (const QString &id : {previewCameraId, registeredCameraId}) {
        if (id.isEmpty())
            continue;
        const QVariantMap settings = m_cache.value(id);
        if (isCompleteImageSettings(settings))
            return settings;
    }
    return {};
}

QVariantMap RecordingImageSettings::fetchDisplaySettingsBlocking(const QString &baseUrl, int timeoutMs)
{
    QNetworkAccessManager manager;
    const QUrl url = cameraUrl(baseUrl, QLatin1String(kDisplayPath));
    QNetworkReply *reply = sendCameraRequest(&manager, url, {}, {});
    if (!reply)
        return {};
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    // The loop ends on either the timer or the reply, and only the reply's state tells which.
    // Disconnecting before the abort keeps the finished signal that abort emits from reaching the
    // loop.
    if (!reply->isFinished()) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        qCWarning(lcCameraSettings()) << "recording-settings-fetch timeout url=" << url;
        return {};
    }
    const CameraReplyResult result = takeCameraReplyResult(reply);
    reply->deleteLater();
    // A reply must pass both tests: a status from 200 to 299 and no failure reported by the
    // result.
    if (result.httpStatus < 200 || result.httpStatus > 299 || result.failed()) {
        qCWarning(lcCameraSettings()).noquote() << "recording-settings-fetch fail status=" << result.httpStatus
                                                << "error=" << result.networkError;
        return {};
    }
    QJsonObject json;
    QString errorSource;
    if (!parseJsonObject(result.body, &json, &errorSource)) {
        qCWarning(lcCameraSettings()).noquote() << "recording-settings-fetch parse fail:"
                                                << translateSettingsText(errorSource);
        return {};
    }
    return imageSettingsFromCameraJson(json);
}

} // namespace pavo::app
