// The module catalogue's entry: the organization's catalogue page at "/module-catalog" and the source of
// the visible commercial definitions over the run's backend client.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::module_catalog {

ModuleEntry moduleEntry();

}  // namespace talvaris::module_catalog
