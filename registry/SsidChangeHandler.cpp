#include "CameraRegistry.h"

#include "RegisteredCameraRecord.h"

namespace pavo::app {

void unregisterCameraAfterSsidChange(CameraRegistry *registry, const QString &registeredCameraId,
                                     const QString &ssid)
{
    Q_UNUSED(ssid)
    if (!registry)
        return;
    const QString id = registeredCameraId.trimmed();
    if (!id.isEmpty()) {
        registry->unregisterCamera(id);
        return;
    }
    for (const QVariant &entry : registry->cameras()) {
        const QVariantMap camera = entry.toMap();
        if (!record::isType(camera, record::kWireless))
            continue;
        const QString wirelessId = record::text(camera, record::kRegisteredCameraId);
        if (!wirelessId.isEmpty())
            registry->unregisterCamera(wirelessId);
        return;
    }
}

} // namespace pavo::app
