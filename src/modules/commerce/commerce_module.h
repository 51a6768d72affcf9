// The commerce module's entry: its stores over the backend client (the commerce repository with the
// run's checkout host, the public offer availability). Its pages come with the commerce screens.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::commerce {

ModuleEntry moduleEntry();

}  // namespace talvaris::commerce
