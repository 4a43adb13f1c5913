#pragma once

#include "SettingsData.h"

#include <QJsonObject>

namespace pavo::app {

// The settings.json mirror, read only when the INI store is empty.
class JsonSettingsFormat
{
public:
    static void read(const QJsonObject &json, SettingsData &data, bool *needsSave);
    static QJsonObject write(const SettingsData &data);
};

} // namespace pavo::app
