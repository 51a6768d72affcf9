// The per-cost contribution slot: CostDetailsSection is one block another module adds under each cost
// card (key, the module whose access decides whether it shows, builder); a module's entry adds its blocks
// to costDetailsSectionsSlot and costDetailsSectionsProvider lists them in the root's module order.
// CostDetailsSections shows them for one cost, each behind its module's decision (a thin progress bar while
// it loads, "Retry" on an error); a duplicate key fails with StateError "Duplicate cost contribution".
//
//   entry.slots.add(costs::costDetailsSectionsSlot,
//                   std::make_shared<const CostDetailsSection>(CostDetailsSection{.key = "cost_finance",
//                   ...}));
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/cost_entry.h"
#include "src/platform/module_keys.h"

namespace talvaris::costs {

struct CostDetailsSection {
  std::string key;
  ModuleKey moduleKey;
  // Called only while the scope is current and the module is allowed.
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const CostEntry&, const CostsScope&)> builder;
};

extern const ModuleSlot<CostDetailsSection> costDetailsSectionsSlot;
extern const kit::Provider<std::vector<CostDetailsSection>> costDetailsSectionsProvider;

class CostDetailsSections final : public kit::ui::ConsumerWidget {
 public:
  CostDetailsSections(CostEntry cost, CostsScope scope) : cost(std::move(cost)), scope(std::move(scope)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const CostEntry cost;
  const CostsScope scope;
};

}  // namespace talvaris::costs
