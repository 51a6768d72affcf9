// The workforce module's entry: its module definition ("technicians"), the workforce page ("/employees")
// and its repository over the backend client.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::workforce {

ModuleEntry moduleEntry();

}  // namespace talvaris::workforce
