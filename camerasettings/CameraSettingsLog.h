#pragma once

#include <QLoggingCategory>

// The camera settings service's log category "pavo.camera.settings"; any
// thread (the wired batch worker logs its serial lines here too).
namespace pavo::app {

const QLoggingCategory &lcCameraSettings();

} // namespace pavo::app
