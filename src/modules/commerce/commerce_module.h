// The commerce module's entry: its stores over the backend client (the commerce repository with the
// run's checkout host, the public offer availability, the order services), the pages of /commerce and
// /build-system, and the root view's commerce return page and public offer entry.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::commerce {

ModuleEntry moduleEntry();

}  // namespace talvaris::commerce
