// WorkforceTimeSection: the reported working time of one worker, one work target or one worker on one day,
// 50 entries a page over a stack of cursors, with the status chips (all, pending, approved, rejected,
// withdrawn; a choice returns to the first page) and the time commands the reader may give: report time
// (a manager, or a self-service reader in a section bound to a worker), edit and withdraw a pending entry
// (a manager, or the self-service reader who submitted it), approve and reject a pending one and correct an
// approved one (a manager), and always the entry's revision history. Shows nothing for a stale scope.
// WorkforceTimeHistoryDialog reads the entry's history once when it opens and shows "denied" once the scope
// is no longer current.
//
//   make<WorkforceTimeSection>(WorkforceSectionInputs{.scope = scope, .target = project, .writable = true});
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/workforce/ui/workforce_assignments_section.h"

namespace talvaris::workforce {

class WorkforceTimeSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkforceTimeSection(WorkforceSectionInputs inputs) : inputs(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceSectionInputs inputs;
};

class WorkforceTimeHistoryDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkforceTimeHistoryDialog(WorkforceScope scope, WorkforceTimeEntry entry)
      : scope(std::move(scope)), entry(std::move(entry)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
  const WorkforceTimeEntry entry;
};

// "2026-03-11 09:00:00.123" in local time, three more digits when the microseconds are not zero.
std::string workforceHistoryTime(const kit::DateTime& time);

}  // namespace talvaris::workforce
