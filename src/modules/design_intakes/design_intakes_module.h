// The system-design intakes' entry: the intake view of the operator's applications inbox and the texts;
// the root puts the owner's individual offer request card on the organization settings' modules tab.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::design_intakes {

ModuleEntry moduleEntry();

}  // namespace talvaris::design_intakes
