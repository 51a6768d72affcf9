// The worker page's slots. Other modules add their parts to a worker's role card without this module
// knowing them: each is one WorkerDetailsSection placed in one of four slots (documents, account, links,
// costs), added by a module's entry to workerDetailsSectionsSlot and read back by
// workerDetailsSectionsProvider (tests may override the provider with a list). WorkerDetailsSections draws
// the contributions of one slot, ordered by sort order (equal orders keep the list's order), each without
// a module key at once and each with one behind that module's access decision (a bar while it loads, an
// "unavailable" retry when it failed, nothing when denied). A key used twice anywhere in the list fails
// the slot ("Duplicate worker role section"). For a stale scope it draws nothing.
//
//   entry.slots.add(workforce::workerDetailsSectionsSlot, std::make_shared<const WorkerDetailsSection>(
//       WorkerDetailsSection{.key = "worker_costs", .slot = WorkerDetailsSlot::costs, .sortOrder = 300,
//                            .requiredModuleKey = module_keys::costs(), .builder = ...}));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/organization_worker.h"
#include "src/platform/module_keys.h"

namespace talvaris::workforce {

enum class WorkerDetailsSlot { documents, account, links, costs };

// "WorkerDetailsSlot.documents", ...
std::string workerDetailsSlotName(WorkerDetailsSlot slot);

struct WorkerDetailsSection {
  std::string key;  // unique over the whole list, all slots together
  WorkerDetailsSlot slot = WorkerDetailsSlot::documents;
  int sortOrder = 0;
  std::optional<ModuleKey> requiredModuleKey{};  // set: shown only while that module is allowed
  // `onChanged` refreshes the worker's data (the role cards, lists and the worker list).
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const OrganizationWorker& worker,
                                   const WorkforceScope& scope, std::function<void()> onChanged)>
      builder;
};

extern const ModuleSlot<WorkerDetailsSection> workerDetailsSectionsSlot;
extern const kit::Provider<std::vector<WorkerDetailsSection>> workerDetailsSectionsProvider;

// Whether `sections` hold a contribution for `slot`, whatever the module access.
bool hasWorkerDetailsSlot(const std::vector<WorkerDetailsSection>& sections, WorkerDetailsSlot slot);

class WorkerDetailsSections final : public kit::ui::ConsumerWidget {
 public:
  WorkerDetailsSections(WorkerDetailsSlot slot, OrganizationWorker worker, WorkforceScope scope,
                        std::function<void()> onChanged)
      : slot(slot), worker(std::move(worker)), scope(std::move(scope)), onChanged(std::move(onChanged)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkerDetailsSlot slot;
  const OrganizationWorker worker;
  const WorkforceScope scope;
  const std::function<void()> onChanged;
};

}  // namespace talvaris::workforce
