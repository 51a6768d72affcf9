// CostEditDialog: creates, corrects (update), archives or restores one cost; the last two are
// confirmations without a form. It validates the form only when saving, sends one
// cost command, and closes with the saved cost. One pending write: an unconfirmed outcome freezes the form
// and "Retry" resends the identical request (same request id and payload); a definite answer drops it,
// and a conflict disables saving for the dialog's life. A change of session or active organization closes
// its discard confirmation and itself without a result.
//
//   std::optional<CostEntry> saved = co_await showCostEditDialog(context(), scope, cost, target,
//                                                                   CostCommandKind::update);
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/cost_entry.h"

namespace talvaris::costs {

class CostEditDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  CostEditDialog(CostsScope scope, std::optional<CostEntry> cost, std::optional<CostTargetRef> target,
                 CostCommandKind command)
      : scope(std::move(scope)), cost(std::move(cost)), target(std::move(target)), command(command) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CostsScope scope;
  const std::optional<CostEntry> cost;
  const std::optional<CostTargetRef> target;  // for a create only
  const CostCommandKind command;
};

// Shows the dialog (a tap outside does not dismiss it); answers the saved cost, or none.
kit::Future<std::optional<CostEntry>> showCostEditDialog(kit::ui::BuildContext& context, CostsScope scope,
                                                         std::optional<CostEntry> cost,
                                                         std::optional<CostTargetRef> target,
                                                         CostCommandKind command);

}  // namespace talvaris::costs
