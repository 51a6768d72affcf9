// The member capabilities of maintenance plans.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::maintenance {

inline constexpr CapabilityKey kViewCapability{"maintenance.view"};
inline constexpr CapabilityKey kManageCapability{"maintenance.manage"};
inline constexpr CapabilityKey kDeactivateCapability{"maintenance.deactivate"};

}  // namespace talvaris::maintenance
