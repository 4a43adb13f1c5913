/*
 * Binds the interface to its Linux implementation, so callers need only the abstract type.
 */
#include "PlatformAdapter.h"

#include "LinuxPlatformAdapter.h"

namespace pavo::platform {

PlatformAdapter::~PlatformAdapter() = default;

std::unique_ptr<PlatformAdapter> createPlatformAdapter()
{
    return std::make_unique<LinuxPlatformAdapter>();
}

} // namespace pavo::platform
