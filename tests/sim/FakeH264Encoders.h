#pragma once

#include <QString>

// Stand-ins for the hardware H.264 encoders, registered in this process's
// GStreamer registry under a hardware factory name, so the recording's
// encoder choice and fallback meet them as they would the real ones:
//  - Working: encodes (through the software encoder inside) and has the
//    tuning properties of its family.
//  - Starving: takes every raw buffer and never produces one.
//  - Failing: encodes, then after failAfter() buffers posts an error and
//    refuses every further buffer.
namespace pavo::test {

class FakeH264Encoders
{
public:
    enum class Kind { Working, Starving, Failing };

    // Registers the stand-in under factoryName ("vaapih264enc",
    // "nvh264enc", "qsvh264enc", or "openh264enc", which replaces the
    // software encoder until unregister()); false when registering fails.
    static bool registerAs(const QString &factoryName, Kind kind);
    // Takes the stand-in of factoryName out of the registry again and puts
    // back the factory it replaced.
    static void unregister(const QString &factoryName);

    // Buffers a failing encoder passes before its error; 0 fails the first.
    static void setFailAfter(int buffers);
    static int failAfter();
};

} // namespace pavo::test
