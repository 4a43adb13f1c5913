/*
 * Creates the logging category on first use and returns that same one afterwards.
 */
#include "CameraSettingsLog.h"

namespace pavo::app {

const QLoggingCategory &lcCameraSettings()
{
    static const QLoggingCategory category("pavo.camera.settings");
    return category;
}

} // namespace pavo::app
