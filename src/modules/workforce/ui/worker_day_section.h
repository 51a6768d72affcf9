// WorkerDaySection: the role card's block of one worker's assignments and working time for one chosen day
// (today at first) or for all days. It holds only the choice of day; each day gives both sections new
// element keys, so a new day starts them afresh on their first page, while choosing the day already shown
// keeps them. A date picker left open is removed when the section goes (a new scope rebuilds the card).
//
//   keyed<WorkerDaySection>(Key(...), scope, workerId, card.selfService, worker.active)
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"

namespace talvaris::workforce {

class WorkerDaySection final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkerDaySection(WorkforceScope scope, WorkerId workerId, bool selfService, bool active)
      : scope(std::move(scope)), workerId(std::move(workerId)), selfService(selfService), active(active) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
  const WorkerId workerId;
  const bool selfService;  // the role card grants self-service
  const bool active;       // the worker is not archived: the sections may write
};

}  // namespace talvaris::workforce
