// The small pieces the assignments and time sections share: a row's target line (plain text, or a button
// that opens the target through the composition's opener), the button that opens a worker's card (absent
// without an opener), and the failure line of a page that reloads when pressed.
//
//   row.push_back(make<WorkforceTargetLine>(scope, assignment.targetRef));
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/state/page_cursor.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::workforce {

// "noTarget", "targetUnavailable", or the label ("target" without one).
class WorkforceTargetLine final : public kit::ui::ConsumerWidget {
 public:
  WorkforceTargetLine(WorkforceScope scope, std::optional<WorkTargetRef> target, std::string key)
      : scope(std::move(scope)), target(std::move(target)), key(std::move(key)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkforceScope scope;
  const std::optional<WorkTargetRef> target;
  const std::string key;  // the element key of the line
};

// "openWorker", calling the opener for the scope's organization while the scope is current.
class WorkforceOpenWorkerButton final : public kit::ui::ConsumerWidget {
 public:
  WorkforceOpenWorkerButton(WorkforceScope scope, std::string workerId, std::string key)
      : scope(std::move(scope)), workerId(std::move(workerId)), key(std::move(key)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkforceScope scope;
  const std::string workerId;
  const std::string key;
};

// A page that failed: "denied" for a refused read, else "loadFailed", as a button that reloads.
kit::ui::WidgetPtr workforcePageFailure(kit::ui::BuildContext& context, const std::exception_ptr& error,
                                        const std::string& key, std::function<void()> reload);

// The previous and next arrows of a paged list ("<key>-previous", "<key>-next"): previous while there are
// pages before, next when the page names one. A press moves `pages` inside `update` (the screen's
// setState) while `current` still holds.
kit::ui::WidgetList workforcePagingArrows(const std::string& key, kit::PageCursor<>& pages,
                                          const std::optional<std::string>& next,
                                          std::function<bool()> current,
                                          std::function<void(std::function<void()>)> update);

}  // namespace talvaris::workforce
