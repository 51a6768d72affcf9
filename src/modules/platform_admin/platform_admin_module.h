// The platform administration's entry: the operator's home tabs it fills (organizations, the global
// supplier and parts catalogue, personal accounts) and the personal accounts source over the run's backend.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::platform_admin {

ModuleEntry moduleEntry();

}  // namespace talvaris::platform_admin
