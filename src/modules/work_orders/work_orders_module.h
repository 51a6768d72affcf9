// The machine-service work orders' entry: the work-order and reports module definitions, the list and the
// details page (and the old "/work-orders" address), and the bindings of the work-order sections.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::work_orders {

ModuleEntry moduleEntry();

}  // namespace talvaris::work_orders
