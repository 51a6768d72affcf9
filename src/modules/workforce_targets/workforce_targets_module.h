// The workforce's work targets: the search over the backend client, and the picker and opener bound to the
// workforce module's optional ports (workforceWorkTargetPickerProvider, workforceWorkTargetOpenerProvider).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::workforce_targets {

ModuleEntry moduleEntry();

}  // namespace talvaris::workforce_targets
