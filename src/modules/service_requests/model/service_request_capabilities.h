// The member capabilities the service-requests module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::service_requests {

inline constexpr CapabilityKey kViewCapability{"service_requests.view"};
inline constexpr CapabilityKey kManageCapability{"service_requests.manage"};
inline constexpr CapabilityKey kCancelCapability{"service_requests.cancel"};

}  // namespace talvaris::service_requests
