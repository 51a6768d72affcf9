// WorkforceCostsSection: the costs part of a worker's page. For a reader who may view both costs and the
// workforce it shows the worker's hourly labour cost rate with its amount basis ("missing" without one),
// "Change rate" for a person who may manage both while the worker is active, and below it the worker's
// approved time, one row per entry with its cost state and amount, paged by a stack of cursors. A row whose
// cost was not recorded offers completing it with the rate it displays, after a confirmation that closes
// by itself when the scope or a write right lapses. Both writes keep one pending request while
// unconfirmed and resend it unchanged from "Retry this save"; a denial or a conflict drops it.
//
//   make<WorkforceCostsSection>(scope, worker.workerId, !worker.isArchived());
//   std::optional<bool> saved = co_await showWorkforceRateEditor(context, scope, workerId, rate);
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/modules/workforce_costs/model/workforce_cost_records.h"
#include "src/organizations/scope_record.h"

namespace talvaris::workforce_costs {

class WorkforceCostsSection final : public kit::ui::ConsumerWidget {
 public:
  WorkforceCostsSection(ScopeRecord scope, workforce::WorkerId workerId, bool active)
      : scope(std::move(scope)), workerId(std::move(workerId)), active(active) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ScopeRecord scope;
  const workforce::WorkerId workerId;
  const bool active;
};

// The rate editor in a dialog that a tap beside it does not close; true after a confirmed save, none after
// cancel, discard or a change of scope.
kit::Future<std::optional<bool>> showWorkforceRateEditor(kit::ui::BuildContext& context, ScopeRecord scope,
                                                         workforce::WorkerId workerId,
                                                         WorkforceCostRate rate);

}  // namespace talvaris::workforce_costs
