#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// Readers of a wireless camera's HTTP replies (display JSON, Wi-Fi JSON, form
// and HTML bodies, answers to form posts) and the writer of the display POST
// body. Pure functions, any thread.
namespace pavo::app {

namespace replytext {
inline constexpr char kNoResponse[] = "카메라에서 응답이 없습니다";
inline constexpr char kUnreadable[] = "카메라 응답을 해석할 수 없습니다";
inline constexpr char kSsidRefused[] = "SSID 변경에 실패했습니다. SSID 형식이나 길이를 확인하세요.";
} // namespace replytext

inline constexpr char kWirelessSsidPrefix[] = "TARK_";

// A JSON object, or false with the Korean source of the failure.
bool parseJsonObject(const QByteArray &body, QJsonObject *json, QString *errorSource);
QVariantMap imageSettingsFromCameraJson(const QJsonObject &json);
// The camera's own object with the requested values over it, without "focus"
// and with "showgrid" only when it was requested; compact, keys sorted.
QByteArray mergeRequestedIntoDisplayJson(const QJsonObject &camera, const QVariantMap &request);

QString decodeFieldText(const QString &text);
QString queryFieldValue(const QString &text, const QString &key);
QString inputFieldValue(const QString &text, const QString &key);
std::optional<int> parseChannelText(const QString &text);
std::optional<QString> ssidFromJsonObject(const QJsonObject &json);
std::optional<QString> ssidFromBody(const QByteArray &body);
std::optional<int> channelFromJsonObject(const QJsonObject &json);
std::optional<int> channelFromBody(const QByteArray &body);

// The camera accepted a form post; a refusal writes the Korean source of
// the refusal text.
bool postReplySucceeded(const QByteArray &body, QString *failureSource);

// "TARK_" and 8 to 20 letters, digits, "-" or "_", after trimming.
bool isValidWirelessSsid(const QString &ssid);
// 0 (automatic) to 11.
inline constexpr int kMaxWifiChannel = 11;
bool isValidWifiChannel(int channel);

} // namespace pavo::app
