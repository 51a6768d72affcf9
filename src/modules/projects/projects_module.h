// The projects module's entry: its module definition, the projects list ("/projects") and the project page
// ("/projects/:projectId"), its stores over the backend client (projects, categories, customer share, work
// plan, activities, deadlines), and its own sections of the project page in projectDetailsSectionsSlot.
#pragma once

#include <vector>

#include "src/module_entry/module_entry.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace talvaris::projects {

ModuleEntry moduleEntry();

// The sections this module contributes to its own page: "project_specialties" (the activities, module
// projects, sort order 100: the project documents go directly below it) and "project_customer_share"
// (module customer_portal, sort order 240, built per scope, project id and revision).
std::vector<ProjectDetailsSection> projectsOwnDetailsSections();

}  // namespace talvaris::projects
