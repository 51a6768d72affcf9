// The member capabilities the resources module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::resources {

inline constexpr CapabilityKey kViewCapability{"resources.view"};
inline constexpr CapabilityKey kManageCapability{"resources.manage"};
inline constexpr CapabilityKey kArchiveCapability{"resources.archive"};

}  // namespace talvaris::resources
