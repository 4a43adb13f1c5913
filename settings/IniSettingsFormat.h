#pragma once

#include "SettingsData.h"

class QSettings;

namespace pavo::app {

// The primary settings file: keys, value shapes, defaults and the legacy
// keys of older versions.
class IniSettingsFormat
{
public:
    enum class ReadResult { Read, EmptyStore };

    // Reads everything into data; sets *needsSave when what was read is not
    // what a save would write.
    static ReadResult read(QSettings &ini, SettingsData &data, bool *needsSave);
    static void write(QSettings &ini, const SettingsData &data);
};

} // namespace pavo::app
