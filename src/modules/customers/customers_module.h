// The customers module's entry: the customers and locations definitions, the customers tile, the list
// and the customer card's page.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::customers {

ModuleEntry moduleEntry();

}  // namespace talvaris::customers
