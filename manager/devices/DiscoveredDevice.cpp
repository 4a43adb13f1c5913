/*
 * Flattens device records into string-keyed variant rows, one row per record and in list order.
 */
#include "DiscoveredDevice.h"

namespace pavo::app {

QVariantMap toVariantMap(const DiscoveredDevice &device)
{
    // These keys are present in each row even when the value is empty or zero, so a reader needs
    // no check for them. Renaming one breaks the readers that look it up by this text.
    QVariantMap row{
        {QStringLiteral("id"), device.id},
        {QStringLiteral("name"), device.name},
        {QStringLiteral("stableKey"), device.stableKey},
        {QStringLiteral("deviceApi"), device.deviceApi},
        {QStringLiteral("devicePath"), device.devicePath},
        {QStringLiteral("usbVid"), device.usbVid},
        {QStringLiteral("usbPid"), device.usbPid},
        {QStringLiteral("cameraModel"), device.cameraModel},
        {QStringLiteral("modelConfidence"), device.modelConfidence},
        {QStringLiteral("modelSource"), device.modelSource},
        {QStringLiteral("wiredSettingsCandidate"), device.wiredSettingsCandidate},
        {QStringLiteral("registered"), device.registered},
        {QStringLiteral("registeredCameraId"), device.registeredCameraId},
        {QStringLiteral("wiredDefaultNumber"), device.wiredDefaultNumber},
    };
    if (!device.wiredCableSerial.isEmpty())
        row.insert(QStringLiteral("wiredCableSerial"), device.wiredCableSerial);
    // The test is on whether an ordinal is set, not on its value, so ordinal 0 is still written.
    if (device.discoveryOrdinal)
        row.insert(QStringLiteral("discoveryOrdinal"), *device.discoveryOrdinal);
    return row;
}

QVariantList toVariantList(const DiscoveredDeviceList &devices)
{
    QVariantList rows;
    rows.reserve(devices.size());
    for (const DiscoveredDevice &device : devices)
        rows.append(toVariantMap(device));
    return rows;
}

} // namespace pavo::app
