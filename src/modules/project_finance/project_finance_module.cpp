// The project finance and materials module's entry.
#include "src/modules/project_finance/project_finance_module.h"

#include "kit/os/file_picker.h"
#include "kit/state/ref.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/project_finance/ui/project_finance_section.h"
#include "src/modules/project_finance/ui/project_materials_section.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/organizations/scope_record.h"

namespace talvaris::project_finance {
namespace {

// Assembles what the module adds to the application: its stores and CSV saver, two sections of the
// project page, two change hooks and its text tables. moduleEntry only stores functions for the
// overrides, which build them when called with a ModuleContext. The sections are then made on
// demand through placeSection, under a key from placeKey. Changes flow the other way, from the
// costs and workforce hooks to invalidated providers, which makes the finance overviews load
// again.
std::string placeKey(const char* name, const ProjectScope& scope, const ProjectId& projectId) {
  // A change of name, of either epoch or of project gives another key, so a section is not
  // mistaken for one of an earlier scope. The bars keep neighbouring numbers apart: epochs 1 and
  // 12 give 1|12, while 11 and 2 give 11|2.
  return std::string(name) + "|" + std::to_string(scope.epoch) + "|" + std::to_string(scope.snapshot.epoch) +
         "|" + projectId.value();
}

// Section must be constructible from scope, project id and writable, in that order. The writable
// flag is not part of the key, so a change of rights alone keeps the same key.
template <class Section>
kit::ui::WidgetPtr placeSection(const char* name, const ProjectScope& scope, const ProjectId& projectId,
                                bool writable) {
  return kit::ui::keyed<Section>(kit::ui::Key(placeKey(name, scope, projectId)), scope, projectId, writable);
}

// The result replaces the whole value of projectDetailsPlacesProvider, so a place left out here
// would be empty, not inherited. That is why the work plan is passed on too.
projects::ProjectDetailsPlaces places() {
  return projects::ProjectDetailsPlaces{
      .finance = [](const ProjectScope& scope, const ProjectId& projectId,
                    bool writable) -> kit::ui::WidgetPtr {
        return placeSection<ProjectFinanceSection>("project-finance", scope, projectId, writable);
      },
      // The projects module's own work plan, kept in its place.
      .workPlan = projects::projectWorkPlanPlace(),
      .materials = [](const ProjectScope& scope, const ProjectId& projectId,
                      bool writable) -> kit::ui::WidgetPtr {
        return placeSection<ProjectMaterialsSection>("project-materials", scope, projectId, writable);
      }};
}

// Takes its arguments by value because a coroutine keeps its own copies of them across co_await,
// where references could dangle. The shared pointer also keeps the picker alive while the dialog
// is open.
kit::Future<void> saveThroughNativeDialog(std::shared_ptr<kit::FilePicker> picker, std::string fileName,
                                          std::string bytes) {
  kit::SaveFileOptions options{.suggestedName = std::move(fileName),
                               .filters = {kit::FileTypeFilter{"CSV", {"csv"}}}};
  (void)co_await picker->saveFile(std::move(options), std::move(bytes));
}

}  // namespace

ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "project_finance",
      .storeProviders =
          [](const ModuleContext& context) {
            // Each call makes one store of either kind over the same backend client. The casts
            // turn the pointers into the interface type, so readers of the providers do not depend
            // on the Supabase classes.
            return std::vector<kit::Override>{
                projectFinanceStoreProvider.overrideWithValue(std::static_pointer_cast<ProjectFinanceStore>(
                    std::make_shared<SupabaseProjectFinanceStore>(context.ports.backend))),
                projectMaterialStoreProvider.overrideWithValue(std::static_pointer_cast<ProjectMaterialStore>(
                    std::make_shared<SupabaseProjectMaterialStore>(context.ports.backend))),
                projectPurchaseListSaverProvider.overrideWithValue(
                    PurchaseListSaver([picker = context.ports.filePicker](std::string bytes) {
                      // The saver holds its own shared pointer to the picker instead of the
                      // context, which is only a reference for the length of the call.
                      return saveThroughNativeDialog(picker, kPurchaseListFileName, std::move(bytes));
                    }))};
          },
      .rootOverrides =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{
                projects::projectDetailsPlacesProvider.overrideWith([](kit::Ref&) { return places(); }),
                // Costs changed: the finance overviews reload while the scope is still the live one.
                costs::costsChangedProvider.overrideWith([](kit::Ref& ref) -> costs::CostsScopeHook {
                  // Captures ref by copy, because the hook is called after the function that
                  // received the reference has returned.
                  return [ref](const costs::CostsScope& scope) {
                    // A change can be reported after the user has moved to another scope. It then
                    // reloads nothing.
                    if (!scopeRecordIsCurrent(ref, scope)) return;
                    ref.invalidate(projectFinanceOverviewProvider);
                  };
                }),
                // Time recorded, approved or corrected: the cost summaries, then the finance overviews read
                // again.
                workforce::workforceOperationsChangedProvider.overrideWith([](kit::Ref& ref) {
                  // This hook is given no scope, so unlike the costs hook it has nothing to
                  // compare and invalidates on every call.
                  return std::function<void()>([ref] {
                    ref.invalidate(costs::costsSummaryProvider);
                    ref.invalidate(projectFinanceOverviewProvider);
                  });
                })};
          }};
  entry.texts = {{.file = "src/modules/project_finance/texts/project_finance_texts.inc",
                  .rows = projectFinanceTextTable()},
                 {.file = "src/modules/project_finance/texts/project_materials_texts.inc",
                  .rows = projectMaterialsTextTable()}};
  return entry;
}

}  // namespace talvaris::project_finance
