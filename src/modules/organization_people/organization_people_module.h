// The organization people's entry: the people section's invite button and the owner access editor's
// second-factor step-up, bound for the root scope.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::organization_people {

ModuleEntry moduleEntry();

}  // namespace talvaris::organization_people
