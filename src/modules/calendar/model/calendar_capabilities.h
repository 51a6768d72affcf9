// The member capabilities the calendar module owns.
#pragma once

#include "src/platform/capability_key.h"

namespace talvaris::calendar {

inline constexpr CapabilityKey kViewCapability{"calendar.view"};

}  // namespace talvaris::calendar
