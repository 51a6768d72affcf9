// The dashboard's entry: the organization's start page at "/" with the tiles of the modules' dashboard
// contributions.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::dashboard {

ModuleEntry moduleEntry();

}  // namespace talvaris::dashboard
