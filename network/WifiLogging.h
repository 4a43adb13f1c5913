#pragma once

#include <QLoggingCategory>

// "pavo.wifi.connect": the Wi-Fi connect service and its reachability poll.
Q_DECLARE_LOGGING_CATEGORY(lcWifiConnect)
