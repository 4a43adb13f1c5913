#pragma once

#include <QLoggingCategory>
#include <QString>

namespace pavo::app {

// The category of every log line of the camera manager and its helpers.
const QLoggingCategory &lcCameraManager();

inline QString boolLogText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace pavo::app
