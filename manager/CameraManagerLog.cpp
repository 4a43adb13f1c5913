#include "CameraManagerLog.h"

namespace pavo::app {

const QLoggingCategory &lcCameraManager()
{
    static const QLoggingCategory category("pavo.camera.manager");
    return category;
}

} // namespace pavo::app
