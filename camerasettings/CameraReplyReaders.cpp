/*
 * Turns reply bodies of uncertain shape into settings, network names, channels and verdicts. The
 * body readers for name and channel try a JSON object first and settle on what it holds; otherwise
 * they search the body as form text or HTML. An absent optional means no usable value was found,
 * which differs from channel 0, the automatic one. The functions keep no state between calls
 * beyond constant key lists and patterns.
 */
#include "CameraReplyReaders.h"

#include "CameraSettingsLog.h"
#include "ImageSettingsValues.h"
#include "WirelessNetworkNames.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace pavo::app {

namespace {

// The order is the priority: the first key with a usable value wins. JSON lookup is
// case-sensitive, hence the separate spellings.
const QStringList &ssidKeys()
{
    static const QStringList keys{QStringLiteral("ssid"), QStringLiteral("SSID"), QStringLiteral("wifiSsid"),
                                  QStringLiteral("WifiSsid")};
    return keys;
}

const QStringList &channelKeys()
{
    static const QStringList keys{QStringLiteral("channel"), QStringLiteral("wifiChannel"),
                                  QStringLiteral("input-channel")};
    return keys;
}

// Valid JSON that is not an object, such as an array, counts as no object too.
std::optional<QJsonObject> jsonObjectOf(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// A JSON number with a non-zero whole value; booleans are not numbers here.
int toggleFromJson(const QJsonValue &value)
{
    // A missing key arrives as an undefined value and ends here as 0. Of the numbers, 2 and -1
    // give 1, while 0 and 1.5 give 0.
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return (std::floor(number) == number && number != 0.0) ? 1 : 0;
}

// Clamped while still a double: a number beyond int's range has no int.
int levelFromJson(const QJsonValue &value, int max)
{
    if (!value.isDouble())
        return 0;
    // The cast drops the fraction: with a max of 10, 7.9 gives 7, 300 gives 10 and -4 gives 0.
    return int(std::clamp(value.toDouble(), 0.0, double(max)));
}

// The pattern must hold %1 for the key and have the value as its first capturing group. An empty
// result means either no match or an empty value; callers treat both as not found.
QString fieldMatch(const QString &pattern, const QString &text, const QString &key)
{
    const QRegularExpression expression(pattern.arg(QRegularExpression::escape(key)),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(text);
    return match.hasMatch() ? decodeFieldText(match.captured(1)) : QString();
}

std::optional<int> selectedChannelOption(const QString &text)
{
    constexpr auto kDotAll = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    static const QRegularExpression select(
        QStringLiteral("<select\\b[^>]*\\bid\\s*=\\s*([\"'])input-channel\\1[^>]*>([\\s\\S]*?)</select>"), kDotAll);
    static const QRegularExpression option(QStringLiteral("<option\\b([^>]*)>([\\s\\S]*?)</option>"), kDotAll);
    // The word must stand alone among the attributes, so data-selected does not mark an option as
    // chosen.
    static const QRegularExpression selected(QStringLiteral("(?:^|\\s)selected(?:\\s|=|/|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression value(QStringLiteral("\\bvalue\\s*=\\s*([\"'])(.*?)\\1"), kDotAll);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const QRegularExpressionMatch selectMatch = select.match(text);
    if (!selectMatch.hasMatch())
        return std::nullopt;
    QRegularExpressionMatchIterator options = option.globalMatch(selectMatch.captured(2));
    while (options.hasNext()) {
        const QRegularExpressionMatch optionMatch = options.next();
        const QString attributes = optionMatch.captured(1);
        if (!selected.match(attributes).hasMatch())
            continue;
        // The value attribute goes before the visible label: value="6" with the label "Channel 6"
        // gives 6. Without the attribute, the label is stripped of tags and must itself be a
        // channel.
        const QRegularExpressionMatch valueMatch = value.match(attributes);
        QString candidate;
        if (valueMatch.hasMatch())
            candidate = valueMatch.captured(2).trimmed();
        else
            candidate = optionMatch.captured(2).trimmed().remove(tag).trimmed();
        // The first selected option decides, even when its text is no channel; later options are
        // not tried.
        return parseChannelText(candidate);
    }
    return std::nullopt;
}

} // namespace

// Both output pointers may be null. On failure *json is left as it was, and the log gets only the
// size of the body, not its content.
bool parseJsonObject(const QByteArray &body, QJsonObject *json, QString *errorSource)
{
    if (body.isEmpty()) {
        qCWarning(lcCameraSettings()).noquote() << "parseJsonObject empty response";
        if (errorSource)
            *errorSource = QString::fromUtf8(replytext::kNoResponse);
        return false;
    }
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    if (!object) {
        qCWarning(lcCameraSettings()).noquote() << "parseJsonObject non-object body size=" << body.size();
        if (errorSource)
            *errorSource = QString::fromUtf8(replytext::kUnreadable);
        return false;
    }
    if (json)
        *json = *object;
    return true;
}

QVariantMap imageSettingsFromCameraJson(const QJsonObject &json)
{
    QVariantMap settings{{QLatin1String(kFlipKey), toggleFromJson(json.value(QLatin1String(kFlipKey)))},
                         {QLatin1String(kMirrorKey), toggleFromJson(json.value(QLatin1String(kMirrorKey)))},
                         {QLatin1String(kShadingKey), levelFromJson(json.value(QLatin1String(kShadingKey)), kShadingMax)},
                         {QLatin1String(kSenseKey), levelFromJson(json.value(QLatin1String(kSenseKey)), kSenseMax)}};
    // The grid key is what the camera's focus setting is read from, and the focus key counts only
    // without it. When the camera sends neither, the result has no focus entry, unlike the four
    // settings above, which fall back to 0.
    if (json.contains(QLatin1String(kShowGridKey)))
        settings.insert(QLatin1String(kFocusKey), toggleFromJson(json.value(QLatin1String(kShowGridKey))));
    else if (json.contains(QLatin1String(kFocusKey)))
        settings.insert(QLatin1String(kFocusKey), toggleFromJson(json.value(QLatin1String(kFocusKey))));
    return settings;
}

QByteArray mergeRequestedIntoDisplayJson(const QJsonObject &camera, const QVariantMap &request)
{
    // Starting from the camera's object sends back fields this code does not know unchanged. For
    // example, camera {"a":1,"b":5,"showgrid":1} with request {"a":0} gives {"a":0,"b":5}.
    QJsonObject merged = camera;
    for (auto it = request.cbegin(); it != request.cend(); ++it)
        merged.insert(it.key(), it.value().toInt());
    if (!request.contains(QLatin1String(kShowGridKey)))
        merged.remove(QLatin1String(kShowGridKey));
    // Runs after the merge, so the key is dropped even when the request carried it.
    merged.remove(QLatin1String(kFocusKey));
    return QJsonDocument(merged).toJson(QJsonDocument::Compact);
}

QString decodeFieldText(const QString &text)
{
    // Trimming comes before decoding, so spaces written as %20 at the ends survive. A plus sign is
    // left as it is.
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(QLatin1Char('%')))
        return trimmed;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(trimmed.toUtf8()));
}

QString queryFieldValue(const QString &text, const QString &key)
{
    // The key must follow the start of the text, & or ?, so "channel" does not match inside
    // "wifiChannel=6". The value ends at &, #, a quote or white space.
    return fieldMatch(QStringLiteral("(?:^|[&?])%1=([^&\\s#\"']*)"), text, key);
}

QString inputFieldValue(const QString &text, const QString &key)
{
    // Attributes may come in either order, so name before value is tried first, then the reverse.
    // Excluding > between them keeps both in one tag.
    const QString nameFirst = fieldMatch(QStringLiteral("name=[\"']%1[\"'][^>]*value=[\"']([^\"']*)[\"']"), text, key);
    if (!nameFirst.isEmpty())
        return nameFirst;
    return fieldMatch(QStringLiteral("value=[\"']([^\"']*)[\"'][^>]*name=[\"']%1[\"']"), text, key);
}

std::optional<int> parseChannelText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // AUTO and "0" both give 0; "6" gives 6, while "12" and "6a" give nothing.
    if (trimmed.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int channel = trimmed.toInt(&ok, 10);
    if (ok && isValidWifiChannel(channel))
        return channel;
    return std::nullopt;
}

std::optional<QString> ssidFromJsonObject(const QJsonObject &json)
{
    for (const QString &key : ssidKeys()) {
        if (!json.contains(key))
            continue;
        // A value that is not a string reads as empty, so the search moves on to the next key.
        const QString raw = json.value(key).toString();
        const QString name = decodeFieldText(raw);
        // Trimmed, a name with a control character could pass as another
        // camera's network; as it came, the canonical form refuses it.
        if (!name.isEmpty())
            return wireless::holdsControlCharacter(raw) ? raw : name;
    }
    return std::nullopt;
}

std::optional<QString> ssidFromBody(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    // An object without a name ends the search; its text is not scanned as a form.
    if (const std::optional<QJsonObject> object = jsonObjectOf(body))
        return ssidFromJsonObject(*object);
    const QString text = QString::fromUtf8(body).trimmed();
    // Broken JSON or an array is refused here, so that no name is picked out of its fragments.
    if (text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('[')))
        return std::nullopt;
    for (const QString &key : ssidKeys()) {
        QString value = queryFieldValue(text, key);
        if (value.isEmpty())
            value = inputFieldValue(text, key);
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

std::optional<int> channelFromJsonObject(const QJsonObject &json)
{
    for (const QString &key : channelKeys()) {
        if (!json.contains(key))
            continue;
        const QJsonValue value = json.value(key);
        if (value.isString()) {
            if (const std::optional<int> channel = parseChannelText(value.toString()))
                return channel;
        } else if (value.isDouble()) {
            const double number = value.toDouble();
            // The range is checked before the cast to int. 6.0 gives 6, while 6.5 and 12 are
            // passed over for the next key.
            if (std::floor(number) == number && number >= 0.0 && number <= double(kMaxWifiChannel))
                return int(number);
        }
    }
    return std::nullopt;
}

std::optional<int> channelFromBody(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    if (const std::optional<QJsonObject> object = jsonObjectOf(body))
        return channelFromJsonObject(*object);
    const QString text = QString::fromUtf8(body);
    // The selected option of the channel list goes before the form fields, which are tried only
    // when it yields no channel.
    if (const std::optional<int> channel = selectedChannelOption(text))
        return channel;
    for (const QString &key : channelKeys()) {
        std::optional<int> channel = parseChannelText(queryFieldValue(text, key));
        if (!channel)
            channel = parseChannelText(inputFieldValue(text, key));
        if (channel)
            return channel;
    }
    return std::nullopt;
}

// Success is the default: an empty body or an object without a sign of failure is accepted. The
// failure text is written only on refusal, and its pointer may be null.
bool postReplySucceeded(const QByteArray &body, QString *failureSource)
{
    auto refuse = [failureSource] {
        if (failureSource)
            *failureSource = QString::fromUtf8(replytext::kSsidRefused);
        return false;
    };
    if (body.isEmpty())
        return true;
    if (const std::optional<QJsonObject> object = jsonObjectOf(body)) {
        if (!object->value(QLatin1String("error")).toString().trimmed().isEmpty())
            return refuse();
        // When present, success must be the JSON boolean true; a number or string reads as false
        // and refuses.
        if (object->contains(QLatin1String("success")) && !object->value(QLatin1String("success")).toBool())
            return refuse();
        if (object->contains(QLatin1String("result"))) {
            const QString result = object->value(QLatin1String("result")).toString().trimmed().toLower();
            if (result == QLatin1String("fail") || result == QLatin1String("error"))
                return refuse();
        }
        return true;
    }
    const QString text = QString::fromUtf8(body).trimmed().toLower();
    // Outside a JSON object, either word anywhere in the text refuses, in upper or lower case.
    if (text.contains(QLatin1String("error")) || text.contains(QLatin1String("fail")))
        return refuse();
    return true;
}

bool isValidWirelessSsid(const QString &ssid)
{
    // With the five-character prefix, a valid name has 13 to 25 characters. Only a copy is
    // trimmed, so a caller that sends the name must trim its own.
    static const QRegularExpression rule(QStringLiteral("^TARK_[A-Za-z0-9_-]{8,20}$"));
    return rule.match(ssid.trimmed()).hasMatch();
}

bool isValidWifiChannel(int channel)
{
    return channel >= 0 && channel <= kMaxWifiChannel;
}

} // namespace pavo::app
