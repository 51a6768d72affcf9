// WorkforceWorkerPicker: the small dialog in which a manager chooses the worker of a new assignment or time
// entry when the section is bound to no worker: the scope organization's live workers a page at a time
// (archived ones are not offered), tappable only while active, with back and forward over the visited
// cursors. Shows only "denied" once the scope is no longer current.
//
//   std::optional<WorkerId> workerId = co_await chooseWorkforceWorker(context(), scope);
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"

namespace talvaris::workforce {

class WorkforceWorkerPicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkforceWorkerPicker(WorkforceScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
};

// Shows the picker as a modal dialog; the chosen worker's id, or none when it was cancelled.
kit::Future<std::optional<WorkerId>> chooseWorkforceWorker(kit::ui::BuildContext& context,
                                                           WorkforceScope scope);

}  // namespace talvaris::workforce
