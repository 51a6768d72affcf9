// The costs module's entry.
#include "src/modules/costs/costs_module.h"

#include "src/modules/costs/data/supabase_costs_store.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/costs_module_definition.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/costs/ui/costs_section.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::costs {

// The builder runs with the project and scope of the page it is placed in, so the section itself
// holds no project data.
projects::ProjectDetailsSection projectCostsSection() {
  return projects::ProjectDetailsSection{
      .key = "project_costs",
      .moduleKey = costsModuleKey(),
      .sortOrder = 200,
      .builder = [](kit::ui::BuildContext&, const projects::OrganizationProject& project,
                    const projects::ProjectScope& scope) -> kit::ui::WidgetPtr {
        // Costs are attached to a namespace and an id, here "projects" and the project's id.
        const CostTargetRef target{.namespaceName = "projects", .subjectId = project.projectId.value()};
        // For example "project-costs|3|8|p1|active". A new epoch, another project or a change of
        // the archived state alters the key, so the section starts afresh instead of keeping a
        // form opened under earlier conditions.
        const std::string key = "project-costs|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + project.projectId.value() + "|" +
                                (project.isArchived() ? "archived" : "active");
        return kit::ui::keyed<CostsSection>(kit::ui::Key(key), scope, target, !project.isArchived());
      }};
}

// Puts together what the module offers; the store is created later, when storeProviders is called
// with a context.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "costs",
      .module = costsExtension(),
      .routes = {{.route = {.path = "/costs", .gate = costsModuleKey()},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return kit::ui::make<CostsPage>();
                  }}},
      .storeProviders = [](const ModuleContext& context) {
        // One adapter serves both ports.
        auto store = std::make_shared<SupabaseCostsStore>(context.ports.backend);
        // Both pointers share ownership of one store, which lives as long as either is held. The
        // casts give each provider its own port type.
        return std::vector<kit::Override>{
            costsStoreProvider.overrideWithValue(std::static_pointer_cast<CostsStore>(store)),
            costsSummaryStoreProvider.overrideWithValue(std::static_pointer_cast<CostsSummaryStore>(store))};
      }};
  entry.slots.add(projects::projectDetailsSectionsSlot,
                  std::make_shared<const projects::ProjectDetailsSection>(projectCostsSection()));
  entry.texts = {{.file = "src/modules/costs/texts/costs_texts.inc", .rows = costsTextTable()}};
  return entry;
}

}  // namespace talvaris::costs
