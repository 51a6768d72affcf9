// The member capabilities the customers module owns (customers and their locations).
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::customers {

inline constexpr CapabilityKey kViewCapability{"customers.view"};
inline constexpr CapabilityKey kManageCapability{"customers.manage"};
inline constexpr CapabilityKey kArchiveCapability{"customers.archive"};
inline constexpr CapabilityKey kLocationsManageCapability{"locations.manage"};

}  // namespace talvaris::customers
