#pragma once

#include <QString>
#include <QVariantMap>

// Text rules of wired device keys and cable serials: the keys a wired
// camera's video device is known by, the serial its USB cable reports, the
// USB ids a key carries and the forms of a Windows device path. Pure;
// callable on any thread.
namespace pavo::app::wired {

// The name a device reports before it has a product name, such as
// "1234 (V4L2)"; the camera manager lists such a device provisionally.
bool isProvisionalDeviceName(const QString &name);

// The cable serial an "mf-usb-serial:" key carries, normalised; empty for
// other keys and for serials that cannot be a USB serial number.
QString cableSerialFromStableKey(const QString &stableKey);
// A record's cable serial: the stored one, else the one its key carries,
// else the last one seen.
QString recordCableSerial(const QVariantMap &record);

// The placeholder key of a wired registration not yet bound to a device.
bool isUnboundStableKey(const QString &stableKey);
bool usbVidPidFromStableKey(const QString &stableKey, QString *usbVid = nullptr, QString *usbPid = nullptr);
// One spelling for the forms of the same Windows device path (prefix,
// letter case, interface class and "\global" suffix).
QString canonicalWindowsDevicePath(const QString &path);
// The record's key names the discovered device: equal, or the same Windows
// device path; never for unbound or caps-fallback keys.
bool isSameDeviceKey(const QString &recordKey, const QString &deviceKey);

} // namespace pavo::app::wired
