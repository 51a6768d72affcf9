// The party registry's entry: the party directory and the customer party candidates bound to the backend,
// and the registry's text tables.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::parties {

ModuleEntry moduleEntry();

}  // namespace talvaris::parties
