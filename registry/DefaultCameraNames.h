#pragma once

#include <QString>
#include <QVariantMap>

// The default names of registered cameras ("Wired camera 2", "Wireless
// camera") in each interface language, and the numbers of default wired names.
//
// The recognisers (parse/is*) are pure and callable on any thread. The
// translated names (trWiredName, trWirelessName, wiredName, wirelessNameForSsid)
// go through QCoreApplication::translate under the context
// "pavo::app::CameraRegistry", the one the catalogues list them under; they
// follow the translator installed on the application, which the GUI thread
// swaps on a language change, so call them on the GUI thread.
namespace pavo::app::defaultnames {

QString trWiredName();
QString trWirelessName();
// trWiredName() + " " + the number (at least 1).
QString wiredName(int oneBasedNumber);
// The canonical network name when the ssid has one; else trWirelessName().
QString wirelessNameForSsid(const QString &ssid);

// A wired default name in any interface language, alone (number 1) or with a
// positive number after a space.
bool parseWiredNumber(const QString &name, int *number);
bool isWirelessBaseName(const QString &name);
// The wired base names in any language, and the old "Camera".
bool isWiredBaseName(const QString &name);
bool isBaseName(const QString &name);

// The record's default wired number: the stored one, else the one its
// display name carries; 0 for none.
int wiredNumberOf(const QVariantMap &record);
// The operator renamed the camera to something other than a default name.
bool hasUserChosenName(const QVariantMap &record);

} // namespace pavo::app::defaultnames
