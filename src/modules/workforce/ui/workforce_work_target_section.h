// WorkforceWorkTargetSection: the workforce block another module's record page shows for one work target
// (a project, a work order): the target's assignments above its working time, separated by a divider; a
// reader holding neither "technicians.view" nor "technicians.self_service" sees nothing of it.
// projectWorkforceSection() is that block as the project page's "project_workforce" section (module
// "technicians", order 150; self-service for time only; writable while the project is not archived).
// openWorkforceWorker is the worker card opener the module binds: it pushes the worker's page for a worker
// of the scope's organization while the scope is current, and completes when that page closes.
//
//   make<WorkforceWorkTargetSection>(scope, target, /*writable=*/true)
#pragma once

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"

namespace talvaris::workforce {

class WorkforceWorkTargetSection final : public kit::ui::ConsumerWidget {
 public:
  WorkforceWorkTargetSection(WorkforceScope scope, WorkTargetRef target, bool writable)
      : scope(std::move(scope)), target(std::move(target)), writable(writable) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkforceScope scope;
  const WorkTargetRef target;
  const bool writable;
};

projects::ProjectDetailsSection projectWorkforceSection();

kit::Future<void> openWorkforceWorker(kit::ui::BuildContext& context, WorkerCardOpenRequest request);

}  // namespace talvaris::workforce
