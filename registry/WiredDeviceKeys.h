#pragma once

#include <QString>

namespace pavo::app {

// The name a device reports before it has a product name, such as
// "1234 (V4L2)"; the camera manager lists such a device provisionally.
bool isProvisionalDeviceName(const QString &name);

// The cable serial an "mf-usb-serial:" key carries, normalised; empty for
// other keys and for serials that cannot be a USB serial number.
QString cableSerialFromStableKey(const QString &stableKey);

} // namespace pavo::app
