// The costs module's entry: its module definition with the "costs_primary" navigation item, the costs
// page ("/costs"), one SupabaseCostsStore over the backend client bound to both cost ports, and the
// project page's "project_costs" section (module costs, sort order 200): the project's costs, writable
// while the project is not archived.
#pragma once

#include "src/module_entry/module_entry.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace talvaris::costs {

ModuleEntry moduleEntry();

// The section this module adds to the project page.
projects::ProjectDetailsSection projectCostsSection();

}  // namespace talvaris::costs
