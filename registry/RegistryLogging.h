#pragma once

#include <QLoggingCategory>
#include <QString>

namespace pavo::app {

Q_DECLARE_LOGGING_CATEGORY(lcCameraRegistry)

// A value from outside (network name, device key, cable serial) for a
// key=value log item: control characters become blanks, and a value that
// holds a blank or "=" (a caps-based device key does) is quoted so that it
// cannot read as a second pair.
QString registryLogValue(const QString &text);

} // namespace pavo::app
