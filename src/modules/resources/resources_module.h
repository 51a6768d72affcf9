// The resources module's entry: its module definition and sidebar item; no page of its own yet (the
// workspace's "/resources" stays a planned area).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::resources {

ModuleEntry moduleEntry();

}  // namespace talvaris::resources
