// The member capabilities the workforce module owns (its module key is "technicians").
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::workforce {

inline constexpr CapabilityKey kViewCapability{"technicians.view"};
inline constexpr CapabilityKey kManageCapability{"technicians.manage"};
inline constexpr CapabilityKey kArchiveCapability{"technicians.archive"};
// A worker's own assignments and time entries.
inline constexpr CapabilityKey kSelfServiceCapability{"technicians.self_service"};

}  // namespace talvaris::workforce
