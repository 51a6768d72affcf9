// The contributed sections of the project page.
#include "src/modules/projects/ui/project_details_sections.h"

#include <algorithm>
#include <set>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/projects/ui/project_work_section.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// One section behind its module's access decision.
class ProjectDetailsSectionSlot final : public kit::ui::ConsumerWidget {
 public:
  ProjectDetailsSectionSlot(ProjectDetailsSection section, OrganizationProject project, ProjectScope scope)
      : section(std::move(section)), project(std::move(project)), scope(std::move(scope)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    // The two lambdas capture this build's locals by reference, so they may be called only while
    // this call runs; a kept copy would point at a dead context.
    return moduleGatedSection(
        ref, section.moduleKey, make<material::LinearProgressIndicator>(),
        [&](std::function<void()> retry) {
          return sectionRetryButton("project-section-retry-" + section.key,
                                    projectText(context, "sectionUnavailable"), std::move(retry));
        },
        [&] {
          // A section contributed without a builder takes up no space instead of calling an empty
          // function, which would throw.
          return section.builder ? section.builder(context, project, scope) : kit::ui::SizedBox::shrink();
        });
  }
  const ProjectDetailsSection section;
  const OrganizationProject project;
  const ProjectScope scope;
};

}  // namespace

const ModuleSlot<ProjectDetailsSection> projectDetailsSectionsSlot("project_details_sections");

const kit::Provider<std::vector<ProjectDetailsSection>> projectDetailsSectionsProvider =
    kit::Provider<std::vector<ProjectDetailsSection>>([](kit::Ref& ref) {
      return ref.watch(moduleSlotContributionsProvider)->valuesOf(projectDetailsSectionsSlot);
    }).named("projectDetailsSectionsProvider");

ProjectPlanSectionBuilder projectWorkPlanPlace() {
  return [](const ProjectScope& scope, const ProjectId& projectId, bool writable) -> kit::ui::WidgetPtr {
    // Both epochs and the project id are in the key, so a new scope or another project gets a
    // fresh section rather than the old one's state. With epochs 3 and 7 it starts
    // "project-work|3|7|". The writable flag stays out: archiving changes the argument, not the
    // key.
    const std::string key = "project-work|" + std::to_string(scope.epoch) + "|" +
                            std::to_string(scope.snapshot.epoch) + "|" + projectId.value();
    return kit::ui::keyed<ProjectWorkSection>(kit::ui::Key(key), scope, projectId, writable);
  };
}

const kit::Provider<ProjectDetailsPlaces> projectDetailsPlacesProvider =
    kit::Provider<ProjectDetailsPlaces>([](kit::Ref&) {
      // The work plan is this module's own; finance and materials come with their module.
      return ProjectDetailsPlaces{.workPlan = projectWorkPlanPlace()};
    }).named("projectDetailsPlacesProvider");

kit::ui::WidgetPtr ProjectDetailsSections::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  // The project belongs to the scope it was loaded under. When that scope has passed, nothing is
  // drawn until the page supplies a matching pair.
  if (watchScopeRecord(ref) != scope) return kit::ui::SizedBox::shrink();
  // A copy, because the list is sorted and then moved from below; the provider's own list must
  // stay as it is.
  std::vector<ProjectDetailsSection> sections = ref.watch(projectDetailsSectionsProvider);
  // Orders 200, 100, 200 come out as 100, then the two 200s in their contributed order.
  std::stable_sort(sections.begin(), sections.end(),
                   [](const ProjectDetailsSection& a, const ProjectDetailsSection& b) {
                     return a.sortOrder < b.sortOrder;
                   });
  // The whole list is checked before a widget is built. The section key is the only part that
  // differs between the widget keys below, so two equal ones would collide.
  std::set<std::string> keys;
  for (const ProjectDetailsSection& section : sections) {
    if (!keys.insert(section.key).second) throw kit::StateError("Duplicate project details section");
  }
  kit::ui::WidgetList children;
  for (ProjectDetailsSection& section : sections) {
    // Built before the section is moved into its slot; afterwards section.key could no longer be
    // relied on.
    const std::string key = std::to_string(scope.snapshot.epoch) + "|" + std::to_string(scope.epoch) + "|" +
                            project.projectId.value() + "|" + section.key;
    children.push_back(
        kit::ui::keyed<ProjectDetailsSectionSlot>(kit::ui::Key(key), std::move(section), project, scope));
  }
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::projects
