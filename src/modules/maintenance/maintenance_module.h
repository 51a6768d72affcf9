// The maintenance module's entry: its module definition and navigation entry, and the maintenance page.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::maintenance {

ModuleEntry moduleEntry();

}  // namespace talvaris::maintenance
