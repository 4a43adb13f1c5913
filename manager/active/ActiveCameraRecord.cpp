/*
 * Converts an active camera's record to a string-keyed map and fills its identity from a
 * discovered device. The identity fields appear both in a table that toMap loops over and as
 * assignments in copyIdentityFrom, so a new one must go into both.
 */
#include "ActiveCameraRecord.h"

#include "RecordKeys.h"

namespace pavo::app {

using namespace keys;

namespace {

// Pairs a map key with a pointer to the member holding its value, so one loop serves all the
// fields.
struct IdentityField
{
    const char *key;
    QVariant ActiveCameraRecord::*member;
};

constexpr IdentityField kIdentityFields[] = {
    {"deviceApi", &ActiveCameraRecord::deviceApi},
    {"devicePath", &ActiveCameraRecord::devicePath},
    {"usbVid", &ActiveCameraRecord::usbVid},
    {"usbPid", &ActiveCameraRecord::usbPid},
    {"cameraModel", &ActiveCameraRecord::cameraModel},
    {"modelConfidence", &ActiveCameraRecord::modelConfidence},
    {"modelSource", &ActiveCameraRecord::modelSource},
    {"stableKey", &ActiveCameraRecord::stableKey},
};

} // namespace

void ActiveCameraRecord::copyIdentityFrom(const DiscoveredDevice &device)
{
    deviceApi = device.deviceApi;
    devicePath = device.devicePath;
    usbVid = device.usbVid;
    usbPid = device.usbPid;
    cameraModel = device.cameraModel;
    modelConfidence = device.modelConfidence;
    modelSource = device.modelSource;
    stableKey = device.stableKey;
}

QVariantMap ActiveCameraRecord::toMap() const
{
    QVariantMap map{{kId, id},
                    {kName, name},
                    {kType, type},
                    {kStatus, status},
                    {kRegisteredCameraId, registeredCameraId},
                    {kRecording, recording},
                    {kRecordingPending, recordingPending},
                    {kRecordingStatus, recordingStatus}};
    if (recordingStartedAtMs)
        map.insert(QStringLiteral("recordingStartedAtMs"), *recordingStartedAtMs);
    if (expectedSsid)
        map.insert(QStringLiteral("expectedSsid"), *expectedSsid);
    // This tests whether the optional is set, not its value, so a link that is down still appears
    // as false.
    if (wifiLinkOk)
        map.insert(QStringLiteral("wifiLinkOk"), *wifiLinkOk);
    // An invalid QVariant leaves its key out, while a valid but empty string still gets one.
    for (const IdentityField &field : kIdentityFields) {
        if ((this->*field.member).isValid())
            map.insert(QString::fromLatin1(field.key), this->*field.member);
    }
    return map;
}

} // namespace pavo::app
