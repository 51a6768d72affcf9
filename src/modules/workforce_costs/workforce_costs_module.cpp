// The workforce costs integration's entry.
#include "src/modules/workforce_costs/workforce_costs_module.h"

#include "src/modules/costs/model/costs_module_definition.h"
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"
#include "src/modules/workforce_costs/texts/workforce_cost_strings.h"
#include "src/modules/workforce_costs/ui/workforce_costs_section.h"

namespace talvaris::workforce_costs {

// Plugs labour costs into the worker page through one module record. moduleEntry gathers the store
// override, the section from workerCostsSection and the text table. The section carries a builder,
// which turns the worker and scope it is handed into a WorkforceCostsSection, so nothing about a
// particular worker is fixed when the entry is made.
workforce::WorkerDetailsSection workerCostsSection() {
  return workforce::WorkerDetailsSection{
      .key = "worker_costs",
      .slot = workforce::WorkerDetailsSlot::costs,
      .sortOrder = 300,
      .requiredModuleKey = costs::costsModuleKey(),
      .builder = [](kit::ui::BuildContext&, const workforce::OrganizationWorker& worker,
                    const workforce::WorkforceScope& scope, std::function<void()>) -> kit::ui::WidgetPtr {
        const bool active = worker.active;
        // Both epochs, the worker and the archived state go into the key, so a change in any one
        // gives the section a new identity: with epochs 2 and 5, archiving turns
        // "worker-costs|2|5|id|active" into "worker-costs|2|5|id|archived".
        const std::string key = "worker-costs|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + worker.workerId.value() + "|" +
                                (active ? "active" : "archived");
        return kit::ui::keyed<WorkforceCostsSection>(kit::ui::Key(key), scope, worker.workerId, active);
      }};
}

ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "workforce_costs", .storeProviders = [](const ModuleContext& context) {
                      // The store is built when this function is called, from that context's
                      // backend, so the entry itself holds no client.
                      return std::vector<kit::Override>{workforceCostStoreProvider.overrideWithValue(
                          std::static_pointer_cast<WorkforceCostStore>(
                              std::make_shared<SupabaseWorkforceCostStore>(context.ports.backend)))};
                    }};
  entry.slots.add(workforce::workerDetailsSectionsSlot,
                  std::make_shared<const workforce::WorkerDetailsSection>(workerCostsSection()));
  entry.texts = {{.file = "src/modules/workforce_costs/texts/workforce_costs_texts.inc",
                  .rows = workforceCostTextTable()}};
  return entry;
}

}  // namespace talvaris::workforce_costs
