// The maintenance module's entry: its module definition and navigation entry, the maintenance page and
// its section of the device page.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::maintenance {

ModuleEntry moduleEntry();

}  // namespace talvaris::maintenance
