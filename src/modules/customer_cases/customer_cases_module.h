// The customer cases' entry: the module definition, the cases page and the cases' bindings (both store
// ports over the backend client, the conversion rule, the saver of downloaded case files).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::customer_cases {

ModuleEntry moduleEntry();

}  // namespace talvaris::customer_cases
