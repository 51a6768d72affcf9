// The history dialog of one cost: its revisions newest first, 50 a page, with "Older changes" and
// "Previous". It closes itself (once, after the frame) when the session or the active organization
// leaves its scope. A tap outside closes it.
//
//   kit::spawn(showCostHistoryDialog(context(), scope, cost.costId));
#pragma once

#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/costs/logic/costs_providers.h"

namespace talvaris::costs {

class CostHistoryDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  CostHistoryDialog(CostsScope scope, CostId costId) : scope(std::move(scope)), costId(std::move(costId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CostsScope scope;
  const CostId costId;
};

kit::Future<void> showCostHistoryDialog(kit::ui::BuildContext& context, CostsScope scope, CostId costId);

}  // namespace talvaris::costs
