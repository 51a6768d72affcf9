// The projects module's one entry: its extension, its workspace pages ("/projects" and
// "/projects/:projectId") and its bindings of the root scope (the three stores over the backend client and
// the module's own project page section, the customer share). The composition root lists it once.
//
//   const talvaris::projects::ProjectsModuleEntry entry = talvaris::projects::projectsModuleEntry();
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/state/provider_container.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {
class TalvarisExtension;
}

namespace talvaris::projects {

struct ProjectsModuleEntry {
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions;
  std::vector<std::pair<std::string, WorkspacePageBuilder>> pages;
  std::vector<kit::Override> overrides;
};

ProjectsModuleEntry projectsModuleEntry();

// The sections this module contributes to its own page: "project_customer_share" (module customer_portal,
// sort order 240), built per (scope, project id, revision).
std::vector<ProjectDetailsSection> projectsOwnDetailsSections();

}  // namespace talvaris::projects
