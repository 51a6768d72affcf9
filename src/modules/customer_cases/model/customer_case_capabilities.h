// The member capabilities the customer-cases module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::customer_cases {

inline constexpr CapabilityKey kViewCapability{"customer_cases.view"};
inline constexpr CapabilityKey kManageCapability{"customer_cases.manage"};

}  // namespace talvaris::customer_cases
