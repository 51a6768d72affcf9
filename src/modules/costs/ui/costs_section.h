// CostsSection: the costs of the active organization (no target) or of one target, with their summary:
// the header with "Add cost" (with the manage permission and the write flag) and "Refresh", the summary
// block, the archived filter, one page of cost cards with their actions (edit, archive or restore,
// history; a cost from work time offers history only) and the contributions of other modules, and the
// pages "Previous" and "Next" over a stack of cursors. After every edit dialog the summaries reload and
// the cost-change hook is told; a saved cost reloads the pages and histories too. Shows only "denied" for
// a scope that is no longer current. CostsPage is the workspace's "/costs": the section for the live
// scope, without a target, writable.
//
//   make<CostsSection>(scope, CostTargetRef{.namespaceName = "projects", .subjectId = id}, !archived);
#pragma once

#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/cost_entry.h"

namespace talvaris::costs {

class CostsSection final : public kit::ui::ConsumerWidget {
 public:
  CostsSection(CostsScope scope, std::optional<CostTargetRef> target, bool writable)
      : scope(std::move(scope)), target(std::move(target)), writable(writable) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const CostsScope scope;
  const std::optional<CostTargetRef> target;
  const bool writable;
};

class CostsPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::costs
