// The service history's entry: its module definition (the history lives on the device page).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::service_history {

ModuleEntry moduleEntry();

}  // namespace talvaris::service_history
