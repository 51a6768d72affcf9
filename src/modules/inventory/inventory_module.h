// The inventory module's entry: its definition, the inventory page and its store bindings.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::inventory {

ModuleEntry moduleEntry();

}  // namespace talvaris::inventory
