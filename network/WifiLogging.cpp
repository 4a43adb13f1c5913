/*
 * Defines, in one place, the category object that the header only declares.
 */
#include "WifiLogging.h"

Q_LOGGING_CATEGORY(lcWifiConnect, "pavo.wifi.connect")
