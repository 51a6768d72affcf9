// The member capabilities the projects module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::projects {

inline constexpr CapabilityKey kViewCapability{"projects.view"};
inline constexpr CapabilityKey kManageCapability{"projects.manage"};
inline constexpr CapabilityKey kArchiveCapability{"projects.archive"};
// A worker's reduced view of the projects they are assigned to.
inline constexpr CapabilityKey kViewAssignedCapability{"projects.view_assigned"};

}  // namespace talvaris::projects
