// The pricing section's entry: the offer tab's price surfaces filled with
// PersonalCommerceConfigurationSection and the section's catalogue reads over the run's backend.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::platform_pricing {

ModuleEntry moduleEntry();

}  // namespace talvaris::platform_pricing
