/*
 * Unregisters a camera when its network name changes and reports how far that got: the id used,
 * whether it was registered, whether it was removed and, if not, why. The caller may leave the id
 * blank; the first wireless camera in the registry's list is then taken.
 */
#include "CameraRegistry.h"

#include "RegisteredCameraRecord.h"

namespace pavo::app {

namespace {

QString firstWirelessCamera(const CameraRegistry &registry)
{
    for (const QVariant &entry : registry.cameras()) {
        const QVariantMap camera = entry.toMap();
        if (record::isType(camera, record::kWireless))
            return record::text(camera, record::kRegisteredCameraId);
    }
    return {};
}

} // namespace

SsidChangeUnregistration unregisterCameraAfterSsidChange(CameraRegistry *registry, const QString &registeredCameraId,
                                                         const QString &ssid)
{
    Q_UNUSED(ssid)
    SsidChangeUnregistration outcome;
    if (!registry)
        return outcome;
    const QString given = registeredCameraId.trimmed();
    outcome.registeredCameraId = given.isEmpty() ? firstWirelessCamera(*registry) : given;
    // An unknown id is still handed back in the outcome, but unregisterCamera is not called for
    // it.
    if (outcome.registeredCameraId.isEmpty() || registry->cameraById(outcome.registeredCameraId).isEmpty())
        return outcome;
    outcome.registered = true;
    outcome.unregistered = registry->unregisterCamera(outcome.registeredCameraId);
    // A registered camera is refused only with a reason, in the status.
    if (!outcome.unregistered)
        outcome.refusal = registry->statusMessage();
    return outcome;
}

} // namespace pavo::app
