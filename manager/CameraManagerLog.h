#pragma once

#include <QLoggingCategory>
#include <QString>

namespace pavo::app {

// The category of every log line of the camera manager and its helpers.
const QLoggingCategory &lcCameraManager();

// A URL as log lines show it: never with its user name or password, also
// when the text does not parse as a URL.
QString urlForLog(const QString &url);

inline QString boolLogText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace pavo::app
