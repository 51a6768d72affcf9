// The device analytics module's entry: its module definition with the recorded repairs tile. Its section
// of the customer card is bound by the root's customer card bindings.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::device_analytics {

ModuleEntry moduleEntry();

}  // namespace talvaris::device_analytics
