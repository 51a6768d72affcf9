// The project page's slots. ProjectDetailsSection is one section another module contributes (key, the
// module whose access decides whether it shows, sort order, builder); a module's entry adds its sections
// to projectDetailsSectionsSlot and projectDetailsSectionsProvider reads every contribution of the product
// (tests may override the provider with a list). ProjectDetailsSections renders them: ordered
// by sort order (equal orders keep the list's order), each behind its module's access decision, a
// duplicate key fails the page ("Duplicate project details section"). projectDetailsPlacesProvider holds
// the finance, work-plan and materials sections of the project's own plan.
//
//   entry.slots.add(projects::projectDetailsSectionsSlot, std::make_shared<const ProjectDetailsSection>(
//       ProjectDetailsSection{.key = "project_costs", .moduleKey = module_keys::costs(), .sortOrder = 200,
//                             .builder = [](auto& context, const auto& project, const auto& scope) {...}}));
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/organization_project.h"
#include "src/platform/module_keys.h"

namespace talvaris::projects {

struct ProjectDetailsSection {
  std::string key;
  ModuleKey moduleKey;
  int sortOrder = 0;
  // Called only while the scope is current and the module is allowed.
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const OrganizationProject&, const ProjectScope&)>
      builder;
};

// The slot other modules fill; the provider lists its contributions in the root's module order.
extern const ModuleSlot<ProjectDetailsSection> projectDetailsSectionsSlot;
extern const kit::Provider<std::vector<ProjectDetailsSection>> projectDetailsSectionsProvider;

// A section of the project's plan: built from (scope, project id, writable = the project is not archived).
using ProjectPlanSectionBuilder =
    std::function<kit::ui::WidgetPtr(const ProjectScope&, const ProjectId& projectId, bool writable)>;
struct ProjectDetailsPlaces {
  ProjectPlanSectionBuilder finance{};
  ProjectPlanSectionBuilder workPlan{};
  ProjectPlanSectionBuilder materials{};
};
// The work plan (projectWorkPlanPlace) by default; finance and materials empty until their module binds
// them. A module that fills the other places keeps this builder in the work plan's.
extern const kit::Provider<ProjectDetailsPlaces> projectDetailsPlacesProvider;
ProjectPlanSectionBuilder projectWorkPlanPlace();

class ProjectDetailsSections final : public kit::ui::ConsumerWidget {
 public:
  ProjectDetailsSections(OrganizationProject project, ProjectScope scope)
      : project(std::move(project)), scope(std::move(scope)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationProject project;
  const ProjectScope scope;
};

}  // namespace talvaris::projects
