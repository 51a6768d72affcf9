// The member capabilities the devices module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::devices {

inline constexpr CapabilityKey kViewCapability{"devices.view"};
inline constexpr CapabilityKey kManageCapability{"devices.manage"};
inline constexpr CapabilityKey kArchiveCapability{"devices.archive"};
inline constexpr CapabilityKey kServiceHistoryCreateCapability{"devices.service_history_create"};

}  // namespace talvaris::devices
