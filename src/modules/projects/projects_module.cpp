// The projects module's entry.
#include "src/modules/projects/projects_module.h"

#include "kit/ui/consumer.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/projects/data/supabase_project_store.h"
#include "src/modules/projects/data/supabase_project_work_store.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_customer_share_section.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/projects/ui/project_specialties_section.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/projects/ui/projects_page.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::projects {

using kit::ui::make;

// Assembles what the projects module registers: two routes, the store implementations, its
// sections of the project details page and its text tables. moduleEntry() gathers them into one
// ModuleEntry and moves the sections built here into the details slot. The page builders and store
// factories are only stored at that point; they run later, with the context, route arguments or
// Ref they are then given.
std::vector<ProjectDetailsSection> projectsOwnDetailsSections() {
  return {ProjectDetailsSection{
              .key = "project_specialties",
              .moduleKey = projectsModuleKey(),
              .sortOrder = 100,
              .builder =
                  [](kit::ui::BuildContext&, const OrganizationProject& project, const ProjectScope& scope) {
                    // The key names the scope's epoch, its snapshot's epoch and the project, so a
                    // change in any of them gives another key. The bars keep the numbers apart:
                    // epochs 1 and 23 give "1|23", epochs 12 and 3 give "12|3", where plain
                    // joining would give "123" for both.
                    const std::string key = "project-specialties|" + std::to_string(scope.epoch) + "|" +
                                            std::to_string(scope.snapshot.epoch) + "|" +
                                            project.projectId.value();
                    // The last argument is false for an archived project. It is not part of the
                    // key, so archiving alone leaves the key as it was and reaches the section as
                    // a changed argument.
                    return kit::ui::keyed<ProjectSpecialtiesSection>(
                        kit::ui::Key(key), scope, project.projectId, !project.isArchived());
                  }},
          ProjectDetailsSection{
              .key = "project_customer_share",
              .moduleKey = module_keys::customerPortal(),
              .sortOrder = 240,
              .builder = [](kit::ui::BuildContext&, const OrganizationProject& project,
                            const ProjectScope& scope) {
                // Unlike the specialties section, this one receives the whole project, so the
                // revision is in the key too: going from revision 4 to 5 gives a new key even
                // though the project and the scope are the same.
                const std::string key = "project-share|" + std::to_string(scope.epoch) + "|" +
                                        std::to_string(scope.snapshot.epoch) + "|" +
                                        project.projectId.value() + "|" + std::to_string(project.revision);
                return kit::ui::keyed<ProjectCustomerShareSection>(kit::ui::Key(key), project, scope);
              }}};
}

ModuleEntry moduleEntry() {
  // One key gates both routes, so the list and the details page open under the same condition. The
  // sections' own module keys are separate: the share section names the customer portal, not this
  // module.
  const ModuleKey gate = module_keys::projects();
  ModuleEntry entry{
      .name = "projects",
      .module = projectsExtension(),
      .routes = {{.route = {.path = "/projects", .gate = gate},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return make<ProjectsPage>();
                  }},
                 {.route = {.path = "/projects/:projectId",
                            .gate = gate,
                            .query = {{"organizationId", std::string()}}},
                  .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
                    // projectId comes from the path and organizationId from the query declared
                    // with the route. Both are passed on as received; the called function decides
                    // which page to return.
                    return projectDetailsPageOrList(a.value("organizationId"), a.value("projectId"));
                  }}},
      .storeProviders = [](const ModuleContext&) {
        // Each override binds a store interface to its Supabase implementation. A new store needs
        // an entry here as well as its provider.
        return std::vector<kit::Override>{
            projectStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<ProjectStore> {
              // The backend client is taken through the Ref when the store is created, not when
              // the module is registered. The lambda spells out its return type because it would
              // otherwise deduce a pointer to the concrete class instead of the interface.
              return std::make_shared<SupabaseProjectStore>(ref.watch(backendClientProvider));
            }),
            projectCategoryStoreProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<ProjectCategoryStore> {
                  return std::make_shared<SupabaseProjectCategoryStore>(ref.watch(backendClientProvider));
                }),
            projectCustomerShareStoreProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<ProjectCustomerShareStore> {
                  return std::make_shared<SupabaseProjectCustomerShareStore>(
                      ref.watch(backendClientProvider));
                }),
            projectWorkStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<ProjectWorkStore> {
              return std::make_shared<SupabaseProjectWorkStore>(ref.watch(backendClientProvider));
            }),
            projectSpecialtyStoreProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<ProjectSpecialtyStore> {
                  return std::make_shared<SupabaseProjectSpecialtyStore>(ref.watch(backendClientProvider));
                }),
            projectDeadlineStoreProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<ProjectDeadlineStore> {
                  return std::make_shared<SupabaseProjectDeadlineStore>(ref.watch(backendClientProvider));
                })};
      }};
  // The vector is a temporary that lives until the loop ends, and the reference is not const, so
  // each section can be moved out instead of copied. After the move the slot's shared pointer is
  // the owner, and the section is read-only from there.
  for (ProjectDetailsSection& section : projectsOwnDetailsSections())
    entry.slots.add(projectDetailsSectionsSlot,
                    std::make_shared<const ProjectDetailsSection>(std::move(section)));
  // Each row pairs a text file's path with the function that returns its table. The two are
  // matched by hand, so a renamed file needs its path changed here, and a new table reaches the
  // entry only through a new row.
  entry.texts = {
      {.file = "src/modules/projects/texts/project_category_texts.inc", .rows = projectCategoryTextTable()},
      {.file = "src/modules/projects/texts/project_share_texts.inc", .rows = projectShareTextTable()},
      {.file = "src/modules/projects/texts/project_specialty_texts.inc", .rows = projectSpecialtyTextTable()},
      {.file = "src/modules/projects/texts/projects_texts.inc", .rows = projectsTextTable()}};
  return entry;
}

}  // namespace talvaris::projects
