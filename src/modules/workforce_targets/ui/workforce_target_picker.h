// The work-target picker and opener the workforce screens ask for. chooseWorkforceTarget opens a dialog
// that searches the projects or machine-service work orders the person may book work on ("Projects"
// preselected unless the current target is a work order), applies a query only on Enter or the search icon,
// pages by a stack of cursors, and answers the tapped target; a tap beside it, cancel or a change of the
// organization or session answers none. openWorkforceTarget opens an accessible target of the scope's
// organization while the scope is current: a project's page for a person who may view projects, else the
// assigned project's view, a work order's details page; anything else opens nothing.
//
//   std::optional<WorkTargetRef> chosen = co_await chooseWorkforceTarget(context, current, scope);
//   co_await openWorkforceTarget(context, scope, target);
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "kit/ui/widget.h"
#include "src/modules/workforce_targets/model/workforce_target_options.h"
#include "src/organizations/scope_record.h"

namespace talvaris::workforce_targets {

kit::Future<std::optional<WorkTargetRef>> chooseWorkforceTarget(kit::ui::BuildContext& context,
                                                                std::optional<WorkTargetRef> initial,
                                                                ScopeRecord scope);

// The page a target opens: a project's (openWorkforceProject: the full page or the assigned project's view,
// by the person's rights while it is open), a work order's, else none; none for an inaccessible target, one
// of another organization than the scope's, or a scope that is not current.
enum class WorkforceTargetPage { project, workOrder };
std::optional<WorkforceTargetPage> workforceTargetPageOf(const WorkTargetRef& target,
                                                         const ScopeRecord& scope, bool scopeCurrent);

kit::Future<void> openWorkforceTarget(kit::ui::BuildContext& context, ScopeRecord scope,
                                      WorkTargetRef target);

}  // namespace talvaris::workforce_targets
