// The project finance and materials module's entry: one SupabaseProjectFinanceStore and one
// SupabaseProjectMaterialStore over the backend client, the project page's finance place (after the dates,
// before the work plan) and materials place, and the costs module's change hook bound to reload the
// finance overviews while the given scope is current.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::project_finance {

ModuleEntry moduleEntry();

}  // namespace talvaris::project_finance
