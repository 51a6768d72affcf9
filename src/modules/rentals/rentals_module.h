// The rentals module's entry: its module definition and sidebar item, the "/rentals" page, and the
// binding of its store port to the backend adapter over the shared client.
//
//   modules.push_back(talvaris::rentals::moduleEntry());   // after resources and customers
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::rentals {

ModuleEntry moduleEntry();

}  // namespace talvaris::rentals
