// The workforce module's entry.
#include "src/modules/workforce/workforce_module.h"

#include "src/core/backend_client_provider.h"
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"
#include "src/modules/workforce/data/supabase_workforce_repository.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/worker_account_identity_section.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/modules/workforce/ui/workforce_work_target_section.h"

namespace talvaris::workforce {

// Assembles the one record through which the application learns of this module: its route, store
// providers, root overrides, slot sections and text tables. The plain members are set in the
// initializer, and the slots and texts are added before the entry is returned. Nothing is opened
// or fetched here, as the providers are lambdas that run later.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "workforce",
      .module = techniciansExtension(),
      .routes = {{.route = {.path = "/employees", .gate = techniciansModuleKey()},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return kit::ui::make<WorkforcePage>();
                  }}},
      .storeProviders =
          [](const ModuleContext&) {
            // Both overrides are typed to the abstract port, so code that reads these providers
            // does not depend on the backend classes.
            return std::vector<kit::Override>{
                workforceRepositoryProvider.overrideWith(
                    [](kit::Ref& ref) -> std::shared_ptr<WorkforceRepository> {
                      // Watching the client, not just reading it, ties the repository to it: when
                      // the client provider changes, the repository is built anew.
                      return std::make_shared<SupabaseWorkforceRepository>(ref.watch(backendClientProvider));
                    }),
                workforceOperationsStoreProvider.overrideWith(
                    [](kit::Ref& ref) -> std::shared_ptr<WorkforceOperationsStore> {
                      return std::make_shared<SupabaseWorkforceOperationsStore>(
                          ref.watch(backendClientProvider));
                    })};
          },
      .rootOverrides =
          [](const ModuleContext&) {
            // Overridden with a ready value, since the opener is a plain function that needs no
            // ref; the optional is filled here to say that an opener exists.
            return std::vector<kit::Override>{workforceWorkerCardOpenerProvider.overrideWithValue(
                std::optional<WorkforceWorkerCardOpener>(WorkforceWorkerCardOpener(openWorkforceWorker)))};
          }};
  // The section is shared as const, so whoever reads the slot cannot alter it.
  entry.slots.add(projects::projectDetailsSectionsSlot,
                  std::make_shared<const projects::ProjectDetailsSection>(projectWorkforceSection()));
  entry.slots.add(workerDetailsSectionsSlot,
                  std::make_shared<const WorkerDetailsSection>(workerAccountIdentitySection()));
  // Each table is listed with the path of its source file; only the keyed texts also carry
  // sentence keys, taken from the table of the "en" instance.
  entry.texts = {
      {.file = "src/modules/workforce/texts/worker_journey_texts.inc", .rows = workerJourneyTextTable()},
      {.file = "src/modules/workforce/texts/workforce_keyed_texts.inc",
       .rows = workforceKeyedTextTable(),
       .sentenceKeys = WorkforceTexts("en").table().sentenceKeys},
      {.file = "src/modules/workforce/texts/workforce_operations_texts.inc",
       .rows = workforceOperationsTextTable()}};
  return entry;
}

}  // namespace talvaris::workforce
