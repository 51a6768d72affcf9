// The service history's entry: its module definition and its section of the device page.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::service_history {

ModuleEntry moduleEntry();

}  // namespace talvaris::service_history
