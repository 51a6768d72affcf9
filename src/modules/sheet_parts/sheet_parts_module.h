// The sheet parts module's entry: the sheet-metal designer as the project parts section's designing tool
// (projectPartCreatorProvider, once the designer is compiled in; the section pairs it with
// canEditProjectPartInSheet, which the parts module binds).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::sheet_parts {

ModuleEntry moduleEntry();

}  // namespace talvaris::sheet_parts
