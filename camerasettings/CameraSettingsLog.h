#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QVariantMap>

#include <functional>

// The camera settings service's log category "pavo.camera.settings"; any
// thread (the wired batch worker logs its serial lines here too).
namespace pavo::app {

const QLoggingCategory &lcCameraSettings();

// Writes the trace line of one settings operation; the service fills in the
// bound camera's facts. GUI thread.
using OperationTrace = std::function<void(const QString &transport, const QString &port, const QVariantMap &before,
                                          const QVariantMap &requested, const QVariantMap &after,
                                          const QString &result)>;

} // namespace pavo::app
