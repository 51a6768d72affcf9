// The devices module's entry: its module definition and dashboard tile, the devices list and the device
// page, and its bindings (the location usage guard over the devices).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::devices {

ModuleEntry moduleEntry();

}  // namespace talvaris::devices
