// The workforce module's entry: its module definition ("technicians"), the workforce page ("/employees"),
// its repository and operations store over the backend client, the worker card opener and the project
// page's "project_workforce" section.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::workforce {

ModuleEntry moduleEntry();

}  // namespace talvaris::workforce
