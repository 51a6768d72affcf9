// The projects module's entry: its module definition, the projects list ("/projects") and the project page
// ("/projects/:projectId"), its three stores over the backend client, and its own section of the project
// page (the customer share, for the customer portal module) in projectDetailsSectionsSlot.
#pragma once

#include <vector>

#include "src/module_entry/module_entry.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace talvaris::projects {

ModuleEntry moduleEntry();

// The sections this module contributes to its own page: "project_customer_share" (module customer_portal,
// sort order 240), built per (scope, project id, revision).
std::vector<ProjectDetailsSection> projectsOwnDetailsSections();

}  // namespace talvaris::projects
