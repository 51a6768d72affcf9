// openWorkforceProject: opens a project work target of the scope's organization, while the scope is
// current, as a page that follows the organization context, the session and the person's rights for as
// long as it is open (WorkforceProjectDestination): the full project page for a person who may view
// projects, the assigned project's read-only view otherwise, a spinner while the rights load, and the
// projects' "denied" text once the scope is stale or the rights cannot be read. The future completes when
// the page closes, or at once when nothing opens (another namespace, an inaccessible target, another
// organization, a blank project id, a stale scope).
//
//   co_await openWorkforceProject(context, scope, target);
#pragma once

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/model/workforce_operations.h"
#include "src/organizations/scope_record.h"

namespace talvaris::workforce_targets {

using workforce::WorkTargetRef;

class WorkforceProjectDestination final : public kit::ui::ConsumerWidget {
 public:
  WorkforceProjectDestination(ScopeRecord scope, WorkTargetRef target)
      : scope(std::move(scope)), target(std::move(target)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ScopeRecord scope;
  const WorkTargetRef target;
};

kit::Future<void> openWorkforceProject(kit::ui::BuildContext& context, ScopeRecord scope,
                                       WorkTargetRef target);

}  // namespace talvaris::workforce_targets
