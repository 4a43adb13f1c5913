#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// What every request to a wireless camera's HTTP API shares: the URL, the
// request settings, the redirect rule and the bounded reply body. GUI thread
// (the thread of the access manager).
namespace pavo::app {

inline constexpr qsizetype kMaxCameraReplyBytes = 262144;
inline constexpr int kCameraTransferTimeoutMs = 3000;
inline constexpr char kCameraUserAgent[] = "PAVOCameraManager/0.1";
inline constexpr char kDisplayPath[] = "/httpapi/disp";
inline constexpr char kWifiPath[] = "/httpapi/wifi";
inline constexpr char kSystemPath[] = "/httpapi/system";
inline constexpr char kWifiPagePath[] = "/wifi.esp";
inline constexpr char kFormContentType[] = "application/x-www-form-urlencoded";

// "http://<camera access-point address>".
QString defaultCameraBaseUrl();
QUrl cameraUrl(const QString &baseUrl, const QString &path);
QNetworkRequest makeCameraRequest(const QUrl &url);

struct CameraReplyResult
{
    int networkError = 0; // QNetworkReply::NetworkError
    QString errorText;
    int httpStatus = 0;
    QByteArray body; // at most kMaxCameraReplyBytes
    bool failed() const { return networkError != 0; }
    // Answered, with a status other than 200 (0: none given, as the
    // camera's restart answers).
    bool badStatus() const { return httpStatus != 0 && httpStatus != 200; }
    bool succeeded() const { return !failed() && !badStatus(); }
    // No HTTP answer at all: out of reach, refused or timed out.
    bool unanswered() const { return failed() && httpStatus == 0; }
};

// Sends a GET (empty method) or POST; the reply follows redirects only to
// the same scheme, host and port, and holds at most kMaxCameraReplyBytes of
// its body (the rest is read and dropped as it arrives).
QNetworkReply *sendCameraRequest(QNetworkAccessManager *manager, const QUrl &url, const QByteArray &method,
                                 const QByteArray &body);
// The outcome of a finished reply sent by sendCameraRequest.
CameraReplyResult takeCameraReplyResult(QNetworkReply *reply);

} // namespace pavo::app

namespace pavo::app {
// The 16 bytes of the restart command.
QByteArray rebootCommandBody();
}
