// WorkerRoleCardView: the full page of one worker's role card: name, chips, the summary with its edit,
// archive and restore actions, the person's data, employment, documents, labour cost and links (the slots
// other modules fill), the day of assignments and working time, and the account group with the invitation
// and the profile custody panel. What the reader may do follows the card's rights (canManage, canArchive,
// selfService) narrowed by the workforce write right of the moment; an archived worker offers no edit,
// invitation or custody panel. Shows only "denied" once the scope is no longer current.
//
//   keyed<WorkerRoleCardView>(Key(...), scope, card, /*documentsInitiallyExpanded=*/false)
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::workforce {

class WorkerRoleCardView final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkerRoleCardView(WorkforceScope scope, WorkerRoleCard card, bool documentsInitiallyExpanded)
      : scope(std::move(scope)),
        card(std::move(card)),
        documentsInitiallyExpanded(documentsInitiallyExpanded) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
  const WorkerRoleCard card;
  const bool documentsInitiallyExpanded;
};

// The element key of a role card view: a new scope or another worker builds a fresh view.
std::string workerRoleCardKey(const WorkforceScope& scope, const WorkerId& workerId);

}  // namespace talvaris::workforce
