// The offer tab's entry: the operator home's offer tab and the organization price catalogue read over the
// run's backend.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::platform_offer {

ModuleEntry moduleEntry();

}  // namespace talvaris::platform_offer
