// The personal commerce module's entry: its store over the personal tools adapter (with the checkout host
// of the run) and the compact commerce panel at the top of the tools catalogue.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::personal_commerce {

ModuleEntry moduleEntry();

}  // namespace talvaris::personal_commerce
