// WorkforceAssignmentsSection: the assignments of one worker, one work target or one worker on one day, 50
// a page over a stack of cursors, with the archive filter (back to the first page), and the commands the
// reader may give: add (asking for the worker first when the section is bound to none), edit, archive or
// restore, and report time from a live, not cancelled assignment. Nothing is offered unless the host is
// writable; a confirmed command refreshes every operations list. Shows nothing for a stale scope.
// WorkforceSectionInputs are the six inputs both operations sections take.
//
//   make<WorkforceAssignmentsSection>(WorkforceSectionInputs{.scope = scope, .workerId = id, .day = day,
//                                                            .allowSelfService = true, .writable = active});
#pragma once

#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::workforce {

struct WorkforceSectionInputs {
  WorkforceScope scope{};
  std::optional<WorkerId> workerId{};     // none: every worker's, with the worker on each row
  std::optional<std::string> day{};       // "YYYY-MM-DD": that day only, and a new record's work date
  std::optional<WorkTargetRef> target{};  // that target only, and a new record's target
  bool allowSelfService = false;
  bool writable = false;
};

class WorkforceAssignmentsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkforceAssignmentsSection(WorkforceSectionInputs inputs) : inputs(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceSectionInputs inputs;
};

}  // namespace talvaris::workforce
