// The member capabilities the costs module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::costs {

inline constexpr CapabilityKey kViewCapability{"costs.view"};
inline constexpr CapabilityKey kManageCapability{"costs.manage"};
inline constexpr CapabilityKey kArchiveCapability{"costs.archive"};

}  // namespace talvaris::costs
