// The member capabilities the finance module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::finance {

inline constexpr CapabilityKey kViewCapability{"finance.view"};
inline constexpr CapabilityKey kManageCapability{"finance.manage"};
inline constexpr CapabilityKey kIssueCapability{"finance.issue"};
inline constexpr CapabilityKey kConnectCapability{"finance.connect"};

}  // namespace talvaris::finance
